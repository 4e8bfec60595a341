/*
 * Constructor and destructor each look up the level afresh, so an object destroyed while none is
 * set skips unregistering.
 */
#include "battle/ZNLevelObject.h"

#include "battle/ZNLevel.h"

ZNLevelObject::ZNLevelObject() {
  if (ZNLevel::_instance) ZNLevel::_instance->addLevelObject(this);
}

ZNLevelObject::~ZNLevelObject() {
  if (ZNLevel::_instance) ZNLevel::_instance->removeLevelObject(this);
}

void ZNLevelObject::pause() { paused = true; }

void ZNLevelObject::resume() { paused = false; }
