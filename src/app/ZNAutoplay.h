#pragma once

#include "engine/base/Math.h"
#include "engine/platform/Backend.h"

#include <optional>
#include <string>
#include <vector>

class ZNEnemy;
class ZNLevel;
class ZNUpgradeWindow;
class ZNWindow;

// A player that plays by itself (`gearfall --autoplay`). Every frame it looks at the game as a
// player would (where the robots are, where the buttons are, the money, the base's hit points,
// which window is open) and answers with the touches of a player: a finger held on the screen to
// aim and fire, and taps on the real buttons. It never calls the game to act: its touches go
// through the engine's input path like a replay's, so a recording of its game replays without it.
//
// Each frame it either goes on with a tap it began (down one frame, up the next), or asks its
// press finders in order (the windows, the main menu, the HUD's buttons) for a point to tap and
// taps the first answer, or else aims. A tutorial screen that asks for a press of its button copy
// is asked first, so a new player's game goes through the tutorial as a person's would.
//
// It keeps no random numbers of its own and reads nothing the game draws at random, so with the
// game's seed fixed a run repeats itself.
class ZNAutoplay {
 public:
  // What the upgrade window's money goes to first.
  enum class Strategy {
    BALANCED,  // the weapons, the turrets, the base and the moon by turns
    STARS,     // every star tier first
    BASE,      // the base, the turrets and the moon first, then the weapons
  };
  // "balanced", "stars", "base".
  static std::optional<Strategy> strategyNamed(const std::string& name);
  static const char* nameOf(Strategy strategy);

  // The touch ids it uses; the mouse is touch 0, so a person's clicks in the window stay apart.
  static constexpr int AIM_FINGER = 11;
  static constexpr int TAP_FINGER = 12;

  explicit ZNAutoplay(Strategy strategy = Strategy::BALANCED);

  // This frame's input, decided from the state the last frame left; appended to `out`. Called once
  // per frame, before the frame's events are handled.
  void play(std::vector<engine::InputEvent>& out);

  Strategy strategy() const { return _strategy; }

  // A good of the upgrade window: a single upgrade or the next tier of a weapon.
  struct Good {
    bool weapon = false;
    int id = 0;  // ZNPlayerInfo::SingleUpgrade, or the weapon type
  };
  // What `strategy` buys, in order; each weapon appears once per tier.
  static std::vector<Good> shoppingList(Strategy strategy);

 private:
  enum class Weapon { STAR = 0, RAY = 1, METEOR = 2 };

  std::optional<engine::Vec2> pressOnTutorial() const;
  std::optional<engine::Vec2> pressInWindow(ZNWindow* window);
  std::optional<engine::Vec2> pressInUpgradeWindow(ZNUpgradeWindow* window);
  std::optional<engine::Vec2> pressOnMainMenu() const;
  std::optional<engine::Vec2> pressOnHud(ZNLevel* level);
  std::optional<engine::Vec2> weaponButtonToPress(ZNLevel* level, ZNEnemy* target);
  std::optional<engine::Vec2> armageddonToPress(ZNLevel* level);
  std::optional<engine::Vec2> upgradeButtonToPress(ZNLevel* level) const;
  // The goods of the list not bought yet, in the list's order.
  std::vector<Good> wantedGoods() const;

  bool windowHasSettled(ZNWindow* window);
  ZNEnemy* mostUrgentRobot(ZNLevel* level) const;
  Weapon weaponFor(ZNLevel* level, ZNEnemy* target) const;
  float aimAngle(ZNLevel* level, ZNEnemy* target) const;
  void aim(ZNLevel* level, std::vector<engine::InputEvent>& out);
  void liftAim(std::vector<engine::InputEvent>& out);

  Strategy _strategy;
  std::vector<Good> _list;

  // The tap under way: down this frame, up the next; then a pause before the next one, as the
  // game answers a press (a window slides in, a buy icon shows).
  bool _tapDown = false;
  engine::Vec2 _tapPoint;
  int _framesBeforeNextTap = 0;

  bool _aimDown = false;
  engine::Vec2 _aimPoint;
  // A tap on a weapon button also turned the stick; the aim must be given again.
  bool _aimStale = false;

  // The last window looked at (compared, never followed) and where it stood, to tap only once it
  // has stopped sliding.
  const ZNWindow* _window = nullptr;
  engine::Vec2 _windowPosition;
  int _windowStillFrames = 0;

  // The money the cheapest wanted good cost when the upgrade window last showed it too dear; the
  // window opens again once the money reaches it.
  int _wantedPrice = 0;
  // Level seconds of the last armageddon pressed, and of the last weapon change.
  float _lastArmageddonAt = -1000;
  float _lastWeaponChangeAt = -1000;
  const ZNLevel* _level = nullptr;
  float _levelTime = 0;
};
