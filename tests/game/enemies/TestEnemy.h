#pragma once

#include "enemies/ZNEnemy.h"
#include "enemies/ZNEnemyManager.h"

// A robot of any model for the manager's tests: a 20 × 20 box that counts its steps, starts and
// deaths and, when it dies, pays through the base class and asks to be removed whole.
class TestEnemy : public ZNEnemy {
 public:
  static TestEnemy* create(ZNEnemyInfo::Model model, int flightKind, int money = 100) {
    auto* enemy = new TestEnemy(model, flightKind, money);
    return engine::autoreleaseIfInit(enemy, enemy->init());
  }

  bool init() override {
    if (!ZNEnemy::init()) return false;
    setMainSprite("pixel.png");
    mainSprite->setScale(20);
    setContentSize(engine::Size(20, 20));
    return true;
  }
  void createBody(b2World* world) override { makeBoxBody(world, 0.5f, 0, GROUND_MASK_BITS); }
  void applyImpulse() override { pushForward(); }
  void start() override { ++starts; }
  void update(float) override { ++steps; }
  void onDeath(bool killed) override {
    ++deaths;
    killedByPlayer = killed;
    ZNEnemy::onDeath(killed);
    if (ZNEnemyManager* enemies = manager()) enemies->removeEnemy(this);
  }

  int steps = 0;
  int starts = 0;
  int deaths = 0;

 private:
  TestEnemy(ZNEnemyInfo::Model model_, int flightKind_, int money_)
      : ZNEnemy(model_, flightKind_, 1, Defaults{0.1f, 1.0f, 1.0f, 0}) {
    money = money_;
    hp = maxHp = 1;
  }
};
