/*
 * Polls the touch state of the first picture every update and turns a new press into a weapon
 * selection: it swaps the pictures, tells the level's HUD and plays a click. The weapon type given
 * at creation picks the pictures and is what the HUD receives.
 */
#include "ui/ZNWeaponButton.h"

#include "app/ZNSoundManager.h"
#include "battle/ZNLevel.h"
#include "ui/ZNLevelGui.h"

namespace {

struct Pictures {
  const char* unselected;
  const char* selected;
};

bool picturesOf(ZNWeapon::Type type, Pictures& pictures) {
  switch (type) {
    case ZNWeapon::TYPE_STAR:
      // The files ending in _on serve as the unselected picture, those ending in _off as the
      // selected one.
      pictures = {"level/gui/weapons/button_weapon_star_on.png", "level/gui/weapons/button_weapon_star_off.png"};
      return true;
    case ZNWeapon::TYPE_RAY:
      pictures = {"level/gui/weapons/button_weapon_lazer_on.png", "level/gui/weapons/button_weapon_lazer_off.png"};
      return true;
    case ZNWeapon::TYPE_METEOR:
      pictures = {"level/gui/weapons/button_weapon_meteor_on.png",
                  "level/gui/weapons/button_weapon_meteor_off.png"};
      return true;
  }
  return false;
}

}  // namespace

ZNWeaponButton* ZNWeaponButton::create(ZNWeapon::Type type) {
  auto* button = new ZNWeaponButton();
  return engine::autoreleaseIfInit(button, button->init(type));
}

bool ZNWeaponButton::init(ZNWeapon::Type type) {
  Pictures pictures;
  if (!picturesOf(type, pictures)) return false;
  if (!ZNStateButton::init(pictureOf(pictures.unselected), pictureOf(pictures.selected))) return false;
  _weaponType = type;
  return true;
}

void ZNWeaponButton::update(float) {
  // Returning here leaves _pressSeen alone, so a finger held through a pause does not select
  // again.
  if (paused || _disabled) return;
  if (!firstPicture()->isTouched()) {
    _pressSeen = false;
    return;
  }
  if (_pressSeen) return;
  // Marked before the isActive() test, so a press on the active weapon is used up too.
  _pressSeen = true;
  if (isActive()) return;
  firstPicture()->setOpacity(0);
  secondPicture()->setOpacity(255);
  ZNLevelGui* hud = ZNLevel::_instance ? ZNLevel::_instance->levelGui() : nullptr;
  if (hud) hud->currWeapon(_weaponType);
  ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_CLICK);
}

void ZNWeaponButton::onStateChange() {}
