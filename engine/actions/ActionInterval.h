#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// An action that lasts `duration` seconds. Frame semantics: every step, including the first one
// (on the frame the action was started), adds the frame's dt to the elapsed time and calls
// update(min(1, elapsed / duration)); the action is done on the frame where elapsed >= duration
// (within kTimeEpsilon, so 30 steps of 1/60 s finish a 0.5 s action on the 30th step).
//
// Game code writes its own tween by subclassing:
//   class Pulse : public engine::ActionInterval {
//    public:
//     static Pulse* create(float d) { auto* a = new Pulse(); return autoreleaseIfInit(a, a->initWithDuration(d)); }
//     void startWithTarget(engine::Node* target) override { ActionInterval::startWithTarget(target); ... }
//     void update(float t) override { ... _target ... }
//   };
class ActionInterval : public FiniteTimeAction {
 public:
  // Slack on time comparisons so that sums of float frame times end on the expected frame.
  static constexpr float kTimeEpsilon = 1e-4f;

  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override;

  // Seconds since the action started (may exceed the duration by the last frame's overshoot).
  float getElapsed() const { return _elapsed; }

 protected:
  ActionInterval() = default;
  // Negative durations are treated as 0.
  bool initWithDuration(float duration);

 private:
  float _elapsed = 0;
};

}  // namespace engine
