/*
 * Builds a star in two steps: the picture first, then, in a separate createBody() call, a body
 * sized from that picture. A repeating timer on the node drops traces through the level's
 * projectile manager. The traces are handed over instead of being added as children, so they stay
 * behind while the star moves on.
 */
#include "arsenal/ZNStarProjectile.h"

#include "arsenal/ZNProjectileManager.h"
#include "battle/ZNContactListener.h"
#include "battle/ZNLevel.h"
#include "data/ZNStar.h"
#include "engine/actions/Actions.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Animation.h"

namespace {

constexpr const char* kSmallPicture = "level/weapons/weapon_star_lvl1.png";

const char* pictureOf(ZNStarProjectile::Size size) {
  switch (size) {
    case ZNStarProjectile::SIZE_MEDIUM: return "level/weapons/weapon_star_lvl2.png";
    case ZNStarProjectile::SIZE_LARGE: return "level/weapons/weapon_star_lvl3_1.png";
    default: return kSmallPicture;
  }
}

engine::Sprite* spriteOf(const char* picture) {
  engine::Sprite* sprite = engine::Sprite::create(picture);
  return sprite ? sprite : engine::Sprite::create();
}

}  // namespace

ZNStarProjectile::ZNStarProjectile() {
  _type = TYPE_STAR;
  _damage = ZNStar::instance()->damage();
  const float screenWidth = ZNLevel::_instance ? ZNLevel::_instance->screenSize().width : 0;
  _speed = ZNStar::instance()->speed() * screenWidth;
}

ZNStarProjectile* ZNStarProjectile::create(Size size, float damage) {
  auto* star = new ZNStarProjectile();
  return engine::autoreleaseIfInit(star, star->initWithSize(size, damage));
}

bool ZNStarProjectile::initWithSize(Size size, float damage) {
  if (!ZNProjectile::init()) return false;
  // Replaces the damage the constructor read from the star data.
  _damage = damage;
  _size = size;
  _sprite = spriteOf(pictureOf(size));
  addChild(_sprite);
  _traceTexture = engine::TextureCache::getInstance()->addImage(kSmallPicture);
  if (size == SIZE_LARGE) {
    engine::Animation* spin = engine::Animation::createWithFiles(
        {"level/weapons/weapon_star_lvl3_1.png", "level/weapons/weapon_star_lvl3_2.png"}, 0.1f);
    _sprite->runAction(engine::RepeatForever::create(engine::Animate::create(spin)));
  }
  setContentSize(_sprite->getContentSize());
  // Centring the picture and anchoring the node at its middle makes the node's position the star's
  // centre, where traces are dropped.
  _sprite->setPosition(0.5f * getContentSize().width, 0.5f * getContentSize().height);
  setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  // The delay comes first, so the first trace appears 0.15 s into the flight and not at the launch
  // point.
  runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::DelayTime::create(TRACE_INTERVAL), engine::CallFunc::create([this] { addTrace(); }))));
  return true;
}

void ZNStarProjectile::createBody(b2World* world, engine::Vec2 point) {
  if (!world || _body) return;
  const engine::Size picture = _sprite->getContentSize();
  // Half extents: a 40 by 20 picture at scale 1 gives 10 by 5, a box of 20 by 10. Set the node's
  // scale before this call, as it is read only here.
  const engine::Size half(0.25f * picture.width * getScaleX(), 0.25f * picture.height * getScaleY());
  _body = createSensorBody(world, this, point, half, 1, ZNContactListener::CATEGORY_STAR, MASK_BITS);
}

void ZNStarProjectile::addTrace() {
  ZNLevel* level = ZNLevel::_instance;
  if (!level || !level->projectileManager()) return;
  engine::Sprite* trace = _traceTexture ? engine::Sprite::createWithTexture(_traceTexture) : engine::Sprite::create();
  trace->setScale(level->levelScale());
  trace->setPosition(getPosition());
  // A trace lives 0.2 + 0.5 = 0.7 s, so at one every 0.15 s a star trails about five at once.
  trace->runAction(engine::Sequence::create(engine::DelayTime::create(0.2f), engine::FadeOut::create(0.5f),
                                            engine::RemoveSelf::create()));
  level->projectileManager()->addStarTrace(trace);
}

// A large star's spin runs on the sprite and the trace timer on the node, so both have to stop.
void ZNStarProjectile::pause() {
  ZNLevelObject::pause();
  _sprite->Node::pause();
  Node::pause();
}

void ZNStarProjectile::resume() {
  ZNLevelObject::resume();
  _sprite->Node::resume();
  Node::resume();
}
