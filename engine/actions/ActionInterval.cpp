/*
 * Adds up frame time and hands update() the elapsed share of the duration.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>

namespace engine {

bool ActionInterval::initWithDuration(float duration) {
  _duration = std::max(0.0f, duration);
  return true;
}

void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  _elapsed = 0;
}

void ActionInterval::step(float dt) {
  _elapsed += std::max(0.0f, dt);
  // Testing isDone() first keeps a zero duration from reaching the division.
  update(isDone() ? 1.0f : std::min(1.0f, _elapsed / _duration));
}

bool ActionInterval::isDone() const { return _elapsed + kTimeEpsilon >= _duration; }

}  // namespace engine
