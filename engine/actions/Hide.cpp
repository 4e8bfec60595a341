/*
 * Hides the target on update, whatever the time value; without a target nothing happens.
 */
#include "engine/actions/Hide.h"

#include "engine/scene/Node.h"

namespace engine {

Hide* Hide::create() { return autoreleaseIfInit(new Hide(), true); }

void Hide::update(float) {
  if (_target) _target->setVisible(false);
}

}  // namespace engine
