#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Slow at both ends: ease(t) = slow at both ends (t^rate mirrored about the middle). `rate` > 1 makes the curve stronger.
class EaseInOut : public ActionEase {
 public:
  static EaseInOut* create(ActionInterval* action, float rate);

  float ease(float t) const override;

 private:
  EaseInOut() = default;
  float _rate = 1;
};

}  // namespace engine
