/*
 * Tweens opacity from the value found when the action starts, not when it is created, to a stored
 * end value.
 */
#include "engine/actions/FadeTo.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
  auto* action = new FadeTo();
  return autoreleaseIfInit(action, action->initWithOpacity(duration, opacity));
}

bool FadeTo::initWithOpacity(float duration, uint8_t opacity) {
  _end = opacity;
  return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _start = target->getOpacity();
}

void FadeTo::update(float t) {
  if (!_target) return;
  // An eased t may pass 1: from 0 to 255, t = 1.088 gives about 277, which uint8_t cannot hold.
  float value = std::clamp(_start + (_end - _start) * t, 0.0f, 255.0f);
  _target->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

}  // namespace engine
