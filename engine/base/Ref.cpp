#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"

#include "engine/base/Assert.h"

namespace engine {

namespace {
long gLiveCount = 0;
}

Ref::Ref() { ++gLiveCount; }

// A count above 1 here means a `delete` of an object that others still retain.
Ref::~Ref() {
  ENGINE_ASSERT(_referenceCount <= 1, "Ref: deleted while still retained elsewhere");
  --gLiveCount;
}

void Ref::retain() {
  ENGINE_ASSERT(_referenceCount > 0, "Ref: retain of an object already released to 0");
  ++_referenceCount;
}

void Ref::release() {
  ENGINE_ASSERT(_referenceCount > 0, "Ref: release of an object already released to 0");
  if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::current().addObject(this);
  return this;
}

long Ref::liveCount() { return gLiveCount; }

}  // namespace engine
