/*
 * Runs the air boss: it enters at a steady speed, then alternates arcs flown by ZNAirBossFlight
 * with stops at which it may attack. checkDistanceOnStart() ends the entry; update() then turns
 * each flight step into a body velocity and, at the end of an arc, calls stopAtPosition(), which
 * picks another arc or an attack. Salvos are chains of actions on the main sprite that finish by
 * calling move(), so the flight goes on only when a chain has run to its end.
 */
#include "enemies/ZNBossAir.h"

#include "app/ZNSoundManager.h"
#include "battle/ZNLevel.h"
#include "data/ZNAchievementManager.h"
#include "enemies/ZNEnemyManager.h"
#include "engine/actions/Actions.h"
#include "ui/ZNLevelGui.h"
#include "ui/ZNWaveProgressBar.h"

#include <cmath>
#include <cstdlib>

namespace {
constexpr uint16 kMaskBits = 0x0276;
constexpr float kCheckSeconds = 0.2f;
constexpr float kReloadSeconds = 0.3f;
constexpr float kDeathSeconds = 0.5f;
constexpr float kMaxTime = 60;
const char* const kDir = "level/enemy/bosses/bossAir/";

std::string picture(const char* name) { return std::string(kDir) + name; }
}  // namespace

// Its `speed` attribute is an angle per step, not a share of the screen: the base class reads none.
ZNBossAir::ZNBossAir() : ZNEnemy(ZNEnemyInfo::BOSS_AIR, 1, 3, Defaults{0, 35.0f, 3.0f, 1500}) {
  const float W = screen().width;
  entrySpeed = -W * balanceValue("startSpeed", 0.05f, MIN_SPEED, MAX_SPEED);
  offsetX = W * balanceValue("trajectoryOffsetX", 0.9f, 0, 1);
  radius = W * balanceValue("trajectoryRadius", 0.1f, 0.01f, 0.5f);
  // The balance value is in degrees: 3 becomes about 0.052 radians per step, so a half circle
  // takes about 60 steps.
  speed = balanceValue("speed", 3, 0.1f, MAX_TURN_DEGREES) * b2_pi / 180;
  flight = ZNAirBossFlight(speed, std::sin(speed) * radius);
  // Truncated, so 3.9 gives 3. The lower bound of 1 matters: with 0, makeShoot() would return at
  // once, afterShoot() would not run and the boss would stay where it stopped.
  shotsNumber = static_cast<int>(balanceValue("shotsNum", 3, 1, MAX_SHOTS));
  shotsInterval = balanceValue("shotsInterval", 1.0f, 0.01f, kMaxTime);
  summonsNumber = static_cast<int>(balanceValue("summonsNum", 3, 1, MAX_SHOTS));
  summonsInterval = balanceValue("summonsInterval", 1.0f, 0.01f, kMaxTime);
}

ZNBossAir* ZNBossAir::create() {
  auto* enemy = new ZNBossAir();
  return engine::autoreleaseIfInit(enemy, enemy->init());
}

ZNBossAir::~ZNBossAir() {
  if (loopSound) ZNSoundManager::instance()->stopSound(ZNSoundManager::SOUND_ANTIGRAV, loopSound);
}

bool ZNBossAir::init() {
  if (!ZNEnemy::init()) return false;
  gasSprite = makeSprite(picture("bso_air_gas_1.png").c_str());
  rocketSprite = makeSprite("level/enemy/air/air_1_1.png");
  droneSprite = makeSprite(picture("bso_air_dron_1.png").c_str());
  addChild(gasSprite);
  addChild(rocketSprite);
  addChild(droneSprite);
  setMainSprite(picture("air_bso.png").c_str());
  const engine::Size main = mainSprite->getContentSize();
  gasSprite->setAnchorPoint(engine::Vec2(0.5f, 1));
  gasSprite->setPosition(-0.21f * main.width, -0.41f * main.height);
  rocketSprite->setAnchorPoint(engine::Vec2(0, 0.5f));
  // Kept because reload() slides a new rocket back to this spot.
  rocketPlace = engine::Vec2(-0.6f * main.width, -0.15f * main.height);
  rocketSprite->setPosition(rocketPlace);
  dronePlace = engine::Vec2(0.2f * main.width, 0.05f * main.height);
  droneSprite->setPosition(dronePlace);

  gasAnimation = makeAnimation(numberedPictures((std::string(kDir) + "bso_air_gas_%d.png").c_str(), 1, 3));
  droneAnimation = makeAnimation({picture("bso_air_dron_1.png"), picture("bso_air_dron_2.png")});
  gasSprite->runAction(engine::RepeatForever::create(engine::Animate::create(gasAnimation)));
  loopSound = ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_ANTIGRAV, true);
  return true;
}

void ZNBossAir::createBody(b2World* world) { makeBoxBody(world, 0.4f, 0, kMaskBits); }

void ZNBossAir::applyImpulse() {
  if (body) body->SetLinearVelocity(b2Vec2(entrySpeed * ZNLevel::PIXELS_TO_METERS, 0));
}

void ZNBossAir::start() {
  applyImpulse();
  startIdle();
  mainSprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::DelayTime::create(kCheckSeconds), engine::CallFunc::create([this] { checkDistanceOnStart(); }))));
}

void ZNBossAir::startIdle() {
  droneSprite->stopAllActions();
  droneSprite->runAction(engine::RepeatForever::create(engine::Animate::create(droneAnimation)));
}

void ZNBossAir::checkDistanceOnStart() {
  if (getPositionX() >= offsetX) return;
  // Ends the repeating check; left running, it would call enterLoop() again every 0.2 seconds and
  // restart the arc.
  mainSprite->stopAllActions();
  stopMoving();
  startIdle();
  flight.enterLoop();
}

void ZNBossAir::update(float) {
  if (isLevelObjectPaused() || !alive || !body) return;
  float vx = 0, vy = 0;
  switch (flight.step(vx, vy)) {
    case ZNAirBossFlight::Step::Flying: body->SetLinearVelocity(b2Vec2(vx, vy)); break;
    case ZNAirBossFlight::Step::Arrived: stopAtPosition(); break;
    // Until enterLoop() the flight reports Idle, so the entry velocity set by applyImpulse() stays
    // untouched.
    case ZNAirBossFlight::Step::Idle: break;
  }
}

void ZNBossAir::stopAtPosition() {
  stopMoving();
  // Must precede move(): it makes the next state current, and move() chooses the following arc
  // from that.
  flight.stop();
  // Values 6 to 9 fly on, four chances in ten. With the split in attack(), a stop leads to drones
  // 36 % of the time and to rockets 24 %.
  if (lrand48() % 10 > 5) {
    move();
  } else {
    attack();
  }
}

void ZNBossAir::move() {
  mainSprite->stopAllActions();
  flight.move();
}

// Six chances in ten to drop drones, else a salvo of rockets.
void ZNBossAir::attack() {
  if (lrand48() % 10 <= 5) {
    summonCounter = 0;
    makeSummon();
  } else {
    shotCounter = 0;
    makeShoot();
  }
}

void ZNBossAir::makeShoot() {
  if (shotCounter >= shotsNumber) return;
  rocketSprite->setVisible(false);
  ++shotCounter;
  // The last shot takes the path below without a wait. With 3 shots 1 second apart, rockets leave
  // at about 0, 1 and 2 seconds, and the boss moves off with the third.
  if (shotCounter < shotsNumber) {
    mainSprite->runAction(engine::Sequence::create(engine::CallFunc::create([this] { addRocket(); }),
                                                   engine::DelayTime::create(shotsInterval),
                                                   engine::CallFunc::create([this] { makeShoot(); })));
    return;
  }
  addRocket();
  afterShoot();
}

void ZNBossAir::addRocket() {
  const engine::Size rocket = rocketSprite->getContentSize();
  const float scale = getScaleX();
  // The rocket's anchor is the middle of its left edge, so this point is the middle of its bottom
  // edge in level coordinates. ZNAirEnemy1 anchors its sprite there too, so the enemy appears at
  // the spot of the hidden picture.
  const engine::Vec2 point(getPositionX() + scale * (rocketSprite->getPositionX() + 0.5f * rocket.width),
                           getPositionY() + scale * (rocketSprite->getPositionY() - 0.5f * rocket.height));
  if (ZNEnemyManager* enemies = manager()) enemies->summonEnemyWithModel(ZNEnemyInfo::AIR1, point);
  ++rocketsFired;
}

void ZNBossAir::afterShoot() {
  reload(rocketSprite, rocketPlace, 0.3f * rocketSprite->getContentSize().width);
  // Does not wait for the reload: that runs on the rocket sprite, which the stopAllActions() in
  // move() does not touch.
  move();
}

void ZNBossAir::makeSummon() {
  if (summonCounter >= summonsNumber) return;
  droneSprite->setVisible(false);
  ++summonCounter;
  // Paced like the rockets: the last drone drops without a further wait.
  if (summonCounter < summonsNumber) {
    mainSprite->runAction(engine::Sequence::create(engine::CallFunc::create([this] { addDrone(); }),
                                                   engine::DelayTime::create(summonsInterval),
                                                   engine::CallFunc::create([this] { makeSummon(); })));
    return;
  }
  addDrone();
  afterSummon();
}

void ZNBossAir::addDrone() {
  const float scale = getScaleX();
  const engine::Vec2 point(getPositionX() + scale * droneSprite->getPositionX(),
                           getPositionY() + scale * droneSprite->getPositionY());
  if (ZNEnemyManager* enemies = manager()) enemies->summonEnemyWithModel(ZNEnemyInfo::BOSS_AIR_DRON, point);
  ++dronesDropped;
}

void ZNBossAir::afterSummon() {
  // The negative offset brings the new drone in from the left, while the rocket comes from the
  // right.
  reload(droneSprite, dronePlace, -0.7f * droneSprite->getContentSize().width);
  move();
}

void ZNBossAir::reload(engine::Sprite* sprite, engine::Vec2 place, float dx) {
  sprite->setPosition(place + engine::Vec2(dx, 0));
  sprite->setVisible(true);
  // Runs beside the drone's looping animation, so the sprite's other actions are not stopped here.
  sprite->runAction(engine::MoveTo::create(kReloadSeconds, place));
}

void ZNBossAir::setDamage(float amount, ZNProjectile::Type type) {
  // Comes first so that the bar below shows hp after the hit.
  ZNEnemy::setDamage(amount, type);
  ZNLevel* level = ZNLevel::_instance;
  ZNLevelGui* gui = level ? level->levelGui() : nullptr;
  if (gui && gui->getWaveBar() && maxHp > 0) gui->getWaveBar()->updateProgress(hp / maxHp);
}

void ZNBossAir::pause() {
  ZNEnemy::pause();
  // These sprites run actions of their own, so each is paused by itself.
  for (engine::Sprite* sprite : {gasSprite.get(), rocketSprite.get(), droneSprite.get()}) sprite->pause();
}

void ZNBossAir::resume() {
  ZNEnemy::resume();
  for (engine::Sprite* sprite : {gasSprite.get(), rocketSprite.get(), droneSprite.get()}) sprite->resume();
}

// It pays at once, not after the tint: the body's removal may end the wave first, and the
// checkpoint saved then must hold the boss's money. Rockets and drones already out fly on.
void ZNBossAir::onDeath(bool killed) {
  killedByPlayer = killed;
  ZNEnemy::onDeath(killed);
  if (loopSound) ZNSoundManager::instance()->stopSound(ZNSoundManager::SOUND_ANTIGRAV, loopSound);
  // Zero tells the destructor that the sound is already stopped.
  loopSound = 0;
  if (ZNEnemyManager* enemies = manager()) enemies->removeEnemyBody(this);
  shakeOnDeath();
  // Also drops a salvo in progress, whose next shot waits in an action on this sprite.
  mainSprite->stopAllActions();
  mainSprite->runAction(engine::Sequence::create(
      engine::TintTo::create(kDeathSeconds, engine::Color3B(255, 255, 255)), engine::CallFunc::create([this] {
        // removeFromParent() may release the last other reference; this one keeps the boss alive
        // until the callback ends.
        engine::RefPtr<ZNBossAir> keep(this);
        if (ZNLevel* level = ZNLevel::_instance) {
          const float lowered = -0.5f * mainSprite->getContentSize().height * getScaleY();
          level->addExplosion(static_cast<ZNExplosion::Type>(explosionKind), getPosition() + engine::Vec2(0, lowered),
                              true, 1);
        }
        stopAllActions();
        removeFromParent();
      })));
  ZNAchievementManager::instance()->reportAchievement(ACHIEVEMENT_AIR_BOSS, 0);
}
