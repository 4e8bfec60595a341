/*
 * Takes the target off its parent on update, passing on the cleanup choice made at creation.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create(bool cleanup) {
  auto* action = new RemoveSelf();
  action->_cleanup = cleanup;
  return autoreleaseIfInit(action, true);
}

void RemoveSelf::update(float) {
  if (_target) _target->removeFromParent(_cleanup);
}

}  // namespace engine
