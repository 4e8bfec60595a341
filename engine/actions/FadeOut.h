#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

// Fades the target to opacity 0 from its current opacity.
class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);

 private:
  FadeOut() = default;
};

}  // namespace engine
