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

void Spawn::update(float t) {
  float time = t * getDuration();
  for (std::size_t i = 0; i < _actions.size() && _target; ++i) {
    if (_finished[i]) continue;
    FiniteTimeAction* action = _actions[i];
    float duration = action->getDuration();
    if (t >= 1 || time + kTimeEpsilon >= duration) {
      _finished[i] = true;
      action->update(1);
      if (_target) action->stop();
    } else {
      action->update(time / duration);
    }
  }
}

}  // namespace engine
