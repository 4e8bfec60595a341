// The achievements window over a level, its state read from the stored achievements and its
// buttons pressed as a player presses them.

#include "game/battle/LevelFixture.h"
#include "engine/storage/UserDefault.h"
#include "game/ui/UiTestSupport.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/MenuItem.h"
#include "ui/ZNAchievementsWindow.h"
#include "ui/ZNAnimatedGearButton.h"
#include "ui/ZNGameOverWindow.h"
#include "ui/ZNWindowManager.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using ui_test::findButton;
using ui_test::screenCentre;

namespace {

constexpr const char* kClick = "sound/Click 1.ogg";
// Every achievement that has an icon.
const std::set<int> kIconIds = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

class AchievementsWindowTest : public LevelFixture {
 protected:
  void startLevel() {
    level = buildLevel(engine::Size(1024, 600));
    ASSERT_NE(level, nullptr);
    frame();
    windows = ZNWindowManager::instance();
  }

  // The achievements as a returning player's store holds them, read afresh by the manager.
  static void storeAchievements(const std::vector<const char*>& flags,
                                const std::vector<std::pair<const char*, int>>& counters) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    for (const char* key : flags) store->setBoolForKey(key, true);
    for (const auto& [key, value] : counters) store->setIntegerForKey(key, value);
    ZNAchievementManager::releaseInstance();
  }

  ZNAchievementsWindow* openWindow() {
    auto* window = ZNAchievementsWindow::create();
    windows->showWindow(window);
    play(0.3f);
    return window;
  }

  // The icon buttons by achievement: every item of the window's menu but the close button (which
  // shares tag 0 with the first boss icon).
  static std::map<int, engine::MenuItem*> icons(engine::Node* window) {
    std::map<int, engine::MenuItem*> found;
    engine::MenuItem* close = findButton(window, ZNAnimatedGearButton::BTN_GO);
    if (!close) return found;
    for (const auto& child : close->getParent()->getChildren()) {
      auto* item = dynamic_cast<engine::MenuItem*>(child.get());
      if (item && item != close) found[item->getTag()] = item;
    }
    return found;
  }

  // The icons a player can see (those not fully transparent).
  static std::set<int> visibleIcons(engine::Node* window) {
    std::set<int> shown;
    for (const auto& [id, icon] : icons(window)) {
      if (icon->getOpacity() > 0) shown.insert(id);
    }
    return shown;
  }

  void pressIcon(engine::Node* window, int id) {
    const std::map<int, engine::MenuItem*> all = icons(window);
    ASSERT_EQ(all.count(id), 1u) << "no icon for " << id;
    tap(screenCentre(all.at(id)));
  }

  ZNLevel* level = nullptr;
  ZNWindowManager* windows = nullptr;
};

struct StateCase {
  const char* name;
  std::vector<const char*> flags;
  std::vector<std::pair<const char*, int>> counters;
  int won;
  std::set<int> shown;
};

class AchievementsStateTest : public AchievementsWindowTest, public testing::WithParamInterface<StateCase> {};

// The count, the bar's share and the visible icons all follow what the manager holds as won: a
// counter short of its mark is not won, and achievements without an icon still count, except the
// first kill and the hundred upgrades.
TEST_P(AchievementsStateTest, CountBarAndIconsFollowTheManager) {
  const StateCase& c = GetParam();
  storeAchievements(c.flags, c.counters);
  startLevel();
  ZNAchievementsWindow* window = openWindow();

  EXPECT_EQ(ZNAchievementsWindow::wonCount(*ZNAchievementManager::instance()), c.won);
  ASSERT_NE(window->countLabel(), nullptr);
  EXPECT_EQ(window->countLabel()->getString(), std::to_string(c.won) + "/18 ACHIEVEMENTS");
  engine::Sprite* front = window->progressFront();
  const float fullWidth = front->getTexture()->contentSize().width;
  EXPECT_NEAR(front->getTextureRect().size.width, fullWidth * c.won / 18.0f, 0.01f);
  EXPECT_EQ(visibleIcons(window), c.shown);
  EXPECT_EQ(icons(window).size(), kIconIds.size());
}

INSTANTIATE_TEST_SUITE_P(
    States, AchievementsStateTest,
    testing::Values(
        StateCase{"fresh", {}, {}, 0, {}},
        StateCase{"someWon",
                  {"achievementKillBoss1", "achievementSurviveWave18", "achievementKillFirstEnemy"},
                  {{"achievementKill10Enemies", 100}, {"achievementKill100Enemies", 999},
                   {"achievementAnnihilator", 2}, {"achievement20UfosKilled", 20},
                   {"achievement100Upgrades", 100}, {"achievementEarn1Money", 10000}},
                  5, {0, 4, 7, 10}},
        StateCase{"everything",
                  {"achievementKillBoss1", "achievementKillBoss2", "achievementKillBoss3",
                   "achievementSurviveWave9", "achievementSurviveWave18", "achievementSurviveWave27",
                   "achievementKillFirstEnemy", "achievementUpgradeAllGorund", "achievementUpgradeAlAir",
                   "achievementUpgradeAllSpace"},
                  {{"achievementKill10Enemies", 100}, {"achievementKill100Enemies", 1000},
                   {"achievementKill1000Enemies", 10000}, {"achievementEarn1Money", 10000},
                   {"achievementEarn10Money", 100000}, {"achievementEarn1000Money", 1000000},
                   {"achievementAnnihilator", 3}, {"achievementBaseRegeneration", 1000},
                   {"achievement20UfosKilled", 20}, {"achievement100Upgrades", 100}},
                  18, kIconIds}),
    [](const testing::TestParamInfo<StateCase>& p) { return p.param.name; });

// A fresh player sees no icon, yet each one tapped tells what it asks for; the text stays until
// another icon is tapped, and the icons make no sound.
TEST_F(AchievementsWindowTest, AnIconNotWonStillShowsItsDescription) {
  startLevel();
  ZNAchievementsWindow* window = openWindow();
  engine::AudioEngine::getInstance()->unloadEffect(kClick);

  pressIcon(window, ACHIEVEMENT_KILLS_1100);
  EXPECT_EQ(window->descriptionLabel()->getString(), "kill 10 enemies");
  pressIcon(window, ACHIEVEMENT_KILLS_1100);
  EXPECT_EQ(window->descriptionLabel()->getString(), "kill 10 enemies");
  pressIcon(window, ACHIEVEMENT_GROUND_BOSS);
  EXPECT_EQ(window->descriptionLabel()->getString(), "kill 1 boss");
  pressIcon(window, ACHIEVEMENT_ARMAGEDDONS_3);
  EXPECT_EQ(window->descriptionLabel()->getString(), "annihilator");
  EXPECT_FALSE(engine::AudioEngine::getInstance()->isEffectLoaded(kClick));
  EXPECT_EQ(windows->currentWindow(), window);
}

TEST_F(AchievementsWindowTest, TheCloseButtonClicksAndClosesOverTheGameOverWindow) {
  startLevel();
  ZNGameOverWindow* gameOver = ZNGameOverWindow::create();
  windows->showWindow(gameOver);
  play(0.3f);
  tap(screenCentre(findButton(gameOver, ZNAnimatedGearButton::BTN_ACHIEVEMENTS)));
  play(0.3f);
  engine::RefPtr<ZNAchievementsWindow> window = dynamic_cast<ZNAchievementsWindow*>(windows->currentWindow());
  ASSERT_NE(window, nullptr) << "the achievements button opens the window";
  EXPECT_EQ(windows->windows().size(), 2u);
  engine::AudioEngine::getInstance()->unloadEffect(kClick);

  tap(screenCentre(findButton(window, ZNAnimatedGearButton::BTN_GO)));
  EXPECT_TRUE(engine::AudioEngine::getInstance()->isEffectLoaded(kClick)) << "the close button clicks";
  EXPECT_EQ(windows->currentWindow(), gameOver);
  EXPECT_TRUE(gameOver->hasFocus());
  EXPECT_TRUE(level->isLevelPaused());
  play(0.5f);
  EXPECT_EQ(window->getParent(), nullptr) << "slid out and removed";
}

// Under the achievements window, the game-over window's restart button lies below the
// description strip; a tap there must not end the game behind the player's back.
TEST_F(AchievementsWindowTest, TheGameOverButtonsBelowDoNotAnswer) {
  startLevel();
  ZNGameOverWindow* gameOver = ZNGameOverWindow::create();
  windows->showWindow(gameOver);
  play(0.3f);
  const engine::Vec2 restart = screenCentre(findButton(gameOver, ZNAnimatedGearButton::BTN_RESTART));
  tap(screenCentre(findButton(gameOver, ZNAnimatedGearButton::BTN_ACHIEVEMENTS)));
  play(0.3f);
  ZNWindow* window = windows->currentWindow();
  ASSERT_NE(dynamic_cast<ZNAchievementsWindow*>(window), nullptr);

  tap(restart);
  frame(30);
  EXPECT_EQ(ZNLevel::_instance, level) << "the level was not restarted";
  EXPECT_EQ(windows->currentWindow(), window);
}

}  // namespace
