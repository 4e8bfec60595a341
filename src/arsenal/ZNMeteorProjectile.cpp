/*
 * Makes one falling meteor: an animated sprite chosen by size, a small sensor body for contacts,
 * and a scale for the burst. The size passed to create picks the picture and later the burst
 * scale, while the body follows the picture and the node's scale at the moment createBody runs.
 */
#include "arsenal/ZNMeteorProjectile.h"

#include "battle/ZNContactListener.h"
#include "battle/ZNLevel.h"
#include "data/ZNMeteor.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Animation.h"

#include <string>

ZNMeteorProjectile::ZNMeteorProjectile() {
  _type = TYPE_METEOR;
  _damage = ZNMeteor::instance()->damage();
  const float screenHeight = ZNLevel::_instance ? ZNLevel::_instance->screenSize().height : 0;
  _speed = -ZNMeteor::instance()->speed() * screenHeight;
}

ZNMeteorProjectile* ZNMeteorProjectile::create(Size size, float damage) {
  auto* meteor = new ZNMeteorProjectile();
  return engine::autoreleaseIfInit(meteor, meteor->initWithSize(size, damage));
}

bool ZNMeteorProjectile::initWithSize(Size size, float damage) {
  if (!ZNProjectile::init()) return false;
  // Replaces the damage the constructor read from ZNMeteor, so the caller's value is the one that
  // counts.
  _damage = damage;
  _size = size;
  const std::string level = size == SIZE_LARGE ? "lvl3" : size == SIZE_MEDIUM ? "lvl2" : "lvl1";
  const std::string first = "level/weapons/weapon_meteor_" + level + "_1.png";
  _sprite = engine::Sprite::create(first);
  if (!_sprite) _sprite = engine::Sprite::create();
  _sprite->runAction(engine::RepeatForever::create(engine::Animate::create(
      engine::Animation::createWithFiles({first, "level/weapons/weapon_meteor_" + level + "_2.png"}, 0.1f))));
  addChild(_sprite);
  setContentSize(_sprite->getContentSize());
  return true;
}

void ZNMeteorProjectile::createBody(b2World* world, engine::Vec2 point) {
  if (!world || _body) return;
  const engine::Size picture = _sprite->getContentSize();
  // Half extents of 0.05 make the box a tenth of the drawn picture: 200 points wide at scale 0.5
  // is drawn 100 wide and gets a box 10 wide.
  const engine::Size half(0.05f * picture.width * getScaleX(), 0.05f * picture.height * getScaleY());
  _body = createSensorBody(world, this, point, half, GRAVITY_SCALE, ZNContactListener::CATEGORY_METEOR, MASK_BITS);
}

float ZNMeteorProjectile::burstScale() const {
  switch (_size) {
    case SIZE_SMALL: return SMALL_SCALE;
    case SIZE_MEDIUM: return MEDIUM_SCALE;
    default: return 1;
  }
}

void ZNMeteorProjectile::pause() {
  ZNLevelObject::pause();
  // The looping frames run as an action on the sprite, so the sprite has to be paused apart from
  // this object.
  _sprite->Node::pause();
}

void ZNMeteorProjectile::resume() {
  ZNLevelObject::resume();
  _sprite->Node::resume();
}
