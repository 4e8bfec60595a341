#include "engine/actions/Repeat.h"

#include "engine/base/Log.h"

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

void Repeat::update(float t) {
  float time = t * getDuration();
  float round = _inner->getDuration();
  while (_target && _completed < _times) {
    float roundStart = round * static_cast<float>(_completed);
    if (t >= 1 || time + kTimeEpsilon >= roundStart + round) {
      _inner->update(1);
      if (!_target) return;
      _inner->stop();
      if (++_completed < _times) _inner->startWithTarget(_target);
      continue;
    }
    _inner->update((time - roundStart) / round);
    return;
  }
}

}  // namespace engine
