#pragma once

#include "enemies/ZNEnemy.h"

// The second air boss's bullet: it flies straight at the base. It meets nothing but the base, so
// the player's weapons cannot stop it.
class ZNBossAir2Bullet : public ZNEnemy {
 public:
  static ZNBossAir2Bullet* create();
  bool init() override;

  void createBody(b2World* world) override;
  void applyImpulse() override;
  void start() override;
  void onDeath(bool killedByPlayer) override;

 private:
  ZNBossAir2Bullet();
};
