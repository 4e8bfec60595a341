// Recording and replaying a run's input: the recorder writes what the Director was given, frame by
// frame; the replay hands it back at the same frames in place of the live input, and gives the live
// input back when it ends.

#include "support/EngineTest.h"
#include "support/FakeBackend.h"

#include "engine/core/Director.h"
#include "engine/platform/replay/RecordingBackend.h"
#include "engine/platform/replay/ReplayBackend.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace engine;
using testing_support::FakeBackend;
using Type = InputEvent::Type;

namespace {

InputEvent keyEvent(Type type, int code) {
  InputEvent event;
  event.type = type;
  event.keyCode = code;
  return event;
}

std::vector<Type> typesOf(const std::vector<InputEvent>& events) {
  std::vector<Type> types;
  for (const InputEvent& event : events) types.push_back(event.type);
  return types;
}

class RecordingBackendTest : public testing_support::EngineTest {};

TEST_F(RecordingBackendTest, WritesWhatTheDirectorWasGivenWithItsFrame) {
  std::ostringstream text;
  RecordingBackend recorder(backend, text, 99);
  Director* director = Director::getInstance();
  director->setBackend(&recorder);
  std::vector<std::pair<int, bool>> keys;
  director->setKeyHandler([&keys](int code, bool down) { keys.emplace_back(code, down); });

  backend.pushTouch(Type::TouchBegan, 0, Vec2(10, 300));  // frame 0
  frame();
  frame();
  backend.pushTouch(Type::TouchMoved, 0, Vec2(12.5f, 290));  // frame 2
  backend.push(keyEvent(Type::KeyDown, 1));
  backend.push(Type::RenderDeviceReset);
  frame();
  backend.pushTouch(Type::TouchEnded, 0, Vec2(12.5f, 290));  // frame 3
  backend.push(keyEvent(Type::KeyUp, 1));
  frame();
  frame();
  recorder.finish();

  // The recorder only watches: the run got its events as without it.
  EXPECT_EQ(keys, (std::vector<std::pair<int, bool>>{{1, true}, {1, false}}));
  // The FakeBackend's frame is 480x320: y 300 up from the bottom is 20 down from the top.
  EXPECT_EQ(text.str(),
            "gearfall-replay 1\n"
            "seed 99\n"
            "window 480x320\n"
            "0 touch-began 0 10 20\n"
            "2 touch-moved 0 12.5 30\n"
            "2 key-down 1\n"
            "3 touch-ended 0 12.5 30\n"
            "3 key-up 1\n"
            "end 5\n");
}

TEST(ReplayBackend, DeliversEachEventAtItsFrameInPlaceOfTheLiveInput) {
  FakeBackend live;
  Replay replay;
  replay.width = 480;
  replay.height = 320;
  InputEvent began;
  began.type = Type::TouchBegan;
  began.touchId = 3;
  began.location = Vec2(40, 50);
  replay.events = {{1, began}, {1, keyEvent(Type::KeyDown, 0)}, {3, keyEvent(Type::KeyUp, 0)}};
  replay.endFrame = 5;
  ReplayBackend replayer(live, replay);

  std::vector<std::vector<InputEvent>> frames;
  for (int frame = 0; frame < 7; ++frame) {
    // The player touches and presses keys all along; only quitting and the GPU's resets get through
    // while the replay runs.
    live.pushTouch(Type::TouchBegan, 0, Vec2(1, 1));
    live.push(keyEvent(Type::KeyDown, 2));
    if (frame == 2) live.push(Type::RenderDeviceReset);
    if (frame == 4) live.push(Type::Quit);
    frames.emplace_back();
    replayer.pollEvents(frames.back());
  }

  EXPECT_TRUE(frames[0].empty());
  EXPECT_EQ(typesOf(frames[1]), (std::vector<Type>{Type::TouchBegan, Type::KeyDown}));
  EXPECT_EQ(frames[1][0].touchId, 3);
  EXPECT_EQ(frames[1][0].location.y, 50);
  EXPECT_EQ(typesOf(frames[2]), std::vector<Type>{Type::RenderDeviceReset});
  EXPECT_EQ(typesOf(frames[3]), std::vector<Type>{Type::KeyUp});
  EXPECT_EQ(typesOf(frames[4]), std::vector<Type>{Type::Quit});
  // At the end frame the touch the replay left down is lifted, and the live input is back.
  EXPECT_EQ(typesOf(frames[5]), (std::vector<Type>{Type::TouchBegan, Type::KeyDown, Type::TouchCancelled}));
  EXPECT_EQ(frames[5][2].touchId, 3);
  EXPECT_EQ(frames[5][2].location.x, 40);
  EXPECT_EQ(typesOf(frames[6]), (std::vector<Type>{Type::TouchBegan, Type::KeyDown}));
}

TEST(ReplayBackend, LiftsAtTheEndOnlyTheTouchesStillDown) {
  FakeBackend live;
  Replay replay;
  auto touch = [](Type type, int id, float x) {
    InputEvent event;
    event.type = type;
    event.touchId = id;
    event.location = Vec2(x, 0);
    return event;
  };
  replay.events = {
      {0, touch(Type::TouchBegan, 0, 1)},  {0, touch(Type::TouchBegan, 1, 2)},
      {0, touch(Type::TouchBegan, 2, 3)},  {1, touch(Type::TouchEnded, 0, 1)},
      {1, touch(Type::TouchMoved, 2, 9)},  {1, touch(Type::TouchMoved, 7, 5)},  // never began
  };
  replay.events.push_back({2, keyEvent(Type::KeyDown, 0)});
  replay.endFrame = 3;
  ReplayBackend replayer(live, replay);
  std::vector<InputEvent> events;
  for (int frame = 0; frame <= 3; ++frame) {
    events.clear();
    replayer.pollEvents(events);
  }
  ASSERT_EQ(typesOf(events), (std::vector<Type>{Type::TouchCancelled, Type::TouchCancelled}));
  EXPECT_EQ(events[0].touchId, 1);
  EXPECT_EQ(events[1].touchId, 2);
  EXPECT_EQ(events[1].location.x, 9);  // where it last moved to

  // Leaving for the background cancels every touch, so none is left to lift.
  Replay backgrounded = replay;
  InputEvent background;
  background.type = Type::WillEnterBackground;
  backgrounded.events.push_back({2, background});
  ReplayBackend again(live, backgrounded);
  for (int frame = 0; frame <= 3; ++frame) {
    events.clear();
    again.pollEvents(events);
  }
  EXPECT_TRUE(events.empty());
}

}  // namespace
