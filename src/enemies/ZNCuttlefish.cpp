/*
 * Runs a walking robot as a chain of actions in which each step's end callback starts the next.
 * The endless walk calls check() after every double pass of its pictures, and once the robot is
 * past its line and ready, attack() stops the walk and plays the opening pictures. From there
 * summon() slides the drone picture out and makeSummon() puts a real enemy in its place, then
 * either waits for another summon() or folds up and returns to moveForward(). The slide runs on
 * the drone sprite and all other steps on the main sprite, so pausing and dying must handle both.
 */
#include "enemies/ZNCuttlefish.h"

#include "app/ZNSoundManager.h"
#include "battle/ZNContactListener.h"
#include "enemies/ZNEnemyManager.h"
#include "engine/actions/Actions.h"

namespace {
constexpr float kFrameSeconds = 0.07f;
// The position is checked only after both loops: 16 pictures × 0.07 s × 2 = 2.24 s. At the default
// 0.03 screen widths per second the robot can therefore walk about 0.07 widths past its line
// before it stops.
constexpr unsigned kWalkLoops = 2;
constexpr float kSlideSeconds = 0.6f;
constexpr float kMaxTime = 60;
// The picture's feet are this share of its height above its bottom edge.
constexpr float kFeetAboveBottom = 0.15f;
const char* const kDrone = "level/enemy/bosses/bossGround2/dron_bso4_fly_1.png";
}  // namespace

ZNCuttlefish::ZNCuttlefish() : ZNEnemy(ZNEnemyInfo::CUTTLEFISH, 0, 3, Defaults{0.03f, 12.0f, 15.0f, 1000}) {
  nSummons = static_cast<int>(balanceValue("nSummons", 1, 1, MAX_SUMMONS));
  commonSummonDelay = balanceValue("commonSummonDelay", 3, 0, kMaxTime);
  attackDistance = balanceValue("distanceA", 0.8f, 0, 1) * screen().width;
}

ZNCuttlefish* ZNCuttlefish::create() {
  auto* enemy = new ZNCuttlefish();
  return engine::autoreleaseIfInit(enemy, enemy->init());
}

// The drone's slide ends in a call back into the cuttlefish.
ZNCuttlefish::~ZNCuttlefish() {
  // The sprite is still null when init() failed before making it.
  if (droneSprite) droneSprite->stopAllActions();
}

// Anchored at 0.7 of its height with the body raised by 0.2 of it, the node ends 0.7 of the
// height above the ground; the sprite is lowered so that its feet, not its bottom edge, touch it.
bool ZNCuttlefish::init() {
  if (!ZNEnemy::init()) return false;
  droneSprite = makeSprite(kDrone);
  const engine::Size drone = droneSprite->getContentSize();
  droneSprite->setPosition(-0.5f * drone.width, 0.5f * drone.height);
  addChild(droneSprite);
  setMainSprite("level/enemy/ground/cuttlefish_walk_11.png");
  mainSprite->setAnchorPoint(engine::Vec2(0.5f, 0.7f));
  mainSprite->setPosition(0, -kFeetAboveBottom * mainSprite->getContentSize().height);
  // The cycle starts at picture 12 and ends at 11, the standing picture set above, so check() and
  // a following attack find the sprite on that picture.
  std::vector<std::string> walk = numberedPictures("level/enemy/ground/cuttlefish_walk_%d.png", 12, 16);
  for (const std::string& picture : numberedPictures("level/enemy/ground/cuttlefish_walk_%d.png", 1, 11)) {
    walk.push_back(picture);
  }
  walkAnimation = makeAnimation(walk, kFrameSeconds, kWalkLoops);
  attackAnimation = makeAnimation(numberedPictures("level/enemy/ground/cuttlefish_shoot_%d.png", 1, 6), kFrameSeconds);
  foldAnimation = makeAnimation(numberedPictures("level/enemy/ground/cuttlefish_shoot_%d.png", 6, 1), kFrameSeconds);
  return true;
}

void ZNCuttlefish::createBody(b2World* world) {
  const engine::Size scaled = scaledSpriteSize();
  // The box covers 0.8 of the scaled width and 0.48 of the height. Gravity is off, so the robot
  // keeps the height at which the body was made.
  makeSensorBody(world, boxShape(0.4f * scaled.width, 0.24f * scaled.height), 0, ZNContactListener::CATEGORY_ENEMY,
                 GROUND_MASK_BITS, engine::Vec2(0, 0.2f * scaled.height));
}

void ZNCuttlefish::applyImpulse() { pushForward(); }

void ZNCuttlefish::start() {
  ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_CUTTLEFISH);
  moveForward();
}

void ZNCuttlefish::moveForward() {
  // The impulse adds to the velocity already there, so the body must be at rest first.
  stopMoving();
  applyImpulse();
  mainSprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::Animate::create(walkAnimation), engine::CallFunc::create([this] { check(); }))));
}

void ZNCuttlefish::check() {
  if (getPositionX() < attackDistance && summonReady) attack();
}

void ZNCuttlefish::attack() {
  summonsMade = 0;
  summonReady = false;
  mainSprite->stopAllActions();
  stopMoving();
  mainSprite->runAction(engine::Sequence::create(engine::Animate::create(attackAnimation),
                                                 engine::CallFunc::create([this] { summon(); })));
}

// The drone slides out from behind the body before it is let go.
void ZNCuttlefish::summon() {
  droneSprite->setVisible(true);
  const float width = droneSprite->getContentSize().width;
  droneSprite->runAction(engine::Sequence::create(
      engine::MoveTo::create(kSlideSeconds, engine::Vec2(0.5f * width, droneSprite->getPositionY())),
      engine::CallFunc::create([this] { makeSummon(); })));
  // Counted as the slide starts, so makeSummon() already finds this drone included.
  ++summonsMade;
}

void ZNCuttlefish::makeSummon() {
  const engine::Size drone = droneSprite->getContentSize();
  const float scale = getScaleX();
  // At the end of the slide the sprite's x is half its width, so the terms cancel: the point is
  // the node's x, one scaled drone height above the node.
  const engine::Vec2 point(getPositionX() + scale * droneSprite->getPositionX() - 0.5f * drone.width * scale,
                           getPositionY() + scale * (droneSprite->getPositionY() + 0.5f * drone.height));
  if (ZNEnemyManager* enemies = manager()) {
    enemies->summonEnemyWithModel(ZNEnemyInfo::BOSS_GROUND2_FLYING_DRON, point);
  }
  droneSprite->setVisible(false);
  droneSprite->setPositionX(-0.5f * drone.width);
  if (summonsMade < nSummons) {
    // The wait grows with the count: 1 s after the first drone, 2 s after the second.
    mainSprite->runAction(engine::Sequence::create(engine::DelayTime::create(static_cast<float>(summonsMade)),
                                                   engine::CallFunc::create([this] { summon(); })));
    return;
  }
  // The cooldown runs beside the folding and the next walk on the same sprite. The
  // stopAllActions() in attack() can't cut it short, because attack() needs summonReady, which
  // this sets.
  mainSprite->runAction(engine::Sequence::create(engine::DelayTime::create(commonSummonDelay),
                                                 engine::CallFunc::create([this] { summonReady = true; })));
  mainSprite->runAction(engine::Sequence::create(engine::Animate::create(foldAnimation),
                                                 engine::CallFunc::create([this] { moveForward(); })));
}

void ZNCuttlefish::pause() {
  ZNEnemy::pause();
  // The base class pauses only the node and the main sprite.
  droneSprite->pause();
}

void ZNCuttlefish::resume() {
  ZNEnemy::resume();
  droneSprite->resume();
}

// The drone's slide runs on its own sprite: stopped here, a cuttlefish killed mid-attack launches
// nothing.
void ZNCuttlefish::onDeath(bool killed) {
  droneSprite->stopAllActions();
  dieAsWalker(killed, engine::Color3B(255, 255, 255), 3, engine::Vec2(0, 0));
}
