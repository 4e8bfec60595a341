#include "ui/ZNKeyShortcuts.h"

#include "battle/ZNLevel.h"
#include "data/ZNMeteor.h"
#include "data/ZNRay.h"
#include "data/ZNStar.h"

void on_key_down(vq::game_services::KEYCODE) {}

// The HUD will take the weapon keys over, with its tutorial locks; until then they select the
// weapon on the level.
void on_key_up(vq::game_services::KEYCODE code) {
  ZNLevel* level = ZNLevel::_instance;
  if (!level || !level->isBuilt()) return;
  switch (code) {
    case vq::game_services::KEYCODE_1: level->setSelectedWeapon(ZNStar::instance()); break;
    case vq::game_services::KEYCODE_2: level->setSelectedWeapon(ZNRay::instance()); break;
    case vq::game_services::KEYCODE_3: level->setSelectedWeapon(ZNMeteor::instance()); break;
    default: break;
  }
}
