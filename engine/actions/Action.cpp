/*
 * Keeps the target pointer that marks an action as running, and turns frame steps into update()
 * calls: normalised time for intervals, a plain 1 for instants.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) { _target = target; }

void Action::stop() { _target = nullptr; }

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
  update(isDone() ? 1.0f : std::min(1.0f, _elapsed / _duration));
}

bool ActionInterval::isDone() const { return _elapsed + kTimeEpsilon >= _duration; }

void ActionInstant::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  _done = false;
}

void ActionInstant::step(float) {
  // Set before update(), so a callback that restarts the action leaves it not done.
  _done = true;
  update(1);
}

}  // namespace engine
