#pragma once

#include "enemies/ZNEnemy.h"

// The artillery walker's shell: launched once towards x = 0 on a lob (its own gravity is 0.3 of
// the world's) and left to fly. It ends on the base, shot down, or with the level; the air turret
// takes it for an air target.
class ZNLandEnemy2Bullet : public ZNEnemy {
 public:
  static ZNLandEnemy2Bullet* create();
  bool init() override;

  void createBody(b2World* world) override;
  // The launch impulse, from where the shell is: flight time 6 (b + 0.3 (1 − b)) s with b = x / W,
  // so it takes 1.8 s from the left edge and 6 s from the right.
  void applyImpulse() override;
  void start() override;
  void onDeath(bool killedByPlayer) override;

  // The flight time for a shell starting at `x` on a screen `width` wide; x is held to the screen.
  static float flightTime(float x, float width);

 private:
  ZNLandEnemy2Bullet();
};
