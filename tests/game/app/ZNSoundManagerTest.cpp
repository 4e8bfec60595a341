// The sound manager on the silent driver with the game's own sounds: every number plays its file,
// a loop starts once until its own stop, the switches silence effects and music as the player set
// them, and the Galaxy S2 gets music but no effects.

#include "app/ZNAppSettings.h"
#include "app/ZNSoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/resources/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "support/RecordingHost.h"
#include "support/TestPaths.h"
#include "vq_game_services/game_services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

using engine::AudioEngine;
using engine::UserDefault;

namespace {

// A sound that the tests below start as a loop, because loops, unlike one-shots, are registered by
// type and refuse a second start.
const ZNSoundManager::SoundType kHelicopter = ZNSoundManager::SOUND_HELICOPTER;

// The size check comes first because the subtraction is unsigned and would wrap for a tail longer
// than the text. For "a.ogg" and ".ogg" the comparison starts at index 5 - 4 = 1.
bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Both switches on, a store of the test's own, the game's assets, a host that names the device.
class ZNSoundManagerTest : public ::testing::Test {
 protected:
  // Singletons outlive a test, so the order matters here. The driver name is in the environment
  // before the audio engine is asked for, since SDL reads it when audio is initialised. The old
  // store is dropped before its directory changes, and both are settled before the settings are
  // first touched, so the switches set here go to this test's own store.
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    UserDefault::destroyInstance();
    UserDefault::setStorageDirectory(testing_support::freshDirForCurrentTest());
    engine::FileUtils::getInstance()->addSearchPath("assets");
    vq::game_services::set_host(&host);
    ZNAppSettings::instance()->setSoundEnabled(true);
    ZNAppSettings::instance()->setMusicEnabled(true);
    audio = AudioEngine::getInstance();
    sound = ZNSoundManager::instance();
  }

  // The manager and the settings are released before the audio engine and the store are taken
  // down. The host is a member of this fixture, so its pointer is withdrawn from the service layer
  // before the fixture is destroyed. Ending the audio engine also keeps effects loaded by one test
  // from showing up in the isEffectLoaded checks of the next.
  void TearDown() override {
    ZNSoundManager::releaseInstance();
    ZNAppSettings::releaseInstance();
    AudioEngine::end();
    vq::game_services::set_host(nullptr);
    engine::FileUtils::destroyInstance();
    UserDefault::destroyInstance();
    UserDefault::setStorageDirectory("");
  }

  // set_host forgets the model the layer asked for, so the next question reaches the new one.
  void useDevice(const std::string& model) {
    host.setDeviceModel(model);
    vq::game_services::set_host(&host);
  }

  // Needs both the right file and active playback: paused music keeps its path but gives false.
  // Only the end of the path is compared, so a search directory in front of it does not matter.
  bool musicIs(const std::string& file) const {
    return endsWith(audio->backgroundMusicPath(), file) && audio->isBackgroundMusicPlaying();
  }

  testing_support::RecordingHost host;
  AudioEngine* audio = nullptr;
  ZNSoundManager* sound = nullptr;
};

// Walks the numbers from 0 to SOUND_COUNT - 1, so a newly added sound is covered without a change
// here, provided it stays below the count.
TEST_F(ZNSoundManagerTest, EveryNumberPlaysItsOwnShippedFile) {
  std::set<std::string> files;
  for (int number = 0; number < ZNSoundManager::SOUND_COUNT; ++number) {
    auto type = static_cast<ZNSoundManager::SoundType>(number);
    const std::string file = sound->soundFile(type);
    EXPECT_TRUE(endsWith(file, ZNSoundManager::getSoundExtension())) << number;
    files.insert(file);
    unsigned handle = sound->playSound(type);
    EXPECT_NE(handle, 0u) << number << " " << file;
    EXPECT_TRUE(audio->isEffectLoaded(file)) << file;
  }
  // A set drops duplicates, so it reaches SOUND_COUNT entries only if no two numbers share a file.
  EXPECT_EQ(files.size(), static_cast<size_t>(ZNSoundManager::SOUND_COUNT));
  // The numbers other parts of the game name by their file.
  EXPECT_EQ(sound->soundFile(ZNSoundManager::SOUND_CLICK), "sound/Click 1.ogg");
  EXPECT_EQ(sound->soundFile(ZNSoundManager::SOUND_WINDOW_CLOSE), "sound/Window_close.ogg");
  EXPECT_EQ(sound->soundFile(ZNSoundManager::SOUND_UPGRADE), "sound/Greid.ogg");
  EXPECT_EQ(sound->soundFile(ZNSoundManager::SOUND_CUTTLEFISH), "sound/cattlefish.ogg");

  // The nearest values outside the range on either side. They give an empty name and handle 0, the
  // same answer as for a sound that did not start.
  for (int unknown : {-1, ZNSoundManager::SOUND_COUNT}) {
    auto type = static_cast<ZNSoundManager::SoundType>(unknown);
    EXPECT_EQ(sound->soundFile(type), "");
    EXPECT_EQ(sound->playSound(type, true), 0u) << unknown;
  }
}

TEST_F(ZNSoundManagerTest, ALoopStartsOnceUntilItsOwnStop) {
  unsigned loop = sound->playSound(kHelicopter, true);
  ASSERT_NE(loop, 0u);
  // The refused call returns 0 and leaves the first loop playing, so a caller that overwrites its
  // stored handle with this result loses the one it needs for the stop.
  EXPECT_EQ(sound->playSound(kHelicopter, true), 0u);
  EXPECT_TRUE(audio->isEffectPlaying(loop));

  // A one-shot of the same type plays beside the loop, and stopping it (or handle 0) leaves the
  // loop registered.
  unsigned once = sound->playSound(kHelicopter, false);
  ASSERT_NE(once, 0u);
  sound->stopSound(kHelicopter, once);
  sound->stopSound(kHelicopter, 0);
  EXPECT_FALSE(audio->isEffectPlaying(once));
  EXPECT_TRUE(audio->isEffectPlaying(loop));
  EXPECT_EQ(sound->playSound(kHelicopter, true), 0u);

  // Only the handle the loop was started with clears the registration, after which the same type
  // may loop again under a new start.
  sound->stopSound(kHelicopter, loop);
  EXPECT_FALSE(audio->isEffectPlaying(loop));
  unsigned again = sound->playSound(kHelicopter, true);
  EXPECT_NE(again, 0u);
  EXPECT_TRUE(audio->isEffectPlaying(again));
}

// A failed start must not register the loop. If it did, the second call would return 0 although
// nothing is playing, and the type would stay silent until a stop for which the caller has no
// handle.
TEST_F(ZNSoundManagerTest, ALoopThatCouldNotStartMayStartLater) {
  engine::FileUtils::getInstance()->clearSearchPaths();
  EXPECT_EQ(sound->playSound(kHelicopter, true), 0u) << "its file is not found";
  engine::FileUtils::getInstance()->addSearchPath("assets");
  unsigned loop = sound->playSound(kHelicopter, true);
  EXPECT_NE(loop, 0u);
  EXPECT_TRUE(audio->isEffectPlaying(loop));
}

// Silencing and unregistering are separate steps. After stopAllSounds an owner must still call
// stopSound with its old handle, even though that effect no longer plays, before the loop can
// start again.
TEST_F(ZNSoundManagerTest, StopAllSilencesEverythingButKeepsLoopsRegistered) {
  unsigned loop = sound->playSound(kHelicopter, true);
  unsigned other = sound->playSound(ZNSoundManager::SOUND_ANTIGRAV, true);
  ASSERT_NE(loop, 0u);
  ASSERT_NE(other, 0u);
  sound->stopAllSounds();
  EXPECT_FALSE(audio->isEffectPlaying(loop));
  EXPECT_FALSE(audio->isEffectPlaying(other));
  EXPECT_EQ(sound->playSound(kHelicopter, true), 0u) << "not restarted before its own stop";
  sound->stopSound(kHelicopter, loop);
  EXPECT_NE(sound->playSound(kHelicopter, true), 0u);
}

TEST_F(ZNSoundManagerTest, WithSoundOffNothingStartsAndNoLoopIsRegistered) {
  ZNAppSettings::instance()->setSoundEnabled(false);
  EXPECT_EQ(sound->playSound(kHelicopter, true), 0u);
  EXPECT_EQ(sound->playSound(ZNSoundManager::SOUND_CLICK), 0u);
  // The switch is checked before the file is loaded, so muted sounds cost no decoding.
  EXPECT_FALSE(audio->isEffectLoaded(sound->soundFile(kHelicopter))) << "the file was not even read";

  ZNAppSettings::instance()->setSoundEnabled(true);
  // A handle other than 0 also proves that the call made while sound was off left no registration
  // behind.
  EXPECT_NE(sound->playSound(kHelicopter, true), 0u);
}

TEST_F(ZNSoundManagerTest, TheGalaxyS2PlaysMusicButNoEffects) {
  useDevice("GT-I9100");
  EXPECT_EQ(sound->playSound(ZNSoundManager::SOUND_CLICK), 0u);
  EXPECT_EQ(sound->playSound(kHelicopter, true), 0u);
  // As with the sound switch, the refusal comes before loading.
  EXPECT_FALSE(audio->isEffectLoaded(sound->soundFile(ZNSoundManager::SOUND_CLICK)));
  sound->playMusic(ZNSoundManager::MUSIC_MAIN);
  EXPECT_TRUE(musicIs("sound/music/ZN_Main.ogg"));

  // Any other model plays effects, and the loop was never registered on the S2.
  useDevice("GT-I9300");
  EXPECT_NE(sound->playSound(kHelicopter, true), 0u);
}

// The second argument forces a restart. With false, a call for the current type does nothing,
// while a different type still takes over, and MUSIC_NONE counts as a different type.
TEST_F(ZNSoundManagerTest, MusicRestartsOnlyWhenAskedOrWhenTheTypeChanges) {
  sound->playMusic(ZNSoundManager::MUSIC_MAIN);
  ASSERT_TRUE(musicIs("sound/music/ZN_Main.ogg"));

  // Paused music shows whether a call started it again.
  audio->pauseBackgroundMusic();
  sound->playMusic(ZNSoundManager::MUSIC_MAIN, false);
  EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << "the current music was restarted";
  sound->playMusic(ZNSoundManager::MUSIC_MAIN, true);
  EXPECT_TRUE(musicIs("sound/music/ZN_Main.ogg"));

  sound->playMusic(ZNSoundManager::MUSIC_BATTLE, false);
  EXPECT_TRUE(musicIs("sound/music/ZN_Battle.ogg"));
  EXPECT_EQ(sound->getCurrentMusic(), ZNSoundManager::MUSIC_BATTLE);

  sound->playMusic(ZNSoundManager::MUSIC_NONE, false);
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  EXPECT_EQ(audio->backgroundMusicPath(), "") << "stopped with its data released";
}

// With music off, playMusic still records the type. Switching music on then starts it with no
// further playMusic call, so the setting's change has to reach the sound manager.
TEST_F(ZNSoundManagerTest, MusicOffRemembersTheTypeThatSwitchingOnPlays) {
  ZNAppSettings::instance()->setMusicEnabled(false);
  sound->playMusic(ZNSoundManager::MUSIC_BATTLE, false);
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  EXPECT_EQ(sound->getCurrentMusic(), ZNSoundManager::MUSIC_BATTLE);
  ZNAppSettings::instance()->setMusicEnabled(true);
  EXPECT_TRUE(musicIs("sound/music/ZN_Battle.ogg"));

  sound->stopMusic();
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  EXPECT_EQ(audio->backgroundMusicPath(), "");
  // stopMusic ends playback and releases the data but keeps the remembered type, unlike a change
  // to MUSIC_NONE, which is itself a new type.
  EXPECT_EQ(sound->getCurrentMusic(), ZNSoundManager::MUSIC_BATTLE);
}

// Loading is looked up by the same path that soundFile returns, so preloading and playing must
// agree on that string.
TEST_F(ZNSoundManagerTest, PreloadDecodesEveryEffect) {
  sound->preloadSound();
  for (int number = 0; number < ZNSoundManager::SOUND_COUNT; ++number) {
    const std::string file = sound->soundFile(static_cast<ZNSoundManager::SoundType>(number));
    EXPECT_TRUE(audio->isEffectLoaded(file)) << file;
  }
}

}  // namespace
