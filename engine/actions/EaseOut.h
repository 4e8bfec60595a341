#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Starts fast and slows down: ease(t) = t^(1/rate). `rate` > 1 makes the curve stronger.
class EaseOut : public ActionEase {
 public:
  static EaseOut* create(ActionInterval* action, float rate);

  float ease(float t) const override;

 private:
  EaseOut() = default;
  float _rate = 1;
};

}  // namespace engine
