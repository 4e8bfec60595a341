#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "ui/UpgradeItem.h"

#include <vector>

namespace engine {
class Ref;
}

// A weapon's tiers in the window: the weapon's icon (pressed: its description), a bar of five marks
// filled up to the bought tier and a plus that buys the next tier.
class ZNWeaponUpgrade : public UpgradeItem {
 public:
  static constexpr int MAX_TIER = 5;
  static constexpr float MARK_FRAME_SECONDS = 0.03f;

  static ZNWeaponUpgrade* create(int weaponType, int windowButton, ZNUpgradeWindow* window);
  bool init(int weaponType, int windowButton, ZNUpgradeWindow* window);

  // The price of the next tier; 0 once the weapon is at its last tier (no such tier in the data).
  int price() const override;
  void checkState() override;
  // The next tier is bought: the mark fills, the weapon's stats take the tier at once.
  void update();
  using engine::Node::update;
  void infoBtnOnPress(engine::Ref* sender);
  void btnOnPress(engine::Ref* sender);

  int getTier() const { return tier; }
  int weaponType() const { return kind; }
  engine::MenuItemSprite* getPlusItem() const { return plusItem; }
  engine::MenuItemSprite* getIconItem() const { return iconItem; }
  const std::vector<engine::RefPtr<engine::Sprite>>& getMarks() const { return marks; }
  engine::Sprite* getIcon() const { return icon; }
  // Null below the last tier.
  engine::Sprite* getFullIcon() const { return fullIcon; }

  static std::string descriptionOf(int weaponType);

 private:
  ZNWeaponUpgrade() = default;
  // A good is always made for its number; the plain initialiser is not for outside use.
  using engine::Node::init;
  void layFullIcon();
  int priceOfTier(int32_t wanted) const;

  int32_t tier = 0;
  engine::RefPtr<engine::MenuItemSprite> plusItem;
  std::vector<engine::RefPtr<engine::Sprite>> marks;
  engine::RefPtr<engine::Menu> menu;
  engine::RefPtr<engine::Sprite> icon;
  engine::RefPtr<engine::MenuItemSprite> iconItem;
  engine::RefPtr<engine::Sprite> fullIcon;
};
