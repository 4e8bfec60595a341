#pragma once

#include "engine/platform/Backend.h"
#include "engine/platform/replay/ReplayFormat.h"

#include <cstdint>
#include <iosfwd>

namespace engine {

// Wraps the backend a run draws into and writes every replayable event it delivers, with its frame,
// to a replay (`gearfall --record`). A frame is one pollEvents() call: the Director polls once at
// the start of each of its frames. Everything else is the wrapped backend's.
class RecordingBackend : public Backend {
 public:
  // Writes the replay's head: the seed the run uses and the wrapped backend's frame size.
  RecordingBackend(Backend& recorded, std::ostream& out, long seed);

  Size frameSize() const override { return _recorded.frameSize(); }
  RenderDevice& renderDevice() override { return _recorded.renderDevice(); }
  void pollEvents(std::vector<InputEvent>& out) override;
  double nowSeconds() override { return _recorded.nowSeconds(); }
  void waitForNextFrame(double frameInterval) override { _recorded.waitForNextFrame(frameInterval); }
  bool isHeadless() const override { return _recorded.isHeadless(); }

  // Ends the replay: the run lasted the frames polled so far. Call once, after the run.
  void finish();

 private:
  Backend& _recorded;
  std::ostream& _out;
  ReplayWriter _writer;
  int64_t _frame = 0;
};

}  // namespace engine
