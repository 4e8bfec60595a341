/*
 * Keeps the base's hit points, shield and tier, and shows their changes through child sprites and
 * labels. Hits by robots and by shots both end in onHit(), which drains the shield first and then
 * the base; at 0 it sets the lost flag and schedules the explosions that bring up the rubble. That
 * flag makes hits and regeneration do nothing until rebuild() clears it. Regeneration and the
 * explosions are actions of the base node, while the buildings animate through actions of their
 * own. init() must come first, as setTier() and the shield measure themselves against the main
 * tower.
 */
#include "arsenal/ZNBase.h"

#include "app/ZNAppSettings.h"
#include "battle/ZNColorTo.h"
#include "battle/ZNContactListener.h"
#include "battle/ZNExplosion.h"
#include "battle/ZNLevel.h"
#include "data/ZNAchievementManager.h"
#include "data/ZNExternalSettings.h"
#include "data/ZNPlayerInfo.h"
#include "enemies/ZNEnemy.h"
#include "enemies/ZNShootingEnemy.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "ui/ZNLevelGui.h"
#include "ui/ZNRebuildBaseWindow.h"
#include "ui/ZNWindowManager.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using engine::Sprite;
using engine::Vec2;

namespace {

constexpr float kFrameSeconds = 0.1f;
constexpr float kRubbleFrameSeconds = 0.2f;
constexpr float kShieldFrameSeconds = 0.2f;
constexpr float kHitFlashOffset = 0.3f;
constexpr float kHitFlashSeconds = 0.15f;
constexpr float kShieldShrinkSeconds = 0.7f;
constexpr float kShieldFadeSeconds = 0.5f;
constexpr uint16 kBaseMask = 0x051A;
// Regeneration intervals of the shipped data, for a tier whose value is unusable.
constexpr float kDefaultRegenerationIntervals[] = {9, 6, 3};

const engine::Color3B kLabelColour(73, 51, 38);

Sprite* pictureOf(const std::string& path) {
  // An empty sprite stands in for a picture that does not load, so callers can use the result
  // without a null test.
  Sprite* sprite = Sprite::create(path);
  return sprite ? sprite : Sprite::create();
}

std::vector<std::string> numberedPictures(const char* stem, int first, int last) {
  std::vector<std::string> pictures;
  // Both ends are included: 1 to 6 gives six names, from stem1.png to stem6.png.
  for (int i = first; i <= last; ++i) pictures.push_back(std::string(stem) + std::to_string(i) + ".png");
  return pictures;
}

engine::Animate* animateOf(const std::vector<std::string>& pictures, float seconds) {
  return engine::Animate::create(engine::Animation::createWithFiles(pictures, seconds));
}

engine::Action* loopOf(const std::vector<std::string>& pictures, float seconds) {
  return engine::RepeatForever::create(animateOf(pictures, seconds));
}

// A building plays its build frames once, then loops its idle frames.
Sprite* building(const char* buildStem, int buildFrames, const char* idleStem) {
  Sprite* sprite = pictureOf(std::string(buildStem) + "1.png");
  sprite->setAnchorPoint(Vec2(0, 0));
  // The callback reads idleStem only after the build frames, 0.5 s for five of them, so the caller
  // must pass text that lives that long, such as a literal.
  sprite->runAction(engine::Sequence::create(
      animateOf(numberedPictures(buildStem, 1, buildFrames), kFrameSeconds),
      engine::CallFunc::create([sprite, idleStem] { sprite->runAction(loopOf(numberedPictures(idleStem, 1, 6), kFrameSeconds)); })));
  return sprite;
}

engine::LabelBMFont* labelOf(const char* text) {
  // May be null when the font gives no label, which is why each use of the labels tests for it.
  engine::LabelBMFont* label = engine::LabelBMFont::create(text, ZNAppSettings::instance()->smallFont);
  if (label) label->setColor(kLabelColour);
  return label;
}

std::string wholeText(float value, const char* format) {
  char text[32];
  // snprintf cuts the text to the buffer, so a huge shield value loses digits but cannot write
  // past the end.
  std::snprintf(text, sizeof text, format, value);
  return text;
}

bool levelPaused() { return ZNLevel::_instance && ZNLevel::_instance->isLevelPaused(); }

// A whole number from 0 to 9.
long randomDigit() { return lrand48() % 10; }

}  // namespace

ZNBase* ZNBase::create() {
  auto* base = new ZNBase();
  return engine::autoreleaseIfInit(base, base->init());
}

// The body goes with the level's world, which outlives no base of its level.

std::vector<engine::Node*> ZNBase::buildings() const {
  std::vector<engine::Node*> parts;
  // The rubble is left out, because it is shown when these are hidden and hidden when they are
  // shown.
  for (engine::Node* part : {static_cast<engine::Node*>(_antenna.get()), static_cast<engine::Node*>(_miniTower.get()),
                             static_cast<engine::Node*>(_shieldSprite.get()), static_cast<engine::Node*>(_mainTower.get())}) {
    if (part) parts.push_back(part);
  }
  return parts;
}

bool ZNBase::init() {
  if (!Node::init()) return false;
  _mainTower = pictureOf("level/base/new_tower_anim_1.png");
  _mainTower->setAnchorPoint(Vec2(0, 0));
  addChild(_mainTower);
  _mainTower->runAction(loopOf(numberedPictures("level/base/new_tower_anim_", 1, 6), kFrameSeconds));
  const engine::Size towerSize = _mainTower->getContentSize();

  // The placeholder gives the label its height for the placement below; updateHplabel() then puts
  // in the real number.
  _hpLabel = labelOf("000");
  if (_hpLabel) {
    _hpLabel->setPosition(towerSize.width * 0.38f, _hpLabel->getContentSize().height * 0.45f);
    addChild(_hpLabel);
  }
  updateHplabel();
  setContentSize(towerSize);
  // Tier 0 adds no building, but this call starts the regeneration loop.
  setTier(TIER_0);
  return true;
}

engine::Size ZNBase::scaledSize() const {
  return engine::Size(getContentSize().width * getScaleX(), getContentSize().height * getScaleY());
}

// Holds because the node's x is its left edge.
float ZNBase::rightEdgeX() const { return getPositionX() + scaledSize().width; }

// Box2D needs a polygon of some area; a base without pictures (they failed to load) has none, and
// then gets no body rather than a degenerate one.
void ZNBase::createBody(b2World* world) {
  if (!world || _body) return;
  const engine::Size size = scaledSize();
  const float sw = size.width * ZNLevel::PIXELS_TO_METERS;
  const float sh = size.height * ZNLevel::PIXELS_TO_METERS;
  if (sw < 10 * b2_linearSlop || sh < 10 * b2_linearSlop) {
    engine::log("ZNBase: no body for a base of %g x %g points", static_cast<double>(size.width),
                static_cast<double>(size.height));
    return;
  }
  b2BodyDef bodyDef;
  bodyDef.type = b2_dynamicBody;
  // The position and size are copied once here; moving or scaling the node later does not carry
  // the body along.
  bodyDef.position.Set(getPositionX() * ZNLevel::PIXELS_TO_METERS, getPositionY() * ZNLevel::PIXELS_TO_METERS);
  bodyDef.gravityScale = 0;
  _body = world->CreateBody(&bodyDef);

  // Shares of the scaled size, forming the convex outline Box2D requires. The right 30 percent
  // stays outside it: on a base 200 points wide the sensor ends at 140, short of rightEdgeX().
  const b2Vec2 corners[] = {{0, 0}, {0, 0.59f * sh}, {0.43f * sw, sh}, {0.7f * sw, 0.67f * sh}, {0.7f * sw, 0}};
  b2PolygonShape outline;
  outline.Set(corners, 5);
  b2FixtureDef fixture;
  fixture.shape = &outline;
  // A sensor reports contacts without pushing anything away.
  fixture.isSensor = true;
  fixture.friction = 0.2f;
  fixture.density = 0;
  fixture.filter.categoryBits = ZNContactListener::CATEGORY_BASE;
  fixture.filter.maskBits = kBaseMask;
  _body->CreateFixture(&fixture);

  ZNLevel::giveUnitMass(_body);
}

void ZNBase::setTier(Tier tier) {
  // A building made while the level is paused would start its animation at once, so it is paused
  // right after it is added; resume() wakes it with the others.
  const bool levelIsPaused = levelPaused();
  const engine::Size towerSize = _mainTower->getContentSize();
  // Compares with the old _tier, so it must come before the update below. A jump from tier 0 to 2
  // builds both parts, while a step from 1 to 2 finds the antenna in place.
  const bool needAntenna = tier == TIER_1 || (tier == TIER_2 && _tier == TIER_0);
  if (needAntenna && !_antenna) {
    _antenna = building("level/base/new_tower_tarelka_build_", 5, "level/base/new_tower_tarelka_anim_");
    _antenna->setPosition(-towerSize.width * 0.05f, towerSize.height * 0.58f);
    addChild(_antenna);
    if (levelIsPaused) _antenna->Node::pause();
  }
  if (tier == TIER_2 && !_miniTower) {
    _miniTower = building("level/base/new_mini_tower_build_", 15, "level/base/new_mini_tower_anim_");
    _miniTower->setPosition(towerSize.width * 0.8f, 0);
    addChild(_miniTower);
    if (levelIsPaused) _miniTower->Node::pause();
  }
  // A lower tier than the present one changes nothing here, but the regeneration wait below still
  // starts afresh.
  _tier = std::max(_tier, tier);

  float interval = ZNExternalSettings::instance()->getBaseParameter(static_cast<int>(_tier), "regenerateHpInterval");
  // A zero, negative or nan interval could not time the loop. For tier 1 the fallback is 6 s.
  if (!std::isfinite(interval) || interval <= 0) {
    const float fallback = kDefaultRegenerationIntervals[std::min<uint32_t>(_tier, TIER_2)];
    engine::log("ZNBase: regeneration interval %g of tier %d is unusable; %g s instead",
                static_cast<double>(interval), static_cast<int>(_tier), static_cast<double>(fallback));
    interval = fallback;
  }
  _regenerationInterval = interval;
  // Ends the previous regeneration loop, since two running together would heal at both rates. It
  // stops every action of this node, though not the animations, which belong to the sprites.
  stopAllActions();
  runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::DelayTime::create(interval), engine::CallFunc::create([this] { regenerateHp(); }))));
}

void ZNBase::hitByEnemy(ZNEnemy* enemy) {
  if (enemy && !_lost) onHit(enemy->getDamage());
}

void ZNBase::shotByEnemy(ZNShootingEnemy* enemy) {
  if (enemy && !_lost) onHit(enemy->getShotDamage());
}

// A damage that is not a positive number (a corrupt balance value) would heal the base or, as nan,
// end it on the spot; it is logged and ignored.
void ZNBase::onHit(float damage) {
  if (_lost) return;
  if (!std::isfinite(damage) || damage <= 0) {
    engine::log("ZNBase: a hit of %g ignored", static_cast<double>(damage));
    return;
  }
  // Comes before the shield is looked at, so a hit the shield soaks up entirely flashes the tower
  // too.
  onHitTint();
  float left = damage;
  if (_shieldNode && _shieldHp != 0) {
    // With a shield of 30, a hit of 50 leaves -20, so 20 goes on to the base and takes it from 100
    // to 80. A hit of 10 leaves the shield at 20 and the base untouched.
    _shieldHp -= damage;
    _shieldSprite->runAction(engine::Animate::create(_shieldHitAnimation));
    if (_shieldHp <= 0) {
      left = -_shieldHp;
      _shieldHp = 0;
      // The shield counts as gone at once; only its picture lingers for the 0.7 s of shrinking,
      // after which onShieldDestroy() hides it.
      _shieldNode->runAction(engine::Sequence::create(
          engine::EaseBackIn::create(engine::ScaleTo::create(kShieldShrinkSeconds, 0.1f)),
          engine::CallFunc::create([this] { onShieldDestroy(); })));
    } else {
      left = 0;
    }
    if (_shieldLabel) _shieldLabel->setString(wholeText(_shieldHp, "%.0f"));
  }
  // Also covers a hit that uses up the shield exactly: the base loses nothing and no event goes
  // out.
  if (left == 0) return;
  _hp = std::max(0.0f, _hp - left);
  updateHplabel();
  // Sent for hits only; regenerateHp() and rebuild() change the hit points without it.
  dispatchEvent(EVENT_HP_CHANGED);
  if (_hp > 0) return;

  // Set before the explosions are scheduled, so hits that land during the collapse cannot start a
  // second chain.
  _lost = true;
  if (ZNLevel::_instance && ZNLevel::_instance->levelGui()) ZNLevel::_instance->levelGui()->hide();
  ZNPlayerInfo::instance()->resetCurrentSavedGame();
  float delay = 0;
  for (int k = 0; k < LOSE_EXPLOSIONS; ++k) {
    runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                       engine::CallFunc::create([this] { addLoseExplosion(); })));
    // The delays add up, each gap being 0 to 0.27 s: a digit of 5 adds 0.15 s. The first explosion
    // has no delay and the last starts at most 14 × 0.27 = 3.78 s later.
    delay += static_cast<float>(randomDigit()) * 0.3f / 10;
  }
}

void ZNBase::onHitTint() {
  engine::ColorTransform flash;
  flash.redOffset = flash.greenOffset = flash.blueOffset = kHitFlashOffset;
  const engine::ColorTransform plain;
  // Looks at direct children only. The shield's pictures hang under _shieldNode, which is a plain
  // node, so they keep their colours.
  for (const auto& child : getChildren()) {
    auto* sprite = dynamic_cast<Sprite*>(child.get());
    if (!sprite) continue;
    sprite->setColorTransform(flash);
    sprite->setColorTransformEnabled(true);
    // Fades from the brightened state back to the plain transform, then switches the transform
    // off.
    sprite->runAction(engine::Sequence::create(
        ZNColorTo::create(kHitFlashSeconds, plain),
        engine::CallFunc::create([sprite] { sprite->setColorTransformEnabled(false); })));
  }
}

void ZNBase::regenerateHp() {
  if (_hp >= MAX_HP || _lost) return;
  // The limit matters for fractions: 99.5 becomes 100, not 100.5.
  _hp = std::min(MAX_HP, _hp + 1);
  updateHplabel();
  ZNAchievementManager::instance()->reportAchievement(ACHIEVEMENT_REGENERATION_1000, 0);
}

void ZNBase::addShield(float amount) {
  // A nan added to the shield would stay in it and spoil every later sum and comparison.
  if (!std::isfinite(amount) || amount <= 0) {
    engine::log("ZNBase: a shield of %g ignored", static_cast<double>(amount));
    return;
  }
  if (!_shieldNode) {
    _shieldNode = engine::Node::create();
    _shieldNode->addChild(pictureOf("level/base/shild.png"));
    _shieldLabel = labelOf("0000");
    if (_shieldLabel) {
      _shieldLabel->setPosition(0, _shieldLabel->getContentSize().height * 0.25f);
      _shieldNode->addChild(_shieldLabel);
    }
    _shieldSprite = pictureOf("level/base/shild_anim_1.png");
    _shieldSprite->setOpacity(0);
    _shieldNode->addChild(_shieldSprite);
    std::vector<std::string> frames = numberedPictures("level/base/shild_anim_", 1, 6);
    // Ends the hit animation on the picture it starts with; seven frames of 0.2 s make 1.4 s.
    frames.push_back("level/base/shild_anim_1.png");
    _shieldHitAnimation = engine::Animation::createWithFiles(frames, kShieldFrameSeconds);
    _shieldNode->setPosition(_mainTower->getContentSize().width * 0.41f, 30);
    addChild(_shieldNode);
  } else {
    // The last shield may still be shrinking. Without this stop its pending callback would hide
    // the new shield, and the scale would stay somewhere near 0.1.
    _shieldNode->stopAllActions();
    _shieldNode->setScale(1);
  }
  // After a break the old value is 0, so the new shield starts at its own amount; with 20 left,
  // adding 50 gives 70.
  _shieldHp += amount;
  if (_shieldLabel) _shieldLabel->setString(wholeText(_shieldHp, "%.0f"));
  _shieldNode->setVisible(true);
  _shieldSprite->runAction(engine::FadeIn::create(kShieldFadeSeconds));
}

void ZNBase::onShieldDestroy() {
  if (_shieldNode) _shieldNode->setVisible(false);
}

void ZNBase::addLoseExplosion() {
  if (!_rubble) {
    _rubble = pictureOf("level/base/base_rubble.png");
    _rubble->setAnchorPoint(Vec2(0, 0));
    _rubble->setPosition(_mainTower->getPosition());
    _rubble->runAction(loopOf({"level/base/base_rubble.png", "level/base/base_rubble_2.png"}, kRubbleFrameSeconds));
    addChild(_rubble);
    for (engine::Node* part : buildings()) part->setVisible(false);
  }
  _rubble->setVisible(true);
  ZNLevel* level = ZNLevel::_instance;
  if (!level) return;
  const engine::Size size = scaledSize();
  const float r1 = static_cast<float>(randomDigit());
  const float r2 = static_cast<float>(randomDigit());
  // Each digit picks a tenth of the scaled size, from 0 to 0.9, counted from the lower-left
  // corner: a 5 on a base 200 points wide lands 100 points in.
  level->addExplosion(ZNExplosion::BASE, Vec2(getPositionX() + r1 / 10 * size.width, getPositionY() + r2 / 10 * size.height),
                      true, 1.0f);
}

void ZNBase::rebuild() {
  // The regeneration loop keeps running through a loss and merely does nothing, so clearing the
  // flag is enough to bring it back.
  _lost = false;
  _hp = MAX_HP;
  updateHplabel();
  if (_rubble) _rubble->setVisible(false);
  for (engine::Node* part : buildings()) part->setVisible(true);
}

void ZNBase::showLoseWindow() {
  ZNPlayerInfo::instance()->checkMaxScore();
  ZNWindowManager::instance()->showWindow(ZNRebuildBaseWindow::create());
}

void ZNBase::updateHplabel() {
  // Cut to a whole number, so a base with 0.4 hit points shows 0 but is not lost yet.
  if (_hpLabel) _hpLabel->setString(std::to_string(static_cast<int>(_hp)));
}

void ZNBase::pause() {
  ZNLevelObject::pause();
  Node::pause();
  // The idle and build animations are actions of these sprites, so the pause is passed on to them;
  // the rubble does not exist before the first loss.
  for (engine::Node* part : buildings()) part->pause();
  if (_rubble) _rubble->pause();
}

void ZNBase::resume() {
  ZNLevelObject::resume();
  Node::resume();
  for (engine::Node* part : buildings()) part->resume();
  if (_rubble) _rubble->resume();
}
