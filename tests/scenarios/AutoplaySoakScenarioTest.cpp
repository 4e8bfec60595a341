// The soak run: the autoplay plays a new game from the main menu, headless, with a fixed seed,
// through wave 45 (into the waves' loop), and every frame the game must hold together: the level
// is paused exactly while a window is open; every moving body belongs to a node on the scene and
// a dead robot's body goes within a frame; money and score move only by kills (which pay both
// alike), by purchases in the upgrade window, by the base's fall (which takes the game's money)
// and by a new level's reset; and each completed wave is on disk as the checkpoint before the
// next frame. Simulated without drawing.
//
// GEARFALL_SOAK_FRAMES=N plays on for N frames in all, through game overs and new games, with the
// same checks (the README's long soak).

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

// What the checks remember from one frame to the next.
struct Watch {
  const ZNLevel* level = nullptr;
  float levelTime = 0;
  int money = 0;
  unsigned score = 0;
  int completed = 0;
  std::set<const ZNEnemy*> deadWithBody;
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

void checkPause(const Watch& watch, ZNLevel* level) {
  const bool windowOpen = ZNWindowManager::hasInstance() && ZNWindowManager::instance()->currentWindow();
  ASSERT_EQ(level->isLevelPaused(), windowOpen) << "frame " << watch.frame;
}

void checkBodies(Watch& watch, ZNLevel* level) {
  // The base keeps its own body (its node stands where its picture needs it, not at the body).
  const b2Body* baseBody = level->base() ? level->base()->getBody() : nullptr;
  for (b2Body* body = level->world()->GetBodyList(); body; body = body->GetNext()) {
    if (body->GetType() == b2_staticBody || body == baseBody) continue;
    auto* node = reinterpret_cast<engine::Node*>(body->GetUserData().pointer);
    ASSERT_NE(node, nullptr) << "a moving body without its node, frame " << watch.frame;
    ASSERT_NE(node->getParent(), nullptr) << "a body whose node left the scene, frame " << watch.frame;
  }
  // A robot killed by a timed action (the armageddon's blow) loses its body at the next update.
  std::set<const ZNEnemy*> deadWithBody;
  for (const auto& robot : level->enemyManager()->getActiveEnemies()) {
    if (robot->alive || !robot->getBody()) continue;
    ASSERT_EQ(watch.deadWithBody.count(robot.get()), 0u)
        << "model " << robot->getModel() << " kept its body after its death, frame " << watch.frame;
    deadWithBody.insert(robot.get());
  }
  watch.deadWithBody.swap(deadWithBody);
}

// Kills pay money and score alike; purchases spend money only in the upgrade window; the base's
// fall takes the game's money; a new level starts the score again. A new level may take the old
// one's address: its clock starting again tells it apart.
void checkMoney(Watch& watch, ZNLevel* level) {
  ZNPlayerInfo* profile = ZNPlayerInfo::instance();
  const int money = profile->money();
  const unsigned score = profile->score();
  const bool newLevel = level != watch.level || level->levelTime() < watch.levelTime;
  const bool upgrading =
      ZNWindowManager::hasInstance() && dynamic_cast<ZNUpgradeWindow*>(ZNWindowManager::instance()->currentWindow());
  if (!newLevel) {
    const long earned = static_cast<long>(score) - static_cast<long>(watch.score);
    ASSERT_GE(earned, 0) << "the score fell in a level, frame " << watch.frame;
    if (money > watch.money) {
      ASSERT_EQ(money - watch.money, earned) << "money came without a kill's score, frame " << watch.frame;
    } else {
      ASSERT_EQ(earned, 0) << "score came without a kill's money, frame " << watch.frame;
      const bool baseLost = level->base() && level->base()->isLost();
      if (money < watch.money) {
        ASSERT_TRUE(upgrading || baseLost) << "money went outside the upgrade window, frame " << watch.frame;
      }
    }
  }
  watch.level = level;
  watch.levelTime = level->levelTime();
  watch.money = money;
  watch.score = score;
}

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
  testing_support::HeadlessGame::markTutorialDoneInStore();

  ZNAutoplay autoplay;
  Watch watch;
  Director* director = Director::getInstance();
  engine::InjectingBackend input(game.backend(), [&](std::vector<engine::InputEvent>& out) {
    ZNLevel* level = ZNLevel::_instance;
    if (level && level->isBuilt()) {
      checkPause(watch, level);
      checkBodies(watch, level);
      checkMoney(watch, level);
      checkCheckpoint(watch);
      if (testing::Test::HasFatalFailure()) director->end();
    }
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
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_GE(watch.mostCompleted, kWavesToReach) << "the best game completed " << watch.mostCompleted
                                                << " waves in " << watch.frame << " frames";
}

}  // namespace
