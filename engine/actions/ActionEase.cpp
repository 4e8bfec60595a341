#include "engine/actions/ActionEase.h"

#include "engine/base/Log.h"

namespace engine {

bool ActionEase::initWithAction(ActionInterval* action) {
  if (!action) {
    log("ActionEase: no action to ease");
    return false;
  }
  _inner = action;
  return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _inner->startWithTarget(target);
}

void ActionEase::stop() {
  if (_inner->isRunning()) _inner->stop();
  ActionInterval::stop();
}

// The end is handed on as exactly 1, so compounds inside can tell it from an overshoot.
void ActionEase::update(float t) {
  if (_target) _inner->update(t == 1.0f ? 1.0f : ease(t));
}

}  // namespace engine
