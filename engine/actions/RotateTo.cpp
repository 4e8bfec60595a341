/*
 * Fixes the end angle at creation, works out the shortest signed turn when the action starts, and
 * interpolates along it on each update.
 */
#include "engine/actions/RotateTo.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
  auto* action = new RotateTo();
  return autoreleaseIfInit(action, action->initWithAngle(duration, degrees));
}

bool RotateTo::initWithAngle(float duration, float degrees) {
  _end = degrees;
  return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _start = std::fmod(target->getRotation(), 360.0f);
  // From 350 to 10 the difference is -340, which becomes +20, so the rotation runs to 370, not
  // back through 180.
  _delta = std::fmod(_end - _start, 360.0f);
  if (_delta > 180) _delta -= 360;
  if (_delta < -180) _delta += 360;
}

void RotateTo::update(float t) {
  if (_target) _target->setRotation(_start + _delta * t);
}

}  // namespace engine
