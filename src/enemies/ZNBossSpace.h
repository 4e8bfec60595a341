#pragma once

#include "enemies/ZNEnemy.h"

#include <vector>

namespace engine {
class FiniteTimeAction;
}
class ZNBossSpaceDron;

// The space boss: a floating eye that flies a figure of eight (two circles joined through their
// midpoint M: A → B round circle 1, straight to M, straight to C, C → D round circle 2, straight
// to M, straight to A …) with a ring of six drones orbiting it. Between legs it flies on (60 %) or
// attacks: torpedoes dropped on the base, or its drones sent down at the base, or, with no drones
// left, a new ring released from its open eye. Its hit points show on the wave bar while it lives.
class ZNBossSpace : public ZNEnemy {
 public:
  static constexpr int MAX_SHOTS = 20;
  static constexpr int MAX_SUMMONS = 12;
  static constexpr float MAX_TURN_DEGREES = 45;

  // The way points of the figure of eight.
  enum Point { POINT_A, POINT_B, POINT_M, POINT_C, POINT_D, POINT_COUNT };

  static ZNBossSpace* create();
  bool init() override;
  ~ZNBossSpace() override;

  void createBody(b2World* world) override;
  void applyImpulse() override;
  void start() override;
  void update(float dt) override;
  void setDamage(float amount, ZNProjectile::Type type) override;
  void pause() override;
  void resume() override;
  void onDeath(bool killedByPlayer) override;

  // The height it enters at: that of D, the bottom of circle 2 (points).
  float getSpawnHeight() const;
  // Place i of the ring: 90, 30, −30, −90, −150 and 150 degrees for i = 0 … 5, 0 for any other.
  static float getDroneAngle(int i);
  // A drone of the ring was destroyed while attached: it leaves the ring.
  void droneDestroyed(ZNBossSpaceDron* drone);

  b2Vec2 wayPoint(Point point) const { return wayPoints[point]; }  // metres
  b2Vec2 getTargetPoint() const { return targetPoint; }
  bool isArcMode() const { return arcMode; }
  bool isMoving() const { return moving; }
  int getCurrentState() const { return currentState; }
  int getPreviousState() const { return previousState; }
  float getMoveSpeed() const { return moveSpeed; }
  const std::vector<engine::RefPtr<ZNBossSpaceDron>>& getDrones() const { return drones; }
  int getTorpedoesDropped() const { return torpedoesDropped; }
  int getRingsSummoned() const { return ringsSummoned; }
  int getLaunches() const { return launches; }
  int getLegsEnded() const { return legsEnded; }
  engine::Sprite* getEyeSprite() const { return eyeSprite; }

 private:
  ZNBossSpace();
  float freeY(float ratio) const;
  void addDrones();
  void checkDistanceOnStart();
  void continueMove();
  void selectTrajectory();
  void flyStraightTo(Point point);
  void flyArc(float from, float to, float step);
  void stepArc();
  void stepStraight();
  void stopAtPosition();
  void attack();
  void makeShoot();
  void addTorpedo();
  void summonDrones();
  void summonDrone();
  void startDronesRotating();
  void closeEye();
  void launchDrones();
  void launchNextDrone();
  void releaseAllDrones();
  engine::FiniteTimeAction* eyeToRest();

  int previousState = 0;
  int currentState = 0;
  int nextState = 0;
  bool moving = false;
  float moveSpeed = 0;    // points per second
  float angularStep = 0;  // radians per enemy step
  float shotsInterval = 0;
  int shotsNumber = 0;
  int shotCounter = 0;
  float summonsInterval = 0;
  int summonsNumber = 0;
  float c1x = 0, c1y = 0, c2x = 0, c2y = 0, radius = 0;  // ratios of the screen and of the free sky
  engine::RefPtr<engine::Sprite> orbitSprite;
  engine::RefPtr<engine::Sprite> eyeSprite;
  engine::Vec2 eyeRest;
  bool arcMode = false;
  b2Vec2 wayPoints[POINT_COUNT];
  b2Vec2 targetPoint;
  float arcCurrent = 0;
  float arcTarget = 0;
  float arcSpeed = 0;  // metres per second
  float arcStep = 0;
  engine::RefPtr<engine::Animation> glowAnimation;
  engine::RefPtr<engine::Animation> openAnimation;
  engine::RefPtr<engine::Animation> closeAnimation;
  // The ring. Drones sent at the base but still waiting for their turn are held apart, so that a
  // boss dying meanwhile can release them too.
  std::vector<engine::RefPtr<ZNBossSpaceDron>> drones;
  std::vector<engine::RefPtr<ZNBossSpaceDron>> launchQueue;
  int summonCounter = 0;
  int torpedoesDropped = 0;
  int ringsSummoned = 0;
  int launches = 0;
  int legsEnded = 0;
  unsigned loopSound = 0;
};
