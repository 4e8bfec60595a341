#pragma once

#include "arsenal/ZNProjectile.h"

class ZNEnemy;

// The rocket stand's homing rocket. It flies straight to the right for its launch time, then locks
// on to the first living air or space robot and turns towards it by at most its turn rate per
// frame; when its target dies it turns to the next one. It blows up when it finds no target, when
// its life time after the first lock ends, or on contact (the contact rules).
//
// Its body is kinematic: only the velocity it is given moves it.
//
// The target is not retained: the target's list of rockets retains the rocket, and a target that
// dies or goes tells its rockets to forget it (resetTarget), so the pointer never dangles.
class ZNAirTurretProjectile : public ZNProjectile {
 public:
  static constexpr uint16 MASK_BITS = 0x000A;  // walls and enemies
  static constexpr float FRAME_SECONDS = 0.1f;

  static ZNAirTurretProjectile* create();
  bool init() override;

  // Makes the body at `point` (in points), sends it straight right and starts the launch timer.
  void launch(b2World* world, engine::Vec2 point);
  // Locks on to the first living air robot, or blows up when there is none.
  void selectTarget();
  // One frame of steering; the projectile manager calls it every frame.
  void update(float dt) override;
  // The target died or went: the next update looks for another one.
  void resetTarget();
  // The explosion and the removal; only the first call acts.
  void selfDestruct();
  // Unregisters from the target. The projectile manager calls it when it removes the rocket.
  void forgetTarget();

  // Freezes the launch and life timers.
  void pause() override;
  void resume() override;

  ZNEnemy* getTarget() const { return _target; }
  bool isLaunching() const { return _launching; }
  bool needsRetarget() const { return _retarget; }
  bool isDestroyed() const { return _destroyed; }
  float getHeading() const { return _heading; }
  float getTurnRate() const { return _turnRate; }

  // The direction (radians) after one frame's turn from `current` towards `wanted`, both already on
  // the same side of ±π, by at most `turnRate`.
  static float turnTowards(float current, float wanted, float turnRate);

 private:
  ZNAirTurretProjectile();
  void createBody(b2World* world, engine::Vec2 point);
  void startLifeTimer();

  ZNEnemy* _target = nullptr;
  bool _retarget = false;
  bool _launching = false;
  float _turnRate = 0;
  float _heading = 0;
  float _launchTime = 0;
  float _lifeTime = 0;
  bool _lifeTimerStarted = false;
  bool _destroyed = false;
};
