#pragma once

#include "engine/actions/ActionInstant.h"
#include "engine/base/Math.h"

namespace engine {

// Puts the target at a position (parent space).
class Place : public ActionInstant {
 public:
  static Place* create(Vec2 position);

  void update(float t) override;

 private:
  Place() = default;
  Vec2 _position;
};

}  // namespace engine
