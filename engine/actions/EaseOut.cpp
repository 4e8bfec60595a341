/*
 * Eases with a root curve: rate 2 turns 0.25 into 0.5, and rate 0 leaves time linear instead of
 * dividing by zero.
 */
#include "engine/actions/EaseOut.h"

#include <cmath>

namespace engine {

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
  auto* ease = new EaseOut();
  ease->_rate = rate;
  return autoreleaseIfInit(ease, ease->initWithAction(action));
}

float EaseOut::ease(float t) const { return _rate == 0 ? t : std::pow(t, 1.0f / _rate); }

}  // namespace engine
