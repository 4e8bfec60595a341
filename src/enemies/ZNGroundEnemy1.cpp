/*
 * A ground robot whose movement is a loop of actions on its main sprite: start sets the body
 * moving and plays one walk cycle, whose end calls stop; stop halts it and, after waitTime, calls
 * start again. The manager calls the first start, once the body exists.
 */
#include "enemies/ZNGroundEnemy1.h"

#include "app/ZNSoundManager.h"
#include "battle/ZNLevel.h"
#include "engine/actions/Actions.h"

namespace {
constexpr float kMaxWait = 60;
}  // namespace

ZNGroundEnemy1::ZNGroundEnemy1() : ZNEnemy(ZNEnemyInfo::GROUND1, 0, 1, Defaults{0.1f, 1.5f, 4.0f, 150}) {
  waitTime = balanceValue("waitTime", 0.05f, 0, kMaxWait);
}

ZNGroundEnemy1* ZNGroundEnemy1::create() {
  auto* enemy = new ZNGroundEnemy1();
  return engine::autoreleaseIfInit(enemy, enemy->init());
}

bool ZNGroundEnemy1::init() {
  if (!ZNEnemy::init()) return false;
  setMainSprite("level/enemy/ground/ground_1_0.png");
  // The cycle ends on the picture set above, so the robot stands in that pose while it waits.
  walkAnimation = makeAnimation({"level/enemy/ground/ground_1_1.png", "level/enemy/ground/ground_1_2.png",
                                 "level/enemy/ground/ground_1_3.png", "level/enemy/ground/ground_1_0.png"});
  return true;
}

void ZNGroundEnemy1::createBody(b2World* world) { makeBoxBody(world, 0.5f, 0, GROUND_MASK_BITS); }

// This walker sets its velocity instead of pushing: the same speed from any state.
void ZNGroundEnemy1::applyImpulse() {
  // Without a body the call does nothing. The speed is in pixels and is converted to the metres
  // Box2D works in.
  if (body) body->SetLinearVelocity(b2Vec2(speed * ZNLevel::PIXELS_TO_METERS, 0));
}

void ZNGroundEnemy1::start() {
  stepSound = ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_UNITS_STEP);
  applyImpulse();
  mainSprite->runAction(engine::Sequence::create(engine::Animate::create(walkAnimation),
                                                 engine::CallFunc::create([this] { stop(); })));
}

void ZNGroundEnemy1::stop() {
  stopMoving();
  // Clears the sprite before the wait is queued, so only one chain of start and stop runs at a
  // time.
  mainSprite->stopAllActions();
  mainSprite->runAction(engine::Sequence::create(engine::DelayTime::create(waitTime),
                                                 engine::CallFunc::create([this] { start(); })));
}

void ZNGroundEnemy1::onDeath(bool killed) {
  dieAsWalker(killed, engine::Color3B(255, 255, 255), 1, engine::Vec2(0, 0));
}
