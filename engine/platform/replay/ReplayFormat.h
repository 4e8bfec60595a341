#pragma once

#include "engine/platform/Backend.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace engine {

// One event of a replay and the frame whose event poll delivers it.
struct ReplayEvent {
  int64_t frame = 0;  // counts the Director's frames from 0
  InputEvent event;   // in engine coordinates (origin bottom-left, y up)
};

// A recorded run: the seed and frame size it started with and its input, frame by frame.
// The text form (README, "Recording and replaying input") is plain text, one line each:
//
//   gearfall-replay 1
//   seed 7
//   window 1024x600
//   12 touch-began 0 412 300        frame, event, finger id, x and y in pixels from the top left
//   20 key-down 0
//   ...
//   end 300                         the run lasted 300 frames
//
// ReplayWriter writes it and parseReplay reads it; nothing else knows the format.
struct Replay {
  static constexpr int kVersion = 1;
  static constexpr int64_t kMaxFrames = 2147483647;  // a run's frames fit the main loop's int
  long seed = 0;
  int width = 0;  // the frame at the start, pixels
  int height = 0;
  std::vector<ReplayEvent> events;  // frames never decrease; one frame's events keep their order
  int64_t endFrame = 0;             // frames the run lasted; every event's frame is below it
};

// Whether a replay holds events of this type: input and the app's lifecycle. Quitting and GPU
// resets belong to the platform a replay plays on.
bool isReplayable(InputEvent::Type type);

// Writes a replay as the run goes, one line per event, so a run that dies leaves the events it had.
// Positions go out from the top left of the frame, tracking the frame's height through resizes.
class ReplayWriter {
 public:
  ReplayWriter(std::ostream& out, long seed, int width, int height);
  // Events that are not replayable are left out; frames must not decrease.
  void write(int64_t frame, const InputEvent& event);
  // The end line: the run lasted `frames` frames.
  void finish(int64_t frames);

 private:
  std::ostream& _out;
  double _height;
};

struct ReplayParseResult {
  Replay replay;
  int errorLine = 0;  // the line the error is on, from 1; 0 when the file could not be read
  std::string error;  // empty when the replay was read
  bool ok() const { return error.empty(); }
  // "LABEL line N: what is wrong", or "LABEL: what is wrong" for a file that could not be read.
  std::string describe(const std::string& label) const;
};

// Reads a replay's text. Anything malformed, cut short, out of frame order or unknown is refused
// with the line it is on: a replay either repeats its run or does not play.
ReplayParseResult parseReplay(const std::string& text);
ReplayParseResult readReplayFile(const std::string& path);

}  // namespace engine
