// The `gearfall` program started on a hostile machine, as a player might have it: a profile
// folder it may not write, a save file cut short or overwritten with noise between two starts, a
// balance document with a syntax error, pictures and sounds missing from its data, no sound card.
// Each time the game starts, says in its log what it could not do, keeps what the profile already
// held and ends by itself within a time limit.

#include "ProgramRun.h"

#include "data/ZNAchievementManager.h"
#include "data/ZNPlayerInfo.h"
#include "engine/storage/UserDefault.h"
#include "support/ProfileDescription.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;
using program_run::readFile;

namespace {

// Far above what any run here takes natively (a second or two), under the sanitizers or an
// emulator: past it the program counts as hung.
constexpr std::chrono::seconds kTimeLimit(300);
// Through the main menu only: nothing the player does changes the profile.
constexpr long kMenuFrames = 120;
// The level-aim replay: a new game, stars fired, weapon keys; a few seconds into the level.
constexpr long kLevelFrames = 900;
const std::string kLevelReplay = std::string(GEARFALL_SOURCE_DIR) + "/tests/replays/level-aim.replay";

bool mentions(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The end-of-run line of --print-state; empty when there is none.
std::string endState(const std::string& output) {
  const std::size_t at = output.rfind("state frame=");
  return at == std::string::npos ? std::string() : output.substr(at);
}

class FaultRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing_support::freshDirForCurrentTest();
    profileDir = dir + "/profile";
    fs::create_directories(profileDir);
  }

  void TearDown() override {
    // The folder may have been made read-only; the next run of the tests must be able to clear it.
    std::error_code ignored;
    fs::permissions(profileDir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec, ignored);
    for (const auto& entry : fs::directory_iterator(profileDir, ignored)) {
      fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                        fs::perms::others_read, ignored);
    }
    ZNPlayerInfo::releaseInstance();
    ZNAchievementManager::releaseInstance();
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setStorageDirectory("");
  }

  // A returning player's profile: a saved game at wave 3, money, stock, an achievement, the
  // tutorial done. Written as the game writes it, then played once by the program so the store
  // holds a previous generation too.
  void storeAReturningPlayer() {
    engine::UserDefault::setStorageDirectory(profileDir);
    ZNPlayerInfo* profile = ZNPlayerInfo::instance();
    profile->init();
    for (int step = 0; step < ZNPlayerInfo::TUTORIAL_STEPS_COUNT; ++step) profile->setTutorialStep(step, true);
    profile->addPermanentMoney(4321);
    profile->addBases(2);
    profile->addShields(3);
    for (int wave = 0; wave < 3; ++wave) profile->saveGameOnLevelComplete();
    ZNAchievementManager::instance()->reportAchievement(ACHIEVEMENT_GROUND_BOSS, 0);
    ZNAchievementManager::instance()->saveAchievements();
    engine::UserDefault::getInstance()->flush();
    ZNPlayerInfo::releaseInstance();
    ZNAchievementManager::releaseInstance();
    engine::UserDefault::destroyInstance();

    const program_run::Ending first = run(program_run::headlessArgs(profileDir, kMenuFrames));
    ASSERT_TRUE(first.exitedCleanly()) << first.describe() << ": " << errors;
    stored = loadedProfile();
  }

  // The profile and achievements as a later start of the game reads them.
  std::string loadedProfile() {
    ZNPlayerInfo::releaseInstance();
    ZNAchievementManager::releaseInstance();
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setStorageDirectory(profileDir);
    ZNPlayerInfo* profile = ZNPlayerInfo::instance();
    profile->init();
    profile->reset();
    std::string description = testing_support::describeProfile(profile);
    for (int id = 0; id < ACHIEVEMENTS_COUNT; ++id) {
      description += " a" + std::to_string(id) + "=" +
                     std::to_string(ZNAchievementManager::instance()->progress(static_cast<ACHIEVEMENTS>(id)));
    }
    engine::UserDefault::destroyInstance();
    return description;
  }

  program_run::Ending run(std::vector<std::string> args, program_run::Launch launch = {}) {
    launch.args = std::move(args);
    launch.errorFile = dir + "/run.err";
    launch.outputFile = dir + "/run.out";
    const pid_t pid = program_run::start(launch);
    EXPECT_GT(pid, 0);
    const program_run::Ending ending = program_run::waitForExit(pid, kTimeLimit);
    errors = readFile(launch.errorFile);
    output = readFile(launch.outputFile);
    EXPECT_FALSE(mentions(errors, "Sanitizer") || mentions(errors, "runtime error")) << errors;
    return ending;
  }

  // A new game from the menu as the level-aim replay plays it, headless, drawing only its last
  // frame, with the end-of-run line on standard output. The replay sets the seed and the frame.
  std::vector<std::string> levelArgs() const { return levelArgs(profileDir); }
  static std::vector<std::string> levelArgs(const std::string& profile) {
    return {"--headless", "--skip-tutorial", "--replay", kLevelReplay, "--frames", std::to_string(kLevelFrames),
            "--draw-every", "1000", "--profile-dir", profile, "--print-state"};
  }

  std::string storePath() const { return profileDir + "/" + engine::UserDefault::kFileName; }
  std::string logText() const { return readFile(profileDir + "/gearfall.log"); }

  // A data folder like the shipped one, file by file (links to the real files), without `left`.
  std::string dataCopyWithout(const std::vector<std::string>& left) {
    const fs::path source = std::string(GEARFALL_SOURCE_DIR) + "/assets";
    const fs::path copy = dir + "/data";
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
      const fs::path relative = fs::relative(entry.path(), source);
      if (entry.is_directory()) {
        fs::create_directories(copy / relative);
      } else if (std::find(left.begin(), left.end(), relative.generic_string()) == left.end()) {
        fs::create_symlink(entry.path(), copy / relative);
      }
    }
    return copy.string();
  }

  std::string dir;
  std::string profileDir;
  std::string stored;  // the profile before the hostile run
  std::string errors;  // the last run's standard error
  std::string output;  // and its standard output
};

// A new game is started and played on a profile that may not be written: the game says so and
// plays on; not a byte of the store changes.
TEST_F(FaultRunTest, AReadOnlyProfileFolderIsPlayedWithoutSaving) {
  storeAReturningPlayer();
  const std::string before = readFile(storePath());
  ::chmod(storePath().c_str(), 0444);
  ::chmod(profileDir.c_str(), 0555);

  program_run::Launch launch;
  launch.withoutRoot = true;
  const program_run::Ending ending = run(levelArgs(), launch);
  ASSERT_TRUE(ending.exitedCleanly()) << ending.describe() << ": " << errors;
  EXPECT_TRUE(mentions(errors, "cannot be written")) << errors;
  EXPECT_TRUE(mentions(output, "state frame=900")) << "the level ran to its end: " << output;
  EXPECT_EQ(readFile(storePath()), before);
}

struct DamageCase {
  const char* name;
  bool truncate;  // else the whole file is overwritten with noise of the same length
};

class StoreDamageTest : public FaultRunTest, public testing::WithParamInterface<DamageCase> {};

// Between two starts the save file is cut in half or overwritten with noise: the game starts,
// logs the damage, keeps the damaged bytes aside and still knows everything the profile held.
TEST_P(StoreDamageTest, ADamagedStoreBetweenStartsLosesNothing) {
  storeAReturningPlayer();
  std::string damaged = readFile(storePath());
  if (GetParam().truncate) {
    damaged.resize(damaged.size() / 2);
  } else {
    std::mt19937 noise(7);
    for (char& byte : damaged) byte = static_cast<char>(noise());
  }
  std::ofstream(storePath(), std::ios::binary | std::ios::trunc) << damaged;

  const program_run::Ending ending = run(program_run::headlessArgs(profileDir, kMenuFrames));
  ASSERT_TRUE(ending.exitedCleanly()) << ending.describe() << ": " << errors;
  const std::string log = logText();
  EXPECT_TRUE(mentions(log, "is damaged")) << log;
  EXPECT_EQ(readFile(storePath() + ".corrupt"), damaged) << "the damaged bytes are kept aside";
  EXPECT_EQ(loadedProfile(), stored);
}

INSTANTIATE_TEST_SUITE_P(Damage, StoreDamageTest,
                         testing::Values(DamageCase{"truncated", true}, DamageCase{"noise", false}),
                         [](const testing::TestParamInfo<DamageCase>& p) { return p.param.name; });

// A balance.xml with a syntax error in the data folder is named with its line, and the game plays
// exactly as it does on the built-in balance (same end state frame by frame).
TEST_F(FaultRunTest, ABrokenBalanceDocumentIsNamedAndTheBuiltInOneIsPlayed) {
  std::string balance = readFile(std::string(GEARFALL_SOURCE_DIR) + "/src/data/balance.xml");
  // The closing quote of the first robot's type: its attributes no longer parse.
  const std::string firstEnemy = "<enemy type=\"ground1\"";
  const std::size_t at = balance.find(firstEnemy);
  ASSERT_NE(at, std::string::npos);
  balance.erase(at + firstEnemy.size() - 1, 1);
  const int line = 1 + static_cast<int>(std::count(balance.begin(), balance.begin() + at, '\n'));
  const std::string data = dataCopyWithout({});
  std::ofstream(data + "/balance.xml") << balance;

  // Each run on a fresh profile of its own, so both play the same game.
  const program_run::Ending shipped = run(levelArgs(dir + "/shipped-profile"));
  ASSERT_TRUE(shipped.exitedCleanly()) << shipped.describe() << ": " << errors;
  const std::string shippedState = endState(output);
  ASSERT_FALSE(shippedState.empty()) << output;

  std::vector<std::string> args = levelArgs();
  args.insert(args.end(), {"--data-dir", data});
  const program_run::Ending broken = run(args);
  ASSERT_TRUE(broken.exitedCleanly()) << broken.describe() << ": " << errors;
  EXPECT_TRUE(mentions(errors, data + "/balance.xml does not parse")) << errors;
  EXPECT_TRUE(mentions(errors, "line " + std::to_string(line) + ")")) << errors;
  EXPECT_TRUE(mentions(errors, "playing the built-in balance")) << errors;
  EXPECT_EQ(endState(output), shippedState);
}

// Pictures of the menu and the level, a font's page and sounds are missing: each is named in the
// log and the game plays its level to the end.
TEST_F(FaultRunTest, MissingPicturesAndSoundsAreNamedAndTheGamePlaysOn) {
  const std::vector<std::string> missing = {"main_menu/main_menu_back.jpg", "level/sky.jpg", "level/moon/moon.png",
                                            "gui/buttons/pause_4.png", "fonts/impact64.png", "sound/Click 1.ogg",
                                            "sound/Weapon-Star.ogg"};
  std::vector<std::string> args = levelArgs();
  args.insert(args.end(), {"--data-dir", dataCopyWithout(missing)});

  const program_run::Ending ending = run(args);
  ASSERT_TRUE(ending.exitedCleanly()) << ending.describe() << ": " << errors;
  EXPECT_TRUE(mentions(output, "state frame=900")) << output;
  const std::string log = logText();
  for (const std::string& file : missing) EXPECT_TRUE(mentions(log, file)) << file << " not named in:\n" << log;
}

// Without a sound card (a driver that does not exist) the windowed game says so, plays silently
// and closes normally.
TEST_F(FaultRunTest, NoAudioDeviceIsNamedAndTheGamePlaysSilently) {
  program_run::Launch launch;
  launch.environment = {{"SDL_AUDIODRIVER", "no-such-driver"},
                        {"SDL_VIDEODRIVER", "offscreen"},
                        {"LSAN_OPTIONS", "suppressions=" + std::string(GEARFALL_SOURCE_DIR) +
                                             "/tests/desktop/lsan-system-libraries.supp"}};
  const program_run::Ending ending =
      run({"--seed", "7", "--window", "320x180", "--frames", "60", "--profile-dir", profileDir}, launch);
  ASSERT_TRUE(ending.exitedCleanly()) << ending.describe() << ": " << errors;
  EXPECT_TRUE(mentions(errors, "no sound output")) << errors;
  EXPECT_TRUE(mentions(logText(), "audio driver dummy")) << logText();
}

}  // namespace
