/*
 * Runs an inner interval action on a bent time curve. The base class copies the inner action's
 * duration, starts and stops it along with itself, and passes it the eased time on update; a
 * subclass supplies only the curve.
 */
#include "engine/actions/EaseActions.h"

#include "engine/base/Log.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kOvershoot = 1.70158f;

}  // namespace

bool ActionEase::initWithAction(ActionInterval* action) {
  if (!action) {
    log("ActionEase: no action to ease");
    return false;
  }
  // Stored after the null check, because the duration is read from the action on the next line.
  _inner = action;
  return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _inner->startWithTarget(target);
}

void ActionEase::stop() {
  // The inner action may have stopped already, so its stop() is called only while it runs.
  if (_inner->isRunning()) _inner->stop();
  ActionInterval::stop();
}

// The end is handed on as exactly 1, so compounds inside can tell it from an overshoot.
void ActionEase::update(float t) {
  if (_target) _inner->update(t == 1.0f ? 1.0f : ease(t));
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
  auto* ease = new EaseIn();
  ease->_rate = rate;
  return autoreleaseIfInit(ease, ease->initWithAction(action));
}

float EaseIn::ease(float t) const { return std::pow(t, _rate); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
  auto* ease = new EaseOut();
  ease->_rate = rate;
  return autoreleaseIfInit(ease, ease->initWithAction(action));
}

// A rate of 0 would divide by zero, so time stays linear then. With rate 2, t = 0.25 gives 0.5.
float EaseOut::ease(float t) const { return _rate == 0 ? t : std::pow(t, 1.0f / _rate); }

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
  auto* ease = new EaseInOut();
  ease->_rate = rate;
  return autoreleaseIfInit(ease, ease->initWithAction(action));
}

float EaseInOut::ease(float t) const {
  float u = t * 2;
  if (u < 1) return 0.5f * std::pow(u, _rate);
  return 1.0f - 0.5f * std::pow(2 - u, _rate);
}

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
  auto* ease = new EaseBackIn();
  return autoreleaseIfInit(ease, ease->initWithAction(action));
}

float EaseBackIn::ease(float t) const { return t * t * ((kOvershoot + 1) * t - kOvershoot); }

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
  auto* ease = new EaseBackOut();
  return autoreleaseIfInit(ease, ease->initWithAction(action));
}

float EaseBackOut::ease(float t) const {
  // Counts from the end, so u runs from -1 to 0: t = 0.5 gives u = -0.5 and a result of about
  // 1.088.
  float u = t - 1;
  return u * u * ((kOvershoot + 1) * u + kOvershoot) + 1;
}

}  // namespace engine
