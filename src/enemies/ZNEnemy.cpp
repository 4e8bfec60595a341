/*
 * Holds what the attacking robots share: stats from the balance data, a sensor body, movement by
 * impulse, damage and the common parts of dying. The constructor sets the stats; the sprite and
 * the node's scale must be in place before the body is made, since its box is measured from them.
 * Damage and contact with the base both clear `alive` and then call the virtual onDeath(), which a
 * subclass can answer with dieAsWalker() or dieAtOnce(). Those two run the base onDeath() for the
 * pay-out and the release of rockets, then pass the removal to the enemy manager. Body helpers do
 * nothing while `body` is null.
 */
#include "enemies/ZNEnemy.h"

#include "enemies/ZNEnemyManager.h"

#include "app/ZNAppSettings.h"
#include "arsenal/ZNAirTurretProjectile.h"
#include "arsenal/ZNBase.h"
#include "app/ZNSoundManager.h"
#include "battle/ZNColorTo.h"
#include "battle/ZNContactListener.h"
#include "battle/ZNLevel.h"
#include "battle/ZNWaveManager.h"
#include "data/ZNAchievementManager.h"
#include "data/ZNExternalSettings.h"
#include "data/ZNPlayerInfo.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The tutorial step after which a robot at zero hit points dies (before it, the tutorial's first
// target must survive until the tutorial allows the kill).
constexpr int kKillsAllowedTutorialStep = 2;

// Ten moves of 0.025 s last 0.25 s, as long as the death tint, so the shake fills the time until
// dieAsWalker() removes the node.
constexpr int kShakeMoves = 10;
constexpr float kShakeMoveSeconds = 0.025f;
constexpr float kHitFlashSeconds = 0.15f;
constexpr float kHitFlashOffset = 0.2f;
constexpr float kDeathTintSeconds = 0.25f;
// Wave positions (0-based) of the first round at which a boss comes back.
constexpr int kFirstReturningBossWave = 12;
constexpr int kLastReturningBossWave = 23;

int currentDifficulty() {
  ZNLevel* level = ZNLevel::_instance;
  ZNWaveManager* waves = level ? level->waveManager() : nullptr;
  return waves ? waves->getDifficulty() : 0;
}

// -0.005 .. +0.004 in steps of 0.001.
float shakeOffset() { return static_cast<float>(lrand48() % 10) * 0.001f - 0.005f; }

// Box2D refuses boxes that collapse to a point (a picture that failed to load has no size).
float halfExtentInMeters(float points) {
  return std::max(points * ZNLevel::PIXELS_TO_METERS, b2_linearSlop);
}

}  // namespace

ZNEnemy::ZNEnemy(ZNEnemyInfo::Model model_, int flightKind_, int explosionKind_, const Defaults& defaults)
    : explosionKind(explosionKind_), model(model_), flightKind(flightKind_) {
  // The balance value is a share of the screen width and the sign turns it leftwards: 0.03 on a
  // width of 1000 points gives -30 points per second.
  if (defaults.speed > 0) speed = -screen().width * balanceValue("speed", defaults.speed, MIN_SPEED, MAX_SPEED);
  float koef = ZNExternalSettings::instance()->getEnemyHpScaleKoef();
  if (!std::isfinite(koef) || koef < 0 || koef > 100) {
    engine::log("ZNEnemy: hpScaleKoef %g is out of range, using 0.2", static_cast<double>(koef));
    koef = 0.2f;
  }
  // With 12 hit points, a factor of 0.2 and difficulty 3, the robot gets 12 × (1 + 3 × 0.2) =
  // 19.2.
  const float baseHp = balanceValue("hp", defaults.hp, 0, MAX_HP);
  // Far loops multiply the hit points without end; held finite, the armageddon's blow of a robot's
  // own hit points still takes them to zero.
  hp = std::min(baseHp * (1 + static_cast<float>(currentDifficulty()) * koef), MAX_HP * 1000);
  maxHp = hp;
  damage = balanceValue("damage", defaults.damage, 0, MAX_DAMAGE);
  // The upper bound also keeps the conversion to int within range.
  money = static_cast<int>(balanceValue("money", defaults.money, 0, MAX_MONEY));
  bonusPoints = static_cast<int>(balanceValue("bonusPoints", 0, 0, MAX_MONEY));
}

ZNEnemy::~ZNEnemy() {
  // Actions on the main sprite may hold callbacks into this enemy.
  if (mainSprite) mainSprite->stopAllActions();
  // Covers an enemy that goes without dying; after a death the list is normally empty already.
  resetTargetedRockets();
}

bool ZNEnemy::init() {
  if (!Node::init()) return false;
  tintRoot = this;
  return true;
}

// Subclass constructors may call this, because `model` is set in the base initialiser list. Both
// limits are allowed values, and the fallback is returned without a check of its own.
float ZNEnemy::balanceValue(const char* name, float fallback, float low, float high) const {
  const float value = ZNExternalSettings::instance()->getEnemyParameter(model, name);
  if (std::isfinite(value) && value >= low && value <= high) return value;
  engine::log("ZNEnemy: model %d attribute %s = %g is out of range, using %g", static_cast<int>(model),
              name, static_cast<double>(value), static_cast<double>(fallback));
  return fallback;
}

engine::Size ZNEnemy::screen() {
  if (ZNLevel::_instance) return ZNLevel::_instance->screenSize();
  return ZNAppSettings::instance()->visibleSize;
}

engine::Size ZNEnemy::scaledSpriteSize() const {
  if (!mainSprite) return engine::Size();
  const engine::Size size = mainSprite->getContentSize();
  return engine::Size(size.width * getScaleX(), size.height * getScaleY());
}

void ZNEnemy::update(float) {}

ZNEnemyManager* ZNEnemy::manager() { return ZNLevel::_instance ? ZNLevel::_instance->enemyManager() : nullptr; }

engine::Animation* ZNEnemy::makeAnimation(const std::vector<std::string>& pictures, float frameSeconds,
                                          unsigned loops) {
  engine::Animation* animation = engine::Animation::createWithFiles(pictures, frameSeconds, loops);
  animation->setRestoreOriginalFrame(false);
  return animation;
}

std::vector<std::string> ZNEnemy::numberedPictures(const char* format, int first, int last) {
  std::vector<std::string> pictures;
  const int step = last < first ? -1 : 1;
  // The end is tested after the name is added, so `last` is included in either direction and equal
  // ends give one picture: 6 to 1 yields 6, 5, 4, 3, 2, 1. The format must take exactly one int.
  for (int i = first;; i += step) {
    char name[160];
    std::snprintf(name, sizeof name, format, i);
    pictures.emplace_back(name);
    if (i == last) break;
  }
  return pictures;
}

engine::Sprite* ZNEnemy::makeSprite(const char* picture) {
  engine::Sprite* sprite = engine::Sprite::create(picture);
  // An empty sprite keeps mainSprite non-null, so code that uses it without a check still works
  // when a picture fails to load.
  return sprite ? sprite : engine::Sprite::create();
}

void ZNEnemy::setMainSprite(const char* picture, engine::Node* holder) {
  mainSprite = makeSprite(picture);
  (holder ? holder : this)->addChild(mainSprite);
  setContentSize(mainSprite->getContentSize());
}

void ZNEnemy::applyReturningBossHp(float defaultHp) {
  ZNLevel* level = ZNLevel::_instance;
  ZNWaveManager* waves = level ? level->waveManager() : nullptr;
  // From difficulty 1 on, the constructor has already raised the hit points. This overwrites hp
  // and maxHp, so it belongs before the first hit.
  if (!waves || waves->getDifficulty() != 0) return;
  const int index = waves->nextWaveIndex();
  if (index < kFirstReturningBossWave || index > kLastReturningBossWave) return;
  float koef = ZNExternalSettings::instance()->getEnemyHpScaleKoef();
  if (!std::isfinite(koef) || koef < 0 || koef > 100) koef = 0.2f;
  hp = balanceValue("hp", defaultHp, 0, MAX_HP) * (1 + koef);
  maxHp = hp;
}

engine::Rect ZNEnemy::baseArea() {
  ZNLevel* level = ZNLevel::_instance;
  if (!level) return engine::Rect();
  ZNBase* base = level->base();
  if (!base) return engine::Rect(0, level->groundTop(), 0, 0);
  return engine::Rect(base->getPosition(), base->scaledSize());
}

float ZNEnemy::aircraftLowerHeight() {
  const engine::Rect base = baseArea();
  return base.origin.y + 0.74f * base.size.height;
}

// The pay-out comes at once, not when the tint ends: the body's removal can end the wave in the
// next update, and the checkpoint saved then must hold this kill's money.
void ZNEnemy::dieAsWalker(bool killedByPlayer_, engine::Color3B tint, int kind, engine::Vec2 offset) {
  killedByPlayer = killedByPlayer_;
  // The qualified call runs the base version; a virtual call would come back to the subclass's
  // onDeath() and recurse.
  ZNEnemy::onDeath(killedByPlayer);
  // Only the body goes now; the node stays to show the shake and the tint.
  if (ZNEnemyManager* enemies = manager()) enemies->removeEnemyBody(this);
  shakeOnDeath();
  // Ends the walk or attack sequence, whose callbacks would otherwise go on during the tint. The
  // shake runs on the node and is not affected.
  mainSprite->stopAllActions();
  mainSprite->runAction(engine::Sequence::create(
      engine::TintTo::create(kDeathTintSeconds, tint), engine::CallFunc::create([this, kind, offset] {
        // The removal below may delete this enemy.
        engine::RefPtr<ZNEnemy> keep(this);
        if (ZNLevel* level = ZNLevel::_instance) {
          level->addExplosion(static_cast<ZNExplosion::Type>(kind), getPosition() + offset, true, 1);
        }
        removeFromParent();
      })));
}

void ZNEnemy::dieAtOnce(bool killedByPlayer_) {
  killedByPlayer = killedByPlayer_;
  ZNEnemy::onDeath(killedByPlayer);
  if (ZNLevel* level = ZNLevel::_instance) {
    level->addExplosion(static_cast<ZNExplosion::Type>(explosionKind), getPosition(), true, 1);
  }
  // Queued, not destroyed here: a death can start in a contact callback, while the Box2D world is
  // locked and bodies cannot be destroyed.
  if (ZNEnemyManager* enemies = manager()) enemies->removeEnemy(this);
}

void ZNEnemy::makeBoxBody(b2World* world, float halfFraction, float gravityScale, uint16 maskBits) {
  const engine::Size size = scaledSpriteSize();
  // These are half-extents, so a fraction of 0.5 covers the whole scaled sprite.
  makeSensorBody(world, boxShape(halfFraction * size.width, halfFraction * size.height), gravityScale,
                 ZNContactListener::CATEGORY_ENEMY, maskBits);
}

b2PolygonShape ZNEnemy::boxShape(float halfWidth, float halfHeight) {
  b2PolygonShape box;
  box.SetAsBox(halfExtentInMeters(halfWidth), halfExtentInMeters(halfHeight));
  return box;
}

void ZNEnemy::makeSensorBody(b2World* world, const b2Shape& shape, float gravityScale, uint16 categoryBits,
                             uint16 maskBits, engine::Vec2 offset) {
  // An enemy has one body at most; a second call leaves the first in place.
  if (!world || body) return;
  b2BodyDef bodyDef;
  bodyDef.type = b2_dynamicBody;
  bodyDef.position.Set((getPositionX() + offset.x) * ZNLevel::PIXELS_TO_METERS,
                       (getPositionY() + offset.y) * ZNLevel::PIXELS_TO_METERS);
  bodyDef.gravityScale = gravityScale;
  // The class has two bases, so the pointer is converted to Node* before its type is lost. Whoever
  // reads the user data must cast back to that same type.
  bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<engine::Node*>(this));
  body = world->CreateBody(&bodyDef);

  b2FixtureDef fixtureDef;
  // CreateFixture() copies the shape, so a temporary from boxShape() is enough.
  fixtureDef.shape = &shape;
  fixtureDef.density = 0;
  fixtureDef.friction = 0.2f;
  fixtureDef.restitution = 0;
  // A sensor reports contacts but gets no collision response, so nothing pushes or stops the robot
  // physically.
  fixtureDef.isSensor = true;
  fixtureDef.filter.categoryBits = categoryBits;
  fixtureDef.filter.maskBits = maskBits;
  body->CreateFixture(&fixtureDef);
  // With density 0 the fixture gives no mass of its own. The unit mass makes an impulse equal to
  // the change of velocity, on which pushForward() relies.
  ZNLevel::giveUnitMass(body);
}

void ZNEnemy::setFilter(uint16 categoryBits, uint16 maskBits) {
  if (!body) return;
  b2Filter filter;
  filter.categoryBits = categoryBits;
  filter.maskBits = maskBits;
  filter.groupIndex = 0;
  for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
    // SetFilterData() also makes Box2D filter existing contacts again, so the change reaches pairs
    // that already overlap.
    fixture->SetFilterData(filter);
  }
}

void ZNEnemy::destroyBody() {
  if (!body) return;
  // Box2D forbids this during a world step, so it must run between steps. Clearing the pointer
  // afterwards makes a repeated call harmless.
  body->GetWorld()->DestroyBody(body);
  body = nullptr;
}

void ZNEnemy::pushForward() {
  if (!body) return;
  // Two pushes without stopMoving() between them would double the speed. Applied at the centre of
  // mass, the impulse causes no spin.
  body->ApplyLinearImpulse(b2Vec2(speed * ZNLevel::PIXELS_TO_METERS, 0), body->GetWorldCenter(), true);
}

void ZNEnemy::stopMoving() {
  if (body && body->GetType() != b2_staticBody) body->SetLinearVelocity(b2Vec2(0, 0));
}

void ZNEnemy::setDamage(float amount, ZNProjectile::Type type) {
  if (!alive) return;
  onHitTint();
  ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_HIT_ENEMIES);
  // A resistance is the share of the hit that is taken off: at 0.25 a hit of 8 costs 6 hit points,
  // and at 1 it costs none.
  switch (type) {
    case ZNProjectile::TYPE_STAR: amount -= amount * starResist; break;
    case ZNProjectile::TYPE_RAY: amount -= amount * rayResist; break;
    case ZNProjectile::TYPE_METEOR: amount -= amount * meteorResist; break;
    default: break;
  }
  hp -= amount;
  // Until the tutorial step allows kills, hit points may fall below zero while the robot stays
  // alive; the first hit after that kills it.
  if (hp <= 0 && ZNPlayerInfo::instance()->tutorialStep(kKillsAllowedTutorialStep)) {
    // Cleared before onDeath(), so that a hit arriving during the death is ignored.
    alive = false;
    onDeath(true);
  }
}

// A robot at the base is finished: no later hit in the same physics step may kill it again and
// pay for it.
void ZNEnemy::hitBase() {
  if (!alive) return;
  alive = false;
  onDeath(false);
}

void ZNEnemy::hitWall() {}

void ZNEnemy::pause() {
  ZNLevelObject::pause();
  Node::pause();
  // Other children with actions of their own are not covered; a subclass that has them must extend
  // both pause() and resume().
  if (mainSprite) mainSprite->pause();
}

void ZNEnemy::resume() {
  ZNLevelObject::resume();
  Node::resume();
  if (mainSprite) mainSprite->resume();
}

void ZNEnemy::shakeOnDeath() {
  const engine::Size size = screen();
  // Every target is measured from this one starting point, so the offsets do not add up. On a
  // width of 1000 points they range from -5 to +4, and the node ends at the last of them.
  const engine::Vec2 from = getPosition();
  std::vector<engine::FiniteTimeAction*> moves;
  for (int i = 0; i < kShakeMoves; ++i) {
    const float dx = shakeOffset();
    const float dy = shakeOffset();
    moves.push_back(engine::MoveTo::create(kShakeMoveSeconds,
                                           engine::Vec2(from.x + dx * size.width, from.y + dy * size.height)));
  }
  runAction(engine::Sequence::create(moves));
}

void ZNEnemy::onHitTint() {
  if (!tintRoot) return;
  engine::ColorTransform flash;
  flash.redOffset = flash.greenOffset = flash.blueOffset = kHitFlashOffset;
  const engine::ColorTransform plain;
  // Only direct children are visited; sprites deeper in the tree do not flash.
  for (const auto& child : tintRoot->getChildren()) {
    auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
    if (!sprite) continue;
    sprite->setColorTransform(flash);
    sprite->setColorTransformEnabled(true);
    sprite->runAction(engine::Sequence::create(
        ZNColorTo::create(kHitFlashSeconds, plain),
        engine::CallFunc::create([sprite] { sprite->setColorTransformEnabled(false); })));
  }
}

void ZNEnemy::onDeath(bool killedByPlayer_) {
  // A robot worth no money adds nothing to the kill achievement either. Each call pays again, so a
  // death must come here once.
  if (money != 0 && killedByPlayer_) {
    ZNPlayerInfo* player = ZNPlayerInfo::instance();
    player->addMoney(money);
    player->addScore(money);
    ZNAchievementManager::instance()->reportAchievement(ACHIEVEMENT_KILLS_100, 0);
  }
  resetTargetedRockets();
}

void ZNEnemy::addTargetedRocket(ZNAirTurretProjectile* rocket) {
  if (!rocket) return;
  const auto listed = std::find(targetedRockets.begin(), targetedRockets.end(), rocket);
  // A rocket is listed once, however often it locks on.
  if (listed == targetedRockets.end()) targetedRockets.emplace_back(rocket);
}

void ZNEnemy::removeTargetedRocket(ZNAirTurretProjectile* rocket) {
  const auto listed = std::find(targetedRockets.begin(), targetedRockets.end(), rocket);
  // A rocket that is not listed is ignored, so this may be called even after
  // resetTargetedRockets() has emptied the list.
  if (listed != targetedRockets.end()) targetedRockets.erase(listed);
}

// The list is emptied before the rockets hear of it: a rocket may answer by looking for a target.
void ZNEnemy::resetTargetedRockets() {
  // The local list holds the rockets through the loop, and changes to the member list during
  // resetTarget() cannot disturb the iteration.
  std::vector<engine::RefPtr<ZNAirTurretProjectile>> rockets;
  rockets.swap(targetedRockets);
  for (const auto& rocket : rockets) rocket->resetTarget();
}
