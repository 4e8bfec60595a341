#pragma once

#include "engine/platform/Backend.h"
#include "engine/platform/replay/ReplayFormat.h"

#include <cstdint>
#include <map>

namespace engine {

// Wraps the backend a run draws into and delivers a replay's events in place of the live input
// (`gearfall --replay`): each at the pollEvents() of its frame, one poll per Director frame.
// Quitting and GPU resets still come from the wrapped backend, so a replay's window can be closed.
// At the replay's end frame the touches it left down are cancelled and the live input takes over.
class ReplayBackend : public Backend {
 public:
  ReplayBackend(Backend& live, Replay replay);

  Size frameSize() const override { return _live.frameSize(); }
  RenderDevice& renderDevice() override { return _live.renderDevice(); }
  void pollEvents(std::vector<InputEvent>& out) override;
  double nowSeconds() override { return _live.nowSeconds(); }
  void waitForNextFrame(double frameInterval) override { _live.waitForNextFrame(frameInterval); }
  bool isHeadless() const override { return _live.isHeadless(); }

 private:
  void deliverReplayed(std::vector<InputEvent>& out);
  void trackTouch(const InputEvent& event);
  void releaseHeldTouches(std::vector<InputEvent>& out);

  Backend& _live;
  Replay _replay;
  size_t _nextEvent = 0;
  int64_t _frame = 0;
  std::map<int, Vec2> _heldTouches;  // replayed touches that are down, by id, at their last place
};

}  // namespace engine
