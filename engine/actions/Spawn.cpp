#include "engine/actions/Spawn.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
  auto* spawn = new Spawn();
  return autoreleaseIfInit(spawn, spawn->initWithActions(actions));
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
  float longest = 0;
  for (FiniteTimeAction* action : actions) {
    if (!action) continue;
    _actions.emplace_back(action);
    longest = std::max(longest, action->getDuration());
  }
  _finished.assign(_actions.size(), false);
  return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  std::fill(_finished.begin(), _finished.end(), false);
  for (const RefPtr<FiniteTimeAction>& action : _actions) action->startWithTarget(target);
}

void Spawn::stop() {
  for (const RefPtr<FiniteTimeAction>& action : _actions) {
    if (action->isRunning()) action->stop();
  }
  ActionInterval::stop();
}

// Children as long as the spawn get `t` itself, so an easing around the spawn (a back-out
// overshoot beyond 1) reaches them; shorter ones are finished once their part of the time is over.
// Time below 0 (a back-in dip) counts as the start, so zero-length children finish at once.
void Spawn::update(float t) {
  float time = std::max(0.0f, t * getDuration());
  for (std::size_t i = 0; i < _actions.size() && _target; ++i) {
    if (_finished[i]) continue;
    FiniteTimeAction* action = _actions[i];
    float duration = action->getDuration();
    if (duration > 0 && duration + kTimeEpsilon >= getDuration()) {
      action->update(t);
    } else if (time + kTimeEpsilon >= duration) {
      _finished[i] = true;
      action->update(1);
      if (_target) action->stop();
    } else {
      action->update(t * getDuration() / duration);
    }
  }
}

}  // namespace engine
