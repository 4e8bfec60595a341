/*
 * Builds the shell of the ground turret, taking speed and damage from the balance data and the
 * size of its sensor body from its picture. The scale has to be set before createBody, because the
 * body keeps the size it was made with.
 */
#include "arsenal/ZNGroundTurretProjectile.h"

#include "arsenal/ZNTurret.h"
#include "battle/ZNContactListener.h"
#include "battle/ZNLevel.h"

namespace {

// Screen heights per second; beyond it a shell would cross the screen between two physics steps.
constexpr float kMaxSpeed = 10;
constexpr float kMaxDamage = 1.0e6f;

}  // namespace

ZNGroundTurretProjectile::ZNGroundTurretProjectile() {
  const float screenHeight = ZNLevel::_instance ? ZNLevel::_instance->screenSize().height : 0;
  // The balance speed is in screen heights per second: 0.8 on a screen 640 points high gives 512
  // points per second. Without a level the height, and so the speed, is 0.
  _speed = screenHeight * ZNTurret::balanceValue(ZNTurret::PROJECTILE_GROUND, "bulletSpeed", 0.8f, kMaxSpeed);
  _damage = ZNTurret::balanceValue(ZNTurret::PROJECTILE_GROUND, "damage", 0.5f, kMaxDamage);
}

ZNGroundTurretProjectile* ZNGroundTurretProjectile::create() {
  auto* shell = new ZNGroundTurretProjectile();
  return engine::autoreleaseIfInit(shell, shell->init());
}

bool ZNGroundTurretProjectile::init() {
  if (!ZNProjectile::init()) return false;
  _sprite = engine::Sprite::create("level/turret/bulet.png");
  // An empty sprite replaces a picture that cannot be loaded, so the lines below can use _sprite
  // unchecked.
  if (!_sprite) _sprite = engine::Sprite::create();
  addChild(_sprite);
  setContentSize(_sprite->getContentSize());
  _sprite->setPosition(0.5f * getContentSize().width, 0.5f * getContentSize().height);
  setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  return true;
}

void ZNGroundTurretProjectile::createBody(b2World* world, engine::Vec2 point) {
  if (!world || _body) return;
  const engine::Size picture = _sprite->getContentSize();
  const engine::Size half(0.5f * picture.width * getScaleX(), 0.5f * picture.height * getScaleY());
  _body = createSensorBody(world, this, point, half, 0, ZNContactListener::CATEGORY_GROUND_TURRET_SHOT, MASK_BITS);
}
