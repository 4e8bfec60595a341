#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Overshoots the end a little and settles back (goes above 1 late on); the classic overshoot of 1.70158.
class EaseBackOut : public ActionEase {
 public:
  static EaseBackOut* create(ActionInterval* action);

  float ease(float t) const override;

 private:
  EaseBackOut() = default;
};

}  // namespace engine
