// A replay file as arbitrary bytes. The reader takes a file whole or refuses it at a line of it;
// what it takes, the writer writes back to text that reads as the very same replay.

#include "FuzzCheck.h"

#include "engine/platform/replay/ReplayFormat.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

using engine::Replay;
using engine::ReplayEvent;

namespace {

// Every number is compared with exact ==, so the written text must carry location and size with
// enough digits to read back as the same value; a rounded coordinate fails the check.
bool sameEvent(const ReplayEvent& a, const ReplayEvent& b) {
  return a.frame == b.frame && a.event.type == b.event.type && a.event.touchId == b.event.touchId &&
         a.event.keyCode == b.event.keyCode && a.event.location.x == b.event.location.x &&
         a.event.location.y == b.event.location.y && a.event.size.width == b.event.size.width &&
         a.event.size.height == b.event.size.height;
}

// The writer puts its output into the stream it was given: seed and screen size at construction,
// then the events in list order, then the end frame. finish() has to come before text.str(), or
// the text lacks its end.
std::string written(const Replay& replay) {
  std::ostringstream text;
  engine::ReplayWriter writer(text, replay.seed, replay.width, replay.height);
  for (const ReplayEvent& event : replay.events) writer.write(event.frame, event.event);
  writer.finish(replay.endFrame);
  return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  silenceEngineLog();
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::ReplayParseResult parsed = engine::parseReplay(text);
  if (!parsed.ok()) {
    FUZZ_CHECK(parsed.errorLine >= 1);
    return 0;
  }
  const Replay& replay = parsed.replay;
  FUZZ_CHECK(replay.endFrame >= 1 && replay.width >= 1 && replay.height >= 1);
  for (size_t i = 0; i < replay.events.size(); ++i) {
    // Frames never decrease, may repeat, and stay below the end frame: with endFrame 3, events at
    // 0, 2, 2 pass, while 2, 0 or a 3 do not.
    FUZZ_CHECK(replay.events[i].frame < replay.endFrame);
    FUZZ_CHECK(i == 0 || replay.events[i - 1].frame <= replay.events[i].frame);
  }

  engine::ReplayParseResult again = engine::parseReplay(written(replay));
  FUZZ_CHECK(again.ok());
  FUZZ_CHECK(again.replay.seed == replay.seed && again.replay.width == replay.width &&
             again.replay.height == replay.height && again.replay.endFrame == replay.endFrame);
  // The sizes must agree before the loop, which reads both lists with one index.
  FUZZ_CHECK(again.replay.events.size() == replay.events.size());
  for (size_t i = 0; i < replay.events.size(); ++i) FUZZ_CHECK(sameEvent(again.replay.events[i], replay.events[i]));
  return 0;
}
