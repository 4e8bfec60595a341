#pragma once

#include "engine/actions/ActionInstant.h"

#include <functional>

namespace engine {

// Calls a function once, when its turn comes. The function may stop actions, remove nodes or start
// new actions, including on its own target.
class CallFunc : public ActionInstant {
 public:
  static CallFunc* create(std::function<void()> function);

  void update(float t) override;

 private:
  CallFunc() = default;
  std::function<void()> _function;
};

}  // namespace engine
