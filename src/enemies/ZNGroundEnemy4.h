#pragma once

#include "enemies/ZNEnemy.h"

// The runner: walks to the base without stopping. A summoned runner (released by a boss) pays
// nothing.
class ZNGroundEnemy4 : public ZNEnemy {
 public:
  static ZNGroundEnemy4* create(bool summoned);
  bool init() override;

  void createBody(b2World* world) override;
  void applyImpulse() override;
  void start() override;
  void onDeath(bool killedByPlayer) override;

  bool isSummoned() const { return summoned; }

 private:
  explicit ZNGroundEnemy4(bool summoned);

  engine::RefPtr<engine::Animation> walkAnimation;
  bool summoned = false;
};
