/*
 * Tweens position in a straight line from where the target is at the start to a stored end point.
 */
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, Vec2 position) {
  auto* action = new MoveTo();
  return autoreleaseIfInit(action, action->initWithDuration(duration, position));
}

bool MoveTo::initWithDuration(float duration, Vec2 position) {
  _end = position;
  return ActionInterval::initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _start = target->getPosition();
  // Fixed for the whole run: from (10, 0) to (30, 0) it is (20, 0), and t = 0.5 gives (20, 0).
  _delta = _end - _start;
}

void MoveTo::update(float t) {
  if (_target) _target->setPosition(_start + _delta * t);
}

}  // namespace engine
