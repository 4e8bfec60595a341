#include "app/ZNApp.h"

#include "app/ZNAppInitLayer.h"
#include "app/ZNSoundManager.h"
#include "arsenal/ZNArmageddon.h"
#include "battle/ZNLevel.h"
#include "data/ZNAchievementManager.h"
#include "data/ZNExternalSettings.h"
#include "data/ZNPlayerInfo.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/resources/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "tutorial/ZNTutorialManager.h"
#include "ui/ZNPauseWindow.h"
#include "ui/ZNWindowManager.h"
#include "vq_game_services/game_services.h"

namespace services = vq::game_services;
using engine::Director;

std::optional<long> ZNApp::_randomSeed;

namespace {

// The games service's ids of the best-score leaderboard and of the achievements, in the order of
// ACHIEVEMENTS. Configuration of the host app: the store knows the game by these.
constexpr const char* kLeaderboardId = "gearfall.leaderboard.best_score";
constexpr const char* kAchievementIds[ACHIEVEMENTS_COUNT] = {
    "gearfall.achievement.ground_boss",     "gearfall.achievement.air_boss",
    "gearfall.achievement.space_boss",      "gearfall.achievement.wave_9",
    "gearfall.achievement.wave_18",         "gearfall.achievement.wave_27",
    "gearfall.achievement.first_kill",      "gearfall.achievement.kills_100",
    "gearfall.achievement.kills_1100",      "gearfall.achievement.kills_11100",
    "gearfall.achievement.score_10000",     "gearfall.achievement.score_110000",
    "gearfall.achievement.score_1110000",   "gearfall.achievement.all_ground_upgrades",
    "gearfall.achievement.all_air_upgrades", "gearfall.achievement.all_space_upgrades",
    "gearfall.achievement.armageddons_3",   "gearfall.achievement.regeneration_1000",
    "gearfall.achievement.ufos_20",         "gearfall.achievement.upgrades_100",
};

}  // namespace

services::init_info ZNApp::servicesInitInfo() {
  services::init_info info;
  info.app_store_url = GEARFALL_STORE_URL;
  info.add_leaderboard(0, kLeaderboardId);
  for (int i = 0; i < ACHIEVEMENTS_COUNT; ++i) info.add_achievement(i, kAchievementIds[i]);
  return info;
}

// The director already draws into the backend Application::run handed it; the engine's frame
// interval stays at its default.
bool ZNApp::applicationDidFinishLaunching() {
  services::set_game_pause_handlers(&ZNApp::pauseGame, &ZNApp::resumeGame);
  services::init(servicesInitInfo());
  Director* director = Director::getInstance();
  director->setBeforeShutdownHook(&ZNApp::beforeShutdown);
  // A host that found the data folder itself has said where everything is: the relative folders
  // would be looked up in whatever folder the program was started from, and a file missing from
  // the data folder would silently come from another copy there.
  engine::FileUtils* files = engine::FileUtils::getInstance();
  if (files->searchPaths().empty()) {
    files->addSearchPath("assets");
    files->addSearchPath("Shaders");
  }
  director->runWithScene(ZNAppInitLayer::scene());
  return true;
}

// A player who comes back to a level finds it paused under the pause window; a level that is
// paused already (a window is open) gets no second one.
void ZNApp::applicationDidEnterBackground() {
  if (!services::is_interstitial_shown()) pauseGame();
  ZNLevel* level = ZNLevel::_instance;
  if (level && level->isBuilt() && !level->isLevelPaused()) {
    ZNWindowManager::instance()->showWindow(ZNPauseWindow::create());
  }
}

void ZNApp::applicationWillEnterForeground() {
  services::set_app_is_goint_to_bg(false);
  if (!services::is_interstitial_shown()) resumeGame();
}

void ZNApp::pauseGame() {
  Director* director = Director::getInstance();
  director->pause();
  director->stopAnimation();
  engine::AudioEngine::getInstance()->pauseBackgroundMusic();
}

void ZNApp::resumeGame() {
  Director* director = Director::getInstance();
  director->resume();
  director->startAnimation();
  if (services::is_music_on()) engine::AudioEngine::getInstance()->resumeBackgroundMusic();
}

// The settings stay: nothing after this point asks for them, and they own nothing.
void ZNApp::beforeShutdown() {
  ZNWindowManager::releaseInstance();
  ZNTutorialManager::releaseInstance();
  ZNArmageddon::releaseInstance();
  ZNSoundManager::releaseInstance();
  ZNPlayerInfo::releaseInstance();
  ZNExternalSettings::releaseInstance();
  engine::AudioEngine::end();
  engine::UserDefault::destroyInstance();
}
