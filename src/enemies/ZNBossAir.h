#pragma once

#include "enemies/ZNAirBossFlight.h"
#include "enemies/ZNEnemy.h"

// The first air boss: an airship that flies in from the right and then loops through the sky
// (ZNAirBossFlight). At the end of each arc it flies on (40 %) or attacks (60 %): a salvo of
// kamikaze rockets or a drop of homing drones, one every interval, then the next arc. Its hit
// points show on the wave bar while it lives.
class ZNBossAir : public ZNEnemy {
 public:
  static constexpr int MAX_SHOTS = 20;
  static constexpr float MAX_TURN_DEGREES = 45;

  static ZNBossAir* create();
  bool init() override;
  ~ZNBossAir() override;

  void createBody(b2World* world) override;
  void applyImpulse() override;
  void start() override;
  void update(float dt) override;
  void setDamage(float amount, ZNProjectile::Type type) override;
  void pause() override;
  void resume() override;
  void onDeath(bool killedByPlayer) override;

  const ZNAirBossFlight& getFlight() const { return flight; }
  float getOffsetX() const { return offsetX; }
  float getRadius() const { return radius; }
  int getShotsNumber() const { return shotsNumber; }
  int getShotCounter() const { return shotCounter; }
  int getSummonCounter() const { return summonCounter; }
  int getRocketsFired() const { return rocketsFired; }
  int getDronesDropped() const { return dronesDropped; }
  engine::Sprite* getRocketSprite() const { return rocketSprite; }

 private:
  ZNBossAir();
  void checkDistanceOnStart();
  void stopAtPosition();
  void move();
  void attack();
  void makeShoot();
  void addRocket();
  void afterShoot();
  void makeSummon();
  void addDrone();
  void afterSummon();
  // Pushes `sprite` by `dx` points, shows it and slides it back to `place`.
  void reload(engine::Sprite* sprite, engine::Vec2 place, float dx);
  void startIdle();

  float entrySpeed = 0;  // points per second, leftwards
  float offsetX = 0;     // where the entry ends
  float radius = 0;      // of the loop's circle, points
  ZNAirBossFlight flight;
  int shotsNumber = 0;
  float shotsInterval = 0;
  int summonsNumber = 0;
  float summonsInterval = 0;
  int shotCounter = 0;
  int summonCounter = 0;
  int rocketsFired = 0;
  int dronesDropped = 0;
  engine::RefPtr<engine::Animation> droneAnimation;
  engine::RefPtr<engine::Animation> gasAnimation;
  engine::RefPtr<engine::Sprite> gasSprite;
  engine::RefPtr<engine::Sprite> rocketSprite;
  engine::RefPtr<engine::Sprite> droneSprite;
  engine::Vec2 rocketPlace;
  engine::Vec2 dronePlace;
  unsigned loopSound = 0;
};
