/*
 * Lays out the goods for sale, three pairs of single upgrades and the weapons beside them, and
 * keeps them in one list. Pressing a single good only selects it: its description appears and, if
 * it can be bought, the buy icon is laid over it and leads on to upgradeOnPress(). A purchase is
 * charged to the profile first, then shown on the good, and the other goods and the achievements
 * are checked again. The description hides itself after a delay and clears the selection with it.
 */
#include "ui/ZNUpgradeWindow.h"

#include "app/ZNAppSettings.h"
#include "app/ZNSoundManager.h"
#include "arsenal/ZNBase.h"
#include "arsenal/ZNMoon.h"
#include "arsenal/ZNTurret.h"
#include "battle/ZNLevel.h"
#include "data/ZNAchievementManager.h"
#include "data/ZNExternalSettings.h"
#include "data/ZNPlayerInfo.h"
#include "data/ZNWeapon.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/MenuItemImage.h"
#include "tutorial/ZNTutorialManager.h"
#include "ui/ZNAnimatedGearButton.h"
#include "ui/ZNSingleUpgrade.h"
#include "ui/ZNWeaponUpgrade.h"

using engine::Sprite;
using engine::Vec2;

namespace {

// Column and row places are fractions of the background's size: on a background 600 high the top
// row lies at 0.82 * 600 = 492.
constexpr float kSingleX = 0.11f;
constexpr float kWeaponX = 0.45f;
constexpr float kRowY[3] = {0.82f, 0.585f, 0.35f};
// About half of the full opacity of 255.
constexpr uint8_t kOpenBracket = 128;

Sprite* spriteOf(const char* picture) {
  Sprite* sprite = Sprite::create(picture);
  return sprite ? sprite : Sprite::create();
}

bool bought(int single) { return ZNPlayerInfo::instance()->getUpgrade(static_cast<ZNPlayerInfo::SingleUpgrade>(single)); }

}  // namespace

ZNUpgradeWindow* ZNUpgradeWindow::create() {
  auto* window = new ZNUpgradeWindow();
  return engine::autoreleaseIfInit(window, window->init());
}

ZNUpgradeWindow::~ZNUpgradeWindow() {
  // The box's pending action calls back into this window, so it is stopped here in case the box is
  // still held elsewhere and outlives the window.
  if (descriptionBox) descriptionBox->stopAllActions();
}

// Positions are offsets from the background's lower-left corner (ZNWindow::addAt).
bool ZNUpgradeWindow::init() {
  if (!ZNWindow::init()) return false;
  // The background has to be in place first, since the positions below are offsets from its corner
  // and fractions of its size.
  setBackground("level/gui/upgrade/upgrade_screen_back.png");
  addMoney();
  addSinglePair(ZNPlayerInfo::BASE_UPGRADE_1, kRowY[0], bracket1);
  addSinglePair(ZNPlayerInfo::GROUND_TURRET, kRowY[1], bracket2);
  addSinglePair(ZNPlayerInfo::MOON_UPGRADE_1, kRowY[2], bracket3);
  const engine::Size back = getContentSize();
  // The type also picks the row, so there can be no more weapon types than entries in kRowY.
  for (int type = 0; type < ZNPlayerInfo::WEAPON_TYPES_COUNT; ++type) {
    ZNWeaponUpgrade* weapon = ZNWeaponUpgrade::create(type, BTN_STAR_FALL + type, this);
    // A weapon that could not be made is left out, and weaponUpgrade() then gives null for its
    // type.
    if (!weapon) continue;
    weapon->setTag(type);
    addAt(weapon, kWeaponX * back.width, kRowY[type] * back.height);
    items.emplace_back(weapon);
  }

  goButton = ZNAnimatedGearButton::createAnimatedButton(ZNAnimatedGearButton::BTN_GO, this, &ZNUpgradeWindow::btnOnPress);
  // This menu stays at the window's own origin instead of going through addAt(), so the button's
  // place is converted with offset().
  goButton->setPosition(offset(0.5f * back.width, 0.12f * back.height));
  engine::Menu* menu = engine::Menu::createWithItems({goButton});
  menu->setPosition(0, 0);
  addChild(menu);

  addDescriptionBox();
  buyIcon = engine::MenuItemImage::create("level/gui/upgrade/buy_icon.png", "level/gui/upgrade/buy_icon.png",
                                          engine::MenuItem::bind(this, &ZNUpgradeWindow::buySingleUpgradeOnPress));
  // A plain item stands in when the picture is missing, because later methods move and show the
  // icon without checking it for null.
  if (!buyIcon) buyIcon = engine::MenuItem::create(engine::MenuItem::bind(this, &ZNUpgradeWindow::buySingleUpgradeOnPress));
  buyIcon->setVisible(false);
  // Added after the goods, so the icon is drawn over the one it is moved onto.
  engine::Menu* buyMenu = engine::Menu::createWithItems({buyIcon});
  buyMenu->setPosition(0, 0);
  addChild(buyMenu);
  setContentSize(back);

  listenTo(ZNPlayerInfo::instance(), ZNPlayerInfo::EVENT_MONEY_CHANGE);
  // The tutorial is handed this window, so it starts only once the goods and buttons exist.
  startTutorial();
  return true;
}

// A window opened before the upgrade button was explained explains it; later, the first window
// that has money for the auto-turret points at it. The window waits, disabled, for the tutorial.
void ZNUpgradeWindow::startTutorial() {
  if (!ZNTutorialManager::hasInstance()) return;
  ZNPlayerInfo* profile = ZNPlayerInfo::instance();
  ZNTutorialManager* tutorial = ZNTutorialManager::instance();
  if (!profile->tutorialStep(ZNTutorialManager::STEP_UPGRADE)) {
    tutorial->resume();
    // Disabled before the step begins: done afterwards, it would undo a step that enables the
    // window again at once.
    setDisabled(true);
    tutorial->checkTutorialStep(ZNTutorialManager::STEP_UPGRADE, this);
    // One window starts one step at most, so the turret waits for a later window even when the
    // money is already there.
    return;
  }
  const float turretPrice = ZNExternalSettings::instance()->getTurretParameter(ZNTurret::PROJECTILE_GROUND, "price");
  if (!profile->tutorialStep(ZNTutorialManager::STEP_TURRET) &&
      static_cast<float>(profile->money()) >= turretPrice) {
    tutorial->resume();
    setDisabled(true);
    tutorial->checkTutorialStep(ZNTutorialManager::STEP_TURRET, this);
  }
}

void ZNUpgradeWindow::addMoney() {
  Sprite* dollar = spriteOf("dollar.png");
  dollar->setScale(0.5f);
  addAt(dollar, 35, 98);
  // The zeros are only a first text; the real sum replaces them below.
  moneyLabel = engine::LabelBMFont::create("000000", ZNAppSettings::instance()->smallFont, 0, engine::TextAlignment::Left);
  if (!moneyLabel) return;
  moneyLabel->setAnchorPoint(Vec2(0, 0.5f));
  moneyLabel->setColor(engine::Color3B(73, 51, 38));
  // The sum starts one scaled picture width to the right of the dollar's position: a 60-pixel
  // picture at scale 0.5 moves it by 30.
  moneyLabel->setPosition(dollar->getPositionX() + dollar->getContentSize().width * dollar->getScaleX(),
                          dollar->getPositionY());
  moneyLabel->setString(ZNPlayerInfo::instance()->moneyStr());
  addChild(moneyLabel);
}

// The bracket joins the pair; it is dimmed until the second good is bought.
void ZNUpgradeWindow::addSinglePair(int first, float rowY, engine::RefPtr<Sprite>& bracket) {
  const engine::Size back = getContentSize();
  ZNSingleUpgrade* one = ZNSingleUpgrade::create(static_cast<ZNPlayerInfo::SingleUpgrade>(first), first, this);
  ZNSingleUpgrade* two = ZNSingleUpgrade::create(static_cast<ZNPlayerInfo::SingleUpgrade>(first + 1), first + 1, this);
  // A pair is placed whole or not at all. When either good is missing the bracket stays null,
  // which is why applySingleUpgrade() checks it.
  if (!one || !two) return;
  one->setTag(first);
  addAt(one, kSingleX * back.width, rowY * back.height);
  bracket = spriteOf("level/gui/upgrade/skoba.png");
  bracket->setAnchorPoint(Vec2(0, 0.5f));
  bracket->setPosition(one->getPositionX() + one->getContentSize().width / 2, one->getPositionY());
  bracket->setOpacity(bought(first + 1) ? 255 : kOpenBracket);
  addChild(bracket);
  two->setTag(first + 1);
  // The three parts stand edge to edge. With the first good at 100 and 60 wide, the bracket starts
  // at 130; if that is 20 wide and the second good 60, the second is centred at 130 + 20 + 30 =
  // 180.
  two->setPosition(bracket->getPositionX() + bracket->getContentSize().width + two->getContentSize().width / 2,
                   one->getPositionY());
  addChild(two);
  items.emplace_back(one);
  items.emplace_back(two);
}

void ZNUpgradeWindow::addDescriptionBox() {
  selectionFrame = spriteOf("level/gui/upgrade/shop_on_tap.png");
  selectionFrame->setVisible(false);
  addChild(selectionFrame);

  descriptionBox = engine::Node::create();
  // Opacity set on the box reaches its children, so the fade and the later reset to 255 act on the
  // picture and the labels together.
  descriptionBox->setCascadeOpacityEnabled(true);
  descriptionBox->setVisible(false);
  addChild(descriptionBox);
  descriptionBack = spriteOf("level/gui/upgrade/description_back.png");
  // The box's origin is the picture's upper left corner, so places inside it have negative
  // heights: on a picture 200 high the cost starts at -20.
  descriptionBack->setAnchorPoint(Vec2(0, 1));
  descriptionBox->addChild(descriptionBack);
  const engine::Size back = descriptionBack->getContentSize();
  const std::string& font = ZNAppSettings::instance()->strokedFont;
  costLabel = engine::LabelBMFont::create("", font, back.width, engine::TextAlignment::Left);
  descriptionLabel = engine::LabelBMFont::create("", font, 0.8f * back.width, engine::TextAlignment::Left);
  // The labels are used as a pair; with either missing the box shows only its picture, and
  // showDescription() skips the texts.
  if (!costLabel || !descriptionLabel) return;
  costLabel->setAnchorPoint(Vec2(0, 1));
  costLabel->setPosition(0.1f * back.width, -0.1f * back.height);
  descriptionBox->addChild(costLabel);
  descriptionLabel->setScale(0.65f);
  descriptionLabel->setAnchorPoint(Vec2(0, 1));
  descriptionLabel->setPosition(0.1f * back.width, -0.4f * back.height);
  descriptionBox->addChild(descriptionLabel);
}

// --- events and buttons --------------------------------------------------------------------------

void ZNUpgradeWindow::handleEvent(const std::string& name) {
  if (name == ZNPlayerInfo::EVENT_MONEY_CHANGE && moneyLabel) moneyLabel->setString(ZNPlayerInfo::instance()->moneyStr());
}

void ZNUpgradeWindow::btnOnPress(engine::Ref* sender) {
  if (isDisabled()) return;
  auto* button = dynamic_cast<engine::Node*>(sender);
  if (button && button->getTag() == ZNAnimatedGearButton::BTN_GO) close();
  ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_CLICK);
}

// --- the description box -------------------------------------------------------------------------

void ZNUpgradeWindow::checkSelectionElements() {
  selectionFrame->setVisible(true);
  // An earlier description may still be waiting or fading. Its action has to stop and the opacity
  // go back to full, or it would hide the new text too soon.
  descriptionBox->stopAllActions();
  descriptionBox->setVisible(true);
  descriptionBox->setOpacity(255);
}

void ZNUpgradeWindow::showDescription(const UpgradeItem& upgrade, Vec2 at) {
  checkSelectionElements();
  selectionFrame->setPosition(at);
  if (costLabel && descriptionLabel) {
    costLabel->setString(upgrade.getCostText());
    descriptionLabel->setString(upgrade.getDescription());
    const float labelHeight = descriptionLabel->getContentSize().height * descriptionLabel->getScaleY();
    // Puts the bottom of the text 20 above the bottom of the picture, whatever its number of
    // lines. A text 50 high on a picture 200 high starts at 50 - 200 + 20 = -130 and ends at -180.
    descriptionLabel->setPositionY(labelHeight - descriptionBack->getContentSize().height + 20);
  }
  const engine::Size frame = selectionFrame->getContentSize();
  // The box hangs from the frame's upper right corner: a frame of 80 by 80 at (100, 300) puts it
  // at (140, 340).
  descriptionBox->setPosition(at.x + frame.width / 2, at.y + frame.height / 2);
  descriptionBox->runAction(engine::Sequence::create(engine::DelayTime::create(DESCRIPTION_SECONDS),
                                                     engine::FadeOut::create(DESCRIPTION_FADE_SECONDS),
                                                     engine::CallFunc::create([this] { hideDescription(); })));
}

void ZNUpgradeWindow::selectSingleUpgrade(ZNSingleUpgrade* upgrade) {
  // Pressing the selected good again changes nothing, so the time left for its description is not
  // extended.
  if (!upgrade || upgrade == selectedUpgrade) return;
  showDescription(*upgrade, upgrade->getPosition());
  // Both are checked because money can change without the states following: the money event
  // updates only the label.
  const bool buyable = ZNPlayerInfo::instance()->money() >= upgrade->price() &&
                       upgrade->getState() == ZNSingleUpgrade::STATE_CAN_BUY;
  buyIcon->setPosition(upgrade->getPosition());
  buyIcon->setVisible(buyable);
  selectedUpgrade = upgrade;
}

// The single upgrade shown before is no longer selected: pressing it again shows it again.
void ZNUpgradeWindow::selectWeaponUpgrade(ZNWeaponUpgrade* upgrade, Vec2 point) {
  if (!upgrade) return;
  showDescription(*upgrade, point);
  // The icon buys single upgrades only, so it must not stay behind on the good selected before.
  buyIcon->setVisible(false);
  selectedUpgrade = nullptr;
}

void ZNUpgradeWindow::hideDescription() {
  selectionFrame->setVisible(false);
  descriptionBox->setVisible(false);
  buyIcon->setVisible(false);
  selectedUpgrade = nullptr;
}

// --- buying --------------------------------------------------------------------------------------

bool ZNUpgradeWindow::purchaseAllowedThisFrame() {
  // Lets one purchase through per frame, so two presses handled in the same frame cannot spend
  // twice. A "yes" also records the frame, so ask only when about to buy. Without a director there
  // is no frame to compare and the answer is yes.
  engine::Director* director = engine::Director::existingInstance();
  const uint64_t frame = director ? director->getFrameCount() : 0;
  if (director && frame == lastPurchaseFrame) return false;
  lastPurchaseFrame = frame;
  return true;
}

// With nothing selected this passes null, which upgradeOnPress() ignores.
void ZNUpgradeWindow::buySingleUpgradeOnPress(engine::Ref*) { upgradeOnPress(selectedUpgrade); }

// Only a good shown as buyable is sold: a bought one, or the second of a pair before the first,
// would take the money for nothing.
void ZNUpgradeWindow::upgradeOnPress(ZNSingleUpgrade* upgrade) {
  if (!upgrade || upgrade->getState() != ZNSingleUpgrade::STATE_CAN_BUY) return;
  ZNPlayerInfo* profile = ZNPlayerInfo::instance();
  // The frame check stands last because it records the frame: a press refused for lack of money
  // does not use up the frame's one purchase.
  if (profile->money() < upgrade->price() || !purchaseAllowedThisFrame()) return;
  // The profile has the last word; if it refuses, neither the good nor the level changes.
  if (!profile->buyUpgrade(upgrade->single(), upgrade->price())) return;
  upgrade->setState(ZNSingleUpgrade::STATE_BOUGHT, true);
  applySingleUpgrade(upgrade->single());
  hideDescription();
  // Must follow applySingleUpgrade(), which opens the second good of a pair without looking at the
  // money. With 100 left and a price of 300, this drops it back to "cannot buy".
  refreshGoods();
  ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_UPGRADE);
  checkAchievements();
}

// The running level takes the purchase at once.
void ZNUpgradeWindow::applySingleUpgrade(int single) {
  ZNLevel* level = ZNLevel::_instance;
  const auto open = [this](int second) {
    if (ZNSingleUpgrade* next = singleUpgrade(second)) next->setState(ZNSingleUpgrade::STATE_CAN_BUY, false);
  };
  // The first good of a pair opens the second, and the second brightens the bracket. The level and
  // its parts are checked for null, so the window's own changes still happen with no level
  // running.
  switch (single) {
    case ZNPlayerInfo::BASE_UPGRADE_1:
      open(ZNPlayerInfo::BASE_UPGRADE_2);
      if (level && level->base()) level->base()->setTier(ZNBase::TIER_1);
      break;
    case ZNPlayerInfo::BASE_UPGRADE_2:
      if (level && level->base()) level->base()->setTier(ZNBase::TIER_2);
      if (bracket1) bracket1->setOpacity(255);
      break;
    case ZNPlayerInfo::GROUND_TURRET:
      open(ZNPlayerInfo::AIR_TURRET);
      if (level) level->setTurretTier(ZNTurret::TIER_GROUND);
      break;
    case ZNPlayerInfo::AIR_TURRET:
      if (level) level->setTurretTier(ZNTurret::TIER_GROUND_AND_AIR);
      if (bracket2) bracket2->setOpacity(255);
      break;
    case ZNPlayerInfo::MOON_UPGRADE_1:
      open(ZNPlayerInfo::MOON_UPGRADE_2);
      if (level && level->moon()) level->moon()->setTier(ZNMoon::TIER_1);
      break;
    case ZNPlayerInfo::MOON_UPGRADE_2:
      if (level && level->moon()) level->moon()->setTier(ZNMoon::TIER_2);
      if (bracket3) bracket3->setOpacity(255);
      break;
    default:
      break;
  }
}

void ZNUpgradeWindow::weaponUpgradeOnPress(ZNWeaponUpgrade* upgrade) {
  if (!upgrade || upgrade->getTier() >= ZNWeaponUpgrade::MAX_TIER) return;
  ZNPlayerInfo* profile = ZNPlayerInfo::instance();
  if (profile->money() < upgrade->price() || !purchaseAllowedThisFrame()) return;
  // The tier asked for is the one above the present tier: a weapon at tier 1 asks for 2. The check
  // at the top keeps this from passing MAX_TIER.
  if (!profile->buyWeaponUpgrade(upgrade->weaponType(), upgrade->getTier() + 1, upgrade->price())) return;
  upgrade->update();
  refreshGoods();
  ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_UPGRADE);
  checkAchievements();
}

void ZNUpgradeWindow::refreshGoods() {
  // Money spent on one good can put others out of reach, so each one checks itself again.
  for (const auto& item : items) item->checkState();
}

void ZNUpgradeWindow::checkAchievements() {
  ZNAchievementManager* achievements = ZNAchievementManager::instance();
  ZNPlayerInfo* profile = ZNPlayerInfo::instance();
  // Reported after every successful purchase of either kind. The three reports below also need
  // both goods of a pair bought and one matching weapon at its top tier.
  achievements->reportAchievement(ACHIEVEMENT_UPGRADES_100, 0);
  const auto full = [profile](int type) { return profile->getWeaponUpgrade(type) >= ZNWeaponUpgrade::MAX_TIER; };
  if (bought(0) && bought(1) && full(ZNWeapon::TYPE_STAR)) achievements->reportAchievement(ACHIEVEMENT_ALL_GROUND_UPGRADES, 0);
  if (bought(2) && bought(3) && full(ZNWeapon::TYPE_RAY)) achievements->reportAchievement(ACHIEVEMENT_ALL_AIR_UPGRADES, 0);
  if (bought(4) && bought(5) && full(ZNWeapon::TYPE_METEOR)) {
    achievements->reportAchievement(ACHIEVEMENT_ALL_SPACE_UPGRADES, 0);
  }
}

// --- lookups -------------------------------------------------------------------------------------

ZNSingleUpgrade* ZNUpgradeWindow::singleUpgrade(int single) const {
  for (const auto& item : items) {
    // The list mixes both kinds of goods, so the cast passes over the weapons. The result is null
    // when the pair was not made.
    auto* upgrade = dynamic_cast<ZNSingleUpgrade*>(item.get());
    if (upgrade && upgrade->single() == single) return upgrade;
  }
  return nullptr;
}

ZNWeaponUpgrade* ZNUpgradeWindow::weaponUpgrade(int type) const {
  for (const auto& item : items) {
    auto* upgrade = dynamic_cast<ZNWeaponUpgrade*>(item.get());
    if (upgrade && upgrade->weaponType() == type) return upgrade;
  }
  return nullptr;
}

// Null when the weapon was not made, so callers have to check; buyTurret1Btn() answers in the same
// way.
engine::MenuItem* ZNUpgradeWindow::starGradeBtn() const {
  ZNWeaponUpgrade* star = weaponUpgrade(ZNWeapon::TYPE_STAR);
  return star ? star->getPlusItem() : nullptr;
}

engine::MenuItem* ZNUpgradeWindow::buyTurret1Btn() const {
  ZNSingleUpgrade* turret = singleUpgrade(ZNPlayerInfo::GROUND_TURRET);
  return turret ? turret->getItem() : nullptr;
}

// Pairs count from 0 at the top row to 2 at the bottom. The result is null for other numbers and
// for a pair that was not made.
engine::Sprite* ZNUpgradeWindow::bracket(int pair) const {
  switch (pair) {
    case 0: return bracket1;
    case 1: return bracket2;
    case 2: return bracket3;
    default: return nullptr;
  }
}
