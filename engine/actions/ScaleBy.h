#pragma once

#include "engine/actions/ScaleTo.h"

namespace engine {

// Multiplies the target's scale by a factor (uniform or per axis) over `duration` seconds.
class ScaleBy : public ScaleTo {
 public:
  static ScaleBy* create(float duration, float factor);
  static ScaleBy* create(float duration, float factorX, float factorY);

  void startWithTarget(Node* target) override;

 private:
  ScaleBy() = default;
  float _factorX = 1, _factorY = 1;
};

}  // namespace engine
