/*
 * Marches a boss towards the base and halts it now and then to launch a series of drones. march()
 * repeats check() after each round of walking pictures; past the line, and with `summonReady` set,
 * attack() opens the boss, and summon() and launch() then alternate until `nSummons` drones are
 * out. The last launch starts the recharge and the closing side by side, and closing leads back to
 * march(). Unlike a patrol it has no way back, so every later attack happens further along the
 * march.
 */
#include "enemies/ZNBossGround2.h"

#include "app/ZNSoundManager.h"
#include "battle/ZNColorTo.h"
#include "battle/ZNLevel.h"
#include "enemies/ZNEnemyManager.h"
#include "engine/actions/Actions.h"
#include "ui/ZNLevelGui.h"
#include "ui/ZNWaveProgressBar.h"

namespace {
constexpr float kFrameSeconds = 0.07f;
constexpr float kMaxTime = 60;
constexpr float kSlideSeconds = 0.2f;
constexpr float kDeathSeconds = 0.3f;
const char* const kDrone = "level/enemy/bosses/bossGround2/dron_bso4_fly_1.png";
const char* const kStand = "level/enemy/bosses/bossGround2/bso_4_stand.png";
}  // namespace

ZNBossGround2::ZNBossGround2() : ZNEnemy(ZNEnemyInfo::BOSS_GROUND2, 0, 2, Defaults{0.03f, 65.0f, 100.0f, 1500}) {
  applyReturningBossHp(65.0f);
  marchLine = balanceValue("distanceA", 0.8f, 0, 1) * screen().width;
  // The cast drops any fraction, so 3.7 gives three launches.
  nSummons = static_cast<int>(balanceValue("nSummons", 3, 1, MAX_SUMMONS));
  commonSummonDelay = balanceValue("commonSummonDelay", 3, 0, kMaxTime);
}

ZNBossGround2* ZNBossGround2::create() {
  auto* enemy = new ZNBossGround2();
  return engine::autoreleaseIfInit(enemy, enemy->init());
}

ZNBossGround2::~ZNBossGround2() {
  if (droneSprite) droneSprite->stopAllActions();
  stopWalkingSound();
}

bool ZNBossGround2::init() {
  if (!ZNEnemy::init()) return false;
  droneSprite = makeSprite(kDrone);
  addChild(droneSprite);
  setMainSprite(kStand);
  // This is the drone's resting place, at 0.18 of the body's width; summon() slides it to 0.25,
  // and launch() puts it back at the same 0.18, so the two values must stay equal.
  droneSprite->setPosition(0.18f * mainSprite->getContentSize().width, -0.5f * droneSprite->getContentSize().height);
  std::vector<std::string> walk{kStand};
  // The standing picture and eight walking ones at 0.07 s each make a round of about 0.63 s, which
  // is also the time between two calls of check().
  for (const std::string& picture : numberedPictures("level/enemy/bosses/bossGround2/bso_4_walk_%d.png", 1, 8)) {
    walk.push_back(picture);
  }
  walkAnimation = makeAnimation(walk, kFrameSeconds);
  openAnimation = makeAnimation(numberedPictures("level/enemy/bosses/bossGround2/bso_4_open_%d.png", 1, 6), kFrameSeconds);
  closeAnimation = makeAnimation(numberedPictures("level/enemy/bosses/bossGround2/bso_4_open_%d.png", 6, 1), kFrameSeconds);
  return true;
}

void ZNBossGround2::createBody(b2World* world) { makeBoxBody(world, 0.4f, 0, GROUND_MASK_BITS); }

void ZNBossGround2::applyImpulse() { pushForward(); }

void ZNBossGround2::start() { march(); }

void ZNBossGround2::march() {
  // The old velocity is cleared because the push adds to it. The main sprite's actions are left
  // alone on purpose: the recharge started by launch() may still be running there, and stopping it
  // would keep `summonReady` false for good.
  stopMoving();
  applyImpulse();
  mainSprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::Animate::create(walkAnimation), engine::CallFunc::create([this] { check(); }))));
  walkingSound = ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_BOSS_4, true);
}

void ZNBossGround2::stopWalkingSound() {
  if (walkingSound) ZNSoundManager::instance()->stopSound(ZNSoundManager::SOUND_BOSS_4, walkingSound);
  walkingSound = 0;
}

void ZNBossGround2::check() {
  // While the recharge runs the boss simply walks on past the line, and the first check after it
  // ends starts the next attack.
  if (getPositionX() < marchLine && summonReady) attack();
}

void ZNBossGround2::attack() {
  stopWalkingSound();
  summonsMade = 0;
  summonReady = false;
  // The walk loop ends here. No recharge can be lost, since an attack starts only once
  // `summonReady` is true again.
  mainSprite->stopAllActions();
  stopMoving();
  mainSprite->runAction(engine::Sequence::create(engine::Animate::create(openAnimation),
                                                 engine::CallFunc::create([this] { summon(); })));
}

void ZNBossGround2::summon() {
  // The previous launch() hid the sprite, so it has to be shown before each slide.
  droneSprite->setVisible(true);
  droneSprite->runAction(engine::Sequence::create(
      engine::MoveTo::create(kSlideSeconds, engine::Vec2(0.25f * mainSprite->getContentSize().width,
                                                         -0.5f * droneSprite->getContentSize().height)),
      engine::CallFunc::create([this] { launch(); })));
  // The count rises before the slide ends, so launch() reads at least 1 and its wait is never
  // zero.
  ++summonsMade;
}

// Waits of 1 s, then 2 s, come between the launches of one attack.
void ZNBossGround2::launch() {
  const engine::Size drone = droneSprite->getContentSize();
  const float scale = getScaleX();
  const engine::Vec2 point(getPositionX() + scale * droneSprite->getPositionX() - 0.5f * drone.width * scale,
                           getPositionY() + scale * (droneSprite->getPositionY() + 0.5f * drone.height));
  if (ZNEnemyManager* enemies = manager()) {
    enemies->summonEnemyWithModel(ZNEnemyInfo::BOSS_GROUND2_FLYING_DRON, point);
  }
  droneSprite->setVisible(false);
  droneSprite->setPositionX(0.18f * mainSprite->getContentSize().width);
  // With the default three summons the slides take 3 × 0.2 s and the waits 1 + 2 s, so the last
  // drone leaves about 3.6 s after the boss has opened.
  if (summonsMade < nSummons) {
    mainSprite->runAction(engine::Sequence::create(engine::DelayTime::create(static_cast<float>(summonsMade)),
                                                   engine::CallFunc::create([this] { summon(); })));
    return;
  }
  // This timer runs beside the closing animation, not after it. Of the default 3 s, closing takes
  // six pictures of 0.07 s, about 0.42 s, and the boss marches for the rest.
  mainSprite->runAction(engine::Sequence::create(engine::DelayTime::create(commonSummonDelay),
                                                 engine::CallFunc::create([this] { summonReady = true; })));
  mainSprite->runAction(engine::Sequence::create(engine::Animate::create(closeAnimation),
                                                 engine::CallFunc::create([this] { march(); })));
}

void ZNBossGround2::setDamage(float amount, ZNProjectile::Type type) {
  ZNEnemy::setDamage(amount, type);
  ZNLevel* level = ZNLevel::_instance;
  ZNLevelGui* gui = level ? level->levelGui() : nullptr;
  // The bar shows the share left after the hit: 13 points of 65 give 0.2.
  if (gui && gui->getWaveBar() && maxHp > 0) gui->getWaveBar()->updateProgress(hp / maxHp);
}

void ZNBossGround2::pause() {
  ZNEnemy::pause();
  // The slide runs on the drone's own sprite and ends in launch(), so it must halt with the boss.
  droneSprite->pause();
}

void ZNBossGround2::resume() {
  ZNEnemy::resume();
  droneSprite->resume();
}

// It pays at once, not after the tween: the body's removal may end the wave first, and the
// checkpoint saved then must hold the boss's money. The drone's slide is stopped so that a dead
// boss launches nothing.
void ZNBossGround2::onDeath(bool killed) {
  killedByPlayer = killed;
  stopWalkingSound();
  if (ZNEnemyManager* enemies = manager()) enemies->removeEnemyBody(this);
  shakeOnDeath();
  // Besides the pictures this cancels the waits between launches and the recharge, which run on
  // the same sprite.
  mainSprite->stopAllActions();
  droneSprite->stopAllActions();
  ZNEnemy::onDeath(killed);
  mainSprite->setColorTransformEnabled(true);
  mainSprite->runAction(engine::Sequence::create(
      ZNColorTo::create(kDeathSeconds, engine::ColorTransform::make(1, 1, 1, 1, 0.2f, 0.2f, 0.2f, 0)),
      engine::CallFunc::create([this] {
        // `keep` holds the boss until the callback returns, as leaving the parent may release it.
        engine::RefPtr<ZNBossGround2> keep(this);
        if (ZNLevel* level = ZNLevel::_instance) {
          const float lowered = -0.5f * mainSprite->getContentSize().height * getScaleY();
          level->addExplosion(static_cast<ZNExplosion::Type>(explosionKind), getPosition() + engine::Vec2(0, lowered),
                              true, 1);
        }
        removeFromParent();
      })));
}
