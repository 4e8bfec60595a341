// What a player sees of the menu and the level's windows, drawn headless with the real renderer
// and compared with the reference pictures in tests/golden/expected (default tolerance: each
// channel within 8, at most 1% of the pixels off), one set per renderer. The game is started as the program starts it
// and driven through the backend's input events; the fixed frame time makes every run draw the
// same frames.

#include "game/ui/UiTestSupport.h"
#include "support/GoldenImage.h"
#include "support/HeadlessGame.h"
#include "support/TestPaths.h"

#include "app/ZNApp.h"
#include "arsenal/ZNBase.h"
#include "battle/ZNLevel.h"
#include "data/ZNAchievementManager.h"
#include "data/ZNPlayerInfo.h"
#include "engine/core/Director.h"
#include "engine/platform/Screenshot.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "ui/ZNAchievementsWindow.h"
#include "ui/ZNAnimatedGearButton.h"
#include "ui/ZNGameOverWindow.h"
#include "ui/ZNLevelGui.h"
#include "ui/ZNMainMenu.h"
#include "ui/ZNPauseWindow.h"
#include "ui/ZNRebuildBaseWindow.h"
#include "ui/ZNWindowManager.h"

#include <gtest/gtest.h>


using engine::Director;
using engine::InputEvent;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 600;

class WindowScreensScenarioTest : public testing::Test {
 protected:
  void SetUp() override {
    auto options = testing_support::HeadlessGame::Options::startedAsTheProgram(kWidth, kHeight);
    options.seed = 7;
    game.start(options);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    game.frame();
  }

  void TearDown() override { game.finish(); }

  void frame(int count = 1) { game.frame(count); }

  void input(InputEvent::Type type) {
    InputEvent event;
    event.type = type;
    game.backend().injectEvent(event);
    frame();
  }

  void tapButton(engine::Node* root, int tag) {
    engine::MenuItem* item = ui_test::findButton(root, tag);
    ASSERT_NE(item, nullptr) << "no button tagged " << tag;
    game.backend().injectTap(0, ui_test::screenCentre(item));
    frame();
  }

  static engine::Node* runningLayer() {
    engine::Scene* scene = Director::getInstance()->getRunningScene();
    return scene && scene->getChildrenCount() > 0 ? scene->getChildren()[0].get() : nullptr;
  }

  // A new game from the menu, built and two seconds into its intro.
  ZNLevel* startNewGame() {
    tapButton(runningLayer(), ZNMainMenu::TAG_NEW_GAME);
    for (int i = 0; i < 60 && !(ZNLevel::_instance && ZNLevel::_instance->isBuilt()); ++i) frame();
    frame(120);
    return ZNLevel::_instance;
  }

  ::testing::AssertionResult screenMatches(const std::string& name) {
    engine::Image shot;
    if (!engine::captureFrame(game.backend().renderDevice(), shot)) return ::testing::AssertionFailure() << "no frame";
    return testing_support::matchesGolden(shot, testing_support::goldenNameFor(name, !game.backend().usesGpuRenderer()));
  }

  testing_support::HeadlessGame game;
  ZNApp app;
};

TEST_F(WindowScreensScenarioTest, MainMenuForANewAndForAReturningPlayer) {
  frame(60);
  ASSERT_NE(dynamic_cast<ZNMainMenu*>(runningLayer()), nullptr);
  EXPECT_TRUE(screenMatches("main_menu_new_player"));

  // One completed wave later the menu offers to continue.
  ZNPlayerInfo::instance()->saveGameOnLevelComplete();
  Director::getInstance()->replaceScene(ZNMainMenu::scene());
  frame(61);
  ASSERT_NE(ui_test::findButton(runningLayer(), ZNMainMenu::TAG_CONTINUE), nullptr);
  EXPECT_TRUE(screenMatches("main_menu_saved_game"));
}

TEST_F(WindowScreensScenarioTest, TheBackKeyPausesTheLevelUnderThePauseWindow) {
  ZNLevel* level = startNewGame();
  ASSERT_NE(level, nullptr);
  input(InputEvent::Type::BackKey);
  frame(30);
  ASSERT_NE(dynamic_cast<ZNPauseWindow*>(ZNWindowManager::instance()->currentWindow()), nullptr);
  ASSERT_TRUE(level->isLevelPaused());
  EXPECT_TRUE(screenMatches("pause_window"));
}

// The level a new player first sees: the base, the stars' button, the wave bar, the counters and the
// pause button on the ground strip, the dimmed aiming stick over the base.
TEST_F(WindowScreensScenarioTest, ANewGameShowsTheLevelWithItsHud) {
  ZNLevel* level = startNewGame();
  ASSERT_NE(level, nullptr);
  frame(30);
  ASSERT_NE(level->levelGui(), nullptr);
  EXPECT_TRUE(screenMatches("level_hud"));
}

// The base falls: rubble, then 3 s later the rebuild offer; declining leads on to the game-over
// window.
TEST_F(WindowScreensScenarioTest, TheRebuildOfferAndThenTheGameOverWindow) {
  ZNLevel* level = startNewGame();
  ASSERT_NE(level, nullptr);
  ZNWindowManager* windows = ZNWindowManager::instance();
  level->base()->onHit(ZNBase::MAX_HP);
  frame(3 * 60 + 30);
  auto* rebuild = dynamic_cast<ZNRebuildBaseWindow*>(windows->currentWindow());
  ASSERT_NE(rebuild, nullptr) << "the lost base offers the rebuild";
  EXPECT_TRUE(screenMatches("rebuild_base_window"));

  tapButton(rebuild, ZNAnimatedGearButton::BTN_DECLINE);
  frame(30);
  ASSERT_NE(dynamic_cast<ZNGameOverWindow*>(windows->currentWindow()), nullptr);
  EXPECT_TRUE(screenMatches("game_over_window"));
}

// A returning player with a few achievements (a ground boss, the 9th wave, a hundred kills)
// loses the base and, from the game-over window, opens the achievements: the won icons stand in
// their sockets, the others are empty, and a tapped empty socket still tells what it asks for.
TEST_F(WindowScreensScenarioTest, TheAchievementsWindowFromTheGameOverWindow) {
  ZNAchievementManager::releaseInstance();
  ZNAchievementManager* achievements = ZNAchievementManager::instance();
  achievements->reportAchievement(ACHIEVEMENT_GROUND_BOSS, 0);
  achievements->reportAchievement(ACHIEVEMENT_WAVE_9, 0);
  for (int kill = 0; kill < 100; ++kill) achievements->reportAchievement(ACHIEVEMENT_KILLS_100, 0);
  achievements->saveAchievements();

  ZNLevel* level = startNewGame();
  ASSERT_NE(level, nullptr);
  ZNWindowManager* windows = ZNWindowManager::instance();
  level->base()->onHit(ZNBase::MAX_HP);
  frame(3 * 60 + 30);
  ASSERT_NE(dynamic_cast<ZNRebuildBaseWindow*>(windows->currentWindow()), nullptr);
  tapButton(windows->currentWindow(), ZNAnimatedGearButton::BTN_DECLINE);
  frame(30);
  ZNWindow* gameOver = windows->currentWindow();
  ASSERT_NE(dynamic_cast<ZNGameOverWindow*>(gameOver), nullptr);
  tapButton(gameOver, ZNAnimatedGearButton::BTN_ACHIEVEMENTS);
  frame(30);
  auto* window = dynamic_cast<ZNAchievementsWindow*>(windows->currentWindow());
  ASSERT_NE(window, nullptr);
  tapButton(window, ACHIEVEMENT_WAVE_18);
  frame(5);
  EXPECT_EQ(window->countLabel()->getString(), "3/18 ACHIEVEMENTS");
  EXPECT_EQ(window->descriptionLabel()->getString(), "survive 18 waves");
  EXPECT_TRUE(screenMatches("achievements_window"));
  ZNAchievementManager::releaseInstance();
}

}  // namespace
