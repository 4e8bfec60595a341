#pragma once

#include "enemies/ZNEnemy.h"

// Materialises at a point of the sky: a blinking dot for `dotTime`, then it unfolds, spinning.
// While it forms nothing of the battle touches it and no damage reaches it; then it becomes a
// target and flies straight at the base.
class ZNTriangle : public ZNEnemy {
 public:
  static ZNTriangle* create();
  bool init() override;
  ~ZNTriangle() override;

  void createBody(b2World* world) override;
  void applyImpulse() override;
  void start() override;
  void update(float dt) override;
  void setDamage(float amount, ZNProjectile::Type type) override;
  void onDeath(bool killedByPlayer) override;

  bool isInvulnerable() const { return invulnerable; }
  bool isAppearing() const { return appearing; }
  b2Vec2 getHomingVelocity() const { return b2Vec2(velocityX, velocityY); }

 private:
  ZNTriangle();
  void startAppearing();
  void moveToBase();

  engine::RefPtr<engine::Animation> dotAnimation;
  engine::RefPtr<engine::Animation> appearAnimation;
  unsigned sound = 0;
  float dotTime = 0;
  float velocityX = 0;  // metres per second
  float velocityY = 0;
  bool invulnerable = true;
  bool appearing = false;
};
