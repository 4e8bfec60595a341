#include "engine/actions/CompoundActions.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

namespace {

// A round shorter than a frame restarts at most this often per step, so a zero-length action
// cannot spin forever.
constexpr int kMaxRoundsPerStep = 64;

}  // namespace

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

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
  auto* repeat = new Repeat();
  return autoreleaseIfInit(repeat, repeat->initWithAction(action, times));
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned times) {
  if (!action) {
    log("Repeat: no action to repeat");
    return false;
  }
  _inner = action;
  _times = times;
  return initWithDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _completed = 0;
  if (_times > 0) _inner->startWithTarget(target);
}

void Repeat::stop() {
  if (_inner->isRunning()) _inner->stop();
  ActionInterval::stop();
}

// Times outside 0..1 (an ease around the repeat) are treated as in Sequence: below 0 is the
// start of the first round, an overshoot stays with the last round until the end proper.
void Repeat::update(float t) {
  const bool atEnd = t == 1.0f;
  const float time = t * getDuration();
  const float reached = std::max(0.0f, time);
  const float round = _inner->getDuration();
  while (_target && _completed < _times) {
    float roundStart = round * static_cast<float>(_completed);
    bool overshootOfLast = t > 1 && _completed + 1 == _times;
    if (atEnd || (!overshootOfLast && reached + kTimeEpsilon >= roundStart + round)) {
      _inner->update(1);
      if (!_target) return;
      _inner->stop();
      if (++_completed < _times) _inner->startWithTarget(_target);
      continue;
    }
    if (round > 0) _inner->update((time - roundStart) / round);
    return;
  }
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
  auto* repeat = new RepeatForever();
  return autoreleaseIfInit(repeat, repeat->initWithAction(action));
}

bool RepeatForever::initWithAction(ActionInterval* action) {
  if (!action) {
    log("RepeatForever: no action to repeat");
    return false;
  }
  _inner = action;
  return true;
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  _inner->startWithTarget(target);
}

void RepeatForever::stop() {
  if (_inner->isRunning()) _inner->stop();
  Action::stop();
}

// The time a round overshoots its end starts the next round, so the rhythm does not drift.
void RepeatForever::step(float dt) {
  _inner->step(dt);
  for (int round = 0; _target && _inner->isDone() && round < kMaxRoundsPerStep; ++round) {
    float overshoot = _inner->getElapsed() - _inner->getDuration();
    _inner->stop();
    _inner->startWithTarget(_target);
    if (overshoot <= 0 || _inner->getDuration() <= ActionInterval::kTimeEpsilon) return;
    _inner->step(overshoot);
  }
}

}  // namespace engine
