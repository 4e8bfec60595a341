/*
 * Shows the looping trail of a meteor and gives it a body of its own to fall with. Once the trail
 * has left the screen at the bottom, update destroys the body and takes the node out of the scene;
 * the destructor cleans up the body if the node goes earlier.
 */
#include "arsenal/ZNMeteorTail.h"

#include "arsenal/ZNMeteorProjectile.h"
#include "battle/ZNContactListener.h"
#include "battle/ZNLevel.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Animation.h"

#include <string>
#include <vector>

ZNMeteorTail* ZNMeteorTail::create() {
  auto* tail = new ZNMeteorTail();
  return engine::autoreleaseIfInit(tail, tail->init());
}

bool ZNMeteorTail::init() {
  if (!Node::init()) return false;
  std::vector<std::string> frames;
  for (int i = 1; i <= 12; ++i) frames.push_back("level/weapons/sled_" + std::to_string(i) + ".png");
  _sprite = engine::Sprite::create(frames.front());
  if (!_sprite) _sprite = engine::Sprite::create();
  _sprite->setAnchorPoint(engine::Vec2(0.5f, 0));
  _sprite->runAction(
      engine::RepeatForever::create(engine::Animate::create(engine::Animation::createWithFiles(frames, 0.05f))));
  addChild(_sprite);
  scheduleUpdate();
  return true;
}

ZNMeteorTail::~ZNMeteorTail() {
  unscheduleUpdate();
  if (_sprite) _sprite->stopAllActions();
  destroyBody();
}

// A level that is going deletes its world before its nodes: the body has gone with it then.
void ZNMeteorTail::destroyBody() {
  if (!_body) return;
  ZNLevel* level = ZNLevel::_instance;
  // Compares pointers before touching the body: it is destroyed only while the current level still
  // has this same world, otherwise just the pointer is dropped.
  if (level && level->world() == _world) _world->DestroyBody(_body);
  _body = nullptr;
}

void ZNMeteorTail::createBody(b2World* world, engine::Vec2 point) {
  if (!world || _body) return;
  const engine::Size picture = _sprite->getContentSize();
  const engine::Size half(0.05f * picture.width * getScaleX(), 0.05f * picture.height * getScaleY());
  _body = ZNProjectile::createSensorBody(world, this, point, half, ZNMeteorProjectile::GRAVITY_SCALE,
                                         ZNContactListener::CATEGORY_DEFAULT, 0xFFFF);
  _world = world;
}

void ZNMeteorTail::update(float) {
  if (paused) return;
  // The anchor is the bottom centre, so a picture 300 points high at scale 0.5 is wholly below the
  // edge once y drops under -150.
  if (getPositionY() >= -(_sprite->getContentSize().height * getScaleY())) return;
  destroyBody();
  // Leaving the parent may release the last reference and delete this tail, so nothing may follow
  // it.
  removeFromParent();
}

void ZNMeteorTail::pause() {
  ZNLevelObject::pause();
  _sprite->Node::pause();
}

void ZNMeteorTail::resume() {
  ZNLevelObject::resume();
  _sprite->Node::resume();
}
