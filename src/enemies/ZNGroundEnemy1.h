#pragma once

#include "enemies/ZNEnemy.h"

// The hopping walker: 0.4 s of walking, `waitTime` standing, until it reaches the base.
class ZNGroundEnemy1 : public ZNEnemy {
 public:
  static ZNGroundEnemy1* create();
  bool init() override;

  void createBody(b2World* world) override;
  void applyImpulse() override;
  void start() override;
  void onDeath(bool killedByPlayer) override;

  float getWaitTime() const { return waitTime; }

 private:
  ZNGroundEnemy1();
  void stop();

  engine::RefPtr<engine::Animation> walkAnimation;
  float waitTime = 0;
  unsigned stepSound = 0;
};
