#pragma once

#include "enemies/ZNEnemy.h"

// What a flying drone leaves where it lands: it crawls along the ground into the base.
class ZNBossGround2CrawlingDron : public ZNEnemy {
 public:
  static ZNBossGround2CrawlingDron* create();
  bool init() override;

  void createBody(b2World* world) override;
  void applyImpulse() override;
  void start() override;
  void onDeath(bool killedByPlayer) override;

 private:
  ZNBossGround2CrawlingDron();

  engine::RefPtr<engine::Animation> walkAnimation;
};
