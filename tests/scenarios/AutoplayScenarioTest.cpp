// The autoplay at the moments a player has to act, each in a returning player's level built
// in-process, headless, with its touches going through the engine's input path: with money it
// opens the upgrade window, buys what its list wants by pressing the goods' buttons and closes it;
// with a base in stock it rebuilds a fallen base in the rebuild window; without one it declines
// and restarts from the game-over window.

#include "support/HeadlessGame.h"

#include "app/ZNAppSettings.h"
#include "app/ZNAutoplay.h"
#include "arsenal/ZNBase.h"
#include "battle/ZNLevel.h"
#include "battle/ZNWaveManager.h"
#include "data/ZNExternalSettings.h"
#include "data/ZNPlayerInfo.h"
#include "data/ZNWeapon.h"
#include "engine/core/Director.h"
#include "engine/platform/replay/InjectingBackend.h"
#include "engine/scene/Scene.h"
#include "ui/ZNGameOverWindow.h"
#include "ui/ZNRebuildBaseWindow.h"
#include "ui/ZNUpgradeWindow.h"
#include "ui/ZNWindowManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

using engine::Director;

namespace {

class AutoplayScenarioTest : public testing::Test {
 protected:
  void SetUp() override {
    auto options = testing_support::HeadlessGame::Options::levelInProcess(1280, 720);
    options.drawEvery = 1000000;
    options.seed = 11;
    game.start(options);
    injector = std::make_unique<engine::InjectingBackend>(
        game.backend(), [this](std::vector<engine::InputEvent>& out) { autoplay.play(out); });
    game.attach(*injector);
    ZNAppSettings::instance()->init();
    player = ZNPlayerInfo::instance();
    player->init();
    ZNExternalSettings::instance()->init();
    for (int step = 0; step < ZNPlayerInfo::TUTORIAL_STEPS_COUNT; ++step) player->setTutorialStep(step, true);
  }

  // The director reads its input from the injector: it goes first.
  void TearDown() override {
    game.shutDown();
    injector.reset();
    game.finish();
  }

  // Frames until `done` holds (true) or `limit` frames have passed (false).
  bool playUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      game.frame();
      if (done()) return true;
    }
    return false;
  }

  ZNLevel* startLevel() {
    Director::getInstance()->runWithScene(ZNLevel::scene());
    playUntil([] { return ZNLevel::_instance && ZNLevel::_instance->isBuilt(); }, 60);
    return ZNLevel::_instance;
  }

  static ZNWindow* openWindow() { return ZNWindowManager::instance()->currentWindow(); }

  ZNAutoplay autoplay{ZNAutoplay::Strategy::BALANCED};
  testing_support::HeadlessGame game;
  std::unique_ptr<engine::InjectingBackend> injector;
  ZNPlayerInfo* player = nullptr;
};

TEST_F(AutoplayScenarioTest, BuysWhatItsListWantsInTheUpgradeWindowAndPlaysOn) {
  player->addMoney(5000);
  ZNLevel* level = startLevel();
  ASSERT_NE(level, nullptr);
  bool windowSeen = false;
  // The balanced list begins with the first star tier (1,500) and the ground turret (3,000); the
  // meteor's first tier (1,500) is too dear for the 500 left.
  ASSERT_TRUE(playUntil(
      [&] {
        windowSeen = windowSeen || dynamic_cast<ZNUpgradeWindow*>(openWindow());
        return windowSeen && !openWindow();
      },
      600))
      << "the upgrade window was " << (windowSeen ? "never closed" : "never opened");
  EXPECT_EQ(player->getWeaponUpgrade(ZNWeapon::TYPE_STAR), 1);
  EXPECT_TRUE(player->getUpgrade(ZNPlayerInfo::GROUND_TURRET));
  EXPECT_NE(level->turret(), nullptr) << "the turret bought stands in the level";
  EXPECT_EQ(player->getWeaponUpgrade(ZNWeapon::TYPE_METEOR), 0);
  EXPECT_EQ(player->money(), 500);
  EXPECT_FALSE(level->isLevelPaused());
  // With nothing it can pay for, it does not open the window again.
  EXPECT_FALSE(playUntil([] { return openWindow() != nullptr; }, 120));
}

TEST_F(AutoplayScenarioTest, RebuildsTheFallenBaseWithABaseInStock) {
  player->addBases(1);
  ZNLevel* level = startLevel();
  ASSERT_NE(level, nullptr);
  level->base()->onHit(2 * ZNBase::MAX_HP);
  ASSERT_TRUE(level->base()->isLost());
  bool offered = false;
  ASSERT_TRUE(playUntil(
      [&] {
        offered = offered || dynamic_cast<ZNRebuildBaseWindow*>(openWindow());
        return offered && !level->base()->isLost();
      },
      600))
      << (offered ? "the rebuild window was left alone" : "no rebuild window");
  EXPECT_EQ(player->bases(), 0);
  EXPECT_EQ(level->base()->getHp(), ZNBase::MAX_HP);
  EXPECT_TRUE(playUntil([&] { return !openWindow() && !level->isLevelPaused(); }, 60));
}

TEST_F(AutoplayScenarioTest, WithoutABaseInStockDeclinesAndStartsANewGame) {
  ZNLevel* level = startLevel();
  ASSERT_NE(level, nullptr);
  level->base()->onHit(2 * ZNBase::MAX_HP);
  std::set<std::string> windows;
  // The new level may take the old one's address; a base standing again tells it apart.
  ASSERT_TRUE(playUntil(
      [&] {
        if (dynamic_cast<ZNRebuildBaseWindow*>(openWindow())) windows.insert("rebuild");
        if (dynamic_cast<ZNGameOverWindow*>(openWindow())) windows.insert("game over");
        ZNLevel* now = ZNLevel::_instance;
        return windows.count("game over") && now && now->isBuilt() && !now->base()->isLost();
      },
      // The rebuild window opens 3 s after the fall and would give up by itself 5 s later.
      60 * 7))
      << "windows seen: " << windows.size();
  EXPECT_EQ(windows.size(), 2u);
  EXPECT_EQ(ZNLevel::_instance->waveManager()->waveIndex(), 0) << "the new game begins at its first wave";
}

}  // namespace
