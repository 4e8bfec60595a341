// The `gearfall` program and its profile folder, as a player starts it: real processes, real
// files.

#include "ProgramRun.h"

#include "data/ZNAchievementManager.h"
#include "data/ZNPlayerInfo.h"
#include "engine/base/Log.h"
#include "engine/storage/FolderLock.h"
#include "engine/storage/StoreFormat.h"
#include "engine/storage/UserDefault.h"
#include "support/ProfileDescription.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using program_run::readFile;
using program_run::startProgram;
using program_run::waitForExit;

namespace {

class ProgramProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing_support::freshDirForCurrentTest();
    profileDir = dir + "/profile";
    fs::create_directories(profileDir);
  }
  void TearDown() override {
    ZNPlayerInfo::releaseInstance();
    ZNAchievementManager::releaseInstance();
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setStorageDirectory("");
  }

  // The profile as a later start of the game reads it.
  std::string loadedProfile() {
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setStorageDirectory(profileDir);
    ZNPlayerInfo* profile = ZNPlayerInfo::instance();
    profile->init();
    profile->reset();
    return testing_support::describeProfile(profile);
  }

  std::string storePath() const { return profileDir + "/" + engine::UserDefault::kFileName; }

  std::string dir;
  std::string profileDir;
};

TEST_F(ProgramProfileTest, ASecondProgramOnTheSameProfileSaysSoAndLeavesItAlone) {
  const pid_t first = startProgram(profileDir, 100000000, dir + "/first.err");
  ASSERT_GT(first, 0);
  // The first program holds the folder once its first start is on disk.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool running = false;
  while (!running && std::chrono::steady_clock::now() < giveUp) {
    engine::FolderLock probe;
    std::string error;
    running = fs::exists(storePath()) && !probe.acquire(profileDir, error);
    if (!running) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(running) << readFile(dir + "/first.err");

  const pid_t second = startProgram(profileDir, 5, dir + "/second.err");
  ASSERT_GT(second, 0);
  const int status = waitForExit(second);
  const std::string complaint = readFile(dir + "/second.err");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "status " << status;
  EXPECT_NE(complaint.find("in use by another running copy of the game (process " +
                           std::to_string(first) + ")"),
            std::string::npos)
      << complaint;

  ::kill(first, SIGKILL);
  waitForExit(first);
  engine::StoreEntries entries;
  std::string error;
  EXPECT_TRUE(engine::decodeStore(readFile(storePath()), entries, error)) << error;
  EXPECT_FALSE(fs::exists(storePath() + ".corrupt"));
  std::vector<std::string> logLines;
  engine::LogSink previousSink =
      engine::setLogSink([&](const std::string& line) { logLines.push_back(line); });
  loadedProfile();
  engine::setLogSink(previousSink);
  for (const std::string& line : logLines) {
    EXPECT_EQ(line.find("ZNProfileSeal"), std::string::npos) << line;
    EXPECT_EQ(line.find("UserDefault"), std::string::npos) << line;
  }
}

TEST_F(ProgramProfileTest, AGameRunOnAProfileOfTheOldFormKeepsEveryValue) {
  fs::copy_file(testing_support::legacyFixturePath(), storePath());
  const pid_t game = startProgram(profileDir, 120, dir + "/game.err");
  ASSERT_GT(game, 0);
  const int status = waitForExit(game);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "status " << status << ": " << readFile(dir + "/game.err");

  EXPECT_EQ(readFile(storePath()).find("_sig"), std::string::npos) << "sealed anew by the run";
  EXPECT_FALSE(fs::exists(storePath() + ".corrupt"));
  EXPECT_EQ(loadedProfile(), testing_support::kLegacyFixtureProfile);
  engine::UserDefault* store = engine::UserDefault::getInstance();
  EXPECT_EQ(ZNAchievementManager::instance()->progress(ACHIEVEMENT_KILLS_100), 7);
  EXPECT_TRUE(ZNAchievementManager::instance()->isWon(ACHIEVEMENT_GROUND_BOSS));
  EXPECT_FALSE(store->getBoolForKey("soundEnabled", true));
  EXPECT_EQ(store->getIntegerForKey("sqmol0"), 4321);
  EXPECT_EQ(store->getFloatForKey("qmol6"), 100.0f);
}

// A returning player starts a new game and leaves the robots alone: they walk into the base, which
// outlasts wave 1, so the wave ends and its checkpoint is stored. The program is killed in the
// middle of a later wave; the profile then loads with the last stored checkpoint.
TEST_F(ProgramProfileTest, KilledInTheMiddleOfAWaveTheProfileLoadsWithTheLastCheckpoint) {
  {
    engine::UserDefault::setStorageDirectory(profileDir);
    ZNPlayerInfo* profile = ZNPlayerInfo::instance();
    profile->init();
    for (int step = 0; step < ZNPlayerInfo::TUTORIAL_STEPS_COUNT; ++step) profile->setTutorialStep(step, true);
    engine::UserDefault::getInstance()->flush();
    ZNPlayerInfo::releaseInstance();
    engine::UserDefault::destroyInstance();
  }
  const std::string replay = dir + "/new-game.replay";
  std::ofstream(replay) << "gearfall-replay 1\nseed 7\nwindow 1024x600\n"
                           "60 touch-began 0 727.5 300\n64 touch-ended 0 727.5 300\nend 70\n";
  const pid_t game = startProgram(profileDir, 100000000, dir + "/game.err", replay);
  ASSERT_GT(game, 0);

  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(600);
  int completed = 0;
  while (completed < 1 && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setStorageDirectory(profileDir);
    completed = std::atoi(testing_support::sealedValueInStore(ZNPlayerInfo::kCurrentLevelKey).c_str());
  }
  // The program dies as soon as a checkpoint is seen on disk. It runs far faster than real time,
  // so under load a poll may first see wave 2's checkpoint, or wave 2 may end before the kill
  // lands: the profile must load with the checkpoint seen or a later one, never less.
  ::kill(game, SIGKILL);
  waitForExit(game);
  ASSERT_GE(completed, 1) << readFile(dir + "/game.err");

  loadedProfile();
  EXPECT_GE(ZNPlayerInfo::instance()->getCurrentLevel(), completed);
  EXPECT_TRUE(ZNPlayerInfo::instance()->tutorialStep(0));
}

}  // namespace
