/*
 * Checks how reported kills, scores and single events turn into achievement progress, and which
 * wins are passed on to the platform layer. A test feeds reportAchievement() on the manager
 * singleton, drains the recording host with takeReports() and compares the numbers that arrived,
 * in order. progress() and isWon() show the manager's own side of the same events.
 * dropSingletons() stands for a restart, after which only saved progress is left.
 */
#include "ProfileStoreTest.h"

#include "support/RecordingHost.h"
#include "vq_game_services/game_services.h"

#include <map>
#include <memory>

namespace {

// The platform layer set up as the game sets it up, with a host that records what reaches it and
// confirms nothing: every call of report_achievement() then reaches the host, a repeat as a retry.
class ZNAchievementManagerTest : public ProfileStoreTest {
 protected:
  void SetUp() override {
    ProfileStoreTest::SetUp();
    vq::game_services::init_info info;
    // Achievement 7 is registered as "ach7"; takeReports() depends on this form when it cuts off
    // the first three letters to get the number back.
    for (int id = 0; id < ACHIEVEMENTS_COUNT; ++id) info.add_achievement(id, "ach" + std::to_string(id));
    vq::game_services::init(info);
    vq::game_services::set_host(&host);
  }

  // The platform layer lets go of the host before the fixture that owns it is destroyed, and the
  // empty setup leaves no achievements registered for the next test.
  void TearDown() override {
    vq::game_services::set_host(nullptr);
    vq::game_services::init({});
    ProfileStoreTest::TearDown();
  }

  // Asks for the instance on every use, because a pointer kept across dropSingletons() would refer
  // to the manager from before the restart.
  static ZNAchievementManager* manager() { return ZNAchievementManager::instance(); }

  // The achievement numbers that reached the host since the last call, in order.
  std::vector<int> takeReports() {
    std::vector<int> ids;
    for (const auto& call : host.callsNamed("report_achievement")) {
      EXPECT_EQ(call.args[1], "100");
      ids.push_back(std::stoi(call.args[0].substr(3)));
    }
    host.clearCalls();
    return ids;
  }

  testing_support::RecordingHost host;
};

using Reports = std::vector<int>;

TEST_F(ZNAchievementManagerTest, KillChainWinsAtTheFirstHundredthEleventhHundredthAndEleventhThousandthKill) {
  std::map<int, Reports> reportsByKill;
  // One report is one kill, even with an amount of 0. The tiers fill one after another: 100 kills,
  // 1000 more up to 1100, 10000 more up to 11100. The first kill also counts towards the hundred,
  // and kill 11101 shows that a finished chain stays silent.
  for (int kill = 1; kill <= 11101; ++kill) {
    manager()->reportAchievement(ACHIEVEMENT_KILLS_100, 0);
    Reports reports = takeReports();
    if (!reports.empty()) reportsByKill[kill] = reports;
  }
  const std::map<int, Reports> expected = {
      {1, {ACHIEVEMENT_FIRST_KILL}},
      {100, {ACHIEVEMENT_KILLS_100}},
      {1100, {ACHIEVEMENT_KILLS_1100}},
      {11100, {ACHIEVEMENT_KILLS_11100}},
  };
  EXPECT_EQ(reportsByKill, expected);
  for (ACHIEVEMENTS id : {ACHIEVEMENT_FIRST_KILL, ACHIEVEMENT_KILLS_100, ACHIEVEMENT_KILLS_1100,
                          ACHIEVEMENT_KILLS_11100}) {
    EXPECT_EQ(manager()->progress(id), ZNAchievementManager::mark(id)) << id;
  }
}

// For the mark 10000 the limit is 9998: 5000 + 4998 is only added up, 1 more wins and sets
// progress to 10000. Whatever a winning gain has beyond the mark is dropped, so a gain of 20000
// leaves the next tier at 0.
TEST_F(ZNAchievementManagerTest, ScoreChainWinsATierOnceItsTotalWouldPassTwoBelowTheMark) {
  struct Case {
    const char* what;
    std::vector<int> amounts;
    Reports reports;
    int tier10, tier11;
  };
  const std::vector<Case> cases = {
      {"one gain of 20000", {20000}, {ACHIEVEMENT_SCORE_10000}, 10000, 0},
      {"exactly 9998 is only added", {5000, 4998}, {}, 9998, 0},
      {"then any positive gain wins", {9998, 1}, {ACHIEVEMENT_SCORE_10000}, 10000, 0},
      {"a gain of 0 at 9998 is nothing", {9998, 0}, {}, 9998, 0},
      {"the next tier counts afresh", {10000, 700, 99298}, {ACHIEVEMENT_SCORE_10000}, 10000, 99998},
      {"all three tiers", {10000, 100000, 2000000},
       {ACHIEVEMENT_SCORE_10000, ACHIEVEMENT_SCORE_110000, ACHIEVEMENT_SCORE_1110000}, 10000,
       100000},
      {"a negative amount is ignored", {-500, 300}, {}, 300, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The old manager goes first, so that the one created by the next report reads the new storage
    // directory and starts from nothing.
    dropSingletons();
    engine::UserDefault::setStorageDirectory(testing_support::freshDirForCurrentTest());
    for (int amount : c.amounts) manager()->reportAchievement(ACHIEVEMENT_SCORE_10000, amount);
    EXPECT_EQ(takeReports(), c.reports);
    EXPECT_EQ(manager()->progress(ACHIEVEMENT_SCORE_10000), c.tier10);
    EXPECT_EQ(manager()->progress(ACHIEVEMENT_SCORE_110000), c.tier11);
  }
}

TEST_F(ZNAchievementManagerTest, OneOffAchievementsReachThePlatformOnlyOnce) {
  for (ACHIEVEMENTS id :
       {ACHIEVEMENT_GROUND_BOSS, ACHIEVEMENT_AIR_BOSS, ACHIEVEMENT_SPACE_BOSS, ACHIEVEMENT_WAVE_9,
        ACHIEVEMENT_WAVE_18, ACHIEVEMENT_WAVE_27, ACHIEVEMENT_ALL_GROUND_UPGRADES,
        ACHIEVEMENT_ALL_AIR_UPGRADES, ACHIEVEMENT_ALL_SPACE_UPGRADES}) {
    manager()->reportAchievement(id, 0);
    // A second report that got through would show up as a retry, so a single number in the list
    // proves that the manager itself stopped it.
    manager()->reportAchievement(id, 0);
    EXPECT_EQ(takeReports(), Reports{id});
    EXPECT_TRUE(manager()->isWon(id));
  }
}

TEST_F(ZNAchievementManagerTest, SingleCountersWinOnTheirMarkAndThenStop) {
  const std::map<ACHIEVEMENTS, int> marks = {{ACHIEVEMENT_ARMAGEDDONS_3, 3},
                                             {ACHIEVEMENT_REGENERATION_1000, 1000},
                                             {ACHIEVEMENT_UFOS_20, 20},
                                             {ACHIEVEMENT_UPGRADES_100, 100}};
  for (const auto& [id, mark] : marks) {
    for (int i = 1; i < mark; ++i) manager()->reportAchievement(id, 0);
    EXPECT_EQ(takeReports(), Reports{}) << id;
    EXPECT_EQ(manager()->progress(id), mark - 1);
    manager()->reportAchievement(id, 0);
    manager()->reportAchievement(id, 0);
    EXPECT_EQ(takeReports(), Reports{id});
    EXPECT_EQ(manager()->progress(id), mark);
  }
}

TEST_F(ZNAchievementManagerTest, IdsReachedOnlyThroughAChainOrUnknownDoNothing) {
  // An amount of 50000 would win the 10000-point tier if one of these ids were taken for a score.
  for (int id : {6, 8, 9, 11, 12, 20, 1000, -1}) {
    manager()->reportAchievement(ACHIEVEMENTS(id), 50000);
  }
  EXPECT_EQ(takeReports(), Reports{});
  for (int id = 0; id < ACHIEVEMENTS_COUNT; ++id) EXPECT_EQ(manager()->progress(ACHIEVEMENTS(id)), 0);
}

TEST_F(ZNAchievementManagerTest, SavedProgressContinuesAfterARestartAndUnsavedProgressIsLost) {
  for (int i = 0; i < 99; ++i) manager()->reportAchievement(ACHIEVEMENT_KILLS_100, 0);
  manager()->reportAchievement(ACHIEVEMENT_SPACE_BOSS, 0);
  for (int i = 0; i < 3; ++i) manager()->reportAchievement(ACHIEVEMENT_ARMAGEDDONS_3, 0);
  manager()->reportAchievement(ACHIEVEMENT_SCORE_10000, 4000);
  manager()->saveAchievements();
  manager()->reportAchievement(ACHIEVEMENT_UFOS_20, 0);  // after the save: lost with the process
  takeReports();

  dropSingletons();

  // The stored keys do not match the achievements' names: the count to 100 lives under a key with
  // 10 in it. Renaming a key would lose the progress saved under it.
  EXPECT_EQ(store()->getIntegerForKey("achievementKill10Enemies"), 99);
  EXPECT_TRUE(store()->getBoolForKey("achievementKillFirstEnemy"));
  EXPECT_TRUE(store()->getBoolForKey("achievementKillBoss3"));
  EXPECT_EQ(store()->getIntegerForKey("achievementAnnihilator"), 3);
  EXPECT_EQ(store()->getIntegerForKey("achievementEarn1Money"), 4000);
  EXPECT_EQ(manager()->progress(ACHIEVEMENT_UFOS_20), 0);

  manager()->reportAchievement(ACHIEVEMENT_KILLS_100, 0);
  manager()->reportAchievement(ACHIEVEMENT_SPACE_BOSS, 0);
  manager()->reportAchievement(ACHIEVEMENT_ARMAGEDDONS_3, 0);
  // 4000 saved + 5998 = 9998, the highest total that is only added; the next single point wins.
  manager()->reportAchievement(ACHIEVEMENT_SCORE_10000, 5998);
  EXPECT_EQ(takeReports(), Reports{ACHIEVEMENT_KILLS_100}) << "no second first kill either";
  manager()->reportAchievement(ACHIEVEMENT_SCORE_10000, 1);
  EXPECT_EQ(takeReports(), Reports{ACHIEVEMENT_SCORE_10000});
}

TEST_F(ZNAchievementManagerTest, StoredValuesOutsideTheirRangeAreBroughtBackIntoIt) {
  // Written before the test's first manager() call, so that the manager meets these values when it
  // loads. 7 is cut to the mark of 3, -4 is raised to 0, and a text that is no boolean counts as
  // not won.
  store()->setIntegerForKey("achievementAnnihilator", 7);
  store()->setIntegerForKey("achievement20UfosKilled", -4);
  store()->setStringForKey("achievementKillBoss1", "maybe");

  EXPECT_EQ(manager()->progress(ACHIEVEMENT_ARMAGEDDONS_3), 3);
  EXPECT_EQ(manager()->progress(ACHIEVEMENT_UFOS_20), 0);
  EXPECT_FALSE(manager()->isWon(ACHIEVEMENT_GROUND_BOSS));
  manager()->reportAchievement(ACHIEVEMENT_ARMAGEDDONS_3, 0);
  EXPECT_EQ(takeReports(), Reports{}) << "a counter stored at its mark never reports again";
}

}  // namespace
