/*
 * Runs a colour tween on a sprite: starting it reads the sprite's current transform as the start
 * value, and each update writes a blend of start and target back. The float-array overloads turn
 * their array into a transform and pass it on to the transform overloads. Because the start value
 * is read at the start and not at creation, an action made early still begins from the colour the
 * sprite has by then.
 */
#include "battle/ZNColorTo.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace {

// The parameter is really a pointer, so the 8 is not checked: a non-null argument must have eight
// readable floats.
engine::ColorTransform fromValues(const float v[8]) {
  if (!v) {
    engine::log("ZNColorTo: no target transform given, tweening to the identity");
    return engine::ColorTransform::identity();
  }
  return engine::ColorTransform::make(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
}

}  // namespace

ZNColorTo* ZNColorTo::create(float duration, const float target[8]) {
  return create(duration, fromValues(target));
}

ZNColorTo* ZNColorTo::create(float duration, const engine::ColorTransform& target) {
  auto* action = new ZNColorTo();
  return engine::autoreleaseIfInit(action, action->initWithDuration(duration, target));
}

bool ZNColorTo::initWithDuration(float duration, const float target[8]) {
  return initWithDuration(duration, fromValues(target));
}

bool ZNColorTo::initWithDuration(float duration, const engine::ColorTransform& target) {
  _to = target;
  return ActionInterval::initWithDuration(duration);
}

void ZNColorTo::startWithTarget(engine::Node* target) {
  ActionInterval::startWithTarget(target);
  _sprite = dynamic_cast<engine::Sprite*>(target);
  if (_sprite) _from = _sprite->getColorTransform();
}

void ZNColorTo::update(float t) {
  // With t = 0.5, an offset going from 0.3 to 0 is written as 0.15.
  if (_sprite && _target) _sprite->setColorTransform(engine::ColorTransform::lerp(_from, _to, t));
}

// Only the target is passed on; the copy reads its own start value when it is started.
ZNColorTo* ZNColorTo::clone() const { return create(getDuration(), _to); }
