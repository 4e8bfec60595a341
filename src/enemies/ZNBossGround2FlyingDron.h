#pragma once

#include "enemies/ZNEnemy.h"

// The second ground boss's drone: one hop to the left, about a boss's width long; where it lands it
// leaves a crawling drone and is gone. Shot down in the air it leaves nothing.
class ZNBossGround2FlyingDron : public ZNEnemy {
 public:
  static constexpr float GRAVITY_SCALE = 2.0f;

  static ZNBossGround2FlyingDron* create();
  bool init() override;

  void createBody(b2World* world) override;
  void applyImpulse() override;
  void start() override;
  void update(float dt) override;
  void hitWall() override;
  void onDeath(bool killedByPlayer) override;

  float getFlyingTime() const { return flyingTime; }

 private:
  ZNBossGround2FlyingDron();

  engine::RefPtr<engine::Animation> flyAnimation;
  float flyingTime = 0;
};
