#pragma once

#include "arsenal/ZNProjectile.h"

// A meteor of the shower: a small sensor box that falls under part of the world's gravity. It
// passes through enemies; its damage is the splash of its burst on the ground.
class ZNMeteorProjectile : public ZNProjectile {
 public:
  enum Size : uint32_t { SIZE_SMALL = 0, SIZE_MEDIUM = 1, SIZE_LARGE = 2 };
  // The scale of the smaller meteors' tails and ground bursts, against the large one's.
  static constexpr float SMALL_SCALE = 0.66f;
  static constexpr float MEDIUM_SCALE = 0.79f;
  static constexpr float GRAVITY_SCALE = 0.66f;
  static constexpr uint16 MASK_BITS = 0x000A;  // walls and enemies

  static ZNMeteorProjectile* create(Size size, float damage);
  bool initWithSize(Size size, float damage);

  // The meteor body at `point` (in points).
  void createBody(b2World* world, engine::Vec2 point);

  void pause() override;
  void resume() override;

  Size getSize() const { return _size; }
  // The scale of this meteor's burst: SMALL_SCALE, MEDIUM_SCALE or 1.
  float burstScale() const;

 private:
  ZNMeteorProjectile();

  Size _size = SIZE_SMALL;
};
