#pragma once

#include "engine/actions/Actions.h"
#include "engine/base/Math.h"

namespace engine {
class Sprite;
}

// Tweens a sprite's colour transform from whatever it is when the action starts to a target, in a
// straight line for each of the eight values. The hit flashes are made of it: set a bright
// transform, tween back to the identity, switch the transform off.
//
// As eight floats a transform is the red, green, blue and alpha multipliers, then the red, green,
// blue and alpha offsets. Run on a node that is not a sprite, the action changes nothing.
class ZNColorTo : public engine::ActionInterval {
 public:
  // A null `target` reads as the identity.
  static ZNColorTo* create(float duration, const float target[8]);
  static ZNColorTo* create(float duration, const engine::ColorTransform& target);
  bool initWithDuration(float duration, const float target[8]);
  bool initWithDuration(float duration, const engine::ColorTransform& target);

  void startWithTarget(engine::Node* target) override;
  void update(float t) override;
  // A new action (autoreleased) with the same duration and target transform, to run elsewhere.
  ZNColorTo* clone() const;

  const engine::ColorTransform& getTargetTransform() const { return _to; }

 private:
  ZNColorTo() = default;

  engine::ColorTransform _from;
  engine::ColorTransform _to;
  engine::Sprite* _sprite = nullptr;  // the target, when it is a sprite
};
