/*
 * A ground robot that walks in short hops and, once near enough, stops now and then to hit the
 * base directly. start and stop alternate through actions on the main sprite; stop decides after
 * each hop whether to rest or to shoot, and shoot leads back to start. Two flags link them:
 * inRange is set at the first shot and stays set, and shotAllowed is raised by a timer from start
 * and lowered by stop.
 */
#include "enemies/ZNGroundEnemy3.h"

#include "app/ZNSoundManager.h"
#include "arsenal/ZNBase.h"
#include "battle/ZNLevel.h"
#include "engine/actions/Actions.h"

namespace {
constexpr float kMaxTime = 60;
const char* const kStand[] = {"level/enemy/ground/ground_2_stand_1.png", "level/enemy/ground/ground_2_stand_2.png",
                              "level/enemy/ground/ground_2_stand_3.png"};
}  // namespace

ZNGroundEnemy3::ZNGroundEnemy3()
    : ZNShootingEnemy(ZNEnemyInfo::GROUND3, 0, 1, Defaults{0.1f, 2.0f, 4.0f, 200}, 1.0f) {
  waitTime = balanceValue("waitTime", 0.05f, 0, kMaxTime);
  shotInterval = balanceValue("shotInterval", 0.75f, 0, kMaxTime);
  shotDistance = balanceValue("shotDistance", 0.40f, 0, 1);
}

ZNGroundEnemy3* ZNGroundEnemy3::create() {
  auto* enemy = new ZNGroundEnemy3();
  return engine::autoreleaseIfInit(enemy, enemy->init());
}

bool ZNGroundEnemy3::init() {
  if (!ZNShootingEnemy::init()) return false;
  setMainSprite("level/enemy/ground/ground_2_0.png");
  walkAnimation = makeAnimation({"level/enemy/ground/ground_2_1.png", "level/enemy/ground/ground_2_2.png",
                                 "level/enemy/ground/ground_2_3.png", "level/enemy/ground/ground_2_0.png"});
  unfoldAnimation = makeAnimation({kStand[0], kStand[1], kStand[2]});
  shotAnimation = makeAnimation({"level/enemy/ground/ground_2_shot.png", kStand[2]});
  foldAnimation = makeAnimation({kStand[2], kStand[1], kStand[0]});
  return true;
}

void ZNGroundEnemy3::createBody(b2World* world) { makeBoxBody(world, 0.5f, 0, GROUND_MASK_BITS); }

void ZNGroundEnemy3::applyImpulse() { pushForward(); }

void ZNGroundEnemy3::start() {
  stepSound = ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_UNITS_STEP);
  applyImpulse();
  mainSprite->runAction(engine::Sequence::create(engine::Animate::create(walkAnimation),
                                                 engine::CallFunc::create([this] { stop(); })));
  // Until the first shot no timer is needed, as crossing the line triggers it. Later the timer
  // runs beside the walk and outlasts hops shorter than shotInterval, because stop does not clear
  // the sprite's actions when it only rests.
  if (inRange) {
    mainSprite->runAction(engine::Sequence::create(engine::DelayTime::create(shotInterval),
                                                   engine::CallFunc::create([this] { shotAllowed = true; })));
  }
}

void ZNGroundEnemy3::stop() {
  // True once: on a screen 1000 wide with 0.40, at the end of the first hop that leaves x below
  // 400. From then on only shotAllowed can start a shot.
  if (!inRange && getPositionX() < screen().width * shotDistance) {
    inRange = true;
    startShooting();
  } else if (shotAllowed) {
    // Used up before shooting, so the next shot has to wait for a timer set by a later start.
    shotAllowed = false;
    startShooting();
  } else {
    stopMoving();
    mainSprite->runAction(engine::Sequence::create(engine::DelayTime::create(waitTime),
                                                   engine::CallFunc::create([this] { start(); })));
  }
}

void ZNGroundEnemy3::startShooting() {
  stopMoving();
  // Also drops timers still running from earlier hops; otherwise one could allow a shot too soon
  // after this one.
  mainSprite->stopAllActions();
  mainSprite->runAction(engine::Sequence::create(engine::Animate::create(unfoldAnimation),
                                                 engine::CallFunc::create([this] { shoot(); })));
}

// The base takes the shot at once: there is no bullet.
void ZNGroundEnemy3::shoot() {
  ++shotsFired;
  ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_UNIT_2_SHOOT);
  // The robot holds its gun out for waitTime before folding, and only then hops on, which starts
  // the next shot timer.
  mainSprite->runAction(engine::Sequence::create(
      engine::Animate::create(shotAnimation), engine::DelayTime::create(waitTime),
      engine::Animate::create(foldAnimation), engine::CallFunc::create([this] { start(); })));
  // Without a level or a base the shot hits nothing, but the cycle goes on.
  if (ZNLevel* level = ZNLevel::_instance; level && level->base()) level->base()->shotByEnemy(this);
}

void ZNGroundEnemy3::onDeath(bool killed) {
  dieAsWalker(killed, engine::Color3B(224, 215, 186), 1, engine::Vec2(0, 0));
}
