// The tutorial in a real level: when its screens come, what they freeze, lift and copy, how
// windows hold its waits, and that no way out of a screen leaves the game stuck.
#include "game/battle/LevelFixture.h"

#include "app/ZNApp.h"
#include "arsenal/ZNBase.h"
#include "arsenal/ZNMoon.h"
#include "battle/ZNWaveManager.h"
#include "data/ZNWeapon.h"
#include "enemies/ZNEnemy.h"
#include "enemies/ZNEnemyManager.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "tutorial/ZNTutorialManager.h"
#include "ui/ZNLevelGui.h"
#include "ui/ZNPauseWindow.h"
#include "ui/ZNUpgradeWindow.h"
#include "ui/ZNWeaponButton.h"
#include "ui/ZNWeaponUpgrade.h"
#include "ui/ZNWindowManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using engine::InputEvent;
using engine::Vec2;
using Screen = ZNTutorialManager::Screen;
using Kind = ZNTutorialManager::PressRequest::Kind;

// Shared ground for the tests below: each one marks tutorial steps as seen, builds a real level,
// plays it frame by frame and reads the state back. The manager and the profile are singletons, so
// steps are marked before the level is built; otherwise earlier screens would come up in the
// test's way.
class TutorialTest : public LevelFixture {
 protected:
  ZNTutorialManager* tutorial() { return ZNTutorialManager::instance(); }
  ZNPlayerInfo* profile() { return ZNPlayerInfo::instance(); }

  // A player who has seen the steps before `first`.
  void stepsDoneBefore(int first) {
    // Marks only the steps below `first` and clears none: with 4, steps 0, 1, 2 and 3 are seen and
    // step 4 keeps the value it had.
    for (int step = 0; step < first; ++step) profile()->setTutorialStep(step, true);
  }

  // Plays until `done` holds, at most `seconds`; the seconds it took, or -1.
  float playUntil(float seconds, const std::function<bool()>& done) {
    // The condition is tested before each frame and once more after the last, so one that already
    // holds costs no time and returns 0. A condition met after ten frames returns 10 * kFrame.
    // Callers read the -1 by its sign: at least 0 means it happened, below 0 means it did not.
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      if (done()) return static_cast<float>(i) * kFrame;
      frame();
    }
    return done() ? seconds : -1;
  }

  // Time is counted from this call, not from the start of the level. With Screen::None it waits
  // for the present screen to leave, and returns 0 if none is up.
  float untilScreen(Screen screen, float seconds) {
    return playUntil(seconds, [this, screen] { return tutorial()->currentScreen() == screen; });
  }

  // Presses what the screen asks, through the touch path.
  void pressCopy() {
    // The target is read at the moment of the press, so the tap goes where the copy stands now. A
    // failed assertion returns only from this helper; the calling test runs on and shows the
    // failure in its later checks.
    const ZNTutorialManager::PressRequest request = tutorial()->pressRequest();
    ASSERT_EQ(request.kind, Kind::Target);
    tap(Vec2(request.worldRect.midX(), request.worldRect.midY()));
  }

  // Null when no window is open or when the top one is of another kind, so it also tells which
  // window is on top.
  ZNUpgradeWindow* upgradeWindow() {
    return dynamic_cast<ZNUpgradeWindow*>(ZNWindowManager::instance()->currentWindow());
  }

  // One child left in any of the three layers is enough. The objects layer also holds game nodes
  // lifted above the fog, so a robot or moon that was not handed back counts as well as a piece of
  // fog.
  bool fogLeft() {
    return tutorial()->fogLayer()->getChildrenCount() + tutorial()->textLayer()->getChildrenCount() +
               tutorial()->objectsLayer()->getChildrenCount() > 0;
  }

  // The first robot of the first wave, once launched.
  ZNEnemy* firstRobot(ZNLevel* level) {
    // The result of the wait is not needed: after 20 s without a launch the list is still empty
    // and the caller gets null. On success the call returns on the frame the robot appears, so
    // waits counted from the launch can be measured from here.
    playUntil(20, [level] { return !level->enemyManager()->getActiveEnemies().empty(); });
    const auto& robots = level->enemyManager()->getActiveEnemies();
    return robots.empty() ? nullptr : robots.front().get();
  }

  // A level in which the upgrade screens are due: screen 4 is up.
  ZNLevel* levelAtScreen4(int money) {
    // Order matters here. The earlier steps are marked before the level exists, the waves are
    // paused before any time is played so that no launch disturbs the upgrade screens, and the
    // money is in place before the step is requested. Callers check for themselves that the screen
    // came.
    stepsDoneBefore(4);
    ZNLevel* level = buildLevel();
    level->waveManager()->pause();
    profile()->addMoney(money);
    tutorial()->checkTutorialStep(ZNTutorialManager::STEP_UPGRADE);
    play(0.5f);
    return level;
  }

  // Up to screen 5, its copy on the star's plus button.
  ZNLevel* levelAtScreen5(int money) {
    // The press opens the upgrade window, and screen 5 must follow within 1 s. The check is an
    // EXPECT because a fatal assertion cannot be used in a function that returns a value.
    ZNLevel* level = levelAtScreen4(money);
    pressCopy();
    EXPECT_GE(untilScreen(Screen::S5, 1), 0);
    play(0.4f);
    return level;
  }

  ZNApp app;  // the background hook opens the pause window over a running level
};

// --- how the first game starts -------------------------------------------------------------------

struct StartCase {
  // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  // True marks steps 0 and 1 as seen before the level is built.
  bool returning;
};

class TutorialStartTest : public TutorialTest, public testing::WithParamInterface<StartCase> {};

TEST_P(TutorialStartTest, AReturningPlayerGetsTheWavesFromTheIntroANewOneFromScreen0_2) {
  if (GetParam().returning) stepsDoneBefore(2);
  ZNLevel* level = buildLevel();
  play(4);
  // Four seconds lie past the returning player's 3.5 s start but before the end of the intro at
  // 6.1 s, so a new player's waves must still be standing.
  EXPECT_EQ(level->waveManager()->isRunning(), GetParam().returning) << "3.5 s into the level";
  if (GetParam().returning) {
    EXPECT_LT(untilScreen(Screen::S0_1, 20), 0) << "a returning player never sees screen 0.1";
    return;
  }
  // The intro ends at 6.1 s; screen 0.1 comes 3 s later, with the moon above the fog.
  const float shown = untilScreen(Screen::S0_1, 10);
  // The 4 s already played are added back because untilScreen counts from its own call: 6.1 + 3 =
  // 9.1 s into the level, so `shown` should be about 5.1.
  EXPECT_NEAR(4 + shown, 9.1f, 0.1f);
  // The step is stored as soon as the screen shows, not when it leaves.
  EXPECT_TRUE(profile()->tutorialStep(0));
  EXPECT_EQ(level->moon()->getParent(), tutorial()->objectsLayer());
  EXPECT_FALSE(level->levelGui()->getPauseButton()->isEnabled());
  // A press anywhere would do, but the test makes none: the screen has to end by its own timer.
  EXPECT_EQ(tutorial()->pressRequest().kind, Kind::Anywhere);
  EXPECT_FALSE(level->waveManager()->isRunning());
  // 2.5 s of screen 0.1 and 2 s between: the first wave starts with screen 0.2.
  EXPECT_NEAR(untilScreen(Screen::S0_2, 10), 4.5f, 0.1f);
  EXPECT_TRUE(level->waveManager()->isRunning());
  EXPECT_TRUE(profile()->tutorialStep(1));
  EXPECT_GE(untilScreen(Screen::None, 3), 0);
  // The lifted moon must return to its own layer, or it would stay in the tutorial's.
  EXPECT_EQ(level->moon()->getParent(), level->backLayer());
  EXPECT_TRUE(level->levelGui()->getPauseButton()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Players, TutorialStartTest,
                         testing::Values(StartCase{"returning", true}, StartCase{"newPlayer", false}),
                         [](const testing::TestParamInfo<StartCase>& p) { return std::string(p.param.name); });

// --- screen 2 ------------------------------------------------------------------------------------

TEST_F(TutorialTest, ScreenTwoComes3sAfterTheFirstLaunchFreezesTheBattleAndLetsTheRobotWalkOn) {
  stepsDoneBefore(2);
  ZNLevel* level = buildLevel();
  ZNEnemy* robot = firstRobot(level);
  ASSERT_NE(robot, nullptr);
  // 2.9 s without a screen and then at most 0.2 s until it comes pin the wait to 3 s from the
  // launch, within a tenth of a second.
  play(2.9f);
  EXPECT_EQ(tutorial()->currentScreen(), Screen::None);
  EXPECT_GE(untilScreen(Screen::S2, 0.2f), 0);
  EXPECT_TRUE(level->isLevelPaused());
  EXPECT_EQ(robot->getParent(), tutorial()->objectsLayer()) << "the robot stands above the fog";
  // Read after the robot was moved to the objects layer. A position is relative to the parent, so
  // this value and the one a second later are measured in the same layer.
  const float frozenX = robot->getPositionX();
  play(1);
  // Exact equality is meant: a frozen robot may not drift even by a fraction.
  EXPECT_EQ(robot->getPositionX(), frozenX);
  EXPECT_TRUE(profile()->tutorialStep(2));
  // No press is made, so the screen has to leave by itself and hand back both the battle and the
  // robot.
  EXPECT_GE(untilScreen(Screen::None, 2.5f), 0);
  EXPECT_FALSE(level->isLevelPaused());
  EXPECT_EQ(robot->getParent(), level->enemyLayer());
  play(1);
  EXPECT_LT(robot->getPositionX(), frozenX) << "it walks on";
}

TEST_F(TutorialTest, AWindowOpenedDuringTheWaitDelaysScreenTwoUntilTheLastWindowCloses) {
  stepsDoneBefore(2);
  // Marked as seen so that the upgrade window opened below does not bring up the upgrade screens,
  // which would hide whether screen 2 is held back.
  profile()->setTutorialStep(ZNTutorialManager::STEP_UPGRADE, true);
  ZNLevel* level = buildLevel();
  ASSERT_NE(firstRobot(level), nullptr);
  // Uses up 1 s of the 3 s wait and leaves 2 s to run once the windows are gone.
  play(1);
  ZNWindowManager* windows = ZNWindowManager::instance();
  windows->showWindow(ZNPauseWindow::create());
  windows->showWindow(ZNUpgradeWindow::create());
  // Five seconds are longer than the 2 s left, so a wait that ran on under the windows would show
  // its screen here. The same holds for the next five, with only the pause window open.
  play(5);
  upgradeWindow()->close();
  play(5);
  EXPECT_EQ(tutorial()->currentScreen(), Screen::None) << "a window is still open";
  windows->currentWindow()->close();
  const float shown = untilScreen(Screen::S2, 3);
  EXPECT_NEAR(shown, 2, 0.1f) << "the 2 s left of the wait";
}

// --- screens 4, 5, 6 -----------------------------------------------------------------------------

TEST_F(TutorialTest, TheUpgradeCopyPressedTwiceOpensOneWindow) {
  ZNLevel* level = levelAtScreen4(0);
  ASSERT_EQ(tutorial()->currentScreen(), Screen::S4);
  EXPECT_TRUE(level->isLevelPaused());
  EXPECT_TRUE(level->levelGui()->getUpgradeButton()->isVisible());
  const ZNTutorialManager::PressRequest request = tutorial()->pressRequest();
  ASSERT_EQ(request.kind, Kind::Target);
  // Both presses land in one frame, before the copy leaves.
  const Vec2 at(request.worldRect.midX(), request.worldRect.midY());
  // Four events are queued before a single frame runs, so the second press arrives while the first
  // is still being handled. The direct call to the handler afterwards stands for a third, late
  // press.
  for (int i = 0; i < 2; ++i) {
    backend().pushTouch(InputEvent::Type::TouchBegan, 0, at);
    backend().pushTouch(InputEvent::Type::TouchEnded, 0, at);
  }
  frame();
  tutorial()->tut4BtnOnPress(nullptr);
  play(1);
  // The count is checked as well as the kind, because a second upgrade window on top of the first
  // would look the same through currentWindow.
  EXPECT_EQ(ZNWindowManager::instance()->windows().size(), 1u);
  EXPECT_NE(upgradeWindow(), nullptr);
}

struct MoneyCase {
  const char* name;
  int money;
  // Tier expected after the press on screen 5. With 100 the purchase fails and the tier stays 0;
  // with 1500 it becomes 1.
  int starTier;
};

class TutorialStarUpgradeTest : public TutorialTest, public testing::WithParamInterface<MoneyCase> {};

TEST_P(TutorialStarUpgradeTest, ScreenFiveBuysWhatTheMoneyCoversAndGoesOnToSix) {
  ZNLevel* level = levelAtScreen5(GetParam().money);
  ASSERT_EQ(tutorial()->currentScreen(), Screen::S5);
  ZNUpgradeWindow* window = upgradeWindow();
  ASSERT_NE(window, nullptr);
  // While the copy is up the window itself takes no input, so the copy is the way forward; it must
  // be given back once screen 6 comes.
  EXPECT_TRUE(window->isDisabled());
  pressCopy();
  // Screen 6 follows the press in both cases. If a failed purchase kept screen 5 up, a player
  // without money could not get on.
  EXPECT_EQ(tutorial()->currentScreen(), Screen::S6);
  EXPECT_EQ(profile()->getWeaponUpgrade(ZNWeapon::TYPE_STAR), GetParam().starTier);
  EXPECT_FALSE(window->isDisabled());
  play(0.4f);
  pressCopy();
  EXPECT_EQ(tutorial()->currentScreen(), Screen::None);
  play(1);
  // The second copy closes the window, and with it the level's pause must end too.
  EXPECT_TRUE(ZNWindowManager::instance()->windows().empty());
  EXPECT_FALSE(level->isLevelPaused());
  EXPECT_FALSE(fogLeft());
}

INSTANTIATE_TEST_SUITE_P(Money, TutorialStarUpgradeTest,
                         testing::Values(MoneyCase{"short", 100, 0}, MoneyCase{"enough", 1500, 1}),
                         [](const testing::TestParamInfo<MoneyCase>& p) { return std::string(p.param.name); });

// The window the copy opens freezes the boss screen's wait, not the window's own screens.
TEST_F(TutorialTest, AScreenDueDuringTheUpgradeScreensComesAfterThemAndTheWindowIsNotLeftDisabled) {
  levelAtScreen4(0);
  // Requested while screen 4 is still up, so this wait is pending when the press below opens the
  // window.
  tutorial()->checkTutorialStep(ZNTutorialManager::STEP_BOSS);
  pressCopy();
  ASSERT_GE(untilScreen(Screen::S5, 1), 0);
  pressCopy();
  ASSERT_EQ(tutorial()->currentScreen(), Screen::S6);
  EXPECT_FALSE(upgradeWindow()->isDisabled());
  // Longer than the boss screen's 3 s wait, and no press is made: screen 6 leaves on its own and
  // nothing may take its place while the window is open.
  play(4);
  EXPECT_EQ(tutorial()->currentScreen(), Screen::None) << "the boss screen waits for the window to close";
  upgradeWindow()->close();
  // Nearly the whole 3 s remain because the window opened soon after the request.
  EXPECT_NEAR(untilScreen(Screen::S8, 4), 3, 0.2f) << "then its wait runs on";
}

// --- screen 9 ------------------------------------------------------------------------------------

TEST_F(TutorialTest, TheRayCopyClosesScreenNineAtOnceAndItsTimerEndsNoLaterScreen) {
  stepsDoneBefore(7);
  ZNLevel* level = buildLevel();
  ZNWeaponButton* ray = level->levelGui()->weaponBtn(ZNWeapon::TYPE_RAY);
  // The ray button stays hidden until its step is reached; screen 9 reveals it.
  EXPECT_FALSE(ray->isVisible());
  tutorial()->checkTutorialStep(ZNTutorialManager::STEP_LASER_BUTTON);
  EXPECT_NEAR(untilScreen(Screen::S9, 6), 5, 0.1f);
  // Only the wave manager is checked here, unlike screens 2 and 4, which pause the level.
  EXPECT_TRUE(level->waveManager()->isPaused());
  EXPECT_TRUE(ray->isVisible());
  EXPECT_FALSE(ray->isDisabled());
  EXPECT_FALSE(level->levelGui()->getUpgradeButton()->isEnabled());
  play(0.5f);
  pressCopy();
  // Checked with no time played after the press: the screen ends there, and the waves and the
  // upgrade button come back with it.
  EXPECT_EQ(tutorial()->currentScreen(), Screen::None);
  EXPECT_FALSE(level->waveManager()->isPaused());
  EXPECT_TRUE(level->levelGui()->getUpgradeButton()->isEnabled());
  // A screen that waits for its press outlives the old timer.
  profile()->setTutorialStep(ZNTutorialManager::STEP_UPGRADE, false);
  // The step was cleared just before because a step already seen would bring no screen.
  tutorial()->checkTutorialStep(ZNTutorialManager::STEP_UPGRADE);
  // Long enough for a leftover timer of screen 9 to fire. If the press had not cancelled it, it
  // would close screen 4 and take its fog away.
  play(3);
  EXPECT_EQ(tutorial()->currentScreen(), Screen::S4);
  EXPECT_EQ(tutorial()->pressRequest().kind, Kind::Target);
  EXPECT_GT(tutorial()->fogLayer()->getChildrenCount(), 0u);
}

// --- screens 12 to 12.4 --------------------------------------------------------------------------

TEST_F(TutorialTest, TheAutoTurretIsBoughtThroughTheCopiesThenTheRightAndTheLeftOfTheWindowDarken) {
  stepsDoneBefore(11);
  ZNLevel* level = buildLevel();
  level->waveManager()->pause();
  profile()->addMoney(3000);
  // Opening the window is what starts this chain; no step is requested by hand.
  ZNWindowManager::instance()->showWindow(ZNUpgradeWindow::create());
  ZNUpgradeWindow* window = upgradeWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isDisabled());
  EXPECT_NEAR(untilScreen(Screen::S12, 1), 0.5f, 0.05f);
  play(0.4f);
  pressCopy();
  play(0.1f);
  pressCopy();  // the buy icon in the copy's place
  EXPECT_TRUE(profile()->tutorialStep(ZNTutorialManager::STEP_TURRET));
  EXPECT_NE(level->turret(), nullptr);
  ASSERT_EQ(tutorial()->currentScreen(), Screen::S12_2);

  // A node's position is given in its parent's space, so the parent does the conversion to world
  // points.
  const Vec2 centre = window->getParent()->convertToWorldSpace(window->getPosition());
  const float width = window->getContentSize().width * window->getScaleX();
  // The split lies 13% of the width left of the centre. For a window 1000 wide centred at 500 it
  // is 370: the right box runs from 370 to 970 and the left one, 0.33 wide, from 40 to 370.
  const float split = centre.x - 0.13f * width;
  const auto fogBox = [this] {
    // Takes the newest fog, so it may be called only while the layer has a child. The box is in
    // the layer's own space and is compared with a world coordinate, which works as long as the
    // two coincide.
    auto* fog = dynamic_cast<engine::Node*>(tutorial()->fogLayer()->getChildren().back().get());
    return fog->boundingBox();
  };
  play(0.4f);
  EXPECT_NEAR(fogBox().minX(), split, 1) << "screen 12.2 darkens right of the split";
  EXPECT_NEAR(fogBox().size.width, 0.6f * width, 1);
  // With the 0.4 s just played this makes 1.5 s for the screen; the next one is timed the same
  // way.
  EXPECT_NEAR(untilScreen(Screen::S12_3, 1.5f), 1.1f, 0.05f);
  play(0.4f);
  EXPECT_NEAR(fogBox().maxX(), split, 1) << "screen 12.3 darkens left of it";
  EXPECT_NEAR(fogBox().size.width, 0.33f * width, 1);
  EXPECT_NEAR(untilScreen(Screen::None, 1.5f), 1.1f, 0.05f);
  EXPECT_FALSE(window->isDisabled());
  play(0.5f);
  EXPECT_FALSE(fogLeft());
}

// --- nothing strands the player ------------------------------------------------------------------

struct InterruptCase {
  const char* name;
  bool background;  // else the back key, which opens the pause window
};

class TutorialInterruptTest : public TutorialTest, public testing::WithParamInterface<InterruptCase> {};

// The app comes back to the screen it left (a level the tutorial holds gets no pause window); the
// pause window opened by the back key leaves the battle held when it closes.
TEST_P(TutorialInterruptTest, TheUpgradeScreenStillWaitsForItsPressAndHoldsTheBattle) {
  ZNLevel* level = levelAtScreen4(0);
  if (GetParam().background) {
    send(InputEvent::Type::WillEnterBackground);
    send(InputEvent::Type::DidEnterForeground);
  } else {
    send(InputEvent::Type::BackKey);
    play(0.5f);
    // Shows that the first back key did open the pause window; without this the second key would
    // not test a closing window.
    ASSERT_NE(dynamic_cast<ZNPauseWindow*>(ZNWindowManager::instance()->currentWindow()), nullptr);
    send(InputEvent::Type::BackKey);
  }
  play(0.5f);
  EXPECT_TRUE(ZNWindowManager::instance()->windows().empty());
  EXPECT_EQ(tutorial()->currentScreen(), Screen::S4);
  // Closing the pause window would normally resume the level, so the hold of the tutorial has to
  // outlast it.
  EXPECT_TRUE(level->isLevelPaused()) << "the screen still holds the battle";
  pressCopy();
  EXPECT_GE(untilScreen(Screen::S5, 1), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, TutorialInterruptTest,
                         testing::Values(InterruptCase{"background", true}, InterruptCase{"backKey", false}),
                         [](const testing::TestParamInfo<InterruptCase>& p) { return std::string(p.param.name); });

TEST_F(TutorialTest, ClosingTheUpgradeWindowUnderItsScreenEndsTheScreen) {
  ZNLevel* level = levelAtScreen5(0);
  ASSERT_EQ(tutorial()->currentScreen(), Screen::S5);
  send(InputEvent::Type::BackKey);  // closes the window the screen points into
  // The screen ends with the window, before more time is played; the layers get a second to empty.
  EXPECT_EQ(tutorial()->currentScreen(), Screen::None);
  play(1);
  EXPECT_FALSE(fogLeft());
  EXPECT_FALSE(level->isLevelPaused());
  EXPECT_TRUE(level->levelGui()->getUpgradeButton()->isVisible());
  EXPECT_TRUE(level->levelGui()->getUpgradeButton()->isEnabled());
}

struct LeaveCase {
  const char* name;
  // True destroys the base first, so the level is left from the rebuild window; false leaves it
  // straight from screen 9.
  bool baseLost;
};

class TutorialLeaveTest : public TutorialTest, public testing::WithParamInterface<LeaveCase> {};

// The screen switches the window buttons off and stops the waves; the next level is whole.
TEST_P(TutorialLeaveTest, ANewLevelAfterLeavingScreenNineIsWhole) {
  stepsDoneBefore(7);
  ZNLevel* level = buildLevel();
  tutorial()->checkTutorialStep(ZNTutorialManager::STEP_LASER_BUTTON);
  ASSERT_GE(untilScreen(Screen::S9, 6), 0);
  if (GetParam().baseLost) {
    level->base()->onHit(1000);
    play(3.5f);
    EXPECT_NE(ZNWindowManager::instance()->currentWindow(), nullptr) << "the rebuild window";
  }
  level->destroy();
  engine::Director::getInstance()->replaceScene(ZNLevel::scene());
  // The new level takes some frames to build. Until then `_instance` may be null, still the old
  // level, or a new one that is not ready, so all three are ruled out, for at most 60 frames.
  for (int i = 0; i < 60 && !(ZNLevel::_instance != level && ZNLevel::_instance && ZNLevel::_instance->isBuilt()); ++i) {
    frame();
  }
  ZNLevel* next = ZNLevel::_instance;
  ASSERT_TRUE(next && next != level && next->isBuilt());
  EXPECT_FALSE(tutorial()->isWaiting());
  EXPECT_EQ(tutorial()->currentScreen(), Screen::None);
  // These are what screen 9 touches: a state carried over by the singleton would show as a missing
  // or dead button here.
  EXPECT_TRUE(next->levelGui()->weaponBtn(ZNWeapon::TYPE_RAY)->isVisible());
  EXPECT_TRUE(next->levelGui()->getPauseButton()->isEnabled());
  play(4);
  // Steps 0 and 1 are seen, so the waves must start at 3.5 s as for a returning player.
  EXPECT_TRUE(next->waveManager()->isRunning());
  EXPECT_FALSE(next->isLevelPaused());
}

INSTANTIATE_TEST_SUITE_P(Ways, TutorialLeaveTest,
                         testing::Values(LeaveCase{"quit", false}, LeaveCase{"baseLost", true}),
                         [](const testing::TestParamInfo<LeaveCase>& p) { return std::string(p.param.name); });

}  // namespace
