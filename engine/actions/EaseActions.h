#pragma once

// Easing wrappers: run an interval action on an eased time curve.

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Base of the easing wrappers: runs an inner interval action with the same duration, handing it the
// eased time ease(t) instead of t. ease(0) = 0 and ease(1) = 1; back eases overshoot in between.
class ActionEase : public ActionInterval {
 public:
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

  virtual float ease(float t) const = 0;
  ActionInterval* getInnerAction() const { return _inner; }

 protected:
  ActionEase() = default;
  bool initWithAction(ActionInterval* action);

 private:
  RefPtr<ActionInterval> _inner;
};

// Starts slow and speeds up: ease(t) = t^rate. `rate` > 1 makes the curve stronger.
class EaseIn : public ActionEase {
 public:
  static EaseIn* create(ActionInterval* action, float rate);

  float ease(float t) const override;

 private:
  EaseIn() = default;
  float _rate = 1;
};

// Starts fast and slows down: ease(t) = t^(1/rate). `rate` > 1 makes the curve stronger.
class EaseOut : public ActionEase {
 public:
  static EaseOut* create(ActionInterval* action, float rate);

  float ease(float t) const override;

 private:
  EaseOut() = default;
  float _rate = 1;
};

// Slow at both ends: ease(t) = slow at both ends (t^rate mirrored about the middle). `rate` > 1 makes the curve stronger.
class EaseInOut : public ActionEase {
 public:
  static EaseInOut* create(ActionInterval* action, float rate);

  float ease(float t) const override;

 private:
  EaseInOut() = default;
  float _rate = 1;
};

// Pulls back a little before moving (dips below 0 early on); the classic overshoot of 1.70158.
class EaseBackIn : public ActionEase {
 public:
  static EaseBackIn* create(ActionInterval* action);

  float ease(float t) const override;

 private:
  EaseBackIn() = default;
};

// Overshoots the end a little and settles back (goes above 1 late on); the classic overshoot of 1.70158.
class EaseBackOut : public ActionEase {
 public:
  static EaseBackOut* create(ActionInterval* action);

  float ease(float t) const override;

 private:
  EaseBackOut() = default;
};

}  // namespace engine
