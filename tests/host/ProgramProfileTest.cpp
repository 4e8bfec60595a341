// The `gearfall` program and its profile folder, as a player starts it: real processes, real
// files.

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
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Starts the program headless on `profileDir`; its standard error goes to `errorFile`. `replay`,
// when given, plays its input (and sets the frame size).
pid_t startProgram(const std::string& profileDir, long frames, const std::string& errorFile,
                   const std::string& replay = "") {
  std::vector<std::string> args;
  if (std::string(GEARFALL_PROGRAM_EMULATOR).size() > 0) args.push_back(GEARFALL_PROGRAM_EMULATOR);
  for (const std::string& arg :
       {std::string(GEARFALL_PROGRAM), std::string("--headless"), std::string("--mute"),
        std::string("--seed"), std::string("7"), std::string("--window"), std::string("320x180"),
        std::string("--frames"), std::to_string(frames), std::string("--profile-dir"), profileDir,
        // Nothing here looks at the picture: simulating without drawing keeps the runs quick
        // under an emulator too.
        std::string("--draw-every"), std::string("1000")}) {
    args.push_back(arg);
  }
  if (!replay.empty()) {
    args.push_back("--replay");
    args.push_back(replay);
  }
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  const int failure = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failure == 0 ? pid : -1;
}

int waitForExit(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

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
// middle of wave 2; the profile then loads with wave 1 completed.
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
  std::string completed;
  while (completed != "1" && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setStorageDirectory(profileDir);
    completed = testing_support::sealedValueInStore(ZNPlayerInfo::kCurrentLevelKey);
  }
  // The program dies as soon as the checkpoint is seen on disk, with wave 2 about to start or
  // under way: it runs far faster than real time, so waiting longer could see wave 2 end too.
  ::kill(game, SIGKILL);
  waitForExit(game);
  ASSERT_EQ(completed, "1") << readFile(dir + "/game.err");

  loadedProfile();
  EXPECT_EQ(ZNPlayerInfo::instance()->getCurrentLevel(), 1);
  EXPECT_TRUE(ZNPlayerInfo::instance()->tutorialStep(0));
}

}  // namespace
