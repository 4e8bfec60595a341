#pragma once

#include "enemies/ZNShootingEnemy.h"

// The flying saucer: crosses the top of the screen leftwards, shoots at the base from its shooting
// line on, drops its torpedo over the base, leaves at the left edge and comes back from the right
// with a new torpedo and the hit points it had, for as long as it lives.
class ZNSpaceEnemy1 : public ZNShootingEnemy {
 public:
  static ZNSpaceEnemy1* create();
  bool init() override;

  void createBody(b2World* world) override;
  void applyImpulse() override;
  void start() override;
  void pause() override;
  void resume() override;
  void onDeath(bool killedByPlayer) override;

  int getCrossings() const { return crossings; }
  int getShotsFired() const { return shotsFired; }
  int getTorpedoesLaunched() const { return torpedoesLaunched; }
  float getShotDistance() const { return shotDistance; }
  engine::Sprite* getTorpedoSprite() const { return torpedoSprite; }

 private:
  ZNSpaceEnemy1();
  void shotCheck();
  void shoot();
  void cruise();
  void launchCheck();
  void launch();
  void exitCheck();
  // Runs forever on the main sprite: the fly animation, then `check`, every 0.2 s.
  void flyChecking(void (ZNSpaceEnemy1::*check)());

  engine::RefPtr<engine::Node> holder;
  engine::RefPtr<engine::Animation> flyAnimation;
  engine::RefPtr<engine::Animation> shotAnimation;
  engine::RefPtr<engine::Animation> launchAnimation;
  engine::RefPtr<engine::Sprite> launchSprite;
  engine::RefPtr<engine::Sprite> gasSprite;
  engine::RefPtr<engine::Sprite> torpedoSprite;
  float shotInterval = 0;
  float shotDistance = 0;
  int crossings = 0;
  int shotsFired = 0;
  int torpedoesLaunched = 0;
};
