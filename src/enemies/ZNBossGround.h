#pragma once

#include "enemies/ZNEnemy.h"

// The first ground boss: walks in to line A and from then on patrols between lines A and B; at each
// end it deploys the runner it carries or fires a volley of shells, once or twice, then walks on.
// It never reaches the base. Its hit points show on the wave bar while it lives.
class ZNBossGround : public ZNEnemy {
 public:
  static constexpr int MAX_SHOTS = 20;

  static ZNBossGround* create();
  bool init() override;
  ~ZNBossGround() override;

  void createBody(b2World* world) override;
  void applyImpulse() override;
  void start() override;
  void setDamage(float amount, ZNProjectile::Type type) override;
  void pause() override;
  void resume() override;
  void onDeath(bool killedByPlayer) override;

  float getLineA() const { return lineA; }
  float getLineB() const { return lineB; }
  int getAttacksInRow() const { return attacksInRow; }
  int getShotsFired() const { return shotsFired; }
  engine::Sprite* getRunnerSprite() const { return runnerSprite; }

 private:
  ZNBossGround();
  void firstCheck();
  void checkA();
  void checkB();
  void attack();
  void deploy();
  void releaseRunner();
  void refill();
  void volley();
  void fire();
  void shell();
  void afterShot();
  void chooseNextAction();
  void moveForwards();
  void moveBackwards();
  // Walks with the velocity `direction` × speed, checking `check` after each walk run.
  void walk(float direction, void (ZNBossGround::*check)());
  void stopWalkingSound();

  engine::RefPtr<engine::Animation> moveAnimation;
  engine::RefPtr<engine::Animation> cannonUnfoldAnimation;
  engine::RefPtr<engine::Animation> shotAnimation;
  engine::RefPtr<engine::Animation> cannonFoldAnimation;
  engine::RefPtr<engine::Animation> openAnimation;
  engine::RefPtr<engine::Animation> closeAnimation;
  engine::RefPtr<engine::Animation> runnerWalkAnimation;
  engine::RefPtr<engine::Sprite> runnerSprite;
  engine::Vec2 runnerPlace;
  float lineA = 0;
  float lineB = 0;
  bool backward = false;
  int attacksInRow = 0;
  int shotsNum = 0;
  int shotsFired = 0;
  float shotsInterval = 0;
  unsigned walkingSound = 0;
};
