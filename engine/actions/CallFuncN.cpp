/*
 * Stores a function at creation; update() passes it the current target, or does nothing without
 * one.
 */
#include "engine/actions/CallFuncN.h"

namespace engine {

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
  auto* action = new CallFuncN();
  action->_function = std::move(function);
  return autoreleaseIfInit(action, true);
}

void CallFuncN::update(float) {
  if (_target && _function) _function(_target);
}

}  // namespace engine
