/*
 * Blends each colour channel separately between the colour the target has at start and the end
 * colour stored at creation.
 */
#include "engine/actions/TintTo.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

namespace {
uint8_t mix(uint8_t from, uint8_t to, float t) {
  // The sum is done in float so a falling channel gets a negative difference; lround picks the
  // nearest step, so 0 to 255 at 0.5 gives 128.
  return static_cast<uint8_t>(std::lround(from + (static_cast<float>(to) - from) * t));
}
}  // namespace

TintTo* TintTo::create(float duration, Color3B color) {
  auto* action = new TintTo();
  return autoreleaseIfInit(action, action->initWithColor(duration, color));
}

bool TintTo::initWithColor(float duration, Color3B color) {
  _end = color;
  return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _start = target->getColor();
}

void TintTo::update(float t) {
  if (_target) _target->setColor(Color3B(mix(_start.r, _end.r, t), mix(_start.g, _end.g, t), mix(_start.b, _end.b, t)));
}

}  // namespace engine
