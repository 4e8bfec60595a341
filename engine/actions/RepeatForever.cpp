#include "engine/actions/RepeatForever.h"

#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
// A round shorter than a frame restarts at most this often per step, so a zero-length action
// cannot spin forever.
constexpr int kMaxRoundsPerStep = 64;
}  // namespace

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
