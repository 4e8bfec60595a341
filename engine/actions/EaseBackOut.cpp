/*
 * Eases with a cubic that passes 1 at about t = 0.37 and then returns to it; t = 0.5 gives about
 * 1.088.
 */
#include "engine/actions/EaseBackOut.h"

namespace engine {

namespace {
constexpr float kOvershoot = 1.70158f;
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
  auto* ease = new EaseBackOut();
  return autoreleaseIfInit(ease, ease->initWithAction(action));
}

float EaseBackOut::ease(float t) const {
  float u = t - 1;
  return u * u * ((kOvershoot + 1) * u + kOvershoot) + 1;
}

}  // namespace engine
