/*
 * Shows one good of the upgrade window in one of three states and looks up its price. init() works
 * out the first state from the profile: bought, too dear, or barred because the first good of its
 * pair is missing. Later the window moves the state through setState(), while checkState() lowers
 * it when money runs short. A press does not buy; it hands the good to the window, which selects
 * it.
 */
#include "ui/ZNSingleUpgrade.h"

#include "data/ZNExternalSettings.h"
#include "ui/ZNUpgradeWindow.h"

#include <string>

namespace {

struct Good {
  const char* picture;  // "level/gui/upgrade/" + this + "_canbuy.png", "_buy.png", "_cannot_buy.png"
  const char* title;
  int blanks;  // up to the column at which the description box's label wraps
  const char* text;
};

// Rows are indexed by the upgrade's number, so they must keep the order of the enum, with the two
// goods of a pair next to each other.
const Good kGoods[ZNPlayerInfo::SINGLE_UPGRADES_COUNT] = {
    {"tower_1", "Radio dish.", 53, "Increasing rate of base self regeneration."},
    {"tower_2", "Radio tower.", 52, "Extremely Increasing rate of regeneration."},
    {"turret_1", "Auto-turret.", 52, "Automatically attack ground enemies."},
    {"turret_2", "Antiair-turret.", 49, "Automatically attack air enemies."},
    {"orbite_1", "Satellite.", 53, "Give you 10% to damage all your weapons."},
    {"orbite_2", "Dead star.", 53, "Give you 20% to damage all your weapons."},
};

bool known(ZNPlayerInfo::SingleUpgrade single) {
  return single >= 0 && single < ZNPlayerInfo::SINGLE_UPGRADES_COUNT;
}

std::string picture(ZNPlayerInfo::SingleUpgrade single, const char* variant) {
  return std::string("level/gui/upgrade/") + kGoods[single].picture + variant;
}

engine::Sprite* spriteOf(const std::string& path) {
  engine::Sprite* sprite = engine::Sprite::create(path);
  return sprite ? sprite : engine::Sprite::create();
}

// Pairs are 0 and 1, 2 and 3, 4 and 5, so an odd number is a second good and the number below it
// is its first.
bool isSecondOfPair(ZNPlayerInfo::SingleUpgrade single) { return single % 2 == 1; }

}  // namespace

std::string ZNSingleUpgrade::descriptionOf(ZNPlayerInfo::SingleUpgrade single) {
  if (!known(single)) return "";
  const Good& good = kGoods[single];
  // For "Radio dish." the title has 11 characters and 53 blanks follow, so the text starts after
  // 64 characters and wraps onto a new line.
  return std::string(good.title) + std::string(static_cast<std::size_t>(good.blanks), ' ') + good.text;
}

ZNSingleUpgrade* ZNSingleUpgrade::create(ZNPlayerInfo::SingleUpgrade single, int windowButton,
                                         ZNUpgradeWindow* window) {
  auto* upgrade = new ZNSingleUpgrade();
  return engine::autoreleaseIfInit(upgrade, upgrade->init(single, windowButton, window));
}

bool ZNSingleUpgrade::init(ZNPlayerInfo::SingleUpgrade single, int windowButton, ZNUpgradeWindow* window_) {
  if (!Node::init() || !known(single)) return false;
  // The number is stored before anything else is worked out, since price() picks its case from it.
  kind = single;
  window = window_;
  updateCostText();
  description = descriptionOf(single);

  engine::Sprite* canBuy = spriteOf(picture(single, "_canbuy.png"));
  item = engine::MenuItemSprite::create(canBuy, spriteOf(picture(single, "_canbuy.png")),
                                        engine::MenuItem::bind(this, &ZNSingleUpgrade::btnOnPress));
  item->setTag(windowButton);
  engine::Menu* menu = engine::Menu::createWithItems({item});
  menu->setPosition(0, 0);
  addChild(menu);
  boughtPicture = spriteOf(picture(single, "_buy.png"));
  addChild(boughtPicture);
  cannotBuyPicture = spriteOf(picture(single, "_cannot_buy.png"));
  addChild(cannotBuyPicture);
  setContentSize(canBuy->getContentSize());

  ZNPlayerInfo* profile = ZNPlayerInfo::instance();
  State initial = profile->getUpgrade(single) ? STATE_BOUGHT : STATE_CAN_BUY;
  const bool firstMissing =
      isSecondOfPair(single) && !profile->getUpgrade(static_cast<ZNPlayerInfo::SingleUpgrade>(single - 1));
  // A missing first good bars the second whatever the money. Otherwise only an unbought good is
  // held to its price: with 300 in hand and a price of 500 it starts as "cannot buy", while a
  // bought one stays bought.
  if (firstMissing || (initial != STATE_BOUGHT && profile->money() < price())) initial = STATE_CANNOT_BUY;
  setState(initial, false);
  return true;
}

// Prices are read from the balance settings on each call. Base and moon levels count from 1 there,
// turrets from 0.
int ZNSingleUpgrade::price() const {
  ZNExternalSettings* balance = ZNExternalSettings::instance();
  switch (single()) {
    case ZNPlayerInfo::BASE_UPGRADE_1: return priceFrom(balance->getBaseParameter(1, "price"), kGoods[single()].title);
    case ZNPlayerInfo::BASE_UPGRADE_2: return priceFrom(balance->getBaseParameter(2, "price"), kGoods[single()].title);
    case ZNPlayerInfo::GROUND_TURRET: return priceFrom(balance->getTurretParameter(0, "price"), kGoods[single()].title);
    case ZNPlayerInfo::AIR_TURRET: return priceFrom(balance->getTurretParameter(1, "price"), kGoods[single()].title);
    case ZNPlayerInfo::MOON_UPGRADE_1: return priceFrom(balance->getMoonParameter(1, "price"), kGoods[single()].title);
    case ZNPlayerInfo::MOON_UPGRADE_2: return priceFrom(balance->getMoonParameter(2, "price"), kGoods[single()].title);
  }
  return 0;
}

void ZNSingleUpgrade::checkState() {
  // Money equal to the price is enough: at a price of 300, having 300 keeps the state and 299
  // lowers it.
  if (state != STATE_BOUGHT && ZNPlayerInfo::instance()->money() < price()) setState(STATE_CANNOT_BUY, false);
}

void ZNSingleUpgrade::setState(State state_, bool animate) {
  state = state_;
  if (animate) showUpgradeAnimationOnPosition(0, 0);
  // The item is made transparent rather than hidden, so that it goes on taking presses in the
  // other two states.
  item->setOpacity(state == STATE_CAN_BUY ? 255 : 0);
  boughtPicture->setOpacity(state == STATE_BOUGHT ? 255 : 0);
  cannotBuyPicture->setVisible(state == STATE_CANNOT_BUY);
}

void ZNSingleUpgrade::btnOnPress(engine::Ref*) {
  if (window && !window->isDisabled()) window->selectSingleUpgrade(this);
}
