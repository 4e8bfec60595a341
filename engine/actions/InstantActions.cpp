/*
 * Actions whose whole effect happens in an update call that ignores the time value. Each create
 * stores its argument, if it has one, and passes true to autoreleaseIfInit because no init step
 * can fail. Without a target, update does nothing.
 */
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
  auto* action = new CallFunc();
  action->_function = std::move(function);
  return autoreleaseIfInit(action, true);
}

void CallFunc::update(float) {
  // Calling an empty std::function throws, so it is checked along with the target.
  if (_target && _function) _function();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
  auto* action = new CallFuncN();
  action->_function = std::move(function);
  return autoreleaseIfInit(action, true);
}

void CallFuncN::update(float) {
  if (_target && _function) _function(_target);
}

Show* Show::create() { return autoreleaseIfInit(new Show(), true); }

void Show::update(float) {
  if (_target) _target->setVisible(true);
}

Hide* Hide::create() { return autoreleaseIfInit(new Hide(), true); }

void Hide::update(float) {
  if (_target) _target->setVisible(false);
}

Place* Place::create(Vec2 position) {
  auto* action = new Place();
  action->_position = position;
  return autoreleaseIfInit(action, true);
}

void Place::update(float) {
  if (_target) _target->setPosition(_position);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
  auto* action = new RemoveSelf();
  action->_cleanup = cleanup;
  return autoreleaseIfInit(action, true);
}

void RemoveSelf::update(float) {
  // Kept as the last step: with cleanup this call can stop the action itself, and no member is
  // read afterwards.
  if (_target) _target->removeFromParent(_cleanup);
}

}  // namespace engine
