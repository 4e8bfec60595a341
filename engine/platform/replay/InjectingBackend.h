#pragma once

#include "engine/platform/Backend.h"

#include <functional>
#include <vector>

namespace engine {

// Wraps the backend a run reads its input from and adds, at each pollEvents(), the events a
// program makes up (a player that plays by itself). They come after the live events of the
// frame, so to everything downstream (a RecordingBackend, the Director) they are input like any
// other, and a recording of the run replays without the program. Everything else is the wrapped
// backend's.
class InjectingBackend : public Backend {
 public:
  // Called once per poll, that is once per Director frame, with the frame's event list; appends
  // its own events to it.
  using Source = std::function<void(std::vector<InputEvent>& out)>;

  InjectingBackend(Backend& live, Source source);

  Size frameSize() const override { return _live.frameSize(); }
  RenderDevice& renderDevice() override { return _live.renderDevice(); }
  void pollEvents(std::vector<InputEvent>& out) override;
  double nowSeconds() override { return _live.nowSeconds(); }
  void waitForNextFrame(double frameInterval) override { _live.waitForNextFrame(frameInterval); }
  bool isHeadless() const override { return _live.isHeadless(); }

 private:
  Backend& _live;
  Source _source;
};

}  // namespace engine
