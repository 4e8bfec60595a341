/*
 * Declares a colour tween whose end is fixed by the factories, while its start is read from the
 * target each time the action starts.
 */
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Math.h"

namespace engine {

// Changes the target's colour to `color` over `duration` seconds.
class TintTo : public ActionInterval {
 public:
  static TintTo* create(float duration, Color3B color);
  static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return create(duration, Color3B(r, g, b));
  }

  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  TintTo() = default;
  bool initWithColor(float duration, Color3B color);

  // Overwritten by each startWithTarget(), so a repeated tint begins from the current colour.
  Color3B _start;
  Color3B _end;
};

}  // namespace engine
