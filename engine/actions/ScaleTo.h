#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Scales the target to a uniform or per-axis scale over `duration` seconds.
class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float duration, float scale);
  static ScaleTo* create(float duration, float scaleX, float scaleY);

  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  ScaleTo() = default;
  bool initWithScale(float duration, float scaleX, float scaleY);

  float _startX = 1, _startY = 1;
  float _endX = 1, _endY = 1;
};

}  // namespace engine
