#pragma once

#include "arsenal/ZNProjectile.h"

// The ground gun's shell: flies straight to the right at its speed, untouched by gravity, until it
// hits a robot or a wall.
class ZNGroundTurretProjectile : public ZNProjectile {
 public:
  static constexpr uint16 MASK_BITS = 0x000A;  // walls and enemies

  static ZNGroundTurretProjectile* create();
  bool init() override;

  // The shell's body at `point` (in points), sized from the picture at the shell's scale.
  void createBody(b2World* world, engine::Vec2 point);

 private:
  ZNGroundTurretProjectile();
};
