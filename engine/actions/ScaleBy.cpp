/*
 * Turns its factors into an absolute end scale at each start and leaves the interpolation to
 * ScaleTo.
 */
#include "engine/actions/ScaleBy.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
  auto* action = new ScaleBy();
  action->_factorX = factorX;
  action->_factorY = factorY;
  return autoreleaseIfInit(action, action->initWithDuration(duration));
}

void ScaleBy::startWithTarget(Node* target) {
  // Must run first, since it reads the scale multiplied below: 2 with factor 1.5 ends at 3, and a
  // second run at 4.5.
  ScaleTo::startWithTarget(target);
  _endX = _startX * _factorX;
  _endY = _startY * _factorY;
}

}  // namespace engine
