#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Turns the target to an angle (degrees, clockwise) the short way round over `duration` seconds.
class RotateTo : public ActionInterval {
 public:
  static RotateTo* create(float duration, float degrees);

  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  RotateTo() = default;
  bool initWithAngle(float duration, float degrees);

  float _start = 0;
  float _delta = 0;

 private:
  float _end = 0;
};

}  // namespace engine
