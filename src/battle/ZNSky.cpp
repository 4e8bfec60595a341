#include "battle/ZNSky.h"

#include "app/ZNAppSettings.h"
#include "battle/ZNLevel.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/resources/TextureCache.h"

#include <algorithm>

namespace {

float scaledHeight(const engine::Node& node) { return node.getContentSize().height * node.getScaleY(); }

float groundTop() { return ZNLevel::_instance ? ZNLevel::_instance->groundTop() : 0.0f; }

// A tile scaled down to less than a point would need more sprites than a screen can hold.
constexpr float kSmallestTileHeight = 1.0f;

}  // namespace

ZNSky* ZNSky::create() {
  auto* sky = new ZNSky();
  return engine::autoreleaseIfInit(sky, sky->init());
}

bool ZNSky::init() {
  if (!Node::init()) return false;
  addTiles();
  return true;
}

ZNSky::~ZNSky() {
  // The boss skies' moves call back into the sky; they must not outlive it.
  if (_upperBossSky) _upperBossSky->stopAllActions();
  if (_lowerBossSky) _lowerBossSky->stopAllActions();
}

void ZNSky::addTiles() {
  engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(SKY_PICTURE);
  const ZNAppSettings* settings = ZNAppSettings::instance();
  const float width = settings->visibleSize.width;
  const float fullHeight = settings->fullVisibleSize.height;
  if (!texture || texture->pixelsWide() <= 0) {
    engine::log("ZNSky: no sky picture \"%s\", the sky stays empty", SKY_PICTURE);
    return;
  }
  const float scale = width / static_cast<float>(texture->pixelsWide());
  const float tileHeight = static_cast<float>(texture->pixelsHigh()) * scale;
  if (tileHeight < kSmallestTileHeight) {
    engine::log("ZNSky: a %.1f-point screen makes a sky tile %.3f points high, the sky stays empty",
                width, tileHeight);
    return;
  }
  // Whole tiles in the full height, plus one that is always partly below the bottom edge, plus one
  // for the tile that waits on top while the lowest is about to leave: with one fewer, a gap opens
  // at the top just before each wrap.
  const int tileCount = static_cast<int>(fullHeight / tileHeight) + 2;
  for (int i = 0; i < tileCount; ++i) {
    engine::RefPtr<engine::Sprite> tile = engine::Sprite::createWithTexture(texture);
    tile->setScale(scale);
    tile->setAnchorPoint(engine::Vec2(0, 0));
    tile->setPosition(0, static_cast<float>(i) * tileHeight);
    addChild(tile);
    _tiles.push_back(tile);
  }
}

float ZNSky::skySpeed() const { return ZNLevel::_instance ? ZNLevel::_instance->levelScale() : 1.0f; }

float ZNSky::getLastSkyY() const {
  float top = 0;
  bool any = false;
  for (const engine::RefPtr<engine::Sprite>& tile : _tiles) {
    const float tileTop = tile->getPositionY() + scaledHeight(*tile);
    top = any ? std::max(top, tileTop) : tileTop;
    any = true;
  }
  return top;
}

void ZNSky::update(float) {
  if (paused) return;
  const float step = skySpeed();
  for (const engine::RefPtr<engine::Sprite>& tile : _tiles) tile->setPositionY(tile->getPositionY() - step);
  // Wrapping once the whole column has moved puts the tile exactly on the top edge, so no seam
  // opens or overlaps.
  for (const engine::RefPtr<engine::Sprite>& tile : _tiles) {
    if (tile->getPositionY() < -scaledHeight(*tile)) tile->setPositionY(getLastSkyY());
  }
}

void ZNSky::showBossSky() {
  if (_bossSkyShown) return;
  _bossSkyShown = true;
  if (!_upperBossSky && !createBossSkies()) return;

  const ZNAppSettings* settings = ZNAppSettings::instance();
  const float fullHeight = settings->fullVisibleSize.height;
  const float upperHeight = scaledHeight(*_upperBossSky);
  const float lowerHeight = scaledHeight(*_lowerBossSky);
  // Out of sight above the screen and below the ground top.
  for (engine::Sprite* sprite : {_upperBossSky.get(), _lowerBossSky.get()}) {
    sprite->stopAllActions();
    if (!sprite->getParent()) addChild(sprite);
  }
  _upperBossSky->setPosition(0, fullHeight + upperHeight);
  _lowerBossSky->setPosition(0, groundTop() - lowerHeight);

  _upperBossSky->runAction(engine::MoveTo::create(BOSS_SKY_IN_SECONDS, engine::Vec2(0, fullHeight)));
  _lowerBossSky->runAction(engine::Sequence::create(
      engine::MoveTo::create(BOSS_SKY_IN_SECONDS,
                             engine::Vec2(0, fullHeight - 0.37f * upperHeight - lowerHeight)),
      engine::CallFunc::create([this] { onBossSkyShown(); })));
}

bool ZNSky::createBossSkies() {
  engine::Sprite* upper = engine::Sprite::create(UPPER_BOSS_SKY_PICTURE);
  engine::Sprite* lower = engine::Sprite::create(LOWER_BOSS_SKY_PICTURE);
  if (!upper || !lower || upper->getContentSize().width <= 0 || upper->getContentSize().height <= 0) {
    engine::log("ZNSky: boss sky pictures missing, the boss sky is not shown");
    return false;
  }
  const ZNAppSettings* settings = ZNAppSettings::instance();
  const engine::Size picture = upper->getContentSize();
  const float scale = std::max(0.6f * (settings->fullVisibleSize.height - groundTop()) / picture.height,
                               settings->visibleSize.width / picture.width);
  upper->setAnchorPoint(engine::Vec2(0, 1));
  upper->setScale(scale);
  lower->setAnchorPoint(engine::Vec2(0, 0));
  lower->setScale(scale);
  _upperBossSky = upper;
  _lowerBossSky = lower;
  setBossSkiesPaused(paused);
  return true;
}

void ZNSky::onBossSkyShown() {
  if (ZNLevel::_instance) ZNLevel::_instance->shake(ZNLevel::SHAKE_DEFAULT);
  hideSkies();
}

void ZNSky::showDefaultSky() {
  showSkies();
  if (!_bossSkyShown) return;
  _bossSkyShown = false;
  if (!_upperBossSky || !_lowerBossSky) return;

  const float fullHeight = ZNAppSettings::instance()->fullVisibleSize.height;
  // Stopping the closing move first keeps its end (the shake, hiding the tiles) from coming after.
  _upperBossSky->stopAllActions();
  _lowerBossSky->stopAllActions();
  _upperBossSky->runAction(engine::Sequence::create(
      engine::MoveTo::create(BOSS_SKY_OUT_SECONDS, engine::Vec2(0, fullHeight + scaledHeight(*_upperBossSky))),
      engine::RemoveSelf::create()));
  _lowerBossSky->runAction(engine::Sequence::create(
      engine::MoveTo::create(BOSS_SKY_OUT_SECONDS, engine::Vec2(0, groundTop() - scaledHeight(*_lowerBossSky))),
      engine::RemoveSelf::create()));
}

void ZNSky::pause() {
  ZNLevelObject::pause();
  setBossSkiesPaused(true);
}

void ZNSky::resume() {
  ZNLevelObject::resume();
  setBossSkiesPaused(false);
}

void ZNSky::setBossSkiesPaused(bool frozen) {
  for (engine::Sprite* sprite : {_upperBossSky.get(), _lowerBossSky.get()}) {
    if (!sprite) continue;
    if (frozen) {
      sprite->Node::pause();
    } else {
      sprite->Node::resume();
    }
  }
}

void ZNSky::hideSkies() { setTilesVisible(false); }

void ZNSky::showSkies() { setTilesVisible(true); }

void ZNSky::setTilesVisible(bool visible) {
  for (const engine::RefPtr<engine::Sprite>& tile : _tiles) tile->setVisible(visible);
}
