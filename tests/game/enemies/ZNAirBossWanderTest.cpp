// How far and how long the looping air bosses wander off the screen, over many seeds, in a real
// level with no one firing at them. A boss that stayed out of the player's reach would stall its
// wave. Nothing is timed here: the numbers are screen widths and seconds of game time.
//
// The seeds and the game time per boss can be raised for a longer measurement:
//   GEARFALL_WANDER_SEEDS=200 GEARFALL_WANDER_SECONDS=600 build/dev/tests/game_tests --gtest_filter='ZNAirBossWander*'

#include "game/battle/LevelFixture.h"

#include "enemies/ZNBossAir.h"
#include "enemies/ZNBossAir2.h"
#include "enemies/ZNEnemyManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int fromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  const int parsed = value ? std::atoi(value) : 0;
  return parsed > 0 ? parsed : fallback;
}

// Where the boss's centre went once it had entered (x in screen widths, y in screen heights) and
// its longest stretch wholly off the screen, in seconds.
struct Wander {
  float minX = 1, maxX = 0, minY = 1, maxY = 0;
  float longestOut = 0;

  void add(const Wander& w) {
    minX = std::min(minX, w.minX);
    maxX = std::max(maxX, w.maxX);
    minY = std::min(minY, w.minY);
    maxY = std::max(maxY, w.maxY);
    longestOut = std::max(longestOut, w.longestOut);
  }
};

class ZNAirBossWanderTest : public LevelFixture, public testing::WithParamInterface<ZNEnemyInfo::Model> {
 protected:
  // One boss from its entry for `seconds`; whatever it launches is shot down at once, so the base
  // stands and the level never pauses for a window.
  Wander fly(ZNLevel* level, long seed, float seconds) {
    srand48(seed);
    ZNEnemyManager* manager = level->enemyManager();
    engine::RefPtr<ZNEnemy> boss = manager->addEnemyWithModel(GetParam());
    const float W = level->screenSize().width;
    const float H = level->screenSize().height;
    Wander wander;
    bool entered = false;
    float outFor = 0;
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      frame();
      for (const auto& robot : manager->getActiveEnemies()) {
        if (robot != boss) robot->setDamage(robot->getHp() + 1, ZNProjectile::TYPE_STAR);
      }
      const float halfWidth = 0.5f * boss->getContentSize().width * boss->getScaleX();
      const float halfHeight = 0.5f * boss->getContentSize().height * boss->getScaleY();
      const float x = boss->getPositionX();
      const float y = boss->getPositionY();
      if (!entered) entered = x + halfWidth < W;
      if (!entered) continue;
      wander.minX = std::min(wander.minX, x / W);
      wander.maxX = std::max(wander.maxX, x / W);
      wander.minY = std::min(wander.minY, y / H);
      wander.maxY = std::max(wander.maxY, y / H);
      const bool out = x - halfWidth > W || x + halfWidth < 0 || y - halfHeight > H;
      outFor = out ? outFor + kFrame : 0;
      wander.longestOut = std::max(wander.longestOut, outFor);
    }
    boss->setDamage(boss->getHp() + 1, ZNProjectile::TYPE_STAR);
    play(1);
    return wander;
  }
};

TEST_P(ZNAirBossWanderTest, TheLoopingBossStaysWithinThePlayersReach) {
  ZNLevel* level = buildLevel();
  ZNPlayerInfo::instance()->setTutorialStep(2, true);
  const int seeds = fromEnvironment("GEARFALL_WANDER_SEEDS", 4);
  const float seconds = static_cast<float>(fromEnvironment("GEARFALL_WANDER_SECONDS", 90));
  Wander worst;
  for (int seed = 1; seed <= seeds; ++seed) {
    const Wander w = fly(level, seed, seconds);
    worst.add(w);
    EXPECT_EQ(w.longestOut, 0) << "seed " << seed << ": off the screen for " << w.longestOut << " s";
  }
  std::printf("model %d, %d seeds x %.0f s: x %.3f .. %.3f W, y %.3f .. %.3f H, longest wholly off the screen %.2f s\n",
              static_cast<int>(GetParam()), seeds, static_cast<double>(seconds), static_cast<double>(worst.minX),
              static_cast<double>(worst.maxX), static_cast<double>(worst.minY), static_cast<double>(worst.maxY),
              static_cast<double>(worst.longestOut));
  EXPECT_GT(worst.minX, 0) << "past the left edge";
  EXPECT_LT(worst.maxX, 1) << "past the right edge";
  EXPECT_LT(worst.maxY, 1) << "above the top";
}

INSTANTIATE_TEST_SUITE_P(Bosses, ZNAirBossWanderTest, testing::Values(ZNEnemyInfo::BOSS_AIR, ZNEnemyInfo::BOSS_AIR2),
                         [](const testing::TestParamInfo<ZNEnemyInfo::Model>& param) {
                           return param.param == ZNEnemyInfo::BOSS_AIR ? std::string("Airship") : std::string("Box");
                         });

}  // namespace
