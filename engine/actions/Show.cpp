/*
 * Makes the target visible on update, whatever progress value it is given.
 */
#include "engine/actions/Show.h"

#include "engine/scene/Node.h"

namespace engine {

Show* Show::create() { return autoreleaseIfInit(new Show(), true); }

void Show::update(float) {
  if (_target) _target->setVisible(true);
}

}  // namespace engine
