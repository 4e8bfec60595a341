/*
 * Creates a touch with its three locations equal, so its delta starts at zero, and shifts current
 * to previous on each move.
 */
#include "engine/core/Touch.h"

namespace engine {

Touch* Touch::create(int id, Vec2 location) {
  auto* touch = new Touch();
  touch->_id = id;
  touch->_location = touch->_previousLocation = touch->_startLocation = location;
  return autoreleaseIfInit(touch, true);
}

void Touch::moveTo(Vec2 location) {
  _previousLocation = _location;
  _location = location;
}

}  // namespace engine
