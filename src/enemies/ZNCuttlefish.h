#pragma once

#include "enemies/ZNEnemy.h"

// The slow summoner: walks on the ground into the base and, once past its attack line, stops
// whenever it is ready again to launch flying drones (`nSummons` per attack, `commonSummonDelay`
// between attacks).
class ZNCuttlefish : public ZNEnemy {
 public:
  static constexpr int MAX_SUMMONS = 20;

  static ZNCuttlefish* create();
  bool init() override;
  ~ZNCuttlefish() override;

  void createBody(b2World* world) override;
  void applyImpulse() override;
  void start() override;
  void pause() override;
  void resume() override;
  void onDeath(bool killedByPlayer) override;

  bool isSummonReady() const { return summonReady; }
  int getSummonsMade() const { return summonsMade; }
  float getAttackDistance() const { return attackDistance; }
  engine::Sprite* getDroneSprite() const { return droneSprite; }

 private:
  ZNCuttlefish();
  void moveForward();
  void check();
  void attack();
  void summon();
  void makeSummon();

  engine::RefPtr<engine::Sprite> droneSprite;
  engine::RefPtr<engine::Animation> walkAnimation;
  engine::RefPtr<engine::Animation> attackAnimation;
  engine::RefPtr<engine::Animation> foldAnimation;
  float commonSummonDelay = 0;
  float attackDistance = 0;  // points from the left edge
  int summonsMade = 0;
  int nSummons = 0;
  bool summonReady = true;
};
