/*
 * Sends a two-picture walker to the base on the single push that start() gives it; nothing here
 * stops it or pushes again. Death goes to the shared walker routine with a white tint.
 */
#include "enemies/ZNGroundEnemy4.h"

#include "engine/actions/Actions.h"

ZNGroundEnemy4::ZNGroundEnemy4(bool summoned_)
    : ZNEnemy(ZNEnemyInfo::GROUND4, 0, 1, Defaults{0.15f, 1.0f, 4.0f, 100}), summoned(summoned_) {
  // Cleared after the base constructor has run, so that this zero is the value that stays for a
  // summoned runner.
  if (summoned) {
    money = 0;
    bonusPoints = 0;
  }
}

ZNGroundEnemy4* ZNGroundEnemy4::create(bool summoned) {
  auto* enemy = new ZNGroundEnemy4(summoned);
  return engine::autoreleaseIfInit(enemy, enemy->init());
}

bool ZNGroundEnemy4::init() {
  if (!ZNEnemy::init()) return false;
  setMainSprite("level/enemy/ground/ground_3_1.png");
  walkAnimation = makeAnimation({"level/enemy/ground/ground_3_1.png", "level/enemy/ground/ground_3_2.png"});
  return true;
}

void ZNGroundEnemy4::createBody(b2World* world) { makeBoxBody(world, 0.5f, 0, GROUND_MASK_BITS); }

void ZNGroundEnemy4::applyImpulse() { pushForward(); }

void ZNGroundEnemy4::start() {
  applyImpulse();
  mainSprite->runAction(engine::RepeatForever::create(engine::Animate::create(walkAnimation)));
}

void ZNGroundEnemy4::onDeath(bool killed) {
  dieAsWalker(killed, engine::Color3B(255, 255, 255), 1, engine::Vec2(0, 0));
}
