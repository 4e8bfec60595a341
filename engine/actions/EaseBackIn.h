#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Pulls back a little before moving (dips below 0 early on); the classic overshoot of 1.70158.
class EaseBackIn : public ActionEase {
 public:
  static EaseBackIn* create(ActionInterval* action);

  float ease(float t) const override;

 private:
  EaseBackIn() = default;
};

}  // namespace engine
