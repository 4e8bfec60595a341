#pragma once

#include "data/ZNPlayerInfo.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "ui/UpgradeItem.h"

#include <string>

namespace engine {
class Ref;
}

// A single upgrade of the window (radio dish, turret, satellite...). Its three looks lie on top of
// each other at the good's origin: the pressable can-buy picture, the bought one and the cannot-buy
// one. The item stays pressable in every state, so a good that cannot be bought still shows its
// description.
class ZNSingleUpgrade : public UpgradeItem {
 public:
  enum State : int32_t { STATE_CANNOT_BUY = 0, STATE_CAN_BUY = 1, STATE_BOUGHT = 2 };

  static ZNSingleUpgrade* create(ZNPlayerInfo::SingleUpgrade single, int windowButton, ZNUpgradeWindow* window);
  bool init(ZNPlayerInfo::SingleUpgrade single, int windowButton, ZNUpgradeWindow* window);

  int price() const override;
  // A good not bought drops to "cannot buy" when the money is below its price; never raised here.
  void checkState() override;
  // With `animate` the buy effect plays.
  void setState(State state, bool animate);
  void btnOnPress(engine::Ref* sender);

  State getState() const { return state; }
  ZNPlayerInfo::SingleUpgrade single() const { return static_cast<ZNPlayerInfo::SingleUpgrade>(kind); }
  engine::MenuItemSprite* getItem() const { return item; }
  engine::Sprite* getBoughtPicture() const { return boughtPicture; }
  engine::Sprite* getCannotBuyPicture() const { return cannotBuyPicture; }

  // The good's description (title, blanks up to the wrap column, text).
  static std::string descriptionOf(ZNPlayerInfo::SingleUpgrade single);

 private:
  ZNSingleUpgrade() = default;
  // A good is always made for its number; the plain initialiser is not for outside use.
  using engine::Node::init;

  State state = STATE_CANNOT_BUY;
  engine::RefPtr<engine::Sprite> boughtPicture;
  engine::RefPtr<engine::Sprite> cannotBuyPicture;
  engine::RefPtr<engine::MenuItemSprite> item;
};
