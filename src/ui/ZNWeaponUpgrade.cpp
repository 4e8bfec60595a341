/*
 * Shows one weapon's tier as an icon, a row of marks and a plus button, built from the profile's
 * tier and money. Presses are passed to the window, which decides on them. update() then moves the
 * row on by one tier and hands that tier to the weapon's stats; it neither checks nor takes the
 * price. It compares the profile's money with the following tier's price, so the money must
 * already be lowered when it is called.
 */
#include "ui/ZNWeaponUpgrade.h"

#include "data/ZNExternalSettings.h"
#include "data/ZNMeteor.h"
#include "data/ZNPlayerInfo.h"
#include "data/ZNRay.h"
#include "data/ZNStar.h"
#include "data/ZNWeapon.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Animation.h"
#include "ui/ZNUpgradeWindow.h"

#include <string>

namespace {

constexpr const char* kFilledMark = "level/gui/upgrade/weapon_lewel_4.png";
constexpr const char* kEmptyMark = "level/gui/upgrade/weapon_lewel_1.png";
constexpr uint8_t kDimmed = 128;

struct Weapon {
  const char* icon;
  const char* fullIcon;
  const char* title;
  int blanks;  // up to the column at which the description box's label wraps
  const char* text;
};

// Indexed by weapon type, so the rows must keep the order of the type values. Title and blanks add
// up to 64 characters in each row: 10 + 54 or 14 + 50.
const Weapon kWeapons[ZNPlayerInfo::WEAPON_TYPES_COUNT] = {
    {"level/gui/upgrade/weapon_star.png", "level/gui/upgrade/weapon_star_full.png", "Star fall.", 54,
     "Attack air & ground enemies. Effective against heavy units."},
    {"level/gui/upgrade/weapon_laser.png", "level/gui/upgrade/weapon_laser_full.png", "Lazer ray.", 54,
     "Attack air & ground enemies. Effective as anti-air & mass attack"},
    {"level/gui/upgrade/weapon_meteor.png", "level/gui/upgrade/weapon_meteor_full.png", "Meteor shower.", 50,
     "Attack only ground. Very effective against ground enemies."},
};

bool known(int type) { return type >= 0 && type < ZNPlayerInfo::WEAPON_TYPES_COUNT; }

engine::Sprite* spriteOf(const std::string& path) {
  engine::Sprite* sprite = engine::Sprite::create(path);
  return sprite ? sprite : engine::Sprite::create();
}

// Any type other than star or ray gives the meteor's stats; init() has already limited kind to
// known types.
ZNWeapon* statsOf(int type) {
  switch (type) {
    case ZNWeapon::TYPE_STAR: return ZNStar::instance();
    case ZNWeapon::TYPE_RAY: return ZNRay::instance();
    default: return ZNMeteor::instance();
  }
}

}  // namespace

std::string ZNWeaponUpgrade::descriptionOf(int type) {
  if (!known(type)) return "";
  const Weapon& weapon = kWeapons[type];
  return std::string(weapon.title) + std::string(static_cast<std::size_t>(weapon.blanks), ' ') + weapon.text;
}

ZNWeaponUpgrade* ZNWeaponUpgrade::create(int weaponType, int windowButton, ZNUpgradeWindow* window) {
  auto* upgrade = new ZNWeaponUpgrade();
  return engine::autoreleaseIfInit(upgrade, upgrade->init(weaponType, windowButton, window));
}

bool ZNWeaponUpgrade::init(int weaponType, int windowButton, ZNUpgradeWindow* window_) {
  // The type is checked before anything else because it indexes kWeapons below.
  if (!Node::init() || !known(weaponType)) return false;
  // kind and tier are set before any price is asked for: priceOfTier() reads the one and price()
  // the other.
  kind = weaponType;
  window = window_;
  ZNPlayerInfo* profile = ZNPlayerInfo::instance();
  tier = profile->getWeaponUpgrade(weaponType);
  updateCostText();
  description = descriptionOf(weaponType);

  const Weapon& weapon = kWeapons[weaponType];
  icon = spriteOf(tier >= MAX_TIER ? weapon.fullIcon : weapon.icon);
  iconItem = engine::MenuItemSprite::create(icon, nullptr, engine::MenuItem::bind(this, &ZNWeaponUpgrade::infoBtnOnPress));
  iconItem->setTag(windowButton);

  engine::Sprite* bar = spriteOf("level/gui/upgrade/skoba_long.png");
  bar->setAnchorPoint(engine::Vec2(0, 0.5f));
  const float iconWidth = icon->getContentSize().width;
  bar->setPosition(iconItem->getPositionX() + iconWidth / 2 - 3, iconItem->getPositionY());
  addChild(bar);
  const float barWidth = bar->getContentSize().width;
  const int money = profile->money();
  for (int i = 1; i <= MAX_TIER; ++i) {
    // Marks stand at sixths of the bar: on one 120 wide, at 20, 40, 60, 80 and 100 from its left
    // end.
    engine::Sprite* mark = spriteOf(tier >= i ? kFilledMark : kEmptyMark);
    mark->setPosition(bar->getPositionX() + static_cast<float>(i) * barWidth / 6, bar->getPositionY());
    // Only the next tier's mark can be empty and bright. At tier 2 with enough money, marks 1 and
    // 2 are filled, 3 is bright, and 4 and 5 are dimmed however much money there is.
    if (tier < i && (money < priceOfTier(i) || tier + 1 < i)) mark->setOpacity(kDimmed);
    addChild(mark);
    marks.emplace_back(mark);
  }

  plusItem = engine::MenuItemSprite::create(spriteOf("level/gui/upgrade/button_plus_up.png"),
                                            spriteOf("level/gui/upgrade/button_plus_down.png"),
                                            spriteOf("level/gui/upgrade/button_plus_deactive.png"),
                                            engine::MenuItem::bind(this, &ZNWeaponUpgrade::btnOnPress));
  plusItem->setTag(windowButton);
  plusItem->setPosition(bar->getPositionX() + barWidth + plusItem->getContentSize().width / 2, bar->getPositionY());
  // The tier is tested as well because price() is 0 at the last tier, which the money test alone
  // would accept.
  plusItem->setEnabled(tier < MAX_TIER && money >= price());
  menu = engine::Menu::createWithItems({iconItem, plusItem});
  // With the menu at the origin, item positions are also positions in this node, as layFullIcon()
  // and infoBtnOnPress() rely on.
  menu->setPosition(0, 0);
  addChild(menu);
  setContentSize(icon->getContentSize());
  return true;
}

int ZNWeaponUpgrade::price() const { return priceOfTier(tier + 1); }

int ZNWeaponUpgrade::priceOfTier(int32_t wanted) const {
  return priceFrom(ZNExternalSettings::instance()->getWeapoonParameter(kind, wanted, "price"), kWeapons[kind].title);
}

// Only takes away: it disables the plus and dims the next mark when the money no longer reaches,
// and never restores them.
void ZNWeaponUpgrade::checkState() {
  if (ZNPlayerInfo::instance()->money() >= price()) return;
  plusItem->setEnabled(false);
  // marks counts from 0, so marks[tier] is the next tier's mark: at tier 2 it is the third. The
  // test keeps the index below five.
  if (tier <= MAX_TIER - 1) marks[static_cast<std::size_t>(tier)]->setOpacity(kDimmed);
}

void ZNWeaponUpgrade::update() {
  if (tier >= MAX_TIER) return;
  ++tier;
  engine::Sprite* mark = marks[static_cast<std::size_t>(tier - 1)];
  std::vector<std::string> frames;
  // Eight numbered frames and then the filled picture make nine, 0.27 s at MARK_FRAME_SECONDS
  // each.
  for (int i = 1; i <= 8; ++i) frames.push_back("level/gui/upgrade/weapon_lewel_" + std::to_string(i) + ".png");
  frames.emplace_back(kFilledMark);
  mark->setOpacity(255);
  mark->runAction(engine::Animate::create(engine::Animation::createWithFiles(frames, MARK_FRAME_SECONDS)));

  // tier is already raised, so price() means the tier after the one just bought. Testing the last
  // tier first also keeps marks[tier] in the else branch within the row.
  if (tier >= MAX_TIER || ZNPlayerInfo::instance()->money() < price()) {
    plusItem->setEnabled(false);
  } else {
    marks[static_cast<std::size_t>(tier)]->setOpacity(255);
  }
  statsOf(kind)->setTier(tier);
  if (tier >= MAX_TIER) layFullIcon();
  updateCostText();
}

// Lays the full picture over the icon instead of replacing it, so iconItem stays in the menu.
void ZNWeaponUpgrade::layFullIcon() {
  fullIcon = spriteOf(kWeapons[kind].fullIcon);
  fullIcon->setPosition(iconItem->getPosition());
  addChild(fullIcon);
  showUpgradeAnimationOnPosition(iconItem->getPositionX(), iconItem->getPositionY());
}

void ZNWeaponUpgrade::infoBtnOnPress(engine::Ref*) {
  // The sum turns the icon's place in this node into one in the parent's space.
  if (window && !window->isDisabled()) window->selectWeaponUpgrade(this, getPosition() + iconItem->getPosition());
}

void ZNWeaponUpgrade::btnOnPress(engine::Ref*) {
  if (window && !window->isDisabled()) window->weaponUpgradeOnPress(this);
}
