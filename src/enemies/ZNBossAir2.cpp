/*
 * Runs a boss that can be hit only from the start of an appearance until it begins to vanish.
 * start() pushes it left until a timed check hands it over to the flight, and update() then turns
 * each flying step into a body velocity. At the end of an arc stopAtPosition() either sends it on
 * hidden or lets it appear; from there the sprite's animation callbacks lead through attack(),
 * makeShoot() and setInvisible(true) to the next move(). The flight is stopped during that chain,
 * so losing one callback would keep move() from being called.
 */
#include "enemies/ZNBossAir2.h"

#include "app/ZNSoundManager.h"
#include "battle/ZNContactListener.h"
#include "battle/ZNLevel.h"
#include "data/ZNAchievementManager.h"
#include "enemies/ZNEnemyManager.h"
#include "engine/actions/Actions.h"
#include "ui/ZNLevelGui.h"
#include "ui/ZNWaveProgressBar.h"

#include <cmath>
#include <cstdlib>

namespace {
constexpr float kCheckSeconds = 0.2f;
constexpr float kShotFrameSeconds = 0.07f;
constexpr float kDeathSeconds = 0.5f;
constexpr float kMaxTurnDegrees = 45;
// The entry's repeating check runs on the node: the main sprite's actions are its pictures.
constexpr int kEntryCheckTag = 19;
const char* const kDir = "level/enemy/bosses/bossAir2/";

std::string picture(const char* pattern) { return std::string(kDir) + pattern; }
}  // namespace

ZNBossAir2::ZNBossAir2() : ZNEnemy(ZNEnemyInfo::BOSS_AIR2, 1, 3, Defaults{0, 55.0f, 0, 1500}) {
  const float W = screen().width;
  entrySpeed = -W * balanceValue("startSpeed", 0.05f, MIN_SPEED, MAX_SPEED);
  offsetX = W * balanceValue("trajectoryOffsetX", 0.9f, 0, 1);
  const float radius = W * balanceValue("trajectoryRadius", 0.1f, 0.01f, 0.5f);
  // The balance value is in degrees and `speed` keeps it in radians: the default 3 becomes about
  // 0.052. Its sine times the radius is the flight's second argument, about 5.2 points for a
  // radius of 100.
  speed = balanceValue("speed", 3, 0.1f, kMaxTurnDegrees) * b2_pi / 180;
  flight = ZNAirBossFlight(speed, std::sin(speed) * radius);
}

ZNBossAir2* ZNBossAir2::create() {
  auto* enemy = new ZNBossAir2();
  return engine::autoreleaseIfInit(enemy, enemy->init());
}

ZNBossAir2::~ZNBossAir2() {
  // A boss taken away without onDeath() still has its loop playing. After onDeath() the id is 0
  // and nothing is stopped twice.
  if (loopSound) ZNSoundManager::instance()->stopSound(ZNSoundManager::SOUND_ANTIGRAV, loopSound);
}

bool ZNBossAir2::init() {
  if (!ZNEnemy::init()) return false;
  setMainSprite(picture("rektangle_bso_shot_9.png").c_str());
  invisibleAnimation = makeAnimation(numberedPictures(picture("rektangle_bso_invis_%d.png").c_str(), 1, 2));
  // The same pictures serve both ways: counted down from 10 to 1 the box vanishes, counted up it
  // appears.
  vanishAnimation = makeAnimation(numberedPictures(picture("rektangle_bso_summon_%d.png").c_str(), 10, 1));
  appearAnimation = makeAnimation(numberedPictures(picture("rektangle_bso_summon_%d.png").c_str(), 1, 10));
  shotAnimation = makeAnimation(numberedPictures(picture("rektangle_bso_shot_%d.png").c_str(), 1, 9), kShotFrameSeconds);
  loopSound = ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_ANTIGRAV, true);
  return true;
}

// Untouchable (the default category) until it shows itself.
void ZNBossAir2::createBody(b2World* world) {
  const engine::Size size = scaledSpriteSize();
  makeSensorBody(world, boxShape(0.2f * size.width, 0.2f * size.height), 0, ZNContactListener::CATEGORY_DEFAULT,
                 ZNContactListener::CATEGORY_DEFAULT);
}

void ZNBossAir2::applyImpulse() {
  if (body) body->SetLinearVelocity(b2Vec2(entrySpeed * ZNLevel::PIXELS_TO_METERS, 0));
}

void ZNBossAir2::start() {
  applyImpulse();
  loopInvisible();
  // At the default 0.05 screen widths per second the boss covers 0.01 widths between two checks,
  // so it can pass `offsetX` by about that much.
  engine::Action* check = engine::RepeatForever::create(engine::Sequence::create(
      engine::DelayTime::create(kCheckSeconds), engine::CallFunc::create([this] { checkDistanceOnStart(); })));
  check->setTag(kEntryCheckTag);
  runAction(check);
}

void ZNBossAir2::loopInvisible() {
  mainSprite->runAction(engine::RepeatForever::create(engine::Animate::create(invisibleAnimation)));
}

void ZNBossAir2::checkDistanceOnStart() {
  if (getPositionX() >= offsetX) return;
  // The repeating check has to end here, or it would stop the body and enter the loop again every
  // 0.2 s.
  stopActionByTag(kEntryCheckTag);
  stopMoving();
  flight.enterLoop();
}

void ZNBossAir2::update(float) {
  if (isLevelObjectPaused() || !alive) return;
  setRotation(getRotation() + SPIN_DEGREES);
  if (!body) return;
  float vx = 0, vy = 0;
  switch (flight.step(vx, vy)) {
    case ZNAirBossFlight::Step::Flying: body->SetLinearVelocity(b2Vec2(vx, vy)); break;
    case ZNAirBossFlight::Step::Arrived: stopAtPosition(); break;
    case ZNAirBossFlight::Step::Idle: break;
  }
}

// Six chances in ten to fly on unseen.
void ZNBossAir2::stopAtPosition() {
  stopMoving();
  flight.stop();
  // The boss arrives here hidden, because move() is called only when it is hidden; a hide
  // therefore flies on at once without playing the vanishing pictures.
  setInvisible(lrand48() % 10 > 3);
}

void ZNBossAir2::move() { flight.move(); }

void ZNBossAir2::setInvisible(bool hide) {
  if (hide && invisible) {
    setFilter(ZNContactListener::CATEGORY_DEFAULT, 0xFFFF);
    move();
    return;
  }
  if (hide) {
    invisible = true;
    // The filter changes before the vanishing pictures start, so hits end with the first of them,
    // while the next arc waits for the last.
    setFilter(ZNContactListener::CATEGORY_DEFAULT, ZNContactListener::CATEGORY_DEFAULT);
    mainSprite->stopAllActions();
    mainSprite->runAction(engine::Sequence::create(engine::Animate::create(vanishAnimation),
                                                   engine::CallFunc::create([this] {
                                                     loopInvisible();
                                                     move();
                                                   })));
    return;
  }
  if (!invisible) {
    attack();
    return;
  }
  invisible = false;
  ++appearances;
  // It can be hit from here on, even while the appearing pictures still run. The hidden loop is
  // stopped next, or two animations would change the same sprite's picture.
  setFilter(ZNContactListener::CATEGORY_ENEMY, VISIBLE_MASK_BITS);
  mainSprite->stopAllActions();
  mainSprite->runAction(engine::Sequence::create(engine::Animate::create(appearAnimation),
                                                 engine::CallFunc::create([this] { attack(); })));
  ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_RECTANGLE_SUMMON);
}

void ZNBossAir2::attack() {
  // Nine pictures at 0.07 s each put about 0.63 s between this sound and the shot.
  ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_BOSS_5_SHOT);
  mainSprite->runAction(engine::Sequence::create(engine::Animate::create(shotAnimation),
                                                 engine::CallFunc::create([this] { makeShoot(); })));
}

// One attack per appearance: even chances of five triangles or a bullet at the base.
void ZNBossAir2::makeShoot() {
  // With no manager nothing is fired, yet setInvisible(true) below still runs and keeps the cycle
  // going.
  if (ZNEnemyManager* enemies = manager()) {
    if (lrand48() % 10 > 4) {
      for (int i = 0; i < TRIANGLES; ++i) enemies->addEnemyWithModel(ZNEnemyInfo::TRIANGLE);
      ++triangleCalls;
    } else {
      enemies->summonEnemyWithModel(ZNEnemyInfo::BOSS_AIR2_BULLET, getPosition());
      ++bulletsFired;
    }
  }
  setInvisible(true);
}

void ZNBossAir2::setDamage(float amount, ZNProjectile::Type type) {
  ZNEnemy::setDamage(amount, type);
  ZNLevel* level = ZNLevel::_instance;
  ZNLevelGui* gui = level ? level->levelGui() : nullptr;
  // The bar takes a share, so 22 points left of 55 give 0.4; the `maxHp` test guards the division.
  if (gui && gui->getWaveBar() && maxHp > 0) gui->getWaveBar()->updateProgress(hp / maxHp);
}

// It pays at once, not after the tint: the body's removal may end the wave first, and the
// checkpoint saved then must hold the boss's money.
void ZNBossAir2::onDeath(bool killed) {
  killedByPlayer = killed;
  ZNEnemy::onDeath(killed);
  if (loopSound) ZNSoundManager::instance()->stopSound(ZNSoundManager::SOUND_ANTIGRAV, loopSound);
  loopSound = 0;
  if (ZNEnemyManager* enemies = manager()) enemies->removeEnemyBody(this);
  // A boss killed during its entry still has this check on the node, and it would enter the loop
  // after death.
  stopActionByTag(kEntryCheckTag);
  shakeOnDeath();
  // Any waiting attack() or makeShoot() callback is cancelled here as well.
  mainSprite->stopAllActions();
  mainSprite->runAction(engine::Sequence::create(
      engine::TintTo::create(kDeathSeconds, engine::Color3B(255, 255, 255)), engine::CallFunc::create([this] {
        // Leaving the parent may drop the last reference while this callback is still running;
        // `keep` holds the boss until it returns.
        engine::RefPtr<ZNBossAir2> keep(this);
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
