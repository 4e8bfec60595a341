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
  // A crawler that starts left of the base (its drone hopped past it) never touches it: once
  // past the base's left edge it has reached the base, or it would crawl on and its wave would
  // never end.
  void update(float dt) override;
  void onDeath(bool killedByPlayer) override;

 private:
  ZNBossGround2CrawlingDron();

  engine::RefPtr<engine::Animation> walkAnimation;
};
