// The audio engine with no sound card: it falls back to the silent dummy driver and still keeps
// effect handles, looping, stopping and music state exactly.

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

using engine::AudioEngine;

namespace {

// 0.3 s of Ogg Vorbis.
const char* kBeep = "beep.ogg";

// Waits (real time: the dummy driver plays at the speed of a sound card) until `done` or 3 s.
template <class Condition>
bool eventually(Condition done) {
  for (int i = 0; i < 300 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return done();
}

class AudioEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A driver that does not exist stands for a machine without a sound card.
    const char* current = std::getenv("SDL_AUDIODRIVER");
    savedDriver = current ? current : "";
    setenv("SDL_AUDIODRIVER", "no-such-sound-card", 1);
    engine::FileUtils::getInstance()->addSearchPath("tests/fixtures/audio");
    previousSink = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    audio = AudioEngine::getInstance();
  }
  void TearDown() override {
    AudioEngine::end();
    engine::FileUtils::destroyInstance();
    engine::setLogSink(previousSink);
    if (savedDriver.empty()) {
      unsetenv("SDL_AUDIODRIVER");
    } else {
      setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
    }
  }

  AudioEngine* audio = nullptr;
  std::string savedDriver;
  std::vector<std::string> logLines;
  engine::LogSink previousSink;
};

TEST_F(AudioEngineTest, FallsBackToTheDummyDriverAndPlaysEffectsWithHandles) {
  EXPECT_EQ(audio->driverName(), "dummy");
  unsigned first = audio->playEffect(kBeep);
  unsigned second = audio->playEffect(kBeep);
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  EXPECT_NE(first, second);
  EXPECT_TRUE(audio->isEffectPlaying(first));
  audio->stopEffect(first);
  EXPECT_FALSE(audio->isEffectPlaying(first));
  EXPECT_TRUE(audio->isEffectPlaying(second));
  audio->stopAllEffects();
  EXPECT_FALSE(audio->isEffectPlaying(second));
}

TEST_F(AudioEngineTest, MissingFilesAndBadHandlesStartNothing) {
  EXPECT_EQ(audio->playEffect("sound/no such sound.ogg"), 0u);
  EXPECT_NE(logLines.back().find("no such sound"), std::string::npos);
  EXPECT_FALSE(audio->isEffectPlaying(0));
  audio->stopEffect(0);
  audio->stopEffect(12345);
  audio->playBackgroundMusic("sound/music/nothing.ogg");
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, AFinishedHandleCannotStopTheNextEffectOnItsChannel) {
  unsigned finished = audio->playEffect(kBeep);
  ASSERT_NE(finished, 0u);
  ASSERT_TRUE(eventually([&] { return !audio->isEffectPlaying(finished); }));
  // Starts on the first free channel: the one the finished effect had.
  unsigned looping = audio->playEffect(kBeep, true);
  ASSERT_NE(looping, 0u);
  audio->stopEffect(finished);
  audio->pauseEffect(finished);
  EXPECT_TRUE(audio->isEffectPlaying(looping));
  // Looping outlasts the sound's own length.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(audio->isEffectPlaying(looping));
  audio->stopEffect(looping);
  EXPECT_FALSE(audio->isEffectPlaying(looping));
}

TEST_F(AudioEngineTest, UnloadingAnEffectStopsIt) {
  audio->preloadEffect(kBeep);
  unsigned handle = audio->playEffect(kBeep, true);
  ASSERT_NE(handle, 0u);
  audio->unloadEffect(kBeep);
  EXPECT_FALSE(audio->isEffectPlaying(handle));
  EXPECT_NE(audio->playEffect(kBeep), 0u);  // loads again
}

// A kept effect is found by its name alone, without the folders being searched again: it still
// plays after its file is gone, until it is unloaded.
TEST_F(AudioEngineTest, AKeptEffectPlaysAgainWithoutItsFileUntilUnloaded) {
  const std::string folder = testing_support::freshDirForCurrentTest();
  std::filesystem::copy_file("tests/fixtures/audio/beep.ogg", folder + "/copy.ogg");
  engine::FileUtils::getInstance()->addSearchPath(folder);
  ASSERT_NE(audio->playEffect("copy.ogg"), 0u);
  std::filesystem::remove(folder + "/copy.ogg");
  EXPECT_NE(audio->playEffect("copy.ogg"), 0u);
  audio->unloadEffect("copy.ogg");
  EXPECT_EQ(audio->playEffect("copy.ogg"), 0u) << "the unloaded effect's name was still resolved";
}

TEST_F(AudioEngineTest, BackgroundMusicPlaysPausesResumesAndStops) {
  audio->playBackgroundMusic(kBeep, true);
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  audio->pauseBackgroundMusic();
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  audio->resumeBackgroundMusic();
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  audio->stopBackgroundMusic(false);
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  audio->playBackgroundMusic(kBeep, false);  // the kept data plays again
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  audio->stopBackgroundMusic(true);
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, MutingKeepsHandlesAndVolumes) {
  audio->setEffectsVolume(0.5f);
  audio->setBackgroundMusicVolume(2.0f);
  audio->setMuted(true);
  EXPECT_TRUE(audio->isMuted());
  EXPECT_FLOAT_EQ(audio->effectsVolume(), 0.5f);
  EXPECT_FLOAT_EQ(audio->backgroundMusicVolume(), 1.0f);
  unsigned handle = audio->playEffect(kBeep, true);
  EXPECT_NE(handle, 0u);
  EXPECT_TRUE(audio->isEffectPlaying(handle));
}

TEST_F(AudioEngineTest, SilentOutputOpensTheDummyDriverWithoutProbingADevice) {
  AudioEngine::end();
  logLines.clear();
  AudioEngine::setSilentOutput(true);
  audio = AudioEngine::getInstance();
  AudioEngine::setSilentOutput(false);
  EXPECT_EQ(audio->driverName(), "dummy");
  for (const std::string& line : logLines) EXPECT_EQ(line.find("no sound output"), std::string::npos) << line;
  EXPECT_NE(audio->playEffect(kBeep), 0u);
}

}  // namespace
