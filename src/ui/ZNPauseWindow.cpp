/*
 * Builds the pause window from two gear buttons in one menu and two self-contained switches. Both
 * gear buttons report to one handler, which tells them apart by tag.
 */
#include "ui/ZNPauseWindow.h"

#include "app/ZNSoundManager.h"
#include "battle/ZNLevel.h"
#include "engine/core/Director.h"
#include "engine/scene/Menu.h"
#include "ui/ZNAnimatedGearButton.h"
#include "ui/ZNMainMenu.h"
#include "ui/ZNMusicButton.h"
#include "ui/ZNSoundButton.h"

ZNPauseWindow* ZNPauseWindow::create() {
  auto* window = new ZNPauseWindow();
  return engine::autoreleaseIfInit(window, window->init());
}

bool ZNPauseWindow::init() {
  if (!ZNWindow::init()) return false;
  setBackground("level/gui/pause/pause_back.png");

  engine::MenuItem* mainMenu =
      ZNAnimatedGearButton::createAnimatedButton(ZNAnimatedGearButton::BTN_MAIN_MENU, this, &ZNPauseWindow::btnOnPress);
  mainMenu->setScale(0.62f);
  mainMenu->setPosition(44, 90);
  engine::MenuItem* go =
      ZNAnimatedGearButton::createAnimatedButton(ZNAnimatedGearButton::BTN_GO, this, &ZNPauseWindow::btnOnPress);
  go->setPosition(192, 70);
  engine::Menu* menu = engine::Menu::createWithItems({mainMenu, go});
  // The menu sits at offset (0, 0), so the button positions above are read on the same scale as
  // the offsets given to addAt() below.
  addAt(menu, 0, 0);

  if (ZNSoundButton* sound = ZNSoundButton::create()) {
    sound->setScale(0.62f);
    addAt(sound, 274, 90);
  }
  if (ZNMusicButton* music = ZNMusicButton::create()) {
    music->setScale(0.62f);
    addAt(music, 338, 90);
  }
  return true;
}

void ZNPauseWindow::btnOnPress(engine::Ref* sender) {
  auto* button = dynamic_cast<engine::Node*>(sender);
  // This returns before the click sound, so a window without focus stays silent as well as idle.
  if (!button || !hasFocus()) return;
  switch (button->getTag()) {
    case ZNAnimatedGearButton::BTN_GO:
      close();
      break;
    case ZNAnimatedGearButton::BTN_MAIN_MENU:
      // The level goes before the menu scene is built; the check covers a window shown with no
      // level running.
      if (ZNLevel::_instance) ZNLevel::_instance->destroy();
      engine::Director::getInstance()->replaceScene(ZNMainMenu::scene());
      break;
    default:
      break;
  }
  ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_CLICK);
}
