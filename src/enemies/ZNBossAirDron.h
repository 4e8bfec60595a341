#pragma once

#include "enemies/ZNEnemy.h"

// The first air boss's drone: dropped by the boss, it flies left for a second and then homes on
// the base, turning its heading by a fixed step (clockwise or counter-clockwise, at random) each
// enemy step until it points at the base.
class ZNBossAirDron : public ZNEnemy {
 public:
  static constexpr float HOMING_DELAY = 1.0f;  // seconds
  static constexpr float TURN_DEGREES = 4;

  static ZNBossAirDron* create();
  bool init() override;
  ~ZNBossAirDron() override;

  void createBody(b2World* world) override;
  void applyImpulse() override;
  void start() override;
  void update(float dt) override;
  void onDeath(bool killedByPlayer) override;

  bool isHoming() const { return homing; }
  float getHeading() const { return heading; }
  float getTurnStep() const { return turnStep; }
  // The heading it turns to: the base's direction from the drone, shifted by a half turn (its speed
  // is negative), on the side its turn step leads to.
  float aimFor(float wanted) const;

 private:
  ZNBossAirDron();
  void turnTowardsBase();

  engine::RefPtr<engine::Animation> flyAnimation;
  float heading = 0;   // radians; it flies along heading − π
  float turnStep = 0;  // radians per enemy step
  bool homing = false;
  unsigned sound = 0;
};
