// The log's routes (terminal by level, a test's sink, the file) and the file's rotation, which
// keeps a player's disk from filling up however long the game runs.

#include "engine/base/Log.h"
#include "engine/base/LogFile.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps line breaks exactly as they are on disk, so the comparisons below cover them
// too. A file that can't be opened reads as an empty string.
std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The line break that ends the last line adds no empty entry, so the size is the number of lines
// written.
std::vector<std::string> linesOf(const fs::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// "line 007 xxxxxxxxx": 19 bytes and a line break, numbered so their order can be checked.
std::string numberedLine(int n) {
  char text[32];
  // Padding to three digits keeps every line the same length up to 999, so each rotated file holds
  // the same number of lines.
  std::snprintf(text, sizeof text, "line %03d xxxxxxxxx", n);
  return text;
}

TEST(LogFileTest, RotatesIntoNumberedFilesAndDropsTheOldest) {
  const fs::path path = fs::path(testing_support::freshDirForCurrentTest()) / "logs" / "game.log";
  engine::LogFile file;
  // At most 100 bytes per file and two old files beside the current one. The "logs" folder is not
  // created here, so opening has to make it.
  ASSERT_TRUE(file.open(path.string(), 100, 2));
  for (int n = 0; n < 40; ++n) file.write(numberedLine(n));
  file.close();

  EXPECT_FALSE(fs::exists(path.string() + ".3"));
  // Five 20-byte lines fill a 100-byte file; 40 lines make 8 files, of which the newest 3 stay.
  const std::vector<std::string> kept[] = {linesOf(path.string() + ".2"), linesOf(path.string() + ".1"),
                                           linesOf(path)};
  // At five lines a file, ".2" holds 25 to 29, ".1" holds 30 to 34 and the current file 35 to 39.
  // The array runs from oldest to newest, so one counter can follow the numbers across all three.
  int expected = 25;
  for (const auto& lines : kept) {
    ASSERT_EQ(lines.size(), 5u);
    for (const std::string& line : lines) EXPECT_EQ(line, numberedLine(expected++));
  }
  for (const char* suffix : {"", ".1", ".2"}) EXPECT_LE(fs::file_size(path.string() + suffix), 100u);
}

TEST(LogFileTest, AFileAlreadyFullIsRotatedWhenOpenedAndASmallOneIsAppendedTo) {
  const fs::path path = fs::path(testing_support::freshDirForCurrentTest()) / "game.log";
  std::ofstream(path) << std::string(150, 'a') << '\n';
  engine::LogFile file;
  // The file already has 151 bytes against a limit of 100, so it must move to ".1" before the
  // first write.
  ASSERT_TRUE(file.open(path.string(), 100, 1));
  file.write("after");
  file.close();
  EXPECT_EQ(readAll(path), "after\n");
  EXPECT_EQ(readAll(path.string() + ".1"), std::string(150, 'a') + "\n");

  // Now the file holds only the 6 bytes of "after" and its line break, well below the limit, so
  // opening must keep them.
  ASSERT_TRUE(file.open(path.string(), 100, 1));
  file.write("again");
  file.close();
  EXPECT_EQ(readAll(path), "after\nagain\n");
}

TEST(LogFileTest, ALineLongerThanTheLimitIsCutAndNoOldFilesMeansTruncation) {
  const fs::path path = fs::path(testing_support::freshDirForCurrentTest()) / "game.log";
  engine::LogFile file;
  ASSERT_TRUE(file.open(path.string(), 10, 0));
  file.write("short");
  file.write(std::string(50, 'z'));
  file.close();
  // "short" takes 6 of the 10 bytes, so the long line needs a fresh file. It is cut to 9
  // characters to leave room for its line break, and with no old files allowed the earlier text is
  // gone.
  EXPECT_EQ(readAll(path), std::string(9, 'z') + "\n");
  EXPECT_FALSE(fs::exists(path.string() + ".1"));
}

TEST(LogFileTest, APathThatCannotBeOpenedIsRefusedAndWritesAreHarmless) {
  const fs::path dir = testing_support::freshDirForCurrentTest();
  std::ofstream(dir / "plain-file") << "x";
  engine::LogFile file;
  // A plain file stands where the path needs a folder, so neither the folder nor the log can be
  // created.
  EXPECT_FALSE(file.open((dir / "plain-file" / "game.log").string()));
  EXPECT_FALSE(file.isOpen());
  file.write("lost");
  EXPECT_FALSE(file.open(dir.string()));  // a folder is no file
}

class LogRoutingTest : public ::testing::Test {
 protected:
  // The log's settings are global, so they are put back here even when an ASSERT ends a test
  // early.
  void TearDown() override {
    engine::closeLogFile();
    engine::setTerminalLogLevel(engine::LogLevel::Warning);
    engine::setLogSink(previousSink);
  }
  // Runs while the fixture is constructed, before the test body: it removes the current sink and
  // keeps it for TearDown.
  engine::LogSink previousSink = engine::setLogSink(nullptr);
};

TEST_F(LogRoutingTest, TheTerminalShowsWarningsAndErrorsUnlessToldToShowEverything) {
  struct Case {
    engine::LogLevel lowest;
    bool infoShown;
  };
  for (const Case& c : {Case{engine::LogLevel::Warning, false}, Case{engine::LogLevel::Info, true}}) {
    engine::setTerminalLogLevel(c.lowest);
    ::testing::internal::CaptureStderr();
    engine::log("just so %d", 1);
    engine::logWarning("careful %d", 2);
    engine::logError("broken %d", 3);
    // This also ends the capture, which must happen before the next round starts another.
    const std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown.find("just so 1") != std::string::npos, c.infoShown) << shown;
    EXPECT_NE(shown.find("careful 2\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("broken 3\n"), std::string::npos) << shown;
  }
}

TEST_F(LogRoutingTest, TheFileAndASinkGetEveryLineWithItsTextUnchanged) {
  const fs::path path = fs::path(testing_support::freshDirForCurrentTest()) / "gearfall.log";
  ASSERT_TRUE(engine::openLogFile(path.string()));
  std::vector<std::string> heard;
  engine::setLogSink([&heard](const std::string& line) { heard.push_back(line); });
  engine::log("TextureCache: file \"%s\" not found", "pixel.png");
  engine::logWarning("careful");
  engine::logError("broken");
  // Closed before reading, so that all three lines are in the file.
  engine::closeLogFile();

  EXPECT_EQ(heard, (std::vector<std::string>{"TextureCache: file \"pixel.png\" not found", "careful", "broken"}));
  const std::vector<std::string> lines = linesOf(path);
  ASSERT_EQ(lines.size(), 3u);
  // "YYYY-MM-DD HH:MM:SS level text"
  const std::string kExpectedEnds[] = {" info TextureCache: file \"pixel.png\" not found", " warning careful",
                                       " error broken"};
  for (size_t i = 0; i < lines.size(); ++i) {
    // Guards the fixed positions below. The date and time take 10 + 1 + 8 = 19 characters, so the
    // level starts after the space at index 19; index 4 follows the year and index 13 the hour.
    ASSERT_GT(lines[i].size(), 20u);
    EXPECT_EQ(lines[i].substr(19), kExpectedEnds[i]) << lines[i];
    EXPECT_EQ(lines[i][4], '-');
    EXPECT_EQ(lines[i][13], ':');
  }
}

}  // namespace
