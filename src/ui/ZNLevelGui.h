#pragma once

#include "app/ZNEventListerner.h"
#include "battle/ZNLevelObject.h"
#include "data/ZNWeapon.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <string>

namespace engine {
class Menu;
class MenuItem;
class Ref;
}
class ZNJoystick;
class ZNWaveProgressBar;
class ZNWeaponButton;

// The level's heads-up display on the ground strip: the weapon buttons, the armageddon button with
// its count, the bases and shields counters, the wave bar, the money counter, the upgrade and pause
// buttons, and the aiming stick. Buttons the tutorial has not reached yet start hidden. The HUD
// slides down out of the way while a window is open.
class ZNLevelGui : public engine::Node, public ZNLevelObject, public ZNEventListerner {
 public:
  // Tags of the menu buttons.
  static constexpr int TAG_PAUSE = 1;
  static constexpr int TAG_UPGRADE = 5;
  static constexpr int TAG_ARMAGEDDON = 100;
  static constexpr float SLIDE_TIME = 0.15f;

  static ZNLevelGui* create();
  bool init() override;
  ~ZNLevelGui() override;

  // Steps the weapon buttons.
  void update(float dt) override;
  void pause() override;
  void resume() override;

  // Selects weapon `type` (0 star, 1 ray, 2 meteor) unless the tutorial has not unlocked it.
  void currWeapon(ZNWeapon::Type type);
  ZNWeapon::Type getCurrentWeapon() const { return _currentWeapon; }
  // Null for any other type.
  ZNWeaponButton* weaponBtn(ZNWeapon::Type type) const;
  void btnOnPress(engine::Ref* sender);
  // The banner after a wave: harder / insane at the script's turning points, else well done after
  // a boss wave and clear after a normal one.
  void showLevelClearMessage(bool bossWave);
  static const char* levelClearPicture(int finishedWaveIndex, bool bossWave);

  void show();
  void hide();
  void disableWindowButtons();
  void enableWindowButtons();

  void handleEvent(const std::string& name) override;

  ZNWaveProgressBar* getWaveBar() const { return _waveBar; }
  ZNJoystick* getJoystick() const { return _joystick; }
  engine::LabelBMFont* getMoneyLabel() const { return _moneyLabel; }
  engine::LabelBMFont* getArmageddonLabel() const { return _armageddonLabel; }
  engine::LabelBMFont* getArmageddonPressedLabel() const { return _armageddonPressedLabel; }
  engine::LabelBMFont* getBasesLabel() const { return _basesLabel; }
  engine::LabelBMFont* getShieldsLabel() const { return _shieldsLabel; }
  engine::MenuItem* getArmageddonItem() const { return _armageddonItem; }
  engine::MenuItem* getPauseButton() const { return _pauseButton; }
  engine::MenuItem* getUpgradeButton() const { return _upgradeButton; }
  engine::Menu* getMenu() const { return _menu; }

 private:
  ZNLevelGui() = default;
  void addMoneyCounter(float L, float rowY);
  void addStockCounters(float L);
  engine::LabelBMFont* stockLabel(engine::Sprite* icon, float L, const std::string& text);

  ZNWeapon::Type _currentWeapon = ZNWeapon::TYPE_STAR;
  engine::RefPtr<ZNWeaponButton> _starButton;
  engine::RefPtr<ZNWeaponButton> _rayButton;
  engine::RefPtr<ZNWeaponButton> _meteorButton;
  engine::RefPtr<engine::LabelBMFont> _moneyLabel;
  engine::RefPtr<ZNWaveProgressBar> _waveBar;
  engine::RefPtr<engine::LabelBMFont> _armageddonLabel;
  engine::RefPtr<engine::LabelBMFont> _armageddonPressedLabel;
  engine::RefPtr<engine::LabelBMFont> _basesLabel;
  engine::RefPtr<engine::LabelBMFont> _shieldsLabel;
  engine::RefPtr<ZNJoystick> _joystick;
  engine::RefPtr<engine::MenuItem> _armageddonItem;
  engine::RefPtr<engine::MenuItem> _pauseButton;
  engine::RefPtr<engine::MenuItem> _upgradeButton;
  engine::RefPtr<engine::Menu> _menu;
};
