/*
 * Joins two mirrored power curves that meet at 0.5: with rate 2, t = 0.25 gives 0.125 and 0.75
 * gives 0.875.
 */
#include "engine/actions/EaseInOut.h"

#include <cmath>

namespace engine {

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
  auto* ease = new EaseInOut();
  ease->_rate = rate;
  return autoreleaseIfInit(ease, ease->initWithAction(action));
}

float EaseInOut::ease(float t) const {
  float u = t * 2;
  if (u < 1) return 0.5f * std::pow(u, _rate);
  return 1.0f - 0.5f * std::pow(2 - u, _rate);
}

}  // namespace engine
