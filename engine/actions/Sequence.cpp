#include "engine/actions/Sequence.h"

#include <algorithm>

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
// An ease around the sequence hands it times outside 0..1: below 0 counts as the start when
// choosing the child (the first tween still dips), and an overshoot above 1 stays with the children
// that end with the sequence, which finish only at the end proper (t exactly 1). A zero-length child is finished in
// one step when its turn comes; it is never given a fraction of its zero duration.
void Sequence::update(float t) {
  const bool atEnd = t == 1.0f;
  const float time = t * getDuration();
  const float reached = std::max(0.0f, time);
  while (_target && _current < _actions.size()) {
    FiniteTimeAction* child = _actions[_current];
    if (!_currentStarted) {
      child->startWithTarget(_target);
      _currentStarted = true;
    }
    float start = _startTimes[_current];
    float duration = child->getDuration();
    bool endsWithTheSequence = start + duration + kTimeEpsilon >= getDuration();
    if (atEnd || (!(t > 1 && endsWithTheSequence) && reached + kTimeEpsilon >= start + duration)) {
      if (!finishChild(_current)) return;
      continue;
    }
    if (duration > 0) child->update((time - start) / duration);
    return;
  }
}

}  // namespace engine
