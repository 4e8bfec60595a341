/*
 * Turns the target by a signed angle from its rotation at start, with the interpolation inherited
 * from RotateTo.
 */
#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees) {
  auto* action = new RotateBy();
  action->_angle = degrees;
  return autoreleaseIfInit(action, action->initWithDuration(duration));
}

void RotateBy::startWithTarget(Node* target) {
  // Bypasses RotateTo's start, whose short-way wrap would cut a 450 degree turn to 90.
  ActionInterval::startWithTarget(target);
  _start = target->getRotation();
  _delta = _angle;
}

}  // namespace engine
