// The window's size and fullscreen state kept between runs, and which of them the next run opens
// with when flags are given too.

#include "DesktopSetup.h"
#include "WindowState.h"
#include "support/TestPaths.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Every test works on a state file in a folder of its own, so nothing saved by one can be read by
// another. The tests write that file through save or by hand, then read it back through load or
// let windowToOpen combine it with parsed flags. Log output is swallowed while a test runs.
class WindowStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing_support::freshDirForCurrentTest();
    path = (fs::path(dir) / WindowState::kFileName).string();
  }
  void TearDown() override { engine::setLogSink(previousSink); }

  CommandLineOptions flags(const std::vector<std::string>& args) {
    CommandLineResult result = parseCommandLine(args);
    EXPECT_TRUE(result.ok()) << result.error;
    return result.options;
  }

  std::string dir, path;
  // Installs the silent sink as the fixture is constructed, before SetUp, and keeps the sink it
  // replaced for TearDown to put back.
  engine::LogSink previousSink = engine::setLogSink([](const std::string&) {});
};

TEST_F(WindowStateTest, SavedStateReadsBackAndAMissingFileLeavesTheDefaults) {
  WindowState missing;
  EXPECT_FALSE(missing.load(path));
  EXPECT_EQ(missing.width, 1280);
  EXPECT_EQ(missing.height, 720);
  EXPECT_FALSE(missing.fullscreen);

  WindowState saved;
  saved.width = 1000;
  saved.height = 640;
  saved.fullscreen = true;
  ASSERT_TRUE(saved.save(path));
  // A fresh object, whose defaults differ from all three saved values, so a load that read nothing
  // would be noticed.
  WindowState read;
  ASSERT_TRUE(read.load(path));
  EXPECT_EQ(read.width, 1000);
  EXPECT_EQ(read.height, 640);
  EXPECT_TRUE(read.fullscreen);
}

TEST_F(WindowStateTest, DamagedLinesKeepTheirDefaultsAndTheRestIsRead) {
  // Zero, nan and -3 are all refused as widths, leaving 1280. The overflowing height is refused
  // too, but the later "height 500" still counts, and fullscreen accepts no 2. Bad lines do not
  // make load fail.
  std::ofstream(path) << "width 0\nheight 99999999999999999999\nfullscreen 2\nwidth nan\n"
                         "garbage\n\nheight 500\nwidth -3\n";
  WindowState state;
  ASSERT_TRUE(state.load(path));
  EXPECT_EQ(state.width, 1280);
  EXPECT_EQ(state.height, 500);
  EXPECT_FALSE(state.fullscreen);
}

TEST_F(WindowStateTest, FlagsWinOverTheLastRunAndHeadlessRunsIgnoreIt) {
  WindowState last;
  last.width = 900;
  last.height = 500;
  last.fullscreen = true;
  ASSERT_TRUE(last.save(path));
  struct Case {
    std::vector<std::string> args;
    int width, height;
    bool fullscreen;
  };
  // A --window flag alone also drops the saved fullscreen state: the second row opens windowed
  // although the last run was fullscreen. Headless rows start from 1280x720 even though the folder
  // holds 900x500.
  const Case cases[] = {
      {{}, 900, 500, true},
      {{"--window", "640x480"}, 640, 480, false},
      {{"--window", "640x480", "--fullscreen"}, 640, 480, true},
      {{"--headless"}, 1280, 720, false},
      {{"--headless", "--window", "1024x600"}, 1024, 600, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    WindowState opened = windowToOpen(flags(c.args), dir);
    EXPECT_EQ(opened.width, c.width);
    EXPECT_EQ(opened.height, c.height);
    EXPECT_EQ(opened.fullscreen, c.fullscreen);
  }
}

TEST_F(WindowStateTest, AnUnwritableFolderIsRefusedWithoutHarm) {
  // A regular file stands where the path needs a folder, so the save fails whatever the user's
  // permissions are. The temporary stream closes at the end of this statement, so the file exists
  // before save is tried.
  std::ofstream(fs::path(dir) / "plain-file") << "x";
  WindowState state;
  EXPECT_FALSE(state.save((fs::path(dir) / "plain-file" / WindowState::kFileName).string()));
}

}  // namespace
