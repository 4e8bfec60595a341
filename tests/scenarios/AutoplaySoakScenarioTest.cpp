// The soak run: the autoplay plays a new player's game from the main menu, headless, with a fixed
// seed, through the tutorial and on to wave 45 (into the waves' loop), and every frame the game
// must hold together: the rules of BattleInvariants (pause, bodies, money and score), and each
// completed wave is on disk as the checkpoint before the next frame. Simulated without drawing.
//
// GEARFALL_SOAK_FRAMES=N plays on for N frames in all, through game overs and new games, with the
// same checks (the README's long soak).

#include "support/BattleInvariants.h"
#include "support/HeadlessGame.h"
#include "support/ProfileDescription.h"
#include "support/TestPaths.h"

#include "app/ZNApp.h"
#include "app/ZNAutoplay.h"
#include "arsenal/ZNBase.h"
#include "battle/ZNLevel.h"
#include "battle/ZNWaveManager.h"
#include "data/ZNPlayerInfo.h"
#include "enemies/ZNEnemy.h"
#include "enemies/ZNEnemyManager.h"
#include "engine/core/Director.h"
#include "engine/platform/replay/InjectingBackend.h"
#include "engine/storage/UserDefault.h"
#include "ui/ZNUpgradeWindow.h"
#include "ui/ZNWindowManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

using engine::Director;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr long kSeed = 1;
constexpr int kWavesToReach = 45;
// Wave 45 comes at about frame 100,000 with this seed; the rest is room for a slower game.
constexpr long kFrameLimit = 150000;

// What the checkpoint check remembers from one frame to the next.
struct Watch {
  int completed = 0;
  int mostCompleted = 0;
  long frame = 0;
};

class AutoplaySoakScenarioTest : public testing::Test {
 protected:
  void SetUp() override {
    auto options = testing_support::HeadlessGame::Options::startedAsTheProgram(kWidth, kHeight);
    options.drawEvery = 1000000;
    options.seed = kSeed;
    game.start(options);
  }

  void TearDown() override { game.finish(); }

  testing_support::HeadlessGame game;
};

// The store is read afresh from its file, as the next start would read it.
void checkCheckpoint(Watch& watch) {
  const int completed = ZNPlayerInfo::instance()->getCurrentLevel();
  if (completed > watch.completed) {
    engine::UserDefault::destroyInstance();
    ASSERT_EQ(testing_support::sealedValueInStore(ZNPlayerInfo::kCurrentLevelKey), std::to_string(completed))
        << "the checkpoint of wave " << completed << " is not on disk, frame " << watch.frame;
  }
  watch.completed = completed;
  if (completed > watch.mostCompleted) watch.mostCompleted = completed;
}

TEST_F(AutoplaySoakScenarioTest, ANewGamePlayedThroughWave45HoldsTogetherEveryFrame) {
  const char* framesWanted = std::getenv("GEARFALL_SOAK_FRAMES");
  const long frames = framesWanted ? std::atol(framesWanted) : kFrameLimit;
  ZNAutoplay autoplay;
  BattleInvariants invariants;
  Watch watch;
  Director* director = Director::getInstance();
  engine::InjectingBackend input(game.backend(), [&](std::vector<engine::InputEvent>& out) {
    for (const std::string& fault : invariants.afterFrame()) ADD_FAILURE() << fault << ", frame " << watch.frame;
    ZNLevel* level = ZNLevel::_instance;
    if (level && level->isBuilt()) checkCheckpoint(watch);
    if (testing::Test::HasFailure()) director->end();
    if (!framesWanted && watch.mostCompleted >= kWavesToReach) director->end();
    autoplay.play(out);
  });
  game.attach(input);

  ZNApp app;
  ASSERT_TRUE(app.applicationDidFinishLaunching());
  for (watch.frame = 0; watch.frame < frames && !director->hasEnded(); ++watch.frame) {
    game.frame();
  }
  RecordProperty("frames", std::to_string(watch.frame));
  ASSERT_FALSE(HasFailure());
  EXPECT_GT(invariants.kills(), 0);
  EXPECT_GT(invariants.purchases(), 0);
  EXPECT_GE(watch.mostCompleted, kWavesToReach) << "the best game completed " << watch.mostCompleted
                                                << " waves in " << watch.frame << " frames";
}

}  // namespace
