/*
 * Drops a torpedo from wherever it was placed: applyImpulse() and start() are empty, so gravity on
 * the sensor body is what moves it. The exhaust is a second sprite with its own looping action,
 * which is why pausing, resuming and dying each handle it next to the base class.
 */
#include "enemies/ZNSpaceTorpedo.h"

#include "battle/ZNContactListener.h"
#include "engine/actions/Actions.h"

namespace {
constexpr uint16 kMaskBits = 0x0076;
}  // namespace

ZNSpaceTorpedo::ZNSpaceTorpedo() : ZNEnemy(ZNEnemyInfo::SPACE1_TORPEDO, 1, 1, Defaults{0, 0.2f, 3.0f, 50}) {}

ZNSpaceTorpedo* ZNSpaceTorpedo::create() {
  auto* enemy = new ZNSpaceTorpedo();
  return engine::autoreleaseIfInit(enemy, enemy->init());
}

bool ZNSpaceTorpedo::init() {
  if (!ZNEnemy::init()) return false;
  setMainSprite("level/enemy/space/cosmo_1.png");
  exhaust = makeSprite("level/enemy/space/cosmo_1_gas_1.png");
  exhaust->setAnchorPoint(engine::Vec2(0.5f, 0));
  // Its bottom edge sits on the top of the hull, so the exhaust trails above the falling torpedo.
  exhaust->setPosition(0, 0.5f * mainSprite->getContentSize().height);
  addChild(exhaust);
  exhaust->runAction(engine::RepeatForever::create(
      engine::Animate::create(makeAnimation(numberedPictures("level/enemy/space/cosmo_1_gas_%d.png", 1, 3)))));
  return true;
}

void ZNSpaceTorpedo::createBody(b2World* world) {
  // The hull alone sets the box, which takes half extents; the exhaust is left out of it.
  const engine::Size scaled = scaledSpriteSize();
  makeSensorBody(world, boxShape(0.5f * scaled.width, 0.5f * scaled.height), GRAVITY_SCALE,
                 ZNContactListener::CATEGORY_ENEMY, kMaskBits);
}

void ZNSpaceTorpedo::applyImpulse() {}

void ZNSpaceTorpedo::start() {}

void ZNSpaceTorpedo::pause() {
  ZNEnemy::pause();
  exhaust->pause();
}

void ZNSpaceTorpedo::resume() {
  ZNEnemy::resume();
  exhaust->resume();
}

void ZNSpaceTorpedo::onDeath(bool killed) {
  exhaust->stopAllActions();
  dieAtOnce(killed);
}
