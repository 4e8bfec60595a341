/*
 * Runs the whole strike as one action sequence on a screen-sized sprite, with the kill as a step
 * in its middle. The file's pointer holds the node between uses, so leaving its parent at the end
 * of launch() does not destroy it.
 */
#include "arsenal/ZNArmageddon.h"

#include "app/ZNAppSettings.h"
#include "battle/ZNLevel.h"
#include "enemies/ZNEnemyManager.h"
#include "engine/actions/Actions.h"

namespace {
engine::RefPtr<ZNArmageddon> gInstance;
}

ZNArmageddon* ZNArmageddon::instance() {
  if (!gInstance) {
    auto* armageddon = new ZNArmageddon();
    gInstance = engine::autoreleaseIfInit(armageddon, armageddon->init());
  }
  return gInstance;
}

bool ZNArmageddon::hasInstance() { return gInstance.get() != nullptr; }

void ZNArmageddon::releaseInstance() {
  if (gInstance) gInstance->removeFromParent();
  gInstance.reset();
}

// The flash covers the screen from its lower-left corner.
bool ZNArmageddon::init() {
  if (!Node::init()) return false;
  _flash = engine::Sprite::create("pixel.png");
  if (!_flash) _flash = engine::Sprite::create();
  _flash->setAnchorPoint(engine::Vec2(0, 0));
  const engine::Size screen = ZNAppSettings::instance()->visibleSize;
  const engine::Size size = _flash->getContentSize();
  _flash->setScale(size.width > 0 ? screen.width / size.width : 1, size.height > 0 ? screen.height / size.height : 1);
  _flash->setOpacity(0);
  addChild(_flash);
  return true;
}

void ZNArmageddon::reset() {
  if (ZNLevel::_instance) ZNLevel::_instance->stopShake();
  // launch() stops nothing itself, so a flash still running has to be ended here before the next
  // one.
  stopAllActions();
  _flash->stopAllActions();
  _flash->setOpacity(0);
}

void ZNArmageddon::launch() {
  // The kill falls 0.3 + 0.4 = 0.7 s after the launch, and the node leaves its parent at 2.7 s.
  _flash->runAction(engine::Sequence::create(
      engine::FadeTo::create(FLASH_IN_SECONDS, FLASH_OPACITY), engine::DelayTime::create(HOLD_SECONDS),
      engine::CallFunc::create([this] { killAll(); }), engine::FadeTo::create(FLASH_OUT_SECONDS, 0),
      engine::CallFunc::create([this] { removeFromParent(); })));
}

// The shake starts with the fade-out, as the robots go.
void ZNArmageddon::killAll() {
  ZNLevel* level = ZNLevel::_instance;
  if (!level) return;
  if (level->enemyManager()) level->enemyManager()->kilAllEnemiesOnScreen();
  level->shake(ZNLevel::SHAKE_ARMAGEDDON);
}

void ZNArmageddon::pause() {
  ZNLevelObject::pause();
  Node::pause();
  // The sequence belongs to the sprite, so the pause is passed on to it.
  _flash->pause();
}

void ZNArmageddon::resume() {
  ZNLevelObject::resume();
  Node::resume();
  _flash->resume();
}
