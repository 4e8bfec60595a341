/*
 * Drives a boss through a cycle of walking and attacking that has no update() of its own: each
 * stage is an action whose last callback starts the next. walk() repeats a position check until a
 * line is passed, attack() then picks deploy() or volley(), and both end in chooseNextAction(),
 * which attacks again or walks on in the direction held in `backward`. The main sprite carries the
 * walk, the doors and the cannon, while the runner sprite carries the refill, so both must be
 * stopped or paused together. A stage that loses its last callback ends the cycle.
 */
#include "enemies/ZNBossGround.h"

#include "app/ZNSoundManager.h"
#include "battle/ZNColorTo.h"
#include "battle/ZNContactListener.h"
#include "battle/ZNLevel.h"
#include "data/ZNAchievementManager.h"
#include "enemies/ZNEnemyManager.h"
#include "enemies/ZNLandEnemy2Bullet.h"
#include "engine/actions/Actions.h"
#include "ui/ZNLevelGui.h"
#include "ui/ZNWaveProgressBar.h"

#include <cstdlib>

namespace {
constexpr float kMaxTime = 60;
constexpr float kRefillSeconds = 0.5f;
constexpr float kRefillShare = 0.2f;
constexpr float kDeathSeconds = 0.3f;
const char* const kDir = "level/enemy/bosses/bossGround/";

std::string picture(const char* name) { return std::string(kDir) + name; }
}  // namespace

ZNBossGround::ZNBossGround() : ZNEnemy(ZNEnemyInfo::BOSS_GROUND, 0, 2, Defaults{0.1f, 25.0f, 0, 1500}) {
  applyReturningBossHp(25.0f);
  // Both lines are shares of the screen width: on 1000 points the defaults put A at 800 and B at
  // 500. The patrol covers ground only while A lies to the right of B.
  lineA = balanceValue("distanceA", 0.8f, 0, 1) * screen().width;
  lineB = balanceValue("distanceB", 0.5f, 0, 1) * screen().width;
  shotsNum = static_cast<int>(balanceValue("shotsNum", 3, 1, MAX_SHOTS));
  shotsInterval = balanceValue("shotsInterval", 0.3f, 0.01f, kMaxTime);
}

ZNBossGround* ZNBossGround::create() {
  auto* enemy = new ZNBossGround();
  return engine::autoreleaseIfInit(enemy, enemy->init());
}

ZNBossGround::~ZNBossGround() {
  // The runner is missing if the base init() failed, hence the test.
  if (runnerSprite) runnerSprite->stopAllActions();
  stopWalkingSound();
}

bool ZNBossGround::init() {
  if (!ZNEnemy::init()) return false;
  runnerSprite = makeSprite("level/enemy/ground/ground_3_1.png");
  addChild(runnerSprite);
  setMainSprite(picture("bso_ground_1.png").c_str());
  const engine::Size main = mainSprite->getContentSize();
  // With the anchor at the lower right corner, `runnerPlace` is where that corner stands;
  // releaseRunner() relies on this to find the runner's middle.
  runnerSprite->setAnchorPoint(engine::Vec2(1, 0));
  runnerPlace = engine::Vec2(0.08f * main.width, -0.5f * main.height);
  runnerSprite->setPosition(runnerPlace);

  const std::string d(kDir);
  moveAnimation = makeAnimation(numberedPictures((d + "bso_ground_%d.png").c_str(), 1, 6));
  cannonUnfoldAnimation = makeAnimation(numberedPictures((d + "bso_ground_cannon_%d.png").c_str(), 1, 4));
  // A shot ends on the picture of the unfolded cannon, so that is what stays on show during the
  // wait before the next one.
  shotAnimation = makeAnimation({picture("bso_ground_shot_1.png"), picture("bso_ground_shot_2.png"),
                                 picture("bso_ground_cannon_4.png")});
  cannonFoldAnimation = makeAnimation(numberedPictures((d + "bso_ground_cannon_%d.png").c_str(), 4, 1));
  openAnimation = makeAnimation(numberedPictures((d + "bso_ground_open_%d.png").c_str(), 1, 5));
  std::vector<std::string> close = numberedPictures((d + "bso_ground_open_%d.png").c_str(), 5, 1);
  // Closing ends on the first walking picture, which the boss keeps while the runner is refilled.
  close.push_back(picture("bso_ground_1.png"));
  closeAnimation = makeAnimation(close);
  runnerWalkAnimation = makeAnimation({"level/enemy/ground/ground_3_1.png", "level/enemy/ground/ground_3_2.png"});
  return true;
}

void ZNBossGround::createBody(b2World* world) { makeBoxBody(world, 0.4f, 0, GROUND_MASK_BITS); }

void ZNBossGround::applyImpulse() { pushForward(); }

void ZNBossGround::start() { walk(1, &ZNBossGround::firstCheck); }

void ZNBossGround::stopWalkingSound() {
  if (walkingSound) ZNSoundManager::instance()->stopSound(ZNSoundManager::SOUND_BOSS_1_MOVE, walkingSound);
  walkingSound = 0;
}

void ZNBossGround::firstCheck() {
  // The first arrival at A counts like a return to it: `backward` is false, so the walk after the
  // attack leads to B.
  if (getPositionX() >= lineA) return;
  backward = false;
  attack();
}

// Six chances in ten to deploy the runner, else a volley.
void ZNBossGround::attack() {
  stopWalkingSound();
  // The first attack after a walk makes this 1, which still allows another; the second makes it 2,
  // and chooseNextAction() must then walk. walk() sets it back to 0.
  ++attacksInRow;
  if (lrand48() % 10 <= 5) {
    deploy();
  } else {
    volley();
  }
}

void ZNBossGround::deploy() {
  // The walk loop holds the position check, which would otherwise start another attack while this
  // one runs.
  mainSprite->stopAllActions();
  stopMoving();
  runnerSprite->stopAllActions();
  mainSprite->runAction(engine::Sequence::create(engine::Animate::create(openAnimation),
                                                 engine::CallFunc::create([this] { releaseRunner(); })));
}

// The runner leaves from where its picture stands; a summoned runner pays nothing.
void ZNBossGround::releaseRunner() {
  const engine::Size runner = runnerSprite->getContentSize();
  const float scale = getScaleX();
  // The sprite's position is its lower right corner, so half a width is taken off and half a
  // height added to reach the middle. With the boss at x 800, scale 0.5, the sprite at 20 and a
  // width of 100, the runner starts at 800 + 10 − 25 = 785.
  const engine::Vec2 point(getPositionX() + scale * runnerSprite->getPositionX() - 0.5f * runner.width * scale,
                           getPositionY() + scale * (runnerSprite->getPositionY() + 0.5f * runner.height));
  if (ZNEnemyManager* enemies = manager()) enemies->summonEnemyWithModel(ZNEnemyInfo::GROUND4, point);
  runnerSprite->setVisible(false);
  mainSprite->runAction(engine::Sequence::create(engine::Animate::create(closeAnimation),
                                                 engine::CallFunc::create([this] { refill(); })));
}

// A new runner climbs in: it appears up and right of its place and slides down and back into it.
void ZNBossGround::refill() {
  const engine::Size runner = runnerSprite->getContentSize();
  // The two moves below undo this offset exactly. A runner of 100 by 80 points starts 20 right and
  // 16 up, drops 16, then moves 20 left; changing one share alone would make it drift from its
  // place.
  runnerSprite->setPosition(runnerPlace + engine::Vec2(kRefillShare * runner.width, kRefillShare * runner.height));
  runnerSprite->setVisible(true);
  runnerSprite->runAction(engine::Sequence::create(
      engine::MoveBy::create(kRefillSeconds, engine::Vec2(0, -kRefillShare * runner.height)),
      engine::MoveBy::create(kRefillSeconds, engine::Vec2(-kRefillShare * runner.width, 0)),
      engine::CallFunc::create([this] { chooseNextAction(); })));
}

void ZNBossGround::volley() {
  shotsFired = 0;
  mainSprite->stopAllActions();
  stopMoving();
  runnerSprite->stopAllActions();
  fire();
}

void ZNBossGround::fire() {
  if (shotsFired >= shotsNum) {
    afterShot();
    return;
  }
  std::vector<engine::FiniteTimeAction*> steps;
  // Only the first shot of a volley unfolds the cannon; it stays out until afterShot() folds it
  // after the last one.
  if (shotsFired == 0) steps.push_back(engine::Animate::create(cannonUnfoldAnimation));
  steps.push_back(engine::CallFunc::create([this] { shell(); }));
  steps.push_back(engine::Animate::create(shotAnimation));
  steps.push_back(engine::CallFunc::create([this] { afterShot(); }));
  mainSprite->runAction(engine::Sequence::create(steps));
  // The shot is counted before its animation ends, so afterShot() already sees it. With three
  // shots the counts there are 1, 2 and 3: two waits of `shotsInterval`, then the fold.
  ++shotsFired;
}

void ZNBossGround::shell() {
  if (ZNEnemyManager* enemies = manager()) {
    // The shell is built here rather than summoned by model, so its position is set by hand before
    // the manager gets it; a failed create() just skips the shell.
    if (ZNLandEnemy2Bullet* bullet = ZNLandEnemy2Bullet::create()) {
      const engine::Size main = mainSprite->getContentSize();
      bullet->setPosition(getPositionX() - 0.24f * main.width * getScaleX(),
                          getPositionY() + 0.4f * main.height * getScaleY());
      enemies->addEnemy(bullet);
    }
  }
  ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_CANNON);
}

void ZNBossGround::afterShot() {
  if (shotsFired < shotsNum) {
    mainSprite->runAction(engine::Sequence::create(engine::DelayTime::create(shotsInterval),
                                                   engine::CallFunc::create([this] { fire(); })));
  } else {
    mainSprite->runAction(engine::Sequence::create(engine::Animate::create(cannonFoldAnimation),
                                                   engine::CallFunc::create([this] { chooseNextAction(); })));
  }
}

// Two chances in ten to attack again, and never a third time in a row.
void ZNBossGround::chooseNextAction() {
  // `backward` was set by the check that led to the attack, so a repeated attack does not change
  // where the boss goes next.
  if (attacksInRow <= 1 && lrand48() % 10 > 7) {
    attack();
  } else if (backward) {
    moveBackwards();
  } else {
    moveForwards();
  }
}

void ZNBossGround::moveForwards() { walk(1, &ZNBossGround::checkB); }

void ZNBossGround::moveBackwards() { walk(-1, &ZNBossGround::checkA); }

// A direction of 1 leads left, towards B, and −1 leads back to A.
void ZNBossGround::walk(float direction, void (ZNBossGround::*check)()) {
  attacksInRow = 0;
  mainSprite->stopAllActions();
  // An impulse adds to the velocity the body already has, so the old motion has to be cleared
  // first.
  stopMoving();
  if (body) {
    body->ApplyLinearImpulse(b2Vec2(direction * speed * ZNLevel::PIXELS_TO_METERS, 0), body->GetWorldCenter(), true);
  }
  runnerSprite->stopAllActions();
  runnerSprite->runAction(engine::RepeatForever::create(engine::Animate::create(runnerWalkAnimation)));
  // The check runs once per round of the walking pictures, not on every step, so the boss passes a
  // line by up to one round's walk before it stops.
  mainSprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::Animate::create(moveAnimation), engine::CallFunc::create([this, check] { (this->*check)(); }))));
  // The old id is overwritten without being stopped. That holds because each later walk follows an
  // attack(), which has already ended the loop; a walk started from elsewhere would leave a sound
  // that cannot be stopped.
  walkingSound = ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_BOSS_1_MOVE, true);
}

void ZNBossGround::checkB() {
  if (getPositionX() >= lineB) return;
  backward = true;
  attack();
}

void ZNBossGround::checkA() {
  if (getPositionX() <= lineA) return;
  backward = false;
  attack();
}

void ZNBossGround::setDamage(float amount, ZNProjectile::Type type) {
  ZNEnemy::setDamage(amount, type);
  ZNLevel* level = ZNLevel::_instance;
  ZNLevelGui* gui = level ? level->levelGui() : nullptr;
  if (gui && gui->getWaveBar() && maxHp > 0) gui->getWaveBar()->updateProgress(hp / maxHp);
}

void ZNBossGround::pause() {
  ZNEnemy::pause();
  // The refill runs on this sprite and ends in the choice of the next move, so it has to halt with
  // the boss.
  runnerSprite->pause();
}

void ZNBossGround::resume() {
  ZNEnemy::resume();
  runnerSprite->resume();
}

// The runner's refill ends in the choice of the next move: it is stopped too, or the wreck would
// walk on. Shells already in the air fly on; they are robots of their own.
void ZNBossGround::onDeath(bool killed) {
  killedByPlayer = killed;
  ZNEnemy::onDeath(killed);
  ZNAchievementManager::instance()->reportAchievement(ACHIEVEMENT_GROUND_BOSS, 0);
  stopWalkingSound();
  if (ZNEnemyManager* enemies = manager()) enemies->removeEnemyBody(this);
  shakeOnDeath();
  // This drops the walk loop with its check and any waiting shot, so the wreck starts no further
  // attack.
  mainSprite->stopAllActions();
  runnerSprite->stopAllActions();
  mainSprite->setColorTransformEnabled(true);
  mainSprite->runAction(engine::Sequence::create(
      ZNColorTo::create(kDeathSeconds, engine::ColorTransform::make(1, 1, 1, 1, 0.2f, 0.2f, 0.2f, 0)),
      engine::CallFunc::create([this] {
        // The callback still runs when the boss leaves its parent, which may hold the last
        // reference to it.
        engine::RefPtr<ZNBossGround> keep(this);
        if (ZNLevel* level = ZNLevel::_instance) {
          // Half the scaled picture height is taken off: a 200-point picture at scale 0.5 puts the
          // explosion 50 points below the boss's position.
          const float lowered = -0.5f * mainSprite->getContentSize().height * getScaleY();
          level->addExplosion(static_cast<ZNExplosion::Type>(explosionKind), getPosition() + engine::Vec2(0, lowered),
                              true, 1);
        }
        removeFromParent();
      })));
}
