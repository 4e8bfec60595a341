#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"

#include <cassert>

namespace engine {

namespace {
long gLiveCount = 0;
}

Ref::Ref() { ++gLiveCount; }

Ref::~Ref() { --gLiveCount; }

void Ref::retain() {
  assert(_referenceCount > 0);
  ++_referenceCount;
}

void Ref::release() {
  assert(_referenceCount > 0);
  if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::current().addObject(this);
  return this;
}

long Ref::liveCount() { return gLiveCount; }

}  // namespace engine
