#include "ui/ZNKeyShortcuts.h"

#include "battle/ZNLevel.h"
#include "ui/ZNLevelGui.h"

void on_key_down(vq::game_services::KEYCODE) {}

// The weapon keys go through the HUD, so its tutorial locks and its buttons' look hold for keys as
// for fingers.
void on_key_up(vq::game_services::KEYCODE code) {
  ZNLevel* level = ZNLevel::_instance;
  ZNLevelGui* hud = level ? level->levelGui() : nullptr;
  if (!hud) return;
  switch (code) {
    case vq::game_services::KEYCODE_1: hud->currWeapon(ZNWeapon::TYPE_STAR); break;
    case vq::game_services::KEYCODE_2: hud->currWeapon(ZNWeapon::TYPE_RAY); break;
    case vq::game_services::KEYCODE_3: hud->currWeapon(ZNWeapon::TYPE_METEOR); break;
    case vq::game_services::KEYCODE_4: level->makeArmageddon(); break;
    default: break;
  }
}
