/*
 * Builds menu items from a table that maps a button type to a few looping pictures and one pressed
 * picture. The type also becomes the item's tag, which lets one handler serve several buttons and
 * tell them apart.
 */
#include "ui/ZNAnimatedGearButton.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Animation.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

#include <string>
#include <vector>

using engine::Sprite;

namespace {

// Picture names without folder and extension, which buttonPicture() adds. frames must not be
// empty, as loopingSprite() starts from its first entry.
struct ButtonPictures {
  int type;
  std::vector<const char*> frames;
  const char* pressed;
};

const std::vector<ButtonPictures>& buttonTable() {
  // Built on the first call and shared by later ones. A new type needs a row here to get pictures.
  static const std::vector<ButtonPictures> table = {
      {ZNAnimatedGearButton::BTN_GO, {"go_4", "go_5", "go_6"}, "go_1"},
      {ZNAnimatedGearButton::BTN_PAUSE, {"pause_4", "pause_anim_1", "pause_anim_2"}, "pause_1"},
      {ZNAnimatedGearButton::BTN_MAIN_MENU, {"menu_4", "menu_5", "menu_6"}, "menu_1"},
      {ZNAnimatedGearButton::BTN_RESTART, {"restart_4", "restart_5", "restart_6"}, "restart_1"},
      {ZNAnimatedGearButton::BTN_UPGRADES, {"upgrade_4", "upgrade_5", "upgrade_6"}, "upgrade_1"},
      {ZNAnimatedGearButton::BTN_ACHIEVEMENTS, {"achive_anim_1", "achive_anim_2"}, "achive_1"},
      {ZNAnimatedGearButton::BTN_ACCEPT, {"accept_4", "accept_5", "accept_6"}, "accept_1"},
      {ZNAnimatedGearButton::BTN_DECLINE, {"decline_4", "decline_5", "decline_6"}, "decline_1"},
      {ZNAnimatedGearButton::BTN_RATE, {"rateme_4", "rateme_5", "rateme_6"}, "rateme_1"},
      {ZNAnimatedGearButton::BTN_GO_SECOND, {"go_4", "go_5", "go_6"}, "go_1"},
  };
  return table;
}

std::string buttonPicture(const char* name) { return std::string("gui/buttons/") + name + ".png"; }

// A missing picture leaves an empty sprite (the engine logged the file), so the button still works.
Sprite* spriteOf(const std::string& picture) {
  Sprite* sprite = Sprite::create(picture);
  return sprite ? sprite : Sprite::create();
}

// The sprite shows the first frame at once, then loops. Three frames take 0.3 s a turn, the two of
// BTN_ACHIEVEMENTS 0.2 s.
Sprite* loopingSprite(const std::vector<const char*>& frames) {
  std::vector<std::string> paths;
  for (const char* frame : frames) paths.push_back(buttonPicture(frame));
  Sprite* sprite = spriteOf(paths.front());
  engine::Animation* animation =
      engine::Animation::createWithFiles(paths, ZNAnimatedGearButton::FRAME_SECONDS);
  sprite->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
  return sprite;
}

}  // namespace

engine::MenuItem* ZNAnimatedGearButton::createAnimatedButton(int type, engine::MenuItem::Callback callback) {
  engine::MenuItem* item = nullptr;
  for (const ButtonPictures& pictures : buttonTable()) {
    if (pictures.type != type) continue;
    // The callback is moved away here, so the loop has to stop at the first match. When no row
    // matches, it is still whole for the plain item below.
    item = engine::MenuItemSprite::create(loopingSprite(pictures.frames),
                                          spriteOf(buttonPicture(pictures.pressed)), std::move(callback));
    break;
  }
  if (!item) item = engine::MenuItem::create(std::move(callback));
  item->setTag(type);
  return item;
}
