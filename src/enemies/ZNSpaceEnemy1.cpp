/*
 * Flies a saucer across the screen in phases, each a looping action on the main sprite that ends
 * every pass with a position check. shotCheck() opens fire and hands over to launchCheck(), which
 * drops the torpedo and hands over to exitCheck(), which moves the saucer back to the right and
 * calls start() again. Shooting runs beside the launch phase as a second action on the same
 * sprite, so stopping that sprite's actions ends both the phase and the fire.
 */
#include "enemies/ZNSpaceEnemy1.h"

#include "arsenal/ZNBase.h"
#include "battle/ZNContactListener.h"
#include "battle/ZNLevel.h"
#include "data/ZNAchievementManager.h"
#include "enemies/ZNEnemyManager.h"
#include "engine/actions/Actions.h"

namespace {
constexpr uint16 kMaskBits = 0x0076;
constexpr float kMaxTime = 60;
constexpr float kBobSeconds = 1;
constexpr float kBobShare = 0.05f;
constexpr float kDeathTintSeconds = 0.5f;
}  // namespace

ZNSpaceEnemy1::ZNSpaceEnemy1() : ZNShootingEnemy(ZNEnemyInfo::SPACE1, 1, 3, Defaults{0.04f, 13.0f, 3.0f, 1000}, 0.5f) {
  // The lower limit stays above zero because shoot() calls itself again after this delay.
  shotInterval = balanceValue("shotInterval", 0.2f, 0.01f, kMaxTime);
  // A share of the screen width: at 0.4 on a screen 1000 wide, firing begins once x is below 400.
  shotDistance = balanceValue("shotDistance", 0.4f, 0, 1);
}

ZNSpaceEnemy1* ZNSpaceEnemy1::create() {
  auto* enemy = new ZNSpaceEnemy1();
  return engine::autoreleaseIfInit(enemy, enemy->init());
}

// The holder carries the carried torpedo, the hull, its exhaust and the launch flash, and bobs.
bool ZNSpaceEnemy1::init() {
  if (!ZNEnemy::init()) return false;
  holder = engine::Node::create();
  addChild(holder);
  tintRoot = holder;
  torpedoSprite = makeSprite("level/enemy/space/cosmo_1.png");
  holder->addChild(torpedoSprite);
  setMainSprite("level/enemy/space/cosmo_2_1.png", holder);
  const engine::Size main = mainSprite->getContentSize();
  torpedoSprite->setPosition(0.25f * main.width, -0.2f * main.height);
  torpedoSprite->setVisible(false);

  gasSprite = makeSprite("level/enemy/space/cosmo_2_gas_1.png");
  gasSprite->setAnchorPoint(engine::Vec2(0.5f, 0));
  gasSprite->setPosition(0, 0.5f * main.height);
  holder->addChild(gasSprite);
  // The sprite already shows picture 1, so the loop runs 2, 3, 4 and then 1.
  std::vector<std::string> gas = numberedPictures("level/enemy/space/cosmo_2_gas_%d.png", 2, 4);
  gas.emplace_back("level/enemy/space/cosmo_2_gas_1.png");
  gasSprite->runAction(engine::RepeatForever::create(engine::Animate::create(makeAnimation(gas))));

  launchSprite = makeSprite("level/enemy/space/cosmo_2_launch_1.png");
  launchSprite->setAnchorPoint(engine::Vec2(0.5f, 1));
  launchSprite->setPosition(0.25f * main.width, -0.3f * main.height);
  launchSprite->setVisible(false);
  holder->addChild(launchSprite);

  // With a hull 100 high the holder goes to 5, to −5 and back to 0 in three seconds. Ending at 0
  // lets the loop restart without a jump, and the body does not bob, since the holder alone moves.
  const float bob = kBobShare * main.height;
  holder->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::MoveTo::create(kBobSeconds, engine::Vec2(0, bob)), engine::MoveTo::create(kBobSeconds, engine::Vec2(0, -bob)),
      engine::MoveTo::create(kBobSeconds, engine::Vec2(0, 0)))));

  flyAnimation = makeAnimation(numberedPictures("level/enemy/space/cosmo_2_%d.png", 1, 2));
  shotAnimation = makeAnimation(numberedPictures("level/enemy/space/cosmo_2_shot_%d.png", 1, 2));
  launchAnimation = makeAnimation(numberedPictures("level/enemy/space/cosmo_2_launch_%d.png", 1, 4));
  return true;
}

void ZNSpaceEnemy1::createBody(b2World* world) {
  // The box takes half extents, hence the halves. Gravity is 0, so the saucer keeps its height.
  const engine::Size scaled = scaledSpriteSize();
  makeSensorBody(world, boxShape(0.5f * scaled.width, 0.5f * scaled.height), 0, ZNContactListener::CATEGORY_ENEMY,
                 kMaskBits);
}

void ZNSpaceEnemy1::applyImpulse() {
  // The velocity is set rather than added to, so calling this on each crossing does not build up
  // speed.
  if (body) body->SetLinearVelocity(b2Vec2(speed * ZNLevel::PIXELS_TO_METERS, 0));
}

// Every crossing starts here, the first and each re-entry at the right edge.
void ZNSpaceEnemy1::start() {
  ++crossings;
  torpedoSprite->setVisible(true);
  applyImpulse();
  // On a re-entry the exit check's loop is still running here; left alone, it would go on beside
  // the new shot check.
  mainSprite->stopAllActions();
  flyChecking(&ZNSpaceEnemy1::shotCheck);
}

// Adds a loop without stopping earlier ones, so callers that change phase stop the sprite first.
// The check comes after the animation, so a line is noticed at the end of a pass, a little after
// it is crossed.
void ZNSpaceEnemy1::flyChecking(void (ZNSpaceEnemy1::*check)()) {
  mainSprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::Animate::create(flyAnimation), engine::CallFunc::create([this, check] { (this->*check)(); }))));
}

void ZNSpaceEnemy1::shotCheck() {
  if (getPositionX() >= screen().width * shotDistance) return;
  // The stop must come before the next two calls, as it would also remove the launch check and the
  // shooting timer they add.
  mainSprite->stopAllActions();
  cruise();
  shoot();
}

// Fires at once, then calls itself again after shotInterval; at 0.2 s that makes about five shots
// a second until the main sprite's actions are stopped.
void ZNSpaceEnemy1::shoot() {
  ++shotsFired;
  mainSprite->runAction(engine::Animate::create(shotAnimation));
  mainSprite->runAction(engine::Sequence::create(engine::DelayTime::create(shotInterval),
                                                 engine::CallFunc::create([this] { shoot(); })));
  ZNLevel* level = ZNLevel::_instance;
  if (level && level->base()) level->base()->shotByEnemy(this);
}

void ZNSpaceEnemy1::cruise() { flyChecking(&ZNSpaceEnemy1::launchCheck); }

void ZNSpaceEnemy1::launchCheck() {
  const engine::Rect base = baseArea();
  // With the base area at x 100 and 200 wide, the launch comes below x = 140.
  if (getPositionX() < base.origin.x + 0.2f * base.size.width) launch();
}

// Stopping the main sprite's actions also ends the shooting.
void ZNSpaceEnemy1::launch() {
  ++torpedoesLaunched;
  // The carried torpedo is just a picture; the falling one is a separate enemy, summoned below.
  torpedoSprite->setVisible(false);
  mainSprite->stopAllActions();
  launchSprite->setVisible(true);
  launchSprite->runAction(engine::Sequence::create(engine::Animate::create(launchAnimation), engine::Hide::create()));
  if (ZNEnemyManager* enemies = manager()) {
    const engine::Size main = mainSprite->getContentSize();
    enemies->summonEnemyWithModel(ZNEnemyInfo::SPACE1_TORPEDO,
                                  engine::Vec2(getPositionX() + 0.25f * main.width * getScaleX(),
                                               getPositionY() - 0.5f * main.height));
  }
  flyChecking(&ZNSpaceEnemy1::exitCheck);
}

void ZNSpaceEnemy1::exitCheck() {
  // A hull 200 wide has to be left of x = −100. On a screen 1000 wide it then re-enters at 1100,
  // at the same height.
  if (getPositionX() >= -0.5f * mainSprite->getContentSize().width) return;
  stopMoving();
  const engine::Vec2 entry(1.1f * screen().width, getPositionY());
  setPosition(entry);
  // The body holds its own position in metres and must move along with the node.
  if (body) body->SetTransform(ZNLevel::PIXELS_TO_METERS * b2Vec2(entry.x, entry.y), 0);
  start();
}

void ZNSpaceEnemy1::pause() {
  ZNEnemy::pause();
  // These three nodes run actions of their own, so each is paused here by itself.
  holder->pause();
  launchSprite->pause();
  gasSprite->pause();
}

void ZNSpaceEnemy1::resume() {
  ZNEnemy::resume();
  holder->resume();
  launchSprite->resume();
  gasSprite->resume();
}

// Every saucer that goes counts for the saucer achievement; only one the player shot down pays.
void ZNSpaceEnemy1::onDeath(bool killed) {
  killedByPlayer = killed;
  ZNEnemy::onDeath(killed);
  ZNAchievementManager::instance()->reportAchievement(ACHIEVEMENT_UFOS_20, 0);
  // The body goes before the tint, so that a saucer fading for half a second is no longer in the
  // physics world.
  if (ZNEnemyManager* enemies = manager()) enemies->removeEnemyBody(this);
  mainSprite->stopAllActions();
  mainSprite->runAction(engine::Sequence::create(
      engine::TintTo::create(kDeathTintSeconds, engine::Color3B(224, 215, 186)), engine::CallFunc::create([this] {
        // Leaving the parent may drop the last reference while this callback still runs; this one
        // holds the saucer until the callback is done.
        engine::RefPtr<ZNSpaceEnemy1> keep(this);
        if (ZNLevel* level = ZNLevel::_instance) {
          level->addExplosion(static_cast<ZNExplosion::Type>(explosionKind), getPosition(), true, 1);
        }
        removeFromParent();
      })));
}
