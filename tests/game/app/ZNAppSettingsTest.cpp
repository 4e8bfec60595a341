// The app settings: the usable screen with and without the banner strip, the sound and music
// switches as the store and the sound manager see them, and the node-tree dump.

#include "app/ZNAppSettings.h"
#include "app/ZNSoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "support/EngineTest.h"
#include "support/TestPaths.h"
#include "vq_game_services/game_services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using engine::AudioEngine;
using engine::UserDefault;

namespace {

// A 480 x 320 screen (the fixture's backend), an empty store of its own, effects and music on the
// silent driver.
class ZNAppSettingsTest : public testing_support::EngineTest {
 protected:
  // The store is destroyed before the directory changes because an open store keeps the file it
  // was opened on. The next getInstance() then opens in the fresh folder, so no switch saved by
  // another test is found.
  void SetUp() override {
    // SDL picks its audio driver when audio is opened, so the variable has to be in place before
    // anything plays. The 1 overwrites a driver already named in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EngineTest::SetUp();
    UserDefault::destroyInstance();
    UserDefault::setStorageDirectory(testing_support::freshDirForCurrentTest());
    engine::FileUtils::getInstance()->addSearchPath("assets");
    vq::game_services::set_host(nullptr);
  }

  // The singletons outlive a test unless released. The settings and the sound manager go before
  // the audio engine they act on, and the store is closed before its directory is reset.
  void TearDown() override {
    ZNAppSettings::releaseInstance();
    ZNSoundManager::releaseInstance();
    AudioEngine::end();
    engine::FileUtils::destroyInstance();
    UserDefault::destroyInstance();
    UserDefault::setStorageDirectory("");
    EngineTest::TearDown();
  }

  static ZNAppSettings* settings() { return ZNAppSettings::instance(); }
  static UserDefault* store() { return UserDefault::getInstance(); }
  // Reads the store back from its file, as the next start of the app would.
  static void reloadStore() { UserDefault::destroyInstance(); }
};

// The visible height is the screen's 320 less the banner, so a banner of 50 leaves 270.
struct BannerCase {
  int banner;
  float visibleHeight;
};

class ZNAppSettingsBannerTest : public ZNAppSettingsTest,
                                public testing::WithParamInterface<BannerCase> {};

TEST_P(ZNAppSettingsBannerTest, VisibleSizeLeavesOutTheBannerStrip) {
  // The banner is announced before init(), which takes its height into account when it works out
  // the visible size.
  vq::game_services::on_banner_laid_out(GetParam().banner);
  settings()->init();
  EXPECT_EQ(settings()->fullVisibleSize, engine::Size(480, 320));
  EXPECT_EQ(settings()->visibleSize, engine::Size(480, GetParam().visibleHeight));
}

INSTANTIATE_TEST_SUITE_P(Banner, ZNAppSettingsBannerTest,
                         testing::Values(BannerCase{0, 320}, BannerCase{50, 270}),
                         [](const testing::TestParamInfo<BannerCase>& p) {
                           // The banner height makes the test's name, as in "banner50", so two
                           // cases with one height would clash.
                           return "banner" + std::to_string(p.param.banner);
                         });

// Here the banner arrives after init(), and recalcVisibleSize() takes it in: 320 - 32 = 288. The
// full size must not shrink with it.
TEST_F(ZNAppSettingsTest, RecalcFollowsABannerThatAppearedAndKeepsTheFullSize) {
  settings()->init();
  vq::game_services::on_banner_laid_out(32);
  settings()->recalcVisibleSize();
  EXPECT_EQ(settings()->visibleSize, engine::Size(480, 288));
  EXPECT_EQ(settings()->fullVisibleSize, engine::Size(480, 320));
}

// The fresh folder holds neither key, so init() has to supply the values. Reopening the store
// before looking shows that they reached the file and not just memory.
TEST_F(ZNAppSettingsTest, FirstLaunchTurnsBothSwitchesOnAndStoresThem) {
  settings()->init();
  EXPECT_TRUE(settings()->isSoundEnabled());
  EXPECT_TRUE(settings()->isMusicEnabled());
  reloadStore();
  ASSERT_TRUE(store()->hasKey("soundEnabled"));
  ASSERT_TRUE(store()->hasKey("musicEnabled"));
  EXPECT_TRUE(store()->getBoolForKey("soundEnabled"));
  EXPECT_TRUE(store()->getBoolForKey("musicEnabled"));
}

TEST_F(ZNAppSettingsTest, StoredSwitchesAreKept) {
  // The two switches are stored with different values, so reading one key for the other would
  // show.
  store()->setBoolForKey("soundEnabled", false);
  store()->setBoolForKey("musicEnabled", true);
  store()->flush();
  settings()->init();
  EXPECT_FALSE(settings()->isSoundEnabled());
  EXPECT_TRUE(settings()->isMusicEnabled());
}

TEST_F(ZNAppSettingsTest, MusicSwitchStopsAndRestartsTheCurrentMusic) {
  settings()->init();
  ZNSoundManager::instance()->playMusic(ZNSoundManager::MUSIC_MAIN);
  AudioEngine* audio = AudioEngine::getInstance();
  ASSERT_TRUE(audio->isBackgroundMusicPlaying());

  settings()->setMusicEnabled(false);
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  // The manager remembers the track while music is off; that is what lets switching it on again
  // restart the same one.
  EXPECT_EQ(ZNSoundManager::instance()->getCurrentMusic(), ZNSoundManager::MUSIC_MAIN);
  reloadStore();
  // The fallback is the opposite of the expected value, so a key that was never written fails here
  // too.
  EXPECT_FALSE(store()->getBoolForKey("musicEnabled", true));

  settings()->setMusicEnabled(true);
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());

  // Asking for music that is on already leaves it alone: paused music stays paused, where a
  // restart would have started it again.
  audio->pauseBackgroundMusic();
  settings()->setMusicEnabled(true);
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(ZNAppSettingsTest, SoundOffStopsTheEffectsThatPlay) {
  settings()->init();
  // The effect loops, so it can't run out by itself before the check: only the switch can have
  // stopped it.
  unsigned loop = ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_HELICOPTER, true);
  ASSERT_NE(loop, 0u);
  ASSERT_TRUE(AudioEngine::getInstance()->isEffectPlaying(loop));

  settings()->setSoundEnabled(false);
  EXPECT_FALSE(AudioEngine::getInstance()->isEffectPlaying(loop));
  // playSound() returns 0 when it starts nothing, which is why the loop's id had to be nonzero
  // above.
  EXPECT_EQ(ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_CLICK), 0u);
  reloadStore();
  EXPECT_FALSE(store()->getBoolForKey("soundEnabled", true));
}

TEST_F(ZNAppSettingsTest, LogChildrenWritesOneLinePerDescendantIndentedByDepth) {
  engine::RefPtr<engine::Node> root = engine::Node::create();
  engine::Node* branch = engine::Node::create();
  branch->addChild(engine::Sprite::create());
  root->addChild(branch);
  root->addChild(engine::Sprite::create());

  std::vector<std::string> lines;
  // The sink writes into a local vector, so the previous one is put back before that vector goes
  // out of scope.
  engine::LogSink previous =
      engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
  settings()->logChildren(root, 0);
  engine::setLogSink(previous);

  // The root itself gets no line. The walk goes depth first: the branch, then its sprite one level
  // down with "---" in front, then the root's second child without dashes.
  EXPECT_EQ(lines, (std::vector<std::string>{"\n=====TOTAL CHILDREN DUMP========",
                                             " engine::Node , childrenNum=1",
                                             "--- engine::Sprite\n", " engine::Sprite\n"}));
}

}  // namespace
