#pragma once

#include "engine/actions/RotateTo.h"

namespace engine {

// Turns the target by an angle (degrees, clockwise; may exceed 360) over `duration` seconds.
class RotateBy : public RotateTo {
 public:
  static RotateBy* create(float duration, float degrees);

  void startWithTarget(Node* target) override;

 private:
  RotateBy() = default;
  float _angle = 0;
};

}  // namespace engine
