/*
 * An interval action that changes nothing as it runs; only its duration matters.
 */
#include "engine/actions/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
  auto* action = new DelayTime();
  return autoreleaseIfInit(action, action->initWithDuration(duration));
}

void DelayTime::update(float) {}

}  // namespace engine
