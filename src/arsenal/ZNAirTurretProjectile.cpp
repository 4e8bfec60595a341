/*
 * Flies a rocket through a straight launch, a chase and an explosion. launch() places it and
 * starts a timer that ends in selectTarget(); from then on update() either looks for a new robot
 * or bends the flight towards the current one. The timers are actions of the picture, not of the
 * rocket node, so a pause has to reach the picture too. A failed search and the end of the life
 * time both lead to selfDestruct(), which leaves the target's list before it asks the projectile
 * manager for removal.
 */
#include "arsenal/ZNAirTurretProjectile.h"

#include "arsenal/ZNProjectileManager.h"
#include "arsenal/ZNTurret.h"
#include "battle/ZNContactListener.h"
#include "battle/ZNLevel.h"
#include "enemies/ZNEnemy.h"
#include "enemies/ZNEnemyManager.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Animation.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kMaxSpeed = 10;  // screen heights per second
constexpr float kMaxDamage = 1.0e6f;
constexpr float kMaxTurnDegrees = 180;
// Longer timers would keep a lost rocket on the field for the rest of the level.
constexpr float kMaxSeconds = 60;

}  // namespace

ZNAirTurretProjectile::ZNAirTurretProjectile() {
  const auto air = ZNTurret::PROJECTILE_AIR;
  // The balance speed counts screen heights per second: 1.2 on a screen 640 points high gives 768
  // points per second. Without a level the height is 0 and the rocket does not move.
  const float screenHeight = ZNLevel::_instance ? ZNLevel::_instance->screenSize().height : 0;
  _speed = screenHeight * ZNTurret::balanceValue(air, "bulletSpeed", 1.2f, kMaxSpeed);
  _damage = ZNTurret::balanceValue(air, "damage", 1.0f, kMaxDamage);
  // Radians per update() call, which ignores the frame time: at 8 degrees a half turn takes 23
  // frames, whatever the frame rate.
  _turnRate = ZNTurret::balanceValue(air, "rotationSpeed", 8.0f, kMaxTurnDegrees) * kPi / 180;
  _launchTime = ZNTurret::balanceValue(air, "launchTime", 0.6f, kMaxSeconds);
  _lifeTime = ZNTurret::balanceValue(air, "lifeTime", 4.0f, kMaxSeconds);
}

ZNAirTurretProjectile* ZNAirTurretProjectile::create() {
  auto* rocket = new ZNAirTurretProjectile();
  return engine::autoreleaseIfInit(rocket, rocket->init());
}

bool ZNAirTurretProjectile::init() {
  if (!ZNProjectile::init()) return false;
  _sprite = engine::Sprite::create("level/turret/roket_1.png");
  if (!_sprite) _sprite = engine::Sprite::create();
  addChild(_sprite);
  setContentSize(_sprite->getContentSize());
  _sprite->setPosition(0.5f * getContentSize().width, 0.5f * getContentSize().height);
  setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  engine::Animation* flame = engine::Animation::createWithFiles(
      {"level/turret/roket_1.png", "level/turret/roket_2.png", "level/turret/roket_3.png"}, FRAME_SECONDS);
  _sprite->runAction(engine::RepeatForever::create(engine::Animate::create(flame)));
  return true;
}

// A quarter-size box whose centre lies a quarter of the picture up and forward of the body's origin.
void ZNAirTurretProjectile::createBody(b2World* world, engine::Vec2 point) {
  if (!world || _body) return;
  b2BodyDef bodyDef;
  bodyDef.type = b2_kinematicBody;
  bodyDef.position.Set(point.x * ZNLevel::PIXELS_TO_METERS, point.y * ZNLevel::PIXELS_TO_METERS);
  bodyDef.gravityScale = 0;
  // Stored as a Node pointer, so a reader must cast it back to exactly that type; with several
  // base classes another type could mean another address.
  bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<engine::Node*>(this));
  _body = world->CreateBody(&bodyDef);

  const engine::Size picture = _sprite->getContentSize();
  const float quarterWidth = 0.25f * picture.width * getScaleX() * ZNLevel::PIXELS_TO_METERS;
  const float quarterHeight = 0.25f * picture.height * getScaleY() * ZNLevel::PIXELS_TO_METERS;
  b2PolygonShape box;
  // SetAsBox takes half extents, so a picture 40 points wide at scale 1 gives a box 20 wide,
  // centred 10 to the right of the body. The lower limit keeps a missing picture from making a
  // polygon without area.
  box.SetAsBox(std::max(quarterWidth, b2_linearSlop), std::max(quarterHeight, b2_linearSlop),
               b2Vec2(quarterWidth, quarterHeight), 0);
  b2FixtureDef fixtureDef;
  fixtureDef.shape = &box;
  fixtureDef.density = 0;
  fixtureDef.friction = 0.2f;
  fixtureDef.isSensor = true;
  fixtureDef.filter.categoryBits = ZNContactListener::CATEGORY_AIR_TURRET_SHOT;
  fixtureDef.filter.maskBits = MASK_BITS;
  _body->CreateFixture(&fixtureDef);
}

void ZNAirTurretProjectile::launch(b2World* world, engine::Vec2 point) {
  setPosition(point);
  createBody(world, point);
  if (_body) _body->SetLinearVelocity(b2Vec2(_speed * ZNLevel::PIXELS_TO_METERS, 0));
  _sprite->runAction(engine::Sequence::create(engine::DelayTime::create(_launchTime),
                                              engine::CallFunc::create([this] { selectTarget(); })));
  _launching = true;
}

void ZNAirTurretProjectile::selectTarget() {
  _launching = false;
  if (!_target) {
    ZNEnemyManager* enemies = ZNLevel::_instance ? ZNLevel::_instance->enemyManager() : nullptr;
    if (ZNEnemy* enemy = enemies ? enemies->getAnyAirEnemy() : nullptr) {
      _target = enemy;
      enemy->addTargetedRocket(this);
      _heading = std::atan2(enemy->getPositionY() - getPositionY(), enemy->getPositionX() - getPositionX());
    } else {
      selfDestruct();
    }
  }
  startLifeTimer();
}

// The life time counts from the first lock; later locks do not lengthen it.
void ZNAirTurretProjectile::startLifeTimer() {
  // The search just before may have ended in selfDestruct(); a destroyed rocket gets no timer.
  if (_lifeTimerStarted || _destroyed) return;
  _lifeTimerStarted = true;
  _sprite->runAction(engine::Sequence::create(engine::DelayTime::create(_lifeTime),
                                              engine::CallFunc::create([this] { selfDestruct(); })));
}

float ZNAirTurretProjectile::turnTowards(float current, float wanted, float turnRate) {
  // With a rate of 0.14, going from 0 towards 0.5 gives 0.14, while going towards 0.1 gives 0.1
  // and does not overshoot.
  if (wanted > current) return current + std::min(wanted - current, turnRate);
  if (wanted < current) return current + std::max(wanted - current, -turnRate);
  return wanted;
}

void ZNAirTurretProjectile::update(float) {
  if (_launching || _destroyed) return;
  if (_retarget) {
    // Cleared before the search, which may set a new target: selfDestruct() leaves the target's
    // list only while this flag is off.
    _retarget = false;
    _target = nullptr;
    selectTarget();
    return;
  }
  if (!_target) return;
  float wanted = std::atan2(_target->getPositionY() - getPositionY(), _target->getPositionX() - getPositionX());
  // atan2 jumps by a full turn at ±π. Keeping the angle within π of the last heading avoids a spin
  // the long way round: after 3.10, a raw -3.10 becomes 3.18.
  if (wanted - _heading < -kPi) wanted += 2 * kPi;
  if (wanted - _heading > kPi) wanted -= 2 * kPi;
  _heading = wanted;
  // Node rotation is in degrees and runs clockwise, the angles here in radians and anticlockwise,
  // hence the change of sign here and below.
  const float current = -getRotation() * kPi / 180;
  const float turned = turnTowards(current, wanted, _turnRate);
  if (_body) {
    _body->SetLinearVelocity(ZNLevel::PIXELS_TO_METERS *
                             b2Vec2(_speed * std::cos(turned), _speed * std::sin(turned)));
  }
  setRotation(-turned * 180 / kPi);
}

void ZNAirTurretProjectile::resetTarget() {
  _retarget = true;
  _target = nullptr;
}

void ZNAirTurretProjectile::forgetTarget() {
  if (!_target) return;
  // The target's list may hold the last reference but one; the caller's keeps the rocket alive.
  ZNEnemy* target = _target;
  _target = nullptr;
  target->removeTargetedRocket(this);
}

void ZNAirTurretProjectile::selfDestruct() {
  if (_destroyed) return;
  _destroyed = true;
  // Leaving the target's list and the manager may each drop a reference, and the rocket is still
  // used in between, so this one holds it until the end.
  engine::RefPtr<ZNAirTurretProjectile> keep(this);
  ZNLevel* level = ZNLevel::_instance;
  if (level) level->addExplosion(ZNExplosion::SMALL, getPosition(), false, 1.0f);
  if (!_retarget) forgetTarget();
  if (level && level->projectileManager()) level->projectileManager()->removeProjectile(this);
}

void ZNAirTurretProjectile::pause() {
  ZNLevelObject::pause();
  _sprite->Node::pause();
}

void ZNAirTurretProjectile::resume() {
  ZNLevelObject::resume();
  _sprite->Node::resume();
}
