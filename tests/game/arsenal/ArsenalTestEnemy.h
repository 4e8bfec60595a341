#pragma once

#include "arsenal/ZNProjectile.h"
#include "battle/ZNContactListener.h"
#include "battle/ZNLevel.h"
#include "enemies/ZNEnemy.h"

#include <vector>

// The smallest enemy the weapons can meet: a box of a given size with the enemy category (or
// another one, for the boss bullet) that keeps every hit instead of losing hit points.
class ArsenalTestEnemy : public ZNEnemy {
 public:
  struct Hit {
    float amount;
    ZNProjectile::Type type;
    float levelTime;
  };

  static ArsenalTestEnemy* create() {
    auto* enemy = new ArsenalTestEnemy();
    return engine::autoreleaseIfInit(enemy, enemy->init());
  }

  // A body of `half` points each way at the enemy's position, untouched by gravity.
  void createBodyWith(b2World* world, engine::Size half, uint16 category = ZNContactListener::CATEGORY_ENEMY,
                      uint16 mask = 0x017E) {
    body = ZNProjectile::createSensorBody(world, this, getPosition(), half, 0, category, mask);
  }

  void createBody(b2World* world) override { createBodyWith(world, engine::Size(10, 10)); }
  void applyImpulse() override {}
  void start() override {}
  void setDamage(float amount, ZNProjectile::Type type) override {
    hits.push_back({amount, type, ZNLevel::_instance ? ZNLevel::_instance->levelTime() : 0});
  }
  void hitBase() override { ++baseHits; }
  void hitWall() override { ++wallHits; }

  std::vector<Hit> hits;
  int baseHits = 0;
  int wallHits = 0;

 private:
  ArsenalTestEnemy() : ZNEnemy(ZNEnemyInfo::GROUND1, 0, 1, Defaults{0.1f, 1.0f, 1.0f, 0}) {}
};
