#pragma once

#include "engine/scene/MenuItem.h"

// The animated menu buttons of the windows, the HUD and the main menu: a picture looping a few
// frames (0.1 s each) and a still picture while pressed.
class ZNAnimatedGearButton {
 public:
  enum BtnType : int {
    BTN_GO = 0,  // go, continue, close
    BTN_PAUSE = 1,
    BTN_MAIN_MENU = 3,
    BTN_RESTART = 4,
    BTN_UPGRADES = 5,
    BTN_ACHIEVEMENTS = 6,
    BTN_ACCEPT = 9,
    BTN_DECLINE = 10,
    BTN_RATE = 11,
    BTN_GO_SECOND = 14,  // go, under a second tag
  };
  static constexpr float FRAME_SECONDS = 0.1f;

  // A menu item tagged with the type number whose press calls `callback` with the item. A type
  // outside the table gives an item without pictures, tagged the same way. The caller puts it into
  // a menu.
  static engine::MenuItem* createAnimatedButton(int type, engine::MenuItem::Callback callback);
  template <class T>
  static engine::MenuItem* createAnimatedButton(int type, T* target, void (T::*method)(engine::Ref* sender)) {
    return createAnimatedButton(type, engine::MenuItem::bind(target, method));
  }
};
