/*
 * Reuses MoveTo's update with the offset itself as the difference, so each start moves on from
 * where the target is then.
 */
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, Vec2 offset) {
  auto* action = new MoveBy();
  action->_offset = offset;
  return autoreleaseIfInit(action, action->ActionInterval::initWithDuration(duration));
}

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _start = target->getPosition();
  _delta = _offset;
}

}  // namespace engine
