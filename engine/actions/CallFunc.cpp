/*
 * Takes over the given function at creation and runs it from update() while a target is set.
 */
#include "engine/actions/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
  auto* action = new CallFunc();
  action->_function = std::move(function);
  return autoreleaseIfInit(action, true);
}

void CallFunc::update(float) {
  if (_target && _function) _function();
}

}  // namespace engine
