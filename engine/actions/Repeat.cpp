#include "engine/actions/Repeat.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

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

}  // namespace engine
