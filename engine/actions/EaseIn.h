#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Starts slow and speeds up: ease(t) = t^rate. `rate` > 1 makes the curve stronger.
class EaseIn : public ActionEase {
 public:
  static EaseIn* create(ActionInterval* action, float rate);

  float ease(float t) const override;

 private:
  EaseIn() = default;
  float _rate = 1;
};

}  // namespace engine
