/*
 * Puts the target at the stored position on update, whatever the time value; without a target
 * nothing happens.
 */
#include "engine/actions/Place.h"

#include "engine/scene/Node.h"

namespace engine {

Place* Place::create(Vec2 position) {
  auto* action = new Place();
  action->_position = position;
  return autoreleaseIfInit(action, true);
}

void Place::update(float) {
  if (_target) _target->setPosition(_position);
}

}  // namespace engine
