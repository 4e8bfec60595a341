// The application object: what start-up hands the platform services, the first scenes, the seed,
// the background and foreground hooks, and what the shutdown hook releases.

#include "game/battle/LevelFixture.h"
#include "engine/storage/UserDefault.h"
#include "game/ui/UiTestSupport.h"

#include "app/ZNApp.h"
#include "app/ZNAppInitLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/resources/FileUtils.h"
#include "support/TestPaths.h"
#include "ui/ZNMainMenu.h"
#include "ui/ZNPauseWindow.h"
#include "ui/ZNWindowManager.h"
#include "vq_game_services/game_services.h"

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace services = vq::game_services;
using engine::AudioEngine;
using engine::Director;
using engine::Size;

namespace {

class ZNAppTest : public LevelFixture {
 protected:
  // The seed, the pause handlers, the interstitial flag and the init info live outside the fixture
  // and would carry over into the next test, so each is put back after the level has been torn
  // down.
  void TearDown() override {
    LevelFixture::TearDown();
    ZNApp::setRandomSeed(std::nullopt);
    services::set_game_pause_handlers(nullptr, nullptr);
    services::set_interstitial_shown(false);
    services::init(services::init_info{});
  }

  // Returns the first child of the running scene, or null when there is no scene or it is empty. A
  // dynamic_cast of null gives null, so the layer checks then fail instead of crashing.
  static engine::Node* runningLayer() {
    engine::Scene* scene = Director::getInstance()->getRunningScene();
    return scene && scene->getChildrenCount() > 0 ? scene->getChildren()[0].get() : nullptr;
  }

  ZNApp app;
};

TEST_F(ZNAppTest, ServicesGetTheStoreLinkOneLeaderboardAndTwentyAchievements) {
  const services::init_info info = ZNApp::servicesInitInfo();
  EXPECT_FALSE(info.app_store_url.empty());
  ASSERT_EQ(info.leaderboards.size(), 1u);
  EXPECT_EQ(info.leaderboards[0].first, 0);
  ASSERT_EQ(info.achievements.size(), 20u);
  // One leaderboard id and twenty achievement ids go into one set, so 21 entries means that no id
  // is used twice, not even across the two kinds.
  std::set<std::string> ids = {info.leaderboards[0].second};
  for (int n = 0; n < 20; ++n) {
    // An achievement's number equals its place in the list.
    EXPECT_EQ(info.achievements[n].first, n);
    ids.insert(info.achievements[n].second);
  }
  EXPECT_EQ(ids.size(), 21u) << "every store id is its own";
  EXPECT_EQ(ids.count(""), 0u);
}

TEST_F(ZNAppTest, StartRunsTheInitSceneWhichOpensTheMainMenu) {
  openScreen(Size(800, 480));
  engine::FileUtils::getInstance()->clearSearchPaths();  // a start where nobody named the data folder
  ASSERT_TRUE(app.applicationDidFinishLaunching());
  EXPECT_EQ(services::get_init_info().achievements.size(), 20u);
  const std::vector<std::string>& paths = engine::FileUtils::getInstance()->searchPaths();
  // Compared as sets, so the order of the two folders is left open.
  EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()), (std::set<std::string>{"assets", "Shaders"}));
  // The start itself leaves the init layer running; the menu replaces it during the next frame, so
  // this check has to come before frame().
  EXPECT_NE(dynamic_cast<ZNAppInitLayer*>(runningLayer()), nullptr);
  EXPECT_EQ(ZNAppSettings::instance()->visibleSize, Size(800, 480));

  frame();
  EXPECT_NE(dynamic_cast<ZNMainMenu*>(runningLayer()), nullptr);
  EXPECT_EQ(ZNLevel::_instance, nullptr);
}

// The desktop program names its data folder before the app starts; nothing then comes from the
// folder it was started in.
TEST_F(ZNAppTest, ADataFolderTheHostNamedStaysTheOnlyPlaceLookedIn) {
  openScreen(Size(800, 480));
  const std::string data = std::string(GEARFALL_SOURCE_DIR) + "/assets";
  engine::FileUtils::getInstance()->clearSearchPaths();
  // A search path that exists before the start keeps the default folders out. With an empty list,
  // as in the test above, the start adds two.
  engine::FileUtils::getInstance()->addSearchPath(data);
  ASSERT_TRUE(app.applicationDidFinishLaunching());
  EXPECT_EQ(engine::FileUtils::getInstance()->searchPaths(), std::vector<std::string>{data});
}

TEST_F(ZNAppTest, TheInitLayerSeedsTheRandomNumbersWithTheGivenSeed) {
  openScreen(Size(800, 480));
  srand48(1234);
  // This takes the first number of the sequence for seed 1234. If creating the layer did not seed
  // again, the later lrand48() would give the second number; if it drew numbers after seeding, the
  // result would be further along as well.
  const long expected = lrand48();
  ZNApp::setRandomSeed(1234);
  engine::RefPtr<ZNAppInitLayer> layer = ZNAppInitLayer::create();
  ASSERT_TRUE(layer);
  EXPECT_EQ(lrand48(), expected);
  EXPECT_TRUE(ZNExternalSettings::instance()->getXmlDoc() != nullptr);
}

// The first two flags are the input and the last two the outcome. musicResumed tells whether music
// plays after the return to the foreground, which is also true when it was never stopped.
struct HookCase {
  const char* name;
  bool interstitial;  // the host covers the game with a page of its own
  bool servicesMusicOn;
  bool pausesGame;
  bool musicResumed;
};

class ZNAppHookTest : public ZNAppTest, public testing::WithParamInterface<HookCase> {};

TEST_P(ZNAppHookTest, BackgroundPausesAndForegroundResumesUnlessTheHostCoversTheGame) {
  const HookCase& c = GetParam();
  openScreen(Size(800, 480));
  ASSERT_TRUE(app.applicationDidFinishLaunching());
  // The services' own music switch is kept in the same store under this key, apart from the game's
  // "musicEnabled".
  engine::UserDefault::getInstance()->setIntegerForKey("vq_is_music_on", c.servicesMusicOn ? 1 : 0);
  AudioEngine* audio = AudioEngine::getInstance();
  audio->playBackgroundMusic("sound/music/ZN_Main.ogg");
  ASSERT_TRUE(audio->isBackgroundMusicPlaying());
  services::set_interstitial_shown(c.interstitial);
  // The hooks are called directly here, so the test raises the flag itself; the foreground hook
  // has to clear it.
  services::set_app_is_goint_to_bg(true);

  app.applicationDidEnterBackground();
  Director* director = Director::getInstance();
  // The pause, the stopped animation and the silent music go together: a case has all three or
  // none.
  EXPECT_EQ(director->isPaused(), c.pausesGame);
  EXPECT_EQ(director->isAnimating(), !c.pausesGame);
  EXPECT_EQ(audio->isBackgroundMusicPlaying(), !c.pausesGame);

  app.applicationWillEnterForeground();
  EXPECT_FALSE(services::is_app_goint_to_bg());
  // The game has to be running again in every case, whatever happens to the music.
  EXPECT_FALSE(director->isPaused());
  EXPECT_TRUE(director->isAnimating());
  EXPECT_EQ(audio->isBackgroundMusicPlaying(), c.musicResumed);
}

// The second case resumes the game but leaves the music silent, because the services have it off.
// In the third the services' switch is off too, yet music plays at the end: the background hook
// left it running under the interstitial.
INSTANTIATE_TEST_SUITE_P(
    Hooks, ZNAppHookTest,
    testing::Values(HookCase{"musicOn", false, true, true, true},
                    HookCase{"musicSwitchedOffInTheServices", false, false, true, false},
                    HookCase{"interstitial", true, false, false, true}),
    [](const testing::TestParamInfo<HookCase>& p) { return p.param.name; });

TEST_F(ZNAppTest, TheHostsPauseRequestsPauseAndResumeTheGame) {
  openScreen(Size(800, 480));
  ASSERT_TRUE(app.applicationDidFinishLaunching());
  // The request reaches the game through the handlers that the start registered with the services;
  // the test calls no hook of the app.
  services::game_do_pause();
  EXPECT_TRUE(Director::getInstance()->isPaused());
  EXPECT_FALSE(Director::getInstance()->isAnimating());
  services::game_do_resume();
  EXPECT_FALSE(Director::getInstance()->isPaused());
  EXPECT_TRUE(Director::getInstance()->isAnimating());
}

// Going to the background during a level opens the pause window, and only while the level runs.
TEST_F(ZNAppTest, BackgroundDuringARunningLevelOpensOnePauseWindow) {
  openScreen(Size(800, 480));
  ASSERT_TRUE(app.applicationDidFinishLaunching());
  frame();
  // No level exists at the menu, so going to the background and back must neither create one nor
  // replace the menu.
  send(engine::InputEvent::Type::WillEnterBackground);
  send(engine::InputEvent::Type::DidEnterForeground);
  EXPECT_EQ(ZNLevel::_instance, nullptr);
  EXPECT_NE(dynamic_cast<ZNMainMenu*>(runningLayer()), nullptr) << "the menu opens no window";

  tap(ui_test::screenCentre(ui_test::findButton(runningLayer(), ZNMainMenu::TAG_NEW_GAME)));
  // The level is not there at once after the tap; these frames give it time to be built.
  frame(30);
  ZNLevel* level = ZNLevel::_instance;
  ASSERT_TRUE(level && level->isBuilt());
  ASSERT_FALSE(level->isLevelPaused());
  ZNWindowManager* windows = ZNWindowManager::instance();
  // The first round opens the window. The second goes to the background with it already open, and
  // the count must stay at 1 instead of growing to 2.
  for (int round = 0; round < 2; ++round) {
    send(engine::InputEvent::Type::WillEnterBackground);
    send(engine::InputEvent::Type::DidEnterForeground);
    frame(30);
    ASSERT_EQ(windows->windows().size(), 1u) << "round " << round;
    EXPECT_NE(dynamic_cast<ZNPauseWindow*>(windows->currentWindow()), nullptr);
    EXPECT_TRUE(level->isLevelPaused());
  }
}

TEST_F(ZNAppTest, ShutdownReleasesTheSoundManagerTheProfileTheBalanceDataAndTheStore) {
  openScreen(Size(800, 480));
  ASSERT_TRUE(app.applicationDidFinishLaunching());
  frame();
  tap(ui_test::screenCentre(ui_test::findButton(runningLayer(), ZNMainMenu::TAG_NEW_GAME)));
  frame(30);
  ASSERT_TRUE(ZNLevel::_instance && ZNLevel::_instance->isBuilt());
  ASSERT_EQ(ZNSoundManager::instance()->getCurrentMusic(), ZNSoundManager::MUSIC_MAIN);
  // The profile gets money first, so that a balance of 0 at the end shows it was discarded.
  ZNPlayerInfo::instance()->addMoney(250);  // level money stays in memory until a wave ends
  ASSERT_TRUE(engine::UserDefault::getInstance()->hasKey("musicEnabled"));
  // The open store keeps its file until it is released; a released one opens this empty folder.
  engine::UserDefault::setStorageDirectory(testing_support::freshDirForCurrentTest() + "/after");

  // Destroying the director runs the shutdown hook. The checks then ask for the singletons again
  // and expect the state of new ones: the music goes from MUSIC_MAIN to MUSIC_NONE, and the added
  // 250 is gone.
  Director::destroyInstance();
  EXPECT_EQ(ZNLevel::_instance, nullptr);
  EXPECT_EQ(ZNSoundManager::instance()->getCurrentMusic(), ZNSoundManager::MUSIC_NONE);
  EXPECT_EQ(ZNPlayerInfo::instance()->money(), 0);
  EXPECT_EQ(ZNExternalSettings::instance()->getXmlDoc(), nullptr);
  EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey("musicEnabled"));
}

}  // namespace
