#pragma once

#include "app/ZNEventListerner.h"
#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "ui/UpgradeItem.h"
#include "ui/ZNWindow.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Ref;
}
class ZNSingleUpgrade;
class ZNWeaponUpgrade;

// Where the money earned in a level is spent: six single upgrades in three pairs (the second of a
// pair only after the first) and five further tiers of each weapon. A purchase takes effect at once
// in the running level and is stored together with the lower money. The window is built afresh
// from the profile every time it opens.
//
// Pressing a good shows its description and cost in a box at the selection frame's upper-right
// corner for 2 s (then it fades out in 1 s); a single upgrade that can be bought also gets the buy
// icon. Weapon tiers are bought with their plus buttons. While the window is disabled
// (ZNWindow::setDisabled, by the tutorial) the close button and the goods' buttons do nothing; the
// buy icon still works.
class ZNUpgradeWindow : public ZNWindow, public ZNEventListerner {
 public:
  // The window's buttons: the close button (0, also the goods' first item) and the goods.
  enum BtnType : int {
    BTN_RADIO_DISH = 0,
    BTN_RADIO_TOWER = 1,
    BTN_AUTO_TURRET = 2,
    BTN_ANTIAIR_TURRET = 3,
    BTN_SATELLITE = 4,
    BTN_DEAD_STAR = 5,
    BTN_STAR_FALL = 6,
    BTN_LASER_RAY = 7,
    BTN_METEOR_SHOWER = 8,
  };
  static constexpr int GOODS_COUNT = 9;
  static constexpr float DESCRIPTION_SECONDS = 2.0f;
  static constexpr float DESCRIPTION_FADE_SECONDS = 1.0f;

  static ZNUpgradeWindow* create();
  bool init() override;
  ~ZNUpgradeWindow() override;

  void handleEvent(const std::string& name) override;
  // The close button; ignored while disabled.
  void btnOnPress(engine::Ref* sender);
  // Shows `upgrade`'s description, and the buy icon when it can be bought; nothing when it is the
  // one shown already (its box keeps its timer).
  void selectSingleUpgrade(ZNSingleUpgrade* upgrade);
  // Shows a weapon's description around `point` (the icon's place in the window); no buy icon.
  void selectWeaponUpgrade(ZNWeaponUpgrade* upgrade, engine::Vec2 point);
  void checkSelectionElements();
  void hideDescription();
  // Buys `upgrade` when the money covers it and it can be bought; every effect at once.
  void upgradeOnPress(ZNSingleUpgrade* upgrade);
  // The buy icon: buys the selected single upgrade.
  void buySingleUpgradeOnPress(engine::Ref* sender);
  // Buys the weapon's next tier when the money covers it.
  void weaponUpgradeOnPress(ZNWeaponUpgrade* upgrade);
  // The upgrade count, and each branch whose goods are all bought.
  void checkAchievements();

  // What the tutorial places its copies on.
  engine::MenuItem* starGradeBtn() const;
  engine::MenuItem* buyTurret1Btn() const;

  // For the HUD, the tutorial and tests.
  const std::vector<engine::RefPtr<UpgradeItem>>& getItems() const { return items; }
  ZNSingleUpgrade* singleUpgrade(int single) const;
  ZNWeaponUpgrade* weaponUpgrade(int type) const;
  ZNSingleUpgrade* getSelectedUpgrade() const { return selectedUpgrade; }
  engine::LabelBMFont* getMoneyLabel() const { return moneyLabel; }
  engine::Sprite* getSelectionFrame() const { return selectionFrame; }
  engine::Node* getDescriptionBox() const { return descriptionBox; }
  engine::Sprite* getDescriptionBack() const { return descriptionBack; }
  engine::LabelBMFont* getCostLabel() const { return costLabel; }
  engine::LabelBMFont* getDescriptionLabel() const { return descriptionLabel; }
  engine::MenuItem* getBuyIcon() const { return buyIcon; }
  engine::MenuItem* getGoButton() const { return goButton; }
  engine::Sprite* bracket(int pair) const;

 protected:
  ZNUpgradeWindow() : ZNWindow(KIND_UPGRADE) {}

 private:
  void startTutorial();
  void addMoney();
  void addSinglePair(int first, float rowY, engine::RefPtr<engine::Sprite>& bracket);
  void addDescriptionBox();
  void showDescription(const UpgradeItem& upgrade, engine::Vec2 at);
  void refreshGoods();
  // One purchase per frame: a second press in the frame of a purchase is refused.
  bool purchaseAllowedThisFrame();
  void applySingleUpgrade(int single);

  engine::RefPtr<engine::LabelBMFont> moneyLabel;
  engine::RefPtr<engine::Sprite> selectionFrame;
  engine::RefPtr<engine::Node> descriptionBox;
  engine::RefPtr<engine::Sprite> descriptionBack;
  engine::RefPtr<engine::LabelBMFont> costLabel;
  engine::RefPtr<engine::LabelBMFont> descriptionLabel;
  ZNSingleUpgrade* selectedUpgrade = nullptr;  // one of `items`
  engine::RefPtr<engine::MenuItem> buyIcon;
  std::vector<engine::RefPtr<UpgradeItem>> items;
  engine::RefPtr<engine::MenuItem> goButton;
  engine::RefPtr<engine::Sprite> bracket1;
  engine::RefPtr<engine::Sprite> bracket2;
  engine::RefPtr<engine::Sprite> bracket3;
  uint64_t lastPurchaseFrame = UINT64_MAX;
};
