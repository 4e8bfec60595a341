/*
 * Eases with a cubic that stays negative until t is about 0.63; t = 0.5 gives about -0.088.
 */
#include "engine/actions/EaseBackIn.h"

namespace engine {

namespace {
constexpr float kOvershoot = 1.70158f;
}

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
  auto* ease = new EaseBackIn();
  return autoreleaseIfInit(ease, ease->initWithAction(action));
}

float EaseBackIn::ease(float t) const { return t * t * ((kOvershoot + 1) * t - kOvershoot); }

}  // namespace engine
