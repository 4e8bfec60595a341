/*
 * Builds the laser's picture and starts its sound from the ray data in force when the shot begins.
 * Damage and picture set are read once in init(), so nothing here follows a later tier change. The
 * frame loop and the fade run on a child sprite, and destroying the node ends the sound.
 */
#include "arsenal/ZNRayProjectile.h"

#include "app/ZNSoundManager.h"
#include "battle/ZNLevel.h"
#include "data/ZNRay.h"
#include "data/ZNStar.h"
#include "engine/actions/Actions.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Animation.h"

#include <string>
#include <vector>

namespace {

// Tiers share picture sets: up to 1 uses lvl1, 2 and 3 use lvl2, 4 and above use lvl3.
std::vector<std::string> laserFrames(int tier) {
  const char* set = tier <= 1 ? "lvl1" : tier <= 3 ? "lvl2" : "lvl3";
  std::vector<std::string> frames;
  for (int i = 1; i <= 4; ++i) {
    frames.push_back(std::string("level/weapons/weapon_laser_") + set + "_" + std::to_string(i) + ".png");
  }
  return frames;
}

}  // namespace

ZNRayProjectile::ZNRayProjectile() {
  const float screenWidth = ZNLevel::_instance ? ZNLevel::_instance->screenSize().width : 0;
  _speed = ZNStar::instance()->speed() * screenWidth;
}

ZNRayProjectile* ZNRayProjectile::create() {
  auto* ray = new ZNRayProjectile();
  return engine::autoreleaseIfInit(ray, ray->init());
}

bool ZNRayProjectile::init() {
  if (!ZNProjectile::init()) return false;
  _damage = ZNRay::instance()->damage();
  const std::vector<std::string> frames = laserFrames(static_cast<int>(ZNRay::instance()->getTier()));
  _sprite = engine::Sprite::create(frames.front());
  if (!_sprite) _sprite = engine::Sprite::create();
  _sprite->runAction(engine::RepeatForever::create(
      engine::Animate::create(engine::Animation::createWithFiles(frames, 0.08f))));
  // The beam's left edge is its start. The shift puts that start half an eye's width from the
  // node's origin, 20 points for a 40-point eye.
  _sprite->setAnchorPoint(engine::Vec2(0, 0.5f));
  engine::Texture2D* eye = engine::TextureCache::getInstance()->addImage("level/moon/moon_eye.png");
  _sprite->setPositionX(eye ? 0.5f * eye->contentSize().width : 0);
  _sprite->setOpacity(0);
  _sprite->runAction(engine::FadeIn::create(0.3f));
  addChild(_sprite);
  setContentSize(_sprite->getContentSize());
  _soundHandle = ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_LASER, true);
  return true;
}

ZNRayProjectile::~ZNRayProjectile() {
  // The handle is still zero when init() failed before the sound was started.
  if (_soundHandle) ZNSoundManager::instance()->stopSound(ZNSoundManager::SOUND_LASER, _soundHandle);
}

void ZNRayProjectile::pause() {
  ZNLevelObject::pause();
  _sprite->Node::pause();
  Node::pause();
}

void ZNRayProjectile::resume() {
  ZNLevelObject::resume();
  _sprite->Node::resume();
  Node::resume();
}
