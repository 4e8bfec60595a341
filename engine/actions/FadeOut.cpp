/*
 * Sets up a FadeTo that ends at 0; the tween is inherited.
 */
#include "engine/actions/FadeOut.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
  auto* action = new FadeOut();
  return autoreleaseIfInit(action, action->initWithOpacity(duration, 0));
}

}  // namespace engine
