/*
 * Sets up a FadeTo that ends at 255; the tween is inherited.
 */
#include "engine/actions/FadeIn.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
  auto* action = new FadeIn();
  return autoreleaseIfInit(action, action->initWithOpacity(duration, 255));
}

}  // namespace engine
