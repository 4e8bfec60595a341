#include "engine/actions/Sequence.h"

namespace engine {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
  auto* sequence = new Sequence();
  return autoreleaseIfInit(sequence, sequence->initWithActions(actions));
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
  float total = 0;
  for (FiniteTimeAction* action : actions) {
    if (!action) continue;
    _actions.emplace_back(action);
    _startTimes.push_back(total);
    total += action->getDuration();
  }
  return initWithDuration(total);
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _current = 0;
  _currentStarted = false;
}

void Sequence::stop() {
  if (_current < _actions.size() && _actions[_current]->isRunning()) _actions[_current]->stop();
  ActionInterval::stop();
}

bool Sequence::finishChild(std::size_t index) {
  FiniteTimeAction* child = _actions[index];
  child->update(1);
  if (!_target) return false;
  child->stop();
  ++_current;
  _currentStarted = false;
  return true;
}

// Children before `time` are finished in order (each gets its final update); the child under `time`
// gets its share of the time. Any callback may stop this sequence, which ends the walk at once.
void Sequence::update(float t) {
  float time = t * getDuration();
  while (_target && _current < _actions.size()) {
    FiniteTimeAction* child = _actions[_current];
    if (!_currentStarted) {
      child->startWithTarget(_target);
      _currentStarted = true;
    }
    float start = _startTimes[_current];
    float duration = child->getDuration();
    if (t >= 1 || time + kTimeEpsilon >= start + duration) {
      if (!finishChild(_current)) return;
      continue;
    }
    child->update((time - start) / duration);
    return;
  }
}

}  // namespace engine
