// The profile against damage, accidents and a player with a text editor: nothing already saved is
// lost, and nothing can be won back by editing the store or killing the app.

#include "ProfileStoreTest.h"

#include "data/ZNProfileSeal.h"
#include "support/ChildProcess.h"
#include "support/ProfileDescription.h"

#include <csignal>
#include <functional>
#include <map>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps each byte as it is, which the comparisons of whole files need. A file that
// cannot be opened gives an empty string.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces the whole content. The stream is a temporary, so the file is written out and closed by
// the end of the statement, before a test starts the app again.
void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

using testing_support::describeProfile;
const std::string kOldFormFixture = testing_support::legacyFixturePath();

// Works on the store's files directly. Tests change them only while the singletons are dropped,
// then start a level and compare describeProfile() with the text taken before the change.
class ZNProfileRecoveryTest : public ProfileStoreTest {
 protected:
  ZNPlayerInfo* startLevel() {
    ZNPlayerInfo* profile = ZNPlayerInfo::instance();
    profile->init();
    profile->reset();
    return profile;
  }

  // Dropping first forces the profile to be built again from the files, so the result shows what
  // was stored and not what was in memory.
  ZNPlayerInfo* restartLevel() {
    dropSingletons();
    return startLevel();
  }

  std::string storePath() const { return storeDir + "/" + engine::UserDefault::kFileName; }
  // The store keeps the generation before the current one under the same name with a suffix;
  // recovery falls back to it.
  std::string previousPath() const { return storePath() + engine::UserDefault::kPreviousSuffix; }

  // A played profile; its last save changes a setting only, so the save before it holds the same
  // profile.
  std::string playSomeGames() {
    ZNPlayerInfo* p = startLevel();
    p->addPermanentMoney(2345);
    p->addMoney(1700);
    for (int wave = 0; wave < 3; ++wave) p->saveGameOnLevelComplete();
    p->addShields(3);
    p->addBases(1);
    // The first start gave 2, so 1 is left. A later reading of 2 would mean that the gift had been
    // given again.
    p->removeArmageddons(1);
    p->setUpgrade(ZNPlayerInfo::BASE_UPGRADE_1, true);
    p->setUpgrade(ZNPlayerInfo::GROUND_TURRET, true);
    p->setWeaponUpgrade(0, 3);
    p->setWeaponUpgrade(2, 1);
    for (int step = 0; step < 5; ++step) p->setTutorialStep(step, true);
    p->addScore(4321);
    p->checkMaxScore();
    p->isGameRated(true);
    p->onShowExcuseMessage();
    store()->setBoolForKey("soundEnabled", false);
    store()->flush();
    // The description is taken after a restart, so it is what a load really yields. The drop that
    // follows leaves no live store that could write over the files a test is about to change.
    const std::string played = describeProfile(restartLevel());
    dropSingletons();
    return played;
  }
};

TEST_F(ZNProfileRecoveryTest, AProfileOfTheOldFormLoadsUnchangedAndIsSealedAnew) {
  // The old file must be in place before the first startLevel(), which would otherwise begin a new
  // profile.
  fs::copy_file(kOldFormFixture, storePath());

  EXPECT_EQ(describeProfile(startLevel()), testing_support::kLegacyFixtureProfile);
  EXPECT_EQ(ZNAchievementManager::instance()->progress(ACHIEVEMENT_KILLS_100), 7);
  EXPECT_TRUE(ZNAchievementManager::instance()->isWon(ACHIEVEMENT_GROUND_BOSS));
  // The file is read only after this drop, when the converted profile has been written.
  dropSingletons();

  const std::string converted = readFile(storePath());
  EXPECT_EQ(converted.find("_sig"), std::string::npos) << "the old checks are gone";
  EXPECT_EQ(converted.find("2345"), std::string::npos) << "the money is no longer readable";
  EXPECT_NE(store()->getStringForKey(ZNPlayerInfo::kConstMoneyKey), "2345");
  // Emptied between the two loads, so the last check speaks of the second one alone.
  logLines.clear();
  EXPECT_EQ(describeProfile(startLevel()), testing_support::kLegacyFixtureProfile);
  EXPECT_FALSE(logged("ZNProfileSeal")) << "read once, sealed in the new form since";
}

// Every line of the file in turn gets one byte changed, or the file is cut inside it.
TEST_F(ZNProfileRecoveryTest, NoSingleDamagedByteOrCutLosesAnythingOfTheProfile) {
  const std::string played = playSomeGames();
  const std::string good = readFile(storePath());
  const std::string previous = readFile(previousPath());

  size_t lines = 0;
  // The step relies on each line, the last included, ending in a newline. Without one, find()
  // returns npos, npos + 1 wraps to 0 and the loop would begin again.
  for (size_t start = 0; start < good.size(); start = good.find('\n', start) + 1, ++lines) {
    // The middle of the line: with a start of 10 and the newline at 30 this is 10 + 20 / 2 = 20.
    // The cut keeps the bytes before it.
    const size_t middle = start + (good.find('\n', start) - start) / 2;
    std::string flipped = good;
    // XOR with a value other than zero always yields a different byte, so no round runs on an
    // undamaged file.
    flipped[middle] = char(flipped[middle] ^ 0x04);
    for (const std::string& damaged : {flipped, good.substr(0, middle)}) {
      SCOPED_TRACE("line " + std::to_string(lines + 1) + (damaged.size() < good.size() ? " cut" : " changed"));
      // Both files are put back for each round, because the load before it repaired the store and
      // may have moved its generations on.
      writeFile(storePath(), damaged);
      writeFile(previousPath(), previous);
      EXPECT_EQ(describeProfile(restartLevel()), played);
      EXPECT_TRUE(logged("is damaged"));
      logLines.clear();
      // Loads a second time without new damage, to show that the repair reached the disk and not
      // just memory.
      EXPECT_EQ(describeProfile(restartLevel()), played) << "and the repaired file keeps it";
      // Without this drop a live store would still be there while the next round writes its
      // damaged files.
      dropSingletons();
    }
  }
  // Guards against a loop that passes because the file was nearly empty.
  EXPECT_GT(lines, 20u);
}

TEST_F(ZNProfileRecoveryTest, AnUnreadableStoreIsNeitherLostNorWrittenOver) {
  const std::string played = playSomeGames();
  const std::string good = readFile(storePath());
  // The directory stays open to everyone, so its rights do not stop the child from replacing the
  // file. That the file survives must be the store's own doing.
  fs::permissions(storeDir, fs::perms::all);
  fs::permissions(storePath(), fs::perms::none);

  const std::string inChild = testing_support::runInChild([] {
    ZNPlayerInfo* profile = ZNPlayerInfo::instance();
    profile->init();
    profile->reset();
    profile->addShields(5);
    profile->saveGameOnLevelComplete();
    return describeProfile(profile);
  }, /*withoutReadRights=*/true);

  // 3 shields from the played profile plus the 5 added here. The current file cannot be read, so
  // the 3 must come from the previous save, and the game goes on with it.
  EXPECT_NE(inChild.find("shields 8"), std::string::npos) << inChild;
  // The rights must return before the parent can compare the bytes. Both the added shields and the
  // completed level would have been reasons to write.
  fs::permissions(storePath(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(readFile(storePath()), good);
  EXPECT_EQ(describeProfile(restartLevel()), played);
}

// Edits of the stored money the way a player with a text editor might; each breaks the seal of
// the whole set, so the save before the edit is what loads, or, without it, the defaults.
TEST_F(ZNProfileRecoveryTest, AnEditedProtectedValueLoadsTheSaveBeforeOrNothing) {
  const std::string played = playSomeGames();
  const std::string good = readFile(storePath());
  const std::string previous = readFile(previousPath());
  const std::string key = ZNPlayerInfo::kConstMoneyKey;
  struct Edit {
    const char* what;
    std::function<void(engine::UserDefault*)> apply;
  };
  const std::vector<Edit> edits = {
      {"plain number", [&](auto* s) { s->setIntegerForKey(key, 999999); }},
      {"garbage text", [&](auto* s) { s->setStringForKey(key, "lots of money!"); }},
      {"another key's value",
       [&](auto* s) { s->setStringForKey(key, s->getStringForKey(ZNPlayerInfo::kBasesMoneyKey)); }},
  };
  for (const Edit& edit : edits) {
    for (const bool withPrevious : {true, false}) {
      SCOPED_TRACE(std::string(edit.what) + (withPrevious ? "" : ", no previous save"));
      writeFile(storePath(), good);
      writeFile(previousPath(), previous);
      // The edit goes through the store and is flushed, so the file itself is well formed and only
      // the seal over the protected values can object.
      edit.apply(store());
      ASSERT_TRUE(store()->flush());
      // The flush has just replaced the previous generation, so the wanted one is written again
      // here. An empty file plays the part of having no previous save.
      writeFile(previousPath(), withPrevious ? previous : "");
      dropSingletons();
      logLines.clear();

      ZNPlayerInfo* profile = restartLevel();
      EXPECT_TRUE(logged("ZNProfileSeal: the protected values fail their seal"));
      if (withPrevious) {
        EXPECT_EQ(describeProfile(profile), played);
      } else {
        EXPECT_EQ(profile->money(), 0);
        // With nothing to fall back to, the stock reads 0 and not 2: a failed seal must not look
        // like a first start.
        EXPECT_EQ(profile->armageddons(), 0) << "no first-start gift";
        EXPECT_TRUE(profile->tutorialStep(4)) << "the plain values are untouched";
      }
      dropSingletons();
    }
  }
}

TEST_F(ZNProfileRecoveryTest, RemovingTheFirstStartCheckOfAnOldProfileGivesNoGift) {
  fs::copy_file(kOldFormFixture, storePath());
  store()->deleteValueForKey("785bv6ctv2358_sig");
  ASSERT_TRUE(store()->flush());  // the file's own checksum is not keyed: anyone can redo it

  // 1 is the stock held in the old profile; a first start would give 2. The second load checks the
  // same for the file as converted by the first.
  EXPECT_EQ(startLevel()->armageddons(), 1);
  EXPECT_EQ(restartLevel()->armageddons(), 1);
}

// Each case starts from an empty directory, spends one of the two gifts, removes its keys and
// restarts.
TEST_F(ZNProfileRecoveryTest, NothingRemovedFromTheStoreEverReadsAsAFirstStart) {
  struct Removal {
    const char* what;
    std::vector<std::string> keys;
    bool previousToo;
  };
  const std::vector<Removal> removals = {
      {"the seal", {ZNProfileSeal::kSealKey}, false},
      {"the seal and the previous save", {ZNProfileSeal::kSealKey}, true},
      {"the first-start flag", {ZNPlayerInfo::kNotFirstRunKey}, true},
      {"the flag and the seal", {ZNPlayerInfo::kNotFirstRunKey, ZNProfileSeal::kSealKey}, true},
  };
  for (const Removal& removal : removals) {
    SCOPED_TRACE(removal.what);
    fs::remove_all(storeDir);
    ZNPlayerInfo* profile = startLevel();
    ASSERT_EQ(profile->removeArmageddons(1), 1);
    dropSingletons();
    for (const std::string& key : removal.keys) store()->deleteValueForKey(key);
    ASSERT_TRUE(store()->flush());
    // Done after the flush, because that flush itself leaves a previous generation behind, in
    // which the removed keys still exist.
    if (removal.previousToo) fs::remove(previousPath());

    // At most 1, not exactly 1: depending on what was removed, the stock may be recovered or fall
    // to 0, but it must not return to 2. The second restart checks the state that the first one
    // wrote.
    EXPECT_LE(restartLevel()->armageddons(), 1);
    EXPECT_LE(restartLevel()->armageddons(), 1);
    dropSingletons();
  }
}

// Whatever the store keeps for the armageddon stock at one moment, put back after it was spent and
// something was bought.
TEST_F(ZNProfileRecoveryTest, AnEarlierValueCopiedBackRestoresNothing) {
  ZNPlayerInfo* profile = startLevel();
  ASSERT_EQ(profile->armageddons(), 2);
  const std::string key = ZNPlayerInfo::kArmageddonsMoneyKey;
  std::map<std::string, std::string> earlier;
  for (const std::string& k : {key, key + "_sig", std::string(ZNProfileSeal::kSealKey)}) {
    // Takes only the keys that exist at this moment, so the test does not depend on which form the
    // checks are stored in.
    if (store()->hasKey(k)) earlier[k] = store()->getStringForKey(k);
  }
  profile->removeArmageddons(2);
  // The purchase gives the profile something newer to lose, so going back to an older save as a
  // whole would show too.
  profile->setUpgrade(ZNPlayerInfo::GROUND_TURRET, true);
  const std::string spentAndBought = describeProfile(profile);
  dropSingletons();
  for (const auto& [k, text] : earlier) store()->setStringForKey(k, text);
  ASSERT_TRUE(store()->flush());

  // The whole description is compared: the stock must not be 2 again, and the upgrade must still
  // be there.
  EXPECT_EQ(describeProfile(restartLevel()), spentAndBought);
}

// The upgrade window takes the money, then stores the purchase; then the app is killed.
TEST_F(ZNProfileRecoveryTest, APurchaseIsNotRefundedByKillingTheApp) {
  struct Purchase {
    const char* what;
    int permanent, earnedByCheckpoint, earnedSince, price;
    int moneyAfterRestart;
  };
  // The money after a restart is the permanent rest plus the smaller of the checkpoint and the
  // level money left. First row: 650 - 100 = 550 is above the checkpoint of 400, so 400. Second:
  // 1000 - 800 = 200. Third: the level pays 300 and the permanent money 200, so 800.
  const Purchase purchases[] = {
      {"paid from this wave's earnings", 0, 400, 250, 100, 400},
      {"paid partly from checkpointed money", 0, 1000, 0, 800, 200},
      {"paid partly from permanent money", 1000, 300, 0, 500, 800},
  };
  for (const Purchase& purchase : purchases) {
    SCOPED_TRACE(purchase.what);
    fs::remove_all(storeDir);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      ZNPlayerInfo* profile = startLevel();
      profile->addPermanentMoney(purchase.permanent);
      profile->addMoney(purchase.earnedByCheckpoint);
      profile->saveGameOnLevelComplete();
      profile->addMoney(purchase.earnedSince);
      // The money is taken first and the upgrade stored second, so storing the upgrade must carry
      // the lowered money with it. In the reverse order the kill could come before the price was
      // stored.
      profile->removeMoney(purchase.price);
      profile->setUpgrade(ZNPlayerInfo::GROUND_TURRET, true);
      std::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    ZNPlayerInfo* profile = startLevel();
    EXPECT_EQ(profile->money(), purchase.moneyAfterRestart);
    EXPECT_TRUE(profile->getUpgrade(ZNPlayerInfo::GROUND_TURRET));
    // The next round deletes the directory and forks, and the child must not inherit a profile
    // that is already loaded.
    dropSingletons();
  }
}

}  // namespace
