#pragma once

#include "app/ZNEventDispatcher.h"
#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <functional>

namespace engine {
class MenuItem;
class Ref;
}
class ZNEnemy;
class ZNLevel;
class ZNUpgradeWindow;
class ZNWindow;

// Guides a new player through the first waves of the first game. Other parts of the game call
// checkTutorialStep() at the moments that matter; after a short wait the manager shows a screen: a
// half-transparent black fog over the battle, an instruction picture and, where the player has to
// press something, a copy of that button drawn above the fog. Each step is shown once in the
// player's life: the profile keeps a done flag per step ("tutorial%d").
//
// One node for the whole run. The level adds it as a child and hands it three layers above its
// window layer (setLayers): the fog, the objects lifted above the fog (button copies, the moon, a
// robot) and the pictures on top. leaveLevel() lets the layers go with the old scene.
//
// Every wait is a timed action on the manager itself; the fades run on the layers' sprites.
class ZNTutorialManager : public engine::Node, public ZNEventDispatcher {
 public:
  // The steps, as stored in the profile.
  enum Step : int {
    STEP_HOLD_TO_SHOOT = 0,
    STEP_MOVE_TO_AIM = 1,
    STEP_DESTROY = 2,
    STEP_PROTECT = 3,
    STEP_UPGRADE = 4,
    STEP_DISTANCE = 5,
    STEP_BOSS = 6,
    STEP_LASER_BUTTON = 7,
    STEP_LASER_USE = 8,
    STEP_METEOR_BUTTON = 9,
    STEP_METEOR_USE = 10,
    STEP_TURRET = 11,
    STEP_AWARE = 12,
    STEP_ARMAGEDDON = 13,
  };

  // The screens, in the order a new player meets them.
  enum class Screen {
    None,
    S0_1, S0_2, S2, S3, S4, S5, S6, S7, S8, S9, S9_1, S9_2,
    S10, S10_1, S10_2, S11, S12, S12_2, S12_3, S13, S14,
  };

  // What the screen on show asks the player to press, for a player driven by a program (read it
  // each frame; it changes as screens come and go). Target: press the copy whose rectangle is
  // `worldRect`, in world points (origin bottom-left, y up, as touches arrive; a headless frame's
  // pixel from the top left is (x, frame height − y)). Anywhere: screens 0.1 and 0.2 ask for a
  // finger held down anywhere off the buttons. Nothing: the screen closes by itself, or there is
  // none; wait.
  struct PressRequest {
    enum class Kind { Nothing, Anywhere, Target };
    Kind kind = Kind::Nothing;
    engine::Rect worldRect;
  };

  static constexpr const char* EVENT_CHANGE_TUTORIAL_STEP = "change_tutorial_step";
  static constexpr uint8_t FOG_OPACITY = 128;
  static constexpr float FADE_SECONDS = 0.3f;

  // Made on first use; lives until releaseInstance().
  static ZNTutorialManager* instance();
  static bool hasInstance();
  static void releaseInstance();

  bool init() override;

  void setLayers(engine::Node* fog, engine::Node* objects, engine::Node* text);
  // Drops the layers, every pending wait and any pause: the level they belong to is going.
  void leaveLevel();

  // The entry point. For step 2 `enemy` is the robot just launched; for step 3 `wave` is the wave's
  // position and `index` the launched robot's place in it. Steps out of range do nothing. Callers
  // check that the step is not done yet.
  // The upgrade window passes itself for steps 4 and 11 while it is being built.
  void checkTutorialStep(int step, int wave = -1, int index = -1, ZNEnemy* enemy = nullptr,
                         ZNUpgradeWindow* window = nullptr);
  void checkTutorialStep(int step, ZNEnemy* enemy) { checkTutorialStep(step, -1, -1, enemy); }
  void checkTutorialStep(int step, ZNUpgradeWindow* window) { checkTutorialStep(step, -1, -1, nullptr, window); }

  // A window that opens freezes a wait in progress (and any wait begun before resume()); with no
  // wait in progress nothing changes. A screen that holds the battle still keeps it held when the
  // last window closes.
  void pause();
  void resume();
  // The window manager tells of every window it closes; a screen pointing into that window ends.
  void windowClosed(ZNWindow* window);

  // --- building blocks ---
  engine::Sprite* addFog();
  void clearFogAndText();
  void clearObjects();
  void nextStep(int step);

  // --- the screens ---
  void prepareTotrial0_1();
  void showTutorial0_1();
  void closeTutorial0_1();
  void showTutorial0_2();
  void closeTutorial0_2();
  void prepareTutorial2(ZNEnemy* enemy);
  void showTutorial2(ZNEnemy* enemy);
  void closeTutorial2(ZNEnemy* enemy);
  void prepareTutorial3(int wave, int index);
  void showTutorial3();
  void closeTutorial3();
  void showTutorial4();
  void tut4BtnOnPress(engine::Ref* sender);
  void prepareTutorial5(ZNUpgradeWindow* window);
  void showTutorial5(ZNUpgradeWindow* window);
  void tut5BtnOnPress(ZNUpgradeWindow* window);
  void showTutorial6(ZNUpgradeWindow* window);
  void tut6BtnOnPress(ZNUpgradeWindow* window);
  void closeTutorial6();
  void showTutorial7();
  void closeTutorial7();
  void prepareTutorial8();
  void showTutorial8();
  void closeTutorial8();
  void prepareTutorial9();
  void showTutorial9();
  void closeTutorial9();
  void prepareTutorial9_1();
  void showTutorial9_1();
  void showTutorial9_2();
  void closeTutorial9_2();
  void showTutorial10();
  void closeTutorial10();
  void prepareTutorial10_1();
  void showTutorial10_1();
  void showTutorial10_2();
  void closeTutorial10_2();
  void showTutorial11();
  void closeTutorial11();
  void prepareTutorial12(ZNUpgradeWindow* window);
  void showTutorial12(ZNUpgradeWindow* window);
  void tut12BtnOnPress(engine::MenuItem* copy, ZNUpgradeWindow* window);
  void tut12_1BtnOnPress(ZNUpgradeWindow* window);
  void showTutorial12_2(ZNUpgradeWindow* window);
  void showTutorial12_3(ZNUpgradeWindow* window);
  void showTutorial12_4(ZNUpgradeWindow* window);
  void showTutorial13();
  void closeTutorial13();
  void prepareTutorial14();
  void showTutorial14();
  void closeTutorial14();

  // --- queries ---
  Screen currentScreen() const { return _screen; }
  // "0.1", "2", "12.3"...; "none" for Screen::None.
  static const char* screenName(Screen screen);
  bool isShowingScreen() const { return _screen != Screen::None; }
  PressRequest pressRequest() const;
  bool isWaiting() const { return numberOfRunningActions() > 0; }
  engine::Node* fogLayer() const { return _fogLayer; }
  engine::Node* objectsLayer() const { return _objectsLayer; }
  engine::Node* textLayer() const { return _textLayer; }

 private:
  ZNTutorialManager() = default;

  // Runs `then` after `seconds` on the manager; a later wait under the same tag replaces it.
  void after(float seconds, int tag, std::function<void()> then);
  void cancel(int tag);
  // `show` after `seconds`, and then as soon as no other screen is on show.
  void whenDue(float seconds, int tag, std::function<void()> show);
  void openWhenFree(int tag, std::function<void()> show);
  bool isBusy() const;
  void afterOn(engine::Node* host, float seconds, int tag, std::function<void()> then);
  void clearAll();
  void clearLayer(engine::Node* layer);
  bool closeHeldScreen(Screen screen);
  void showWeaponButton(Screen screen, int type, int step, const char* on, const char* off, const char* path);
  void closeWeaponButton(Screen screen);
  void showUpgradeArea(ZNUpgradeWindow* window, float widthShare, engine::Vec2 anchor, const char* path);
  void holdLevel();
  void releaseLevel();
  void setWindowButtons(bool enabled);
  void mark(int step);
  // Logs the screen, so that a run's log tells how far a player got.
  void begin(Screen screen);
  void end() { _screen = Screen::None; }
  bool pointsInto(ZNWindow* window) const;
  // A screen needs the level and the layers it handed over.
  bool canShow() const;

  // A picture of the "tutorial/" folder, scaled by L and fading in, with its anchor at `at`.
  engine::Sprite* addPicture(const char* path, engine::Vec2 anchor, engine::Vec2 at);
  // Picture size on screen, before it is placed (for positions measured from it).
  engine::Size pictureSize(const char* path) const;
  // A copy in a menu of its own in the objects layer, at `at`.
  void addCopy(engine::MenuItem* copy, engine::Vec2 at, float scale);
  // Fog and picture fade out after `seconds` and go, whatever the screen does meanwhile.
  void selfFade(engine::Node* node, float seconds);
  void lift(engine::Node* node, bool cleanup);
  void putBack(engine::Node* node, engine::Node* layer);
  // Where `node`'s anchor point lies in the objects layer.
  engine::Vec2 placeOf(const engine::Node* node) const;
  engine::Size scaledSize(const engine::Node* node) const;
  engine::MenuItem* pictureCopy(const char* normal, const char* pressed, std::function<void(engine::Ref*)> onPress);

  engine::RefPtr<engine::Node> _fogLayer;
  engine::RefPtr<engine::Node> _objectsLayer;
  engine::RefPtr<engine::Node> _textLayer;
  bool upgradeTapped = false;

  Screen _screen = Screen::None;
  // The upgrade window the screen on show points into, for windowClosed().
  engine::RefPtr<ZNWindow> _window;
  // The screen on show paused the level and has not resumed it yet.
  bool _holdsLevel = false;
};
