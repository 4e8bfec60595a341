#pragma once

// The kinds of action: Action (runs on a target node, stepped by the ActionManager), FiniteTimeAction
// (has a duration), ActionInterval (lasts that long) and ActionInstant (does its work at once).

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Something that changes a node over time. Run it with Node::runAction(); the ActionManager then
// retains the action and its target and steps it once per frame while the target is running and not
// paused. One action object runs on one target at a time: build a new action for each run.
class Action : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  // Called by the manager when the action starts on `target` (not retained by the action).
  virtual void startWithTarget(Node* target);
  // Ends the action at once; after this the target is null and the action does no further work,
  // even when stop() is called from inside one of its own callbacks.
  virtual void stop();
  // Advances by `dt` seconds of frame time.
  virtual void step(float dt) = 0;
  virtual bool isDone() const = 0;

  Node* getTarget() const { return _target; }
  bool isRunning() const { return _target != nullptr; }
  int getTag() const { return _tag; }
  void setTag(int tag) { _tag = tag; }

 protected:
  Action() = default;

  Node* _target = nullptr;

 private:
  int _tag = kInvalidTag;
};

// An action with a known duration in seconds (0 for instant actions); the building block of
// Sequence, Spawn and Repeat.
class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return _duration; }

  // Sets the state for normalised time `t` (0 = start, 1 = end). Called by step() and by the
  // compound actions; subclasses that tween something override it. Under a back ease `t` leaves
  // 0..1 on the way; the end is always handed over as exactly 1.
  virtual void update(float t) = 0;

 protected:
  FiniteTimeAction() = default;

  float _duration = 0;
};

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

// An action that does its work in one go, on its first step (inside a Sequence: on the frame its
// turn comes). Subclasses implement update(t), which is called once with t = 1.
class ActionInstant : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return _done; }

 protected:
  ActionInstant() = default;

 private:
  bool _done = false;
};

}  // namespace engine
