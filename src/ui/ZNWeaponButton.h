#pragma once

#include "data/ZNWeapon.h"
#include "ui/ZNStateButton.h"

// A weapon's button on the HUD. Unlike a plain switch it selects its weapon the moment a finger
// comes down on it and never toggles back on the lift: the HUD deselects the others. The touch is
// not claimed, so the same finger also aims the moon.
class ZNWeaponButton : public ZNStateButton {
 public:
  // Null for a type other than star, ray or meteor.
  static ZNWeaponButton* create(ZNWeapon::Type type);
  bool init(ZNWeapon::Type type);

  // A disabled button ignores fingers (the tutorial has not unlocked its weapon yet).
  void setDisabled(bool disabled) { _disabled = disabled; }
  bool isDisabled() const { return _disabled; }
  ZNWeapon::Type getWeaponType() const { return _weaponType; }

  void update(float dt) override;
  void onStateChange() override;

 private:
  ZNWeaponButton() = default;
  using ZNStateButton::init;

  ZNWeapon::Type _weaponType = ZNWeapon::TYPE_STAR;
  bool _disabled = false;
  // The finger now down was seen already: one press selects once.
  bool _pressSeen = false;
};
