#pragma once

#include "engine/actions/ActionInstant.h"

#include <functional>

namespace engine {

// Calls a function with the action's target, once, when its turn comes.
class CallFuncN : public ActionInstant {
 public:
  static CallFuncN* create(std::function<void(Node*)> function);

  void update(float t) override;

 private:
  CallFuncN() = default;
  std::function<void(Node*)> _function;
};

}  // namespace engine
