#pragma once

#include "engine/actions/ActionInterval.h"

#include <cstdint>

namespace engine {

// Changes the target's opacity (0-255) from its current value to `opacity` over `duration` seconds.
class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, uint8_t opacity);

  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  FadeTo() = default;
  bool initWithOpacity(float duration, uint8_t opacity);

 private:
  float _start = 0;
  float _end = 0;
};

}  // namespace engine
