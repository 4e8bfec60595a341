/*
 * Interpolates both scale axes linearly from the values found at start to the end values, which
 * ScaleBy overwrites after this start has run.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
  auto* action = new ScaleTo();
  return autoreleaseIfInit(action, action->initWithScale(duration, scaleX, scaleY));
}

bool ScaleTo::initWithScale(float duration, float scaleX, float scaleY) {
  _endX = scaleX;
  _endY = scaleY;
  return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Read at start, not at creation, so inside a sequence the tween continues from where earlier
  // actions left the scale.
  _startX = target->getScaleX();
  _startY = target->getScaleY();
}

void ScaleTo::update(float t) {
  if (_target) _target->setScale(_startX + (_endX - _startX) * t, _startY + (_endY - _startY) * t);
}

}  // namespace engine
