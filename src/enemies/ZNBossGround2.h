#pragma once

#include "enemies/ZNEnemy.h"

// The second ground boss: a slow giant marching on the base. Past its march line it stops whenever
// it is ready to launch `nSummons` flying drones, then marches on; ready again `commonSummonDelay`
// after its last launch. Its hit points show on the wave bar while it lives.
class ZNBossGround2 : public ZNEnemy {
 public:
  static constexpr int MAX_SUMMONS = 20;

  static ZNBossGround2* create();
  bool init() override;
  ~ZNBossGround2() override;

  void createBody(b2World* world) override;
  void applyImpulse() override;
  void start() override;
  void setDamage(float amount, ZNProjectile::Type type) override;
  void pause() override;
  void resume() override;
  void onDeath(bool killedByPlayer) override;

  float getMarchLine() const { return marchLine; }
  int getSummonsMade() const { return summonsMade; }
  bool isSummonReady() const { return summonReady; }

 private:
  ZNBossGround2();
  void march();
  void check();
  void attack();
  void summon();
  void launch();
  void stopWalkingSound();

  engine::RefPtr<engine::Animation> walkAnimation;
  engine::RefPtr<engine::Animation> openAnimation;
  engine::RefPtr<engine::Animation> closeAnimation;
  engine::RefPtr<engine::Sprite> droneSprite;
  float marchLine = 0;
  int summonsMade = 0;
  int nSummons = 0;
  float commonSummonDelay = 0;
  bool summonReady = true;
  unsigned walkingSound = 0;
};
