#pragma once

#include "enemies/ZNEnemy.h"

// The artillery walker: walks until it passes `shotDistance` of the screen width, then stands,
// unfolds, lobs `shotsNum` shells at the base `shotInterval` apart, folds, walks `moveTime` and
// fires again, until it dies or reaches the base.
class ZNGroundEnemy2 : public ZNEnemy {
 public:
  static constexpr int MAX_SHOTS = 20;

  static ZNGroundEnemy2* create();
  bool init() override;

  void createBody(b2World* world) override;
  void applyImpulse() override;
  void start() override;
  void onDeath(bool killedByPlayer) override;

  int getShotsNum() const { return shotsNum; }
  int getShotsFired() const { return shotsFired; }
  float getShotDistance() const { return shotDistance; }

 private:
  ZNGroundEnemy2();
  void distanceCheck();
  void startShooting();
  void shoot();
  void walkOn();

  engine::RefPtr<engine::Animation> walkAnimation;
  engine::RefPtr<engine::Animation> unfoldAnimation;
  engine::RefPtr<engine::Animation> shotAnimation;
  engine::RefPtr<engine::Animation> foldAnimation;
  float waitTime = 0;
  float moveTime = 0;
  float shotInterval = 0;
  float shotDistance = 0;
  int shotsNum = 0;
  int shotsFired = 0;
};
