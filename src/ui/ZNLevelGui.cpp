/*
 * Builds the level's control strip and keeps it in step with the player's profile. init() lays the
 * weapon buttons and the armageddon button out from the left, and pause, upgrades, wave bar and
 * money from the right, each placed by the scaled width of its neighbour, so the order of creation
 * matters. Menu presses arrive in btnOnPress(), while weapon choices go through currWeapon(),
 * which updates the buttons and hands the weapon to the level. Profile events come back through
 * handleEvent(), which reads the profile again and rewrites the labels. show() and hide() slide
 * the whole node, with all its children.
 */
#include "ui/ZNLevelGui.h"

#include "app/ZNAppSettings.h"
#include "app/ZNSoundManager.h"
#include "arsenal/ZNMoon.h"
#include "battle/ZNLevel.h"
#include "battle/ZNWaveManager.h"
#include "data/ZNMeteor.h"
#include "data/ZNPlayerInfo.h"
#include "data/ZNRay.h"
#include "data/ZNStar.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "ui/ZNAnimatedGearButton.h"
#include "ui/ZNJoystick.h"
#include "ui/ZNPauseWindow.h"
#include "ui/ZNUpgradeWindow.h"
#include "ui/ZNWaveProgressBar.h"
#include "ui/ZNWeaponButton.h"
#include "ui/ZNWindowManager.h"

#include <cstdio>
#include <string>

using engine::LabelBMFont;
using engine::Node;
using engine::Sprite;
using engine::Vec2;

namespace {

// Tutorial steps that unlock the HUD's controls.
constexpr int kStepUpgradeButton = 4;
constexpr int kStepRay = 7;
// init() and currWeapon() test the same step, so the button's look and the refusal to select the
// weapon stay in agreement. The ray's step is used the same way.
constexpr int kStepMeteor = 9;
constexpr int kStepArmageddon = 13;

constexpr float kSlideEaseRate = 1.5f;
// Used for the banner's entry and again for its exit; with the hold between them a banner lives
// 0.3 + 3.0 + 0.3 = 3.6 s.
constexpr float kBannerSeconds = 0.3f;
constexpr float kBannerHoldSeconds = 3.0f;
// Wave positions after which the script grows harder.
constexpr int kHarderWaveIndex = 11;
constexpr int kInsaneWaveIndex = 23;

// A picture that can't be loaded gives an empty sprite instead of null, so callers scale, place
// and add the result without a check.
Sprite* pictureOf(const char* path) {
  Sprite* sprite = Sprite::create(path);
  return sprite ? sprite : Sprite::create();
}

// Counts the node's own scale only, so the scale must be set before anything is placed by this
// width.
float scaledWidth(const Node* node) { return node->getContentSize().width * node->getScaleX(); }

// x of a node of `width` (scaled) placed `gap` to the right of `left`.
float rightOf(const Node* left, float gap, float width) {
  // Both positions are centres. With `left` at x 60 and 100 wide, a gap of 10 and a width of 80,
  // the result is 60 + 50 + 10 + 40 = 160.
  return left->getPositionX() + 0.5f * scaledWidth(left) + gap + 0.5f * width;
}

std::string countText(int count) {
  // The longest int, −2147483648, takes 11 characters and the terminator, so 16 bytes are enough.
  char text[16];
  std::snprintf(text, sizeof text, "%d", count);
  return text;
}

void setText(LabelBMFont* label, const std::string& text) {
  // A label whose font failed to load is null; the HUD then goes on without that text.
  if (label) label->setString(text);
}

// The armageddon button's picture with its count drawn at 70 % of its width and 30 % of its height.
Node* armageddonImage(const char* picture, LabelBMFont* label, float labelScale) {
  Node* image = Node::create();
  Sprite* sprite = pictureOf(picture);
  const engine::Size size = sprite->getContentSize();
  sprite->setPosition(0.5f * size.width, 0.5f * size.height);
  image->addChild(sprite);
  // The wrapper node has no picture of its own, so it takes the sprite's size; the label does not
  // widen it.
  image->setContentSize(size);
  if (label) {
    label->setScale(labelScale);
    label->setPosition(sprite->getPositionX() + 0.2f * size.width, sprite->getPositionY() - 0.2f * size.height);
    image->addChild(label);
  }
  return image;
}

}  // namespace

ZNLevelGui* ZNLevelGui::create() {
  auto* hud = new ZNLevelGui();
  return engine::autoreleaseIfInit(hud, hud->init());
}

// Defined here because the header only forward-declares several of the classes its RefPtr members
// hold; in this file their full types are known when the members are released.
ZNLevelGui::~ZNLevelGui() = default;

bool ZNLevelGui::init() {
  if (!Node::init()) return false;
  ZNLevel* level = ZNLevel::_instance;
  const ZNAppSettings* settings = ZNAppSettings::instance();
  ZNPlayerInfo* profile = ZNPlayerInfo::instance();
  // Without a running level the HUD still builds: scale 1, ground height 0 and the visible screen
  // size stand in for the level's values.
  const float L = level ? level->levelScale() : 1;
  const float G = level ? level->groundTop() : 0;
  const engine::Size screen = level ? level->screenSize() : settings->visibleSize;
  const float W = screen.width;
  const float H = screen.height;
  const float rowY = 0.4f * G;

  _starButton = ZNWeaponButton::create(ZNWeapon::TYPE_STAR);
  _meteorButton = ZNWeaponButton::create(ZNWeapon::TYPE_METEOR);
  _rayButton = ZNWeaponButton::create(ZNWeapon::TYPE_RAY);
  // The three weapon buttons are required: update(), pause(), resume() and currWeapon() use them
  // without a null check.
  if (!_starButton || !_meteorButton || !_rayButton) return false;
  for (ZNWeaponButton* button : {_starButton.get(), _meteorButton.get(), _rayButton.get()}) {
    button->setScale(L);
    button->setPositionY(rowY);
  }
  // The row starts 10 scaled points from the left edge. With L = 2 and a button 50 wide, the
  // scaled width is 100 and the centre lies at 20 + 50 = 70.
  _starButton->setPositionX(10 * L + 0.5f * scaledWidth(_starButton));
  addChild(_starButton);
  _meteorButton->setPositionX(rightOf(_starButton, 10 * L, scaledWidth(_meteorButton)));
  // A locked button is hidden and disabled but keeps its place: the ray is measured from the
  // meteor and the armageddon button from the ray, so nothing shifts when one of them appears.
  if (!profile->tutorialStep(kStepMeteor)) {
    _meteorButton->setVisible(false);
    _meteorButton->setDisabled(true);
  }
  addChild(_meteorButton);
  _rayButton->setPositionX(rightOf(_meteorButton, 10 * L, scaledWidth(_rayButton)));
  if (!profile->tutorialStep(kStepRay)) {
    _rayButton->setVisible(false);
    _rayButton->setDisabled(true);
  }
  addChild(_rayButton);
  // Needs all three buttons, since it sets the active look of each. The star has no tutorial lock,
  // so this first selection goes through.
  currWeapon(ZNWeapon::TYPE_STAR);

  const std::string count = countText(profile->armageddons());
  _armageddonLabel = LabelBMFont::create(std::string(29, ' '), settings->strokedFont);
  _armageddonPressedLabel = LabelBMFont::create(std::string(32, ' '), settings->strokedFont);
  setText(_armageddonLabel, count);
  setText(_armageddonPressedLabel, count);
  // The normal and the pressed picture each need a label of their own, because a node can have
  // only one parent. The disabled picture has no count: the item is disabled only when no
  // armageddons are left.
  _armageddonItem = engine::MenuItemSprite::create(
      armageddonImage("level/gui/weapons/hud_button_armageddon_active.png", _armageddonLabel, 0.8f),
      armageddonImage("level/gui/weapons/hud_button_armageddon_pressed.png", _armageddonPressedLabel, 0.7f),
      pictureOf("level/gui/weapons/hud_button_armageddon_deactive.png"),
      engine::MenuItem::bind(this, &ZNLevelGui::btnOnPress));
  _armageddonItem->setTag(TAG_ARMAGEDDON);
  _armageddonItem->setScale(L);
  _armageddonItem->setPosition(rightOf(_rayButton, 10 * L, L * _armageddonItem->getContentSize().width), rowY);
  _armageddonItem->setEnabled(profile->armageddons() > 0);
  _armageddonItem->setVisible(profile->tutorialStep(kStepArmageddon));

  _pauseButton = ZNAnimatedGearButton::createAnimatedButton(ZNAnimatedGearButton::BTN_PAUSE, this,
                                                            &ZNLevelGui::btnOnPress);
  _pauseButton->setScale(L);
  // From here the layout runs from the right edge leftwards. With W = 1000, L = 1 and a button 80
  // wide, the centre is 1000 − 40 − 20 = 940.
  _pauseButton->setPosition(W - 0.5f * scaledWidth(_pauseButton) - 20 * L, rowY);
  _upgradeButton = ZNAnimatedGearButton::createAnimatedButton(ZNAnimatedGearButton::BTN_UPGRADES, this,
                                                              &ZNLevelGui::btnOnPress);
  _upgradeButton->setScale(0.62f * L);
  // Continuing that example, an upgrade button 80 wide before scaling is 49.6 wide at 0.62, so its
  // centre is 940 − 40 − 10 − 24.8 = 865.2. Its place is kept while it is hidden, as the wave bar
  // is measured from it.
  _upgradeButton->setPosition(_pauseButton->getPositionX() - 0.5f * scaledWidth(_pauseButton) - 10 * L -
                                  0.5f * scaledWidth(_upgradeButton),
                              rowY);
  _upgradeButton->setVisible(profile->tutorialStep(kStepUpgradeButton));
  _menu = engine::Menu::createWithItems({_armageddonItem, _pauseButton, _upgradeButton});
  // With the menu at the origin, its items share the HUD's coordinates and can be lined up with
  // the weapon buttons and the wave bar.
  _menu->setPosition(0, 0);
  addChild(_menu);

  _waveBar = ZNWaveProgressBar::create();
  _waveBar->setScale(L);
  _waveBar->setPosition(_upgradeButton->getPositionX() - 0.5f * scaledWidth(_upgradeButton) - 20 * L -
                            0.5f * scaledWidth(_waveBar),
                        rowY);
  addChild(_waveBar);

  // The money counter is measured from the wave bar and the stock counters from the armageddon
  // item, so both calls must follow the creation of those nodes.
  addMoneyCounter(L, rowY);
  addStockCounters(L);

  // The labels already show the profile's present values; from now on handleEvent() refreshes them
  // on these four events.
  listenTo(profile, ZNPlayerInfo::EVENT_MONEY_CHANGE);
  listenTo(profile, ZNPlayerInfo::EVENT_ARMAGEDDONS_CHANGE);
  listenTo(profile, ZNPlayerInfo::EVENT_BASES_CHANGE);
  listenTo(profile, ZNPlayerInfo::EVENT_SHIELDS_CHANGE);

  _joystick = ZNJoystick::create();
  if (_joystick) {
    _joystick->setSize(0.5f * H);
    ZNMoon* moon = level ? level->moon() : nullptr;
    // The stick stands level with the moon. Without one it is put at 0.575 of the screen's height,
    // which is 460 on a screen 800 high.
    _joystick->setPosition(0.125f * H, moon ? moon->getPositionY() : 0.575f * H);
    addChild(_joystick);
  }
  return true;
}

// The label's width is measured with room for a larger sum, so that the counter grows to the right
// without running into the wave bar.
void ZNLevelGui::addMoneyCounter(float L, float rowY) {
  const ZNAppSettings* settings = ZNAppSettings::instance();
  _moneyLabel = LabelBMFont::create("000000   ", settings->bigFont, 0, engine::TextAlignment::Left);
  // Starts as the counter's right edge. If the label can't be created it stays there, and the
  // dollar sign is placed directly from it.
  float moneyX = _waveBar->getPositionX() - 0.5f * scaledWidth(_waveBar) - 20 * L;
  if (_moneyLabel) {
    _moneyLabel->setColor(engine::Color3B(97, 76, 59));
    // Anchored at its left edge, so the label's x is where the digits begin. A right edge of 600
    // and a measured width of 180 put it at 420; a dollar 40 wide then has its centre at 420 − 20
    // − 20 = 380 for L = 1.
    _moneyLabel->setAnchorPoint(Vec2(0, 0.5f));
    _moneyLabel->setScale(0.6f * L);
    moneyX -= scaledWidth(_moneyLabel);
    _moneyLabel->setPosition(moneyX, rowY);
    addChild(_moneyLabel);
    _moneyLabel->setString("000000");
  }
  Sprite* dollar = pictureOf("dollar.png");
  dollar->setScale(L);
  dollar->setPosition(moneyX - 20 * L - 0.5f * scaledWidth(dollar), rowY);
  addChild(dollar);
  setText(_moneyLabel, countText(ZNPlayerInfo::instance()->money()));
}

void ZNLevelGui::addStockCounters(float L) {
  ZNPlayerInfo* profile = ZNPlayerInfo::instance();
  Sprite* basesIcon = pictureOf("level/gui/shop/bonus_icons/bonus_tower.png");
  basesIcon->setScale(L);
  // A full icon width past the button's right edge leaves a gap of half an icon: with that edge at
  // 500 and an icon 40 wide, the centre is at 540 and the icon begins at 520.
  basesIcon->setPosition(_armageddonItem->getPositionX() + 0.5f * scaledWidth(_armageddonItem) +
                             scaledWidth(basesIcon),
                         _armageddonItem->getPositionY());
  addChild(basesIcon);
  _basesLabel = stockLabel(basesIcon, L, profile->basesStr());

  Sprite* shieldIcon = pictureOf("level/gui/shop/bonus_icons/bonus_shild.png");
  shieldIcon->setScale(L);
  // The label is anchored on its left, so its x plus its whole width is its right end. Without a
  // label the distance is taken from the icon instead.
  const float afterBases = _basesLabel ? _basesLabel->getPositionX() + scaledWidth(_basesLabel)
                                       : basesIcon->getPositionX() + scaledWidth(basesIcon);
  shieldIcon->setPosition(afterBases + scaledWidth(shieldIcon), basesIcon->getPositionY());
  addChild(shieldIcon);
  _shieldsLabel = stockLabel(shieldIcon, L, profile->shieldsStr());
}

// The label is measured with blanks for two more digits, so the shield icon keeps its place when a
// count grows.
LabelBMFont* ZNLevelGui::stockLabel(Sprite* icon, float L, const std::string& text) {
  LabelBMFont* label =
      LabelBMFont::create("00     ", ZNAppSettings::instance()->smallFont, 0, engine::TextAlignment::Left);
  // Callers store the null as it is; setText() skips it later, and the icon stays without a
  // number.
  if (!label) return nullptr;
  label->setScale(L);
  label->setAnchorPoint(Vec2(0, 0.5f));
  label->setColor(engine::Color3B(105, 87, 64));
  label->setPosition(icon->getPositionX() + 0.4f * icon->getContentSize().width, icon->getPositionY() - 5);
  addChild(label);
  label->setString(text);
  return label;
}

void ZNLevelGui::update(float dt) {
  for (ZNWeaponButton* button : {_starButton.get(), _rayButton.get(), _meteorButton.get()}) button->update(dt);
}

// The base class call sets the HUD's own state, then the same call goes to each weapon button.
// resume() mirrors this, so a button added to one loop belongs in the other and in update() too.
void ZNLevelGui::pause() {
  ZNLevelObject::pause();
  for (ZNWeaponButton* button : {_starButton.get(), _rayButton.get(), _meteorButton.get()}) button->pause();
}

void ZNLevelGui::resume() {
  ZNLevelObject::resume();
  for (ZNWeaponButton* button : {_starButton.get(), _rayButton.get(), _meteorButton.get()}) button->resume();
}

void ZNLevelGui::currWeapon(ZNWeapon::Type type) {
  ZNPlayerInfo* profile = ZNPlayerInfo::instance();
  // A locked weapon is refused before anything changes, so the previous choice, its button and the
  // level's weapon all remain. This holds for keys as well, since on_key_up() comes through here.
  if (type == ZNWeapon::TYPE_RAY && !profile->tutorialStep(kStepRay)) return;
  if (type == ZNWeapon::TYPE_METEOR && !profile->tutorialStep(kStepMeteor)) return;
  ZNWeapon* weapon = nullptr;
  switch (type) {
    case ZNWeapon::TYPE_STAR: weapon = ZNStar::instance(); break;
    case ZNWeapon::TYPE_RAY: weapon = ZNRay::instance(); break;
    case ZNWeapon::TYPE_METEOR: weapon = ZNMeteor::instance(); break;
    default: return;
  }
  _starButton->setIsActive(type == ZNWeapon::TYPE_STAR);
  _rayButton->setIsActive(type == ZNWeapon::TYPE_RAY);
  _meteorButton->setIsActive(type == ZNWeapon::TYPE_METEOR);
  _currentWeapon = type;
  // The buttons and `_currentWeapon` change even without a level; only the hand-over of the weapon
  // is skipped.
  if (ZNLevel::_instance) ZNLevel::_instance->setSelectedWeapon(weapon);
}

ZNWeaponButton* ZNLevelGui::weaponBtn(ZNWeapon::Type type) const {
  switch (type) {
    case ZNWeapon::TYPE_STAR: return _starButton;
    case ZNWeapon::TYPE_RAY: return _rayButton;
    case ZNWeapon::TYPE_METEOR: return _meteorButton;
  }
  return nullptr;
}

void ZNLevelGui::btnOnPress(engine::Ref* sender) {
  auto* item = dynamic_cast<Node*>(sender);
  // While the HUD is paused a press does nothing at all, not even the click sound.
  if (paused || !item) return;
  switch (item->getTag()) {
    case TAG_PAUSE:
      ZNWindowManager::instance()->showWindow(ZNPauseWindow::create());
      break;
    case TAG_UPGRADE:
      ZNWindowManager::instance()->showWindow(ZNUpgradeWindow::create());
      break;
    case TAG_ARMAGEDDON:
      // The same call the keyboard shortcut makes, so the button and the key share the level's own
      // handling.
      if (ZNLevel::_instance) ZNLevel::_instance->makeArmageddon();
      break;
    default:
      break;
  }
  ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_CLICK);
}

const char* ZNLevelGui::levelClearPicture(int finishedWaveIndex, bool bossWave) {
  // The turning points are tested before the boss flag: wave index 11 shows the harder picture
  // even after a boss, while index 12 with a boss shows well done.
  if (finishedWaveIndex == kHarderWaveIndex) return "level/gui/now_harder.png";
  if (finishedWaveIndex == kInsaneWaveIndex) return "level/gui/now_insane.png";
  return bossWave ? "level/gui/well_done.png" : "level/gui/clear.png";
}

void ZNLevelGui::showLevelClearMessage(bool bossWave) {
  ZNLevel* level = ZNLevel::_instance;
  if (!level) return;
  // Without a wave manager the index is −1, which matches neither turning point, so only the boss
  // flag picks the picture.
  const int finished = level->waveManager() ? level->waveManager()->nextWaveIndex() : -1;
  const float L = level->levelScale();
  const engine::Size screen = level->screenSize();
  Sprite* banner = pictureOf(levelClearPicture(finished, bossWave));
  banner->setOpacity(0);
  banner->setScale(0.1f * L);
  banner->setPosition(0.5f * screen.width, 0.7f * screen.height);
  addChild(banner);
  // The banner grows and fades in, waits, then swells to twice its size while it fades out.
  // RemoveSelf follows the fade, so the banner leaves the HUD by itself and no member has to track
  // it.
  banner->runAction(engine::Sequence::create(
      engine::Spawn::create(engine::EaseBackOut::create(engine::ScaleTo::create(kBannerSeconds, L)),
                            engine::FadeIn::create(kBannerSeconds)),
      engine::DelayTime::create(kBannerHoldSeconds),
      engine::Spawn::create(engine::ScaleTo::create(kBannerSeconds, 2 * L),
                            engine::Sequence::create(engine::FadeOut::create(kBannerSeconds),
                                                     engine::RemoveSelf::create()))));
}

void ZNLevelGui::show() {
  // Drops a slide still under way, so that two moves don't pull at the same node. The target is
  // absolute, so the new slide can start from wherever the old one stopped.
  stopAllActions();
  runAction(engine::EaseOut::create(engine::MoveTo::create(SLIDE_TIME, Vec2(0, 0)), kSlideEaseRate));
}

void ZNLevelGui::hide() {
  stopAllActions();
  // The strip moves down by its own height: with the ground 120 high it ends at y −120. Without a
  // level the height is 0 and the HUD stays in place.
  const float G = ZNLevel::_instance ? ZNLevel::_instance->groundTop() : 0;
  runAction(engine::EaseIn::create(engine::MoveTo::create(SLIDE_TIME, Vec2(0, -G)), kSlideEaseRate));
}

void ZNLevelGui::disableWindowButtons() {
  // Only the two buttons that open windows are affected; the weapons and the armageddon button
  // keep their state.
  _upgradeButton->setEnabled(false);
  _pauseButton->setEnabled(false);
}

void ZNLevelGui::enableWindowButtons() {
  _upgradeButton->setEnabled(true);
  _pauseButton->setEnabled(true);
}

void ZNLevelGui::handleEvent(const std::string& name) {
  ZNPlayerInfo* profile = ZNPlayerInfo::instance();
  if (name == ZNPlayerInfo::EVENT_MONEY_CHANGE) {
    setText(_moneyLabel, profile->moneyStr());
  } else if (name == ZNPlayerInfo::EVENT_ARMAGEDDONS_CHANGE) {
    const std::string count = countText(profile->armageddons());
    // Both labels are rewritten, since either picture may be the next one shown.
    setText(_armageddonLabel, count);
    setText(_armageddonPressedLabel, count);
    // Using the last armageddon disables the item and gaining one enables it again. Visibility is
    // left alone here, as it depends on the tutorial and not on the count.
    _armageddonItem->setEnabled(profile->armageddons() > 0);
  } else if (name == ZNPlayerInfo::EVENT_BASES_CHANGE) {
    setText(_basesLabel, countText(profile->bases()));
  } else if (name == ZNPlayerInfo::EVENT_SHIELDS_CHANGE) {
    setText(_shieldsLabel, countText(profile->shields()));
  }
}
