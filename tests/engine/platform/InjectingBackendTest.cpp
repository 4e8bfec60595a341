// A program's own input (the autoplay) is added to the live input frame by frame: the Director
// gets it after the frame's live events, and a recorder over the injector writes both, so the
// recording replays the run without the program.

#include "support/EngineTest.h"
#include "support/FakeBackend.h"

#include "engine/core/Director.h"
#include "engine/platform/replay/InjectingBackend.h"
#include "engine/platform/replay/RecordingBackend.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using namespace engine;
using Type = InputEvent::Type;

namespace {

class InjectingBackendTest : public testing_support::EngineTest {};

TEST_F(InjectingBackendTest, AddsItsEventsAfterTheLiveOnesOfEachFrameAndIsRecordedWithThem) {
  int polls = 0;
  InjectingBackend injector(backend, [&polls](std::vector<InputEvent>& out) {
    ++polls;
    if (polls == 2 || polls == 3) {
      InputEvent key;
      key.type = polls == 2 ? Type::KeyDown : Type::KeyUp;
      key.keyCode = 3;
      out.push_back(key);
    }
  });
  std::ostringstream text;
  RecordingBackend recorder(injector, text, 5);
  Director* director = Director::getInstance();
  director->setBackend(&recorder);
  std::vector<std::pair<int, bool>> keys;
  director->setKeyHandler([&keys](int code, bool down) { keys.emplace_back(code, down); });

  frame();
  InputEvent live;
  live.type = Type::KeyDown;
  live.keyCode = 1;
  backend.push(live);  // frame 1, with the injected key-down after it
  frame();
  frame();
  frame();
  recorder.finish();

  EXPECT_EQ(polls, 4) << "one poll per frame";
  EXPECT_EQ(keys, (std::vector<std::pair<int, bool>>{{1, true}, {3, true}, {3, false}}));
  EXPECT_EQ(text.str(),
            "gearfall-replay 1\n"
            "seed 5\n"
            "window 480x320\n"
            "1 key-down 1\n"
            "1 key-down 3\n"
            "2 key-up 3\n"
            "end 4\n");
}

}  // namespace
