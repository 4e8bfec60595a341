#pragma once

#include "enemies/ZNEnemy.h"

// The kamikaze flyer: launched from beyond the right edge (or released on screen by a boss), it arcs
// down onto the base, its nose turning from its start angle to 45 degrees down on the way.
class ZNAirEnemy1 : public ZNEnemy {
 public:
  static ZNAirEnemy1* create();
  bool init() override;

  void createBody(b2World* world) override;
  void applyImpulse() override;
  void start() override;
  void update(float dt) override;
  void onDeath(bool killedByPlayer) override;

  float getStartRotation() const { return startRotation; }
  float getRotationStep() const { return rotationStep; }
  bool hasStartedOnScreen() const { return startedOnScreen; }

 private:
  ZNAirEnemy1();

  engine::RefPtr<engine::Animation> flyAnimation;
  float startRotation = 0;  // degrees
  float heightRatio = 0;
  float rotationStep = 0;  // degrees per enemy step
  bool startedOnScreen = false;
};
