#pragma once

#include "enemies/ZNShootingEnemy.h"

// The helicopter gunship: sinks towards the hover height while it flies in, and once it is both
// down there and past its shooting line it flies level into the base, shooting at it.
class ZNAirEnemy2 : public ZNShootingEnemy {
 public:
  static ZNAirEnemy2* create();
  bool init() override;
  ~ZNAirEnemy2() override;

  void createBody(b2World* world) override;
  void applyImpulse() override;
  void start() override;
  void onDeath(bool killedByPlayer) override;

  bool isDescending() const { return descending; }
  bool hasReachedHeight() const { return reached; }
  float getVerticalSpeed() const { return verticalSpeed; }
  float getShotDistance() const { return shotDistance; }
  int getShotsFired() const { return shotsFired; }

 private:
  ZNAirEnemy2();
  void check();
  void shoot();
  void flyOn();

  engine::RefPtr<engine::Node> holder;
  engine::RefPtr<engine::Animation> flyAnimation;
  engine::RefPtr<engine::Animation> shotAnimation;
  bool reached = false;
  float shotInterval = 0;
  float shotDistance = 0;
  float verticalSpeed = 0;  // points per second
  unsigned engineSound = 0;
  bool descending = false;
  int shotsFired = 0;
};
