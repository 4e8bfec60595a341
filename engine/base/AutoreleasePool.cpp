#include "engine/base/AutoreleasePool.h"

#include "engine/base/Ref.h"

#include <algorithm>

namespace engine {

AutoreleasePool& AutoreleasePool::current() {
  static AutoreleasePool pool;
  return pool;
}

void AutoreleasePool::addObject(Ref* object) { _objects.push_back(object); }

void AutoreleasePool::drain() {
  // Objects autoreleased by a destructor during the drain land in the emptied list and wait for the
  // next frame. Both vectors keep their capacity, so steady frames allocate nothing here.
  _draining.swap(_objects);
  for (Ref* object : _draining) object->release();
  _draining.clear();
}

bool AutoreleasePool::contains(const Ref* object) const {
  return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace engine
