/*
 * A ground robot that walks, stops to fire a volley and walks on, driven by actions on its main
 * sprite that call the next method when they end. start walks in a loop until distanceCheck finds
 * it in range; startShooting then halts it, shoot repeats itself until the volley is complete, and
 * walkOn leads back to distanceCheck. Shells are handed to the enemy manager, which treats them as
 * enemies like the robot itself.
 */
#include "enemies/ZNGroundEnemy2.h"

#include "app/ZNSoundManager.h"
#include "enemies/ZNEnemyManager.h"
#include "enemies/ZNLandEnemy2Bullet.h"
#include "engine/actions/Actions.h"

namespace {
constexpr float kMaxTime = 60;
const char* const kStand[] = {"level/enemy/ground/air_3_stand_1.png", "level/enemy/ground/air_3_stand_2.png",
                              "level/enemy/ground/air_3_stand_3.png", "level/enemy/ground/air_3_stand_4.png"};
}  // namespace

ZNGroundEnemy2::ZNGroundEnemy2() : ZNEnemy(ZNEnemyInfo::GROUND2, 0, 2, Defaults{0.05f, 4.0f, 8.0f, 400}) {
  waitTime = balanceValue("waitTime", 0.1f, 0, kMaxTime);
  moveTime = balanceValue("moveTime", 3.0f, 0, kMaxTime);
  // A volley of shells without any pause between them would pour bodies into the world.
  shotInterval = balanceValue("shotInterval", 0.2f, 0.01f, kMaxTime);
  shotDistance = balanceValue("shotDistance", 0.75f, 0, 1);
  // The fraction is cut off, so a setting of 3.7 gives three shells.
  shotsNum = static_cast<int>(balanceValue("shotsNum", 3, 1, MAX_SHOTS));
}

ZNGroundEnemy2* ZNGroundEnemy2::create() {
  auto* enemy = new ZNGroundEnemy2();
  return engine::autoreleaseIfInit(enemy, enemy->init());
}

// The picture stands on the bottom of the body box: anchored at its feet, lowered by half its height.
bool ZNGroundEnemy2::init() {
  if (!ZNEnemy::init()) return false;
  setMainSprite("level/enemy/ground/air_3_1.png");
  mainSprite->setAnchorPoint(engine::Vec2(0.5f, 0));
  mainSprite->setPosition(0, -0.5f * mainSprite->getContentSize().height);
  walkAnimation = makeAnimation({"level/enemy/ground/air_3_1.png", "level/enemy/ground/air_3_2.png"});
  unfoldAnimation = makeAnimation({kStand[0], kStand[1], kStand[2], kStand[3]});
  // Ends on the last unfolding picture, the pose held between shots and the one the folding starts
  // from.
  shotAnimation = makeAnimation({"level/enemy/ground/air_3_shot_1.png", "level/enemy/ground/air_3_shot_2.png",
                                 "level/enemy/ground/air_3_shot_3.png", "level/enemy/ground/air_3_shot_4.png",
                                 kStand[3]});
  foldAnimation = makeAnimation({kStand[3], kStand[2], kStand[1], kStand[0], "level/enemy/ground/air_3_1.png"});
  return true;
}

void ZNGroundEnemy2::createBody(b2World* world) { makeBoxBody(world, 0.5f, 0, GROUND_MASK_BITS); }

void ZNGroundEnemy2::applyImpulse() { pushForward(); }

void ZNGroundEnemy2::start() {
  applyImpulse();
  // The distance is tested once per walk cycle, not each frame, so the robot can pass the line a
  // little before it stops.
  mainSprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::Animate::create(walkAnimation), engine::CallFunc::create([this] { distanceCheck(); }))));
}

void ZNGroundEnemy2::distanceCheck() {
  // On a screen 1000 wide with 0.75 the robot fires once its x is below 750; otherwise the walk
  // simply goes on.
  if (getPositionX() < screen().width * shotDistance) startShooting();
}

void ZNGroundEnemy2::startShooting() {
  shotsFired = 0;
  stopMoving();
  // Ends the endless walk, which would go on animating and, after start, calling distanceCheck
  // during the volley.
  mainSprite->stopAllActions();
  mainSprite->runAction(engine::Sequence::create(engine::DelayTime::create(waitTime),
                                                 engine::Animate::create(unfoldAnimation),
                                                 engine::CallFunc::create([this] { shoot(); })));
}

// The shell leaves the gun's muzzle, up and left of the robot's centre.
void ZNGroundEnemy2::shoot() {
  // Counted before the comparison below: with three shells, counts 1 and 2 queue another shot and
  // count 3 folds the gun. The count rises even if no shell could be made.
  ++shotsFired;
  if (ZNEnemyManager* enemies = manager()) {
    if (ZNLandEnemy2Bullet* shell = ZNLandEnemy2Bullet::create()) {
      const engine::Size size = mainSprite->getContentSize();
      // For a picture of 200 by 150 at scale 0.5 the shell starts 24 to the left and 30 up. It is
      // positioned before addEnemy, since the manager leaves models without an entry point of
      // their own where they are.
      shell->setPosition(getPositionX() - 0.24f * size.width * getScaleX(),
                         getPositionY() + 0.4f * size.height * getScaleY());
      enemies->addEnemy(shell);
    }
  }
  if (shotsFired < shotsNum) {
    // The gap between shells is the length of the shot animation plus shotInterval.
    mainSprite->runAction(engine::Sequence::create(engine::Animate::create(shotAnimation),
                                                   engine::DelayTime::create(shotInterval),
                                                   engine::CallFunc::create([this] { shoot(); })));
  } else {
    mainSprite->runAction(engine::Sequence::create(engine::Animate::create(shotAnimation),
                                                   engine::Animate::create(foldAnimation),
                                                   engine::CallFunc::create([this] { walkOn(); })));
  }
  ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_CANNON);
}

void ZNGroundEnemy2::walkOn() {
  applyImpulse();
  mainSprite->runAction(engine::RepeatForever::create(engine::Animate::create(walkAnimation)));
  // Runs beside the endless walk on the same sprite; the next startShooting stops both.
  mainSprite->runAction(engine::Sequence::create(engine::DelayTime::create(moveTime),
                                                 engine::CallFunc::create([this] { distanceCheck(); })));
}

void ZNGroundEnemy2::onDeath(bool killed) {
  // init lowered the picture by half its height inside the robot, so the offset is scaled here:
  // 150 high at scale 0.5 gives -37.5.
  const float lowered = -0.5f * mainSprite->getContentSize().height * getScaleY();
  dieAsWalker(killed, engine::Color3B(224, 215, 186), 2, engine::Vec2(0, lowered));
}
