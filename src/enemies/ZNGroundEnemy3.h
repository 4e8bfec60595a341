#pragma once

#include "enemies/ZNShootingEnemy.h"

// The walking gunner: hops like the hopping walker until it passes `shotDistance` of the screen
// width, fires at the base (an instant shot, no projectile), and from then on fires again at the
// first stop that comes at least `shotInterval` after the start of a hop.
class ZNGroundEnemy3 : public ZNShootingEnemy {
 public:
  static ZNGroundEnemy3* create();
  bool init() override;

  void createBody(b2World* world) override;
  void applyImpulse() override;
  void start() override;
  void onDeath(bool killedByPlayer) override;

  bool isInRange() const { return inRange; }
  int getShotsFired() const { return shotsFired; }

 private:
  ZNGroundEnemy3();
  void stop();
  void startShooting();
  void shoot();

  engine::RefPtr<engine::Animation> walkAnimation;
  engine::RefPtr<engine::Animation> unfoldAnimation;
  engine::RefPtr<engine::Animation> foldAnimation;
  engine::RefPtr<engine::Animation> shotAnimation;
  float waitTime = 0;
  float shotInterval = 0;
  float shotDistance = 0;
  bool inRange = false;
  bool shotAllowed = false;
  unsigned stepSound = 0;
  int shotsFired = 0;
};
