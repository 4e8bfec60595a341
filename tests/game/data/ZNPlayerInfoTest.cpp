/*
 * Checks the player profile through its public calls and through what it leaves in the store:
 * first-start gift, money, stocks, upgrade texts, scores, tutorial flags and the saved game. A
 * test usually starts a level, changes the profile, then reads the getters, the sealed texts or
 * the counted events. Many tests then restart the app, so that the values they read come from the
 * store and not from memory. The profile is a singleton, so the pointer from before a restart must
 * be replaced by the one restartApp returns.
 */
#include "ProfileStoreTest.h"

#include "app/ZNEventListerner.h"

#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Counts deliveries by event name. An entry comes into being when its first event arrives, so an
// empty map means that nothing was announced.
class EventCounter final : public ZNEventListerner {
 public:
  void handleEvent(const std::string& name) override { ++counts[name]; }
  std::map<std::string, int> counts;
};

class ZNPlayerInfoTest : public ProfileStoreTest {
 protected:
  // A started app at the beginning of a level.
  ZNPlayerInfo* startLevel() {
    // init() comes before reset(): the tests that write to the store beforehand rely on this pair
    // to bring those values into the profile.
    ZNPlayerInfo* profile = ZNPlayerInfo::instance();
    profile->init();
    profile->reset();
    return profile;
  }

  // Counts of every profile event from now on, by name.
  std::map<std::string, int>& listenToAll(ZNPlayerInfo* profile) {
    // A second call replaces the counter and starts again from nothing. The returned reference
    // points into the counter, so it must not be used after another call or after beforeDrop() has
    // released it.
    _events = std::make_unique<EventCounter>();
    for (const char* event :
         {ZNPlayerInfo::EVENT_MONEY_CHANGE, ZNPlayerInfo::EVENT_BASES_CHANGE,
          ZNPlayerInfo::EVENT_SHIELDS_CHANGE, ZNPlayerInfo::EVENT_ARMAGEDDONS_CHANGE}) {
      _events->listenTo(profile, event);
    }
    return _events->counts;
  }

  // Releases the listener while the profile it listens to still exists. Map references handed out
  // by listenToAll() end here.
  void beforeDrop() override { _events.reset(); }

 private:
  std::unique_ptr<EventCounter> _events;
};

TEST_F(ZNPlayerInfoTest, FirstStartGivesTwoArmageddonsAndNothingElse) {
  ZNPlayerInfo* profile = startLevel();

  EXPECT_EQ(profile->armageddons(), 2);
  EXPECT_EQ(profile->shields(), 0);
  EXPECT_EQ(profile->bases(), 0);
  EXPECT_EQ(profile->money(), 0);
  EXPECT_EQ(profile->moneyStr(), "0");
  EXPECT_EQ(profile->getCurrentLevel(), 0);
  EXPECT_EQ(profile->maxScore(), 0);
  // Each step is checked twice, in the profile and in the store, so a step stored as done but not
  // loaded would show as well.
  for (int step = 0; step < ZNPlayerInfo::TUTORIAL_STEPS_COUNT; ++step) {
    EXPECT_FALSE(profile->tutorialStep(step)) << step;
    EXPECT_FALSE(store()->getBoolForKey("tutorial" + std::to_string(step), false)) << step;
  }
  EXPECT_FALSE(profile->isGameRated());
  EXPECT_TRUE(profile->needShowExcuseMessage());
  EXPECT_EQ(sealedText("29gb29yb42nuv2924"), "2");
  EXPECT_EQ(sealedText("785bv6ctv2358"), "1");
  // The first level start writes the empty upgrade texts and marks them initialised.
  EXPECT_EQ(sealedText("286vb20468efgoeg4"), "00_10_20_30_40_50");
  EXPECT_EQ(sealedText("286gv84f28ogbf"), "00_10_20");
  EXPECT_TRUE(store()->getBoolForKey("ew79rgh0rw8g7erwgpr08"));
  EXPECT_TRUE(store()->getBoolForKey("8g247084gb48fg"));

  // A gift given again on the second start would show here as 4 if added to the stock; a stock
  // that was not stored would show as 0.
  profile = restartApp();
  EXPECT_EQ(profile->armageddons(), 2) << "the gift comes only once";
}

TEST_F(ZNPlayerInfoTest, SpendingTakesLevelMoneyFirstThenPermanentMoney) {
  ZNPlayerInfo* profile = startLevel();
  profile->addMoney(300);
  profile->addPermanentMoney(1000);
  auto& events = listenToAll(profile);

  profile->removeMoney(200);
  EXPECT_EQ(profile->levelMoney(), 100);
  EXPECT_EQ(profile->permanentMoney(), 1000);

  profile->removeMoney(-50);
  EXPECT_EQ(profile->money(), 1100);
  EXPECT_EQ(events["money_change"], 1) << "a negative amount is not a change";

  // 400 is more than the 100 of level money left, so the level part drops to 0 and the other 300
  // come from the permanent 1000, leaving 700.
  profile->removeMoney(400);
  EXPECT_EQ(profile->levelMoney(), 0);
  EXPECT_EQ(profile->permanentMoney(), 700);
  EXPECT_EQ(profile->moneyStr(), "700");
  EXPECT_EQ(events["money_change"], 2);

  profile = restartApp();
  EXPECT_EQ(profile->permanentMoney(), 700);
}

TEST_F(ZNPlayerInfoTest, RemovingFiveHundredFromThreeHundredAndAThousandLeavesZeroAndEightHundred) {
  ZNPlayerInfo* profile = startLevel();
  profile->addMoney(300);
  profile->addPermanentMoney(1000);
  EXPECT_EQ(profile->moneyStr(), "1300");

  // Level money covers 300 of the 500. The remaining 200 come from the permanent money: 1000 - 200
  // = 800.
  profile->removeMoney(500);

  EXPECT_EQ(profile->levelMoney(), 0);
  EXPECT_EQ(profile->permanentMoney(), 800);
  EXPECT_EQ(profile->moneyStr(), "800");
  // The singletons are dropped before the sealed text is read, so the check is on what remains in
  // the store once the profile is gone.
  dropSingletons();
  EXPECT_EQ(sealedText("kgjoewgh3g3hwhb"), "800");
}

// One table drives the same steps for three stocks. The lambdas hold the profile pointer, so the
// table is valid only while that profile lives, and no restart may happen inside this test.
TEST_F(ZNPlayerInfoTest, StocksAreStoredAtOnceAndAnnouncedEvenWhenARemoveIsRefused) {
  struct Stock {
    const char* key;
    const char* event;
    std::function<void(int)> add;
    std::function<int(int)> remove;
    std::function<int()> count;
  };
  ZNPlayerInfo* p = startLevel();
  auto& events = listenToAll(p);
  const std::vector<Stock> stocks = {
      {"e97bvn-3507-gh34", "shields_change", [p](int n) { p->addShields(n); },
       [p](int n) { return p->removeShields(n); }, [p] { return p->shields(); }},
      {"29gb29yb42nuv2924", "armageddons_change", [p](int n) { p->addArmageddons(n); },
       [p](int n) { return p->removeArmageddons(n); }, [p] { return p->armageddons(); }},
      {"79hr3bg8934g9p34gbv", "bases_change", [p](int n) { p->addBases(n); },
       [p](int n) { return p->removeBases(n); }, [p] { return p->bases(); }},
  };
  for (const Stock& stock : stocks) {
    SCOPED_TRACE(stock.event);
    // The stocks do not start equal: a first start gives two armageddons but no shields or bases,
    // so the expected values are worked out from the count found here.
    const int start = stock.count();
    stock.add(1);
    EXPECT_EQ(sealedText(stock.key), std::to_string(start + 1));
    // A remove returns what is left, not what was taken. With armageddons, start is 2 and the add
    // makes 3; asking for 4 is refused and returns 3, then asking for 3 returns 0.
    EXPECT_EQ(stock.remove(start + 2), start + 1) << "one short: nothing taken";
    EXPECT_EQ(stock.remove(start + 1), 0);
    EXPECT_EQ(sealedText(stock.key), "0");
    // Three events for three calls: the add, the refused remove and the remove that empties the
    // stock.
    EXPECT_EQ(events[stock.event], 3);
  }
  EXPECT_EQ(events["money_change"], 0);
  p->addShields(3);
  p->addBases(2);
  EXPECT_EQ(p->shieldsStr(), "3");
  EXPECT_EQ(p->basesStr(), "2");
}

TEST_F(ZNPlayerInfoTest, RestartAfterThreeWavesContinuesAtWaveFourWithTheCheckpointMoney) {
  ZNPlayerInfo* profile = startLevel();
  // Each save raises the level by one and records the money so far: 100, then 300, then 600.
  for (int wave = 1; wave <= 3; ++wave) {
    profile->addMoney(100 * wave);
    profile->addScore(100 * wave);
    profile->saveGameOnLevelComplete();
  }
  // Half of wave 4, then the app is gone without another save.
  profile->addMoney(450);
  profile->removeMoney(50);

  profile = restartApp();
  // reset() begins the level from the saved game. The 400 net earned in the unfinished wave is
  // gone, and the score starts again at 0 because it is not part of the checkpoint.
  profile->reset();

  EXPECT_EQ(profile->getCurrentLevel(), 3) << "three waves done: the next level plays wave 4";
  EXPECT_EQ(profile->levelMoney(), 600);
  EXPECT_EQ(profile->moneyStr(), "600");
  EXPECT_EQ(profile->score(), 0u);
}

// The profile is played in a child process, because only a real kill skips destructors and any
// save at exit. The parent first touches the profile after the child has ended, so it sees just
// what had reached the store.
TEST_F(ZNPlayerInfoTest, ProfileKilledBetweenCheckpointsReloadsTheLastCheckpoint) {
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    ZNPlayerInfo* profile = startLevel();
    profile->addMoney(400);
    profile->saveGameOnLevelComplete();
    profile->addMoney(250);
    // Level money is now 400 + 250 - 100 = 550, but the checkpoint still says 400. Storing the
    // purchase on the next line must not store the extra 150 as checkpoint money.
    profile->removeMoney(100);
    profile->setUpgrade(ZNPlayerInfo::GROUND_TURRET, true);  // purchases are stored at once
    profile->addMoney(5000);
    std::raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Confirms that the child died from its own SIGKILL. An earlier crash or a normal exit would
  // make the checks below meaningless.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

  ZNPlayerInfo* profile = startLevel();

  EXPECT_EQ(profile->getCurrentLevel(), 1);
  EXPECT_EQ(profile->money(), 400);
  EXPECT_TRUE(profile->getUpgrade(ZNPlayerInfo::GROUND_TURRET));
  EXPECT_EQ(profile->armageddons(), 2);
  EXPECT_FALSE(logged("ZNProfileSeal")) << "every value written before the kill passes its check";
}

TEST_F(ZNPlayerInfoTest, UpgradeTextsHaveTheirFixedFormsAndReloadIntoTheMaps) {
  ZNPlayerInfo* profile = startLevel();

  // Each pair in the text is an index digit followed by a value digit, and pairs are joined by
  // underscores. Weapon 2 at tier 3 therefore turns the last pair from 20 into 23.
  profile->setWeaponUpgrade(2, 3);
  EXPECT_EQ(sealedText("286gv84f28ogbf"), "00_10_23");
  EXPECT_TRUE(logged("ZNPlayerInfo::saveWeaponUpgrades 00_10_23"));
  profile->setWeaponUpgrade(0, 3);
  EXPECT_EQ(sealedText("286gv84f28ogbf"), "03_10_23");

  profile->setUpgrade(ZNPlayerInfo::BASE_UPGRADE_2, true);
  EXPECT_EQ(sealedText("286vb20468efgoeg4"), "00_11_20_30_40_50");
  EXPECT_TRUE(logged("ZNPlayerInfo::saveBaseUpgrades 00_11_20_30_40_50"));
  // This upgrade has index 5, so it shows as 51 in the last pair, while switching the other one
  // off turns 11 back into 10.
  profile->setUpgrade(ZNPlayerInfo::MOON_UPGRADE_2, true);
  profile->setUpgrade(ZNPlayerInfo::BASE_UPGRADE_2, false);
  EXPECT_EQ(sealedText("286vb20468efgoeg4"), "00_10_20_30_40_51");

  // Weapon indexes run from 0 to 2 and tiers from 0 to 5. Weapon 3 and tier 6 each lie one past
  // the end, and both calls must leave the text alone.
  profile->setWeaponUpgrade(3, 1);
  profile->setWeaponUpgrade(1, 6);
  EXPECT_EQ(sealedText("286gv84f28ogbf"), "03_10_23") << "no such weapon or tier";

  // Emptied so that the load lines found below can only come from the restart.
  logLines.clear();
  profile = restartApp();
  profile->reset();
  EXPECT_TRUE(logged("ZNPlayerInfo::loadBaseUpgrades 00_10_20_30_40_51"));
  EXPECT_TRUE(logged("ZNPlayerInfo::loadWeaponUpgrades 03_10_23"));
  EXPECT_TRUE(logged("5 1"));
  EXPECT_EQ(profile->getWeaponUpgrade(0), 3);
  EXPECT_EQ(profile->getWeaponUpgrade(1), 0);
  EXPECT_EQ(profile->getWeaponUpgrade(2), 3);
  EXPECT_TRUE(profile->getUpgrade(ZNPlayerInfo::MOON_UPGRADE_2));
  EXPECT_FALSE(profile->getUpgrade(ZNPlayerInfo::BASE_UPGRADE_2));
}

TEST_F(ZNPlayerInfoTest, BestScoreIsStoredAsDecimalTextOnlyWhenBeaten) {
  // Written before the profile starts, so that init() finds it. The value is plain text, which is
  // why this test reads the store directly and not through sealedText().
  store()->setStringForKey("mnb2567afg", "1500");
  ZNPlayerInfo* profile = startLevel();
  EXPECT_EQ(profile->maxScore(), 1500);

  profile->addScore(1200);
  profile->checkMaxScore();
  EXPECT_EQ(store()->getStringForKey("mnb2567afg"), "1500");

  // The score adds up to 1200 + 800 = 2000, which beats 1500. The 1200 alone did not, so the
  // stored text had to stay as it was.
  profile->addScore(800);
  profile->checkMaxScore();
  EXPECT_EQ(store()->getStringForKey("mnb2567afg"), "2000");

  profile = restartApp();
  EXPECT_EQ(profile->maxScore(), 2000);
  EXPECT_EQ(profile->score(), 0u);
}

TEST_F(ZNPlayerInfoTest, NewGameWipesProgressAndUpgradesButKeepsStocksAndPermanentMoney) {
  ZNPlayerInfo* profile = startLevel();
  profile->addShields(2);
  profile->addBases(1);
  profile->addPermanentMoney(900);
  profile->addMoney(300);
  profile->setUpgrade(ZNPlayerInfo::AIR_TURRET, true);
  profile->setWeaponUpgrade(1, 4);
  profile->setTutorialStep(5, true);
  profile->addScore(3000);
  profile->checkMaxScore();
  // Two saves bring the level to 2, so the 0 expected later proves a wipe and not a game that
  // never advanced.
  profile->saveGameOnLevelComplete();
  profile->saveGameOnLevelComplete();

  profile->resetCurrentSavedGame();
  // reset() after the wipe is what makes the profile show the wiped upgrades. Without it the
  // upgrades in memory stay, as the next test shows.
  profile->reset();

  EXPECT_EQ(profile->getCurrentLevel(), 0);
  EXPECT_EQ(profile->money(), 900);
  for (int type = 0; type < ZNPlayerInfo::WEAPON_TYPES_COUNT; ++type) {
    EXPECT_EQ(profile->getWeaponUpgrade(type), 0) << type;
  }
  for (int u = 0; u < ZNPlayerInfo::SINGLE_UPGRADES_COUNT; ++u) {
    EXPECT_FALSE(profile->getUpgrade(ZNPlayerInfo::SingleUpgrade(u))) << u;
  }
  EXPECT_EQ(profile->shields(), 2);
  EXPECT_EQ(profile->bases(), 1);
  EXPECT_EQ(profile->armageddons(), 2);
  EXPECT_TRUE(profile->tutorialStep(5));

  profile = restartApp();
  EXPECT_EQ(profile->money(), 900);
  EXPECT_EQ(profile->maxScore(), 3000);
  EXPECT_EQ(profile->getCurrentLevel(), 0);
}

TEST_F(ZNPlayerInfoTest, BaseRebuiltWithinTheLevelKeepsItsUpgradesButRestartsTheStoredGame) {
  ZNPlayerInfo* profile = startLevel();
  profile->addMoney(5000);
  profile->setUpgrade(ZNPlayerInfo::BASE_UPGRADE_1, true);
  profile->setWeaponUpgrade(0, 2);
  profile->saveGameOnLevelComplete();
  profile->saveGameOnLevelComplete();
  auto& events = listenToAll(profile);

  profile->resetCurrentSavedGame();  // the base falls

  // This must come before any lookup with events[...], because a lookup adds an entry and the map
  // would no longer be empty.
  EXPECT_TRUE(events.empty()) << "nothing is announced";
  EXPECT_EQ(profile->moneyStr(), "5000") << "the label keeps its text until the next change";
  EXPECT_EQ(profile->levelMoney(), 0);
  EXPECT_TRUE(profile->getUpgrade(ZNPlayerInfo::BASE_UPGRADE_1));
  EXPECT_EQ(profile->getWeaponUpgrade(0), 2);
  // Memory and store differ on purpose from here on: the upgrades still work in the running level,
  // while the stored texts are already those of a new game.
  EXPECT_EQ(sealedText("286vb20468efgoeg4"), "00_10_20_30_40_50");
  EXPECT_EQ(sealedText("286gv84f28ogbf"), "00_10_20");

  profile->addMoney(70);  // the rebuilt base plays on
  profile->saveGameOnLevelComplete();
  // The saved game counts from the beginning again: one wave done, not three, and 70 in money,
  // with nothing left of the 5000.
  EXPECT_EQ(sealedText("bg72480pgv2pu2gh"), "1");
  EXPECT_EQ(sealedText("8ewg9hg2473r5"), "70");

  profile->setUpgrade(ZNPlayerInfo::GROUND_TURRET, true);  // the next purchase saves the maps
  // The whole map is written, not just the new purchase, so the upgrade that had lived on in
  // memory returns to the store beside it. The weapon text has its own save and stays wiped,
  // although tier 2 is still in memory.
  EXPECT_EQ(sealedText("286vb20468efgoeg4"), "01_10_21_30_40_50");
  EXPECT_EQ(sealedText("286gv84f28ogbf"), "00_10_20");
}

TEST_F(ZNPlayerInfoTest, TutorialStepsAndFlagsSurviveARestart) {
  ZNPlayerInfo* profile = startLevel();
  profile->setTutorialStep(0, true);
  profile->setTutorialStep(13, true);
  // Steps run from 0 to 13, so 14 is the first index outside. It must be ignored without even
  // creating a key in the store.
  profile->setTutorialStep(14, true);
  profile->isGameRated(true);
  profile->onShowExcuseMessage();

  profile = restartApp();

  EXPECT_TRUE(profile->tutorialStep(0));
  EXPECT_FALSE(profile->tutorialStep(1));
  EXPECT_TRUE(profile->tutorialStep(13));
  EXPECT_FALSE(profile->tutorialStep(14)) << "there are fourteen steps";
  EXPECT_TRUE(store()->getBoolForKey("tutorial13"));
  EXPECT_FALSE(store()->hasKey("tutorial14"));
  EXPECT_TRUE(profile->isGameRated());
  EXPECT_FALSE(profile->needShowExcuseMessage());
}

TEST_F(ZNPlayerInfoTest, ScoreGainsCountTowardsTheScoreAchievements) {
  ZNPlayerInfo* profile = startLevel();
  // 9000 is progress towards the 10000 but does not win. The next 5000 bring the total to 14000,
  // which passes the limit without having to hit it exactly.
  profile->addScore(9000);
  EXPECT_EQ(ZNAchievementManager::instance()->progress(ACHIEVEMENT_SCORE_10000), 9000);
  profile->addScore(5000);
  EXPECT_TRUE(ZNAchievementManager::instance()->isWon(ACHIEVEMENT_SCORE_10000));
  EXPECT_EQ(profile->score(), 14000u);
}

}  // namespace
