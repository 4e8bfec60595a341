// What the audio engine tells about its files: whether an effect is decoded and kept, how long a
// whole file decodes to (the check the shipped sounds go through), and which music is loaded.

#include "support/TestPaths.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using engine::AudioEngine;

namespace {

// 0.3 s of Ogg Vorbis.
const char* kBeep = "beep.ogg";

class AudioEngineDecodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to be set before the engine is first fetched below, because SDL reads the variable when
    // it opens audio. The dummy driver needs no sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    dir = testing_support::freshDirForCurrentTest();
    // A relative path, so the tests must run from the directory that contains `tests`. The second
    // path lets the engine find what writeFile() creates.
    engine::FileUtils::getInstance()->addSearchPath("tests/fixtures/audio");
    engine::FileUtils::getInstance()->addSearchPath(dir);
    previousSink = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    audio = AudioEngine::getInstance();
    // A fatal failure in SetUp skips the test body, so no test runs without an open audio driver.
    ASSERT_FALSE(audio->driverName().empty());
  }
  // The engine ends while the capturing sink is still in place, and the old sink returns before
  // this fixture and its `logLines` are destroyed, as the sink's lambda points to them.
  void TearDown() override {
    AudioEngine::end();
    engine::FileUtils::destroyInstance();
    engine::setLogSink(previousSink);
    unsetenv("SDL_AUDIODRIVER");
  }

  // A file in the test's folder holding `bytes`.
  void writeFile(const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // engine reads them.
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
  }

  std::string dir;
  AudioEngine* audio = nullptr;
  std::vector<std::string> logLines;
  engine::LogSink previousSink;
};

// Measuring must not leave the effect loaded, and the result has to agree before and after
// preloading, within 0.28 to 0.32 s.
TEST_F(AudioEngineDecodeTest, DecodedLengthIsTheSoundsLengthAndKeepsNothing) {
  EXPECT_NEAR(audio->decodedLength(kBeep), 0.3, 0.02);
  EXPECT_FALSE(audio->isEffectLoaded(kBeep));
  audio->preloadEffect(kBeep);
  EXPECT_TRUE(audio->isEffectLoaded(kBeep));
  EXPECT_NEAR(audio->decodedLength(kBeep), 0.3, 0.02) << "measured from the kept effect";
  audio->unloadEffect(kBeep);
  EXPECT_FALSE(audio->isEffectLoaded(kBeep));
}

TEST_F(AudioEngineDecodeTest, FilesThatDoNotDecodeMeasureZeroWithALogLine) {
  std::ifstream beep("tests/fixtures/audio/beep.ogg", std::ios::binary);
  std::string whole((std::istreambuf_iterator<char>(beep)), std::istreambuf_iterator<char>());
  // Makes sure the fixture was really read and that its first 100 bytes are less than half of it.
  ASSERT_GT(whole.size(), 200u);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty.ogg", ""},
      {"text.ogg", "not a sound at all"},
      {"cut.ogg", whole.substr(0, 100)},  // the headers break off
  };
  for (const auto& bad : cases) {
    writeFile(bad.name, bad.bytes);
    // Cleared for each file, so a line logged for an earlier one can't satisfy the check.
    logLines.clear();
    EXPECT_EQ(audio->decodedLength(bad.name), 0) << bad.name;
    EXPECT_FALSE(logLines.empty()) << bad.name;
    EXPECT_FALSE(audio->isEffectLoaded(bad.name)) << bad.name;
  }
  EXPECT_EQ(audio->decodedLength("no such file.ogg"), 0);
  EXPECT_NE(logLines.back().find("no such file.ogg"), std::string::npos);
}

TEST_F(AudioEngineDecodeTest, BackgroundMusicPathFollowsTheLoadedMusic) {
  EXPECT_EQ(audio->backgroundMusicPath(), "");
  audio->playBackgroundMusic(kBeep);
  // The engine reports the resolved path, not the short name it was given, so the expected value
  // is resolved the same way.
  const std::string fullPath = engine::FileUtils::getInstance()->fullPathForFilename(kBeep);
  EXPECT_EQ(audio->backgroundMusicPath(), fullPath);
  audio->stopBackgroundMusic(false);
  EXPECT_EQ(audio->backgroundMusicPath(), fullPath) << "kept for a later play";
  // Passing true also lets go of the loaded music, which empties the path.
  audio->stopBackgroundMusic(true);
  EXPECT_EQ(audio->backgroundMusicPath(), "");
}

}  // namespace
