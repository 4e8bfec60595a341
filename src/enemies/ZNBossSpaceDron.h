#pragma once

#include "enemies/ZNEnemy.h"

class ZNBossSpace;

// A drone of the space boss's ring. Attached, it keeps its place on a circle round the boss, still
// while the ring is being summoned and turning with it once the ring is whole. Released, it homes
// on the base. Drones outlive their boss: it releases them all when it dies.
class ZNBossSpaceDron : public ZNEnemy {
 public:
  // The homing turn limit: the heading already points at the base when a drone is released, so
  // a small limit keeps it on course while the base's direction changes slowly as it closes in.
  static constexpr float TURN_DEGREES = 4;

  // A drone of `boss` at ring angle `angle` (radians); a summoned one flies out to its place,
  // any other starts on it, turning.
  static ZNBossSpaceDron* create(ZNBossSpace* boss, float angle, bool summoned);
  bool init() override;
  ~ZNBossSpaceDron() override;

  void createBody(b2World* world) override;
  void applyImpulse() override;
  void start() override;
  void update(float dt) override;
  void onDeath(bool killedByPlayer) override;

  // Released towards the base.
  void moveToBase();
  void setRotating(bool on) { rotating = on; }
  // Its boss is gone: it reads nothing of it any more.
  void forgetBoss();

  bool isAttached() const { return attached; }
  bool isRotating() const { return rotating; }
  bool isSummoned() const { return summoned; }
  bool isOnPlace() const { return onPlace; }
  float getAngle() const { return angle; }
  float getTurnStep() const { return turnStep; }
  float getOrbitRadius() const { return orbitRadius; }
  // Its place on the ring (metres).
  b2Vec2 place() const;

 private:
  ZNBossSpaceDron(ZNBossSpace* boss, float angle, bool summoned);
  void flyToPlace();
  void orbit();
  void home();
  float baseDirection() const;

  ZNBossSpace* boss = nullptr;  // not retained: the boss lets go of its drones when it goes
  float orbitRadius = 0;        // points
  bool attached = true;
  float angle = 0;
  float angularSpeed = 0;  // radians per enemy step
  float orbitSpeed = 0;    // metres per second
  float turnStep = TURN_DEGREES * b2_pi / 180;
  bool rotating = false;
  bool summoned = false;
  bool onPlace = false;
};
