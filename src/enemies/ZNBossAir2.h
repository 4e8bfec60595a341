#pragma once

#include "enemies/ZNAirBossFlight.h"
#include "enemies/ZNEnemy.h"

// The second air boss: a spinning box that enters and loops invisible and untouchable
// (ZNAirBossFlight). At the end of an arc it flies on unseen (60 %) or shows itself, attacks once
// (a bullet at the base or five triangles) and vanishes again. Only while it shows itself can the
// player's weapons hit it. Its hit points show on the wave bar while it lives.
class ZNBossAir2 : public ZNEnemy {
 public:
  static constexpr float SPIN_DEGREES = 5;  // per enemy step
  static constexpr int TRIANGLES = 5;
  static constexpr uint16 VISIBLE_MASK_BITS = 0x0276;

  static ZNBossAir2* create();
  bool init() override;
  ~ZNBossAir2() override;

  void createBody(b2World* world) override;
  void applyImpulse() override;
  void start() override;
  void update(float dt) override;
  void setDamage(float amount, ZNProjectile::Type type) override;
  void onDeath(bool killedByPlayer) override;

  const ZNAirBossFlight& getFlight() const { return flight; }
  bool isInvisible() const { return invisible; }
  int getAppearances() const { return appearances; }
  int getBulletsFired() const { return bulletsFired; }
  int getTriangleCalls() const { return triangleCalls; }

 private:
  ZNBossAir2();
  void checkDistanceOnStart();
  void stopAtPosition();
  void move();
  void setInvisible(bool hide);
  void attack();
  void makeShoot();
  void loopInvisible();

  float entrySpeed = 0;  // points per second, leftwards
  float offsetX = 0;     // where the entry ends
  ZNAirBossFlight flight;
  bool invisible = true;
  int appearances = 0;
  int bulletsFired = 0;
  int triangleCalls = 0;
  engine::RefPtr<engine::Animation> invisibleAnimation;
  engine::RefPtr<engine::Animation> vanishAnimation;
  engine::RefPtr<engine::Animation> appearAnimation;
  engine::RefPtr<engine::Animation> shotAnimation;
  unsigned loopSound = 0;
};
