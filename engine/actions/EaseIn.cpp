/*
 * Eases an inner action with a power curve: with rate 2, t = 0.5 gives 0.25.
 */
#include "engine/actions/EaseIn.h"

#include <cmath>

namespace engine {

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
  auto* ease = new EaseIn();
  ease->_rate = rate;
  return autoreleaseIfInit(ease, ease->initWithAction(action));
}

float EaseIn::ease(float t) const { return std::pow(t, _rate); }

}  // namespace engine
