/*
 * Brackets one game test: open() prepares the process-wide services, and close() takes them down
 * so the next test starts afresh. In between, countObjectsFromHere() may store a baseline of live
 * objects, which shutDown() compares with the count once everything is released. shutDown() can
 * run early on its own, because close() calls it again without effect.
 */
#include "support/GameEnvironment.h"

#include "support/TestPaths.h"

#include "app/ZNApp.h"
#include "app/ZNAppSettings.h"
#include "app/ZNLevelAssetsPreloader.h"
#include "app/ZNSoundManager.h"
#include "arsenal/ZNArmageddon.h"
#include "battle/ZNLevel.h"
#include "data/ZNAchievementManager.h"
#include "data/ZNExternalSettings.h"
#include "data/ZNPlayerInfo.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/resources/BMFontConfiguration.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/storage/UserDefault.h"
#include "tutorial/ZNTutorialManager.h"
#include "ui/ZNWindowManager.h"
#include "vq_game_services/game_services.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace testing_support {

void GameEnvironment::open(vq::game_services::Host* host, bool assetsFolder) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::UserDefault::destroyInstance();
  engine::UserDefault::setStorageDirectory(freshDirForCurrentTest());
  if (assetsFolder) engine::FileUtils::getInstance()->addSearchPath("assets");
  vq::game_services::set_host(host);
  // A negative baseline means that counting has not begun, so shutDown() skips the leak check.
  _liveAtStart = -1;
  _shutDown = false;
}

void GameEnvironment::countObjectsFromHere() {
  ZNLevelAssetsPreloader::instance();
  // Objects that only await release must go before the baseline is taken; otherwise it would be
  // too high and the final comparison would fail.
  engine::AutoreleasePool::current().drain();
  _liveAtStart = engine::Ref::liveCount();
}

void GameEnvironment::shutDown() {
  if (_shutDown) return;
  _shutDown = true;
  engine::Director::destroyInstance();
  EXPECT_EQ(ZNLevel::_instance, nullptr) << "the level outlived the director";
  releaseGameSingletons();
  engine::AudioEngine::end();
  engine::BMFontConfiguration::purgeCache();
  // Comes after the singletons and the font cache, so textures that only they held are unused by
  // now.
  engine::TextureCache::getInstance()->removeUnusedTextures();
  engine::AutoreleasePool::current().drain();
  if (_liveAtStart >= 0) {
    EXPECT_EQ(engine::Ref::liveCount(), _liveAtStart) << "objects outlived the game";
  }
}

void GameEnvironment::close() {
  shutDown();
  engine::FileUtils::destroyInstance();
  engine::UserDefault::destroyInstance();
  engine::UserDefault::setStorageDirectory("");
  // The seed is process-wide, so it is cleared to keep it from reaching the next test.
  ZNApp::setRandomSeed(std::nullopt);
  vq::game_services::set_host(nullptr);
}

void GameEnvironment::releaseGameSingletons() {
  ZNWindowManager::releaseInstance();
  ZNArmageddon::releaseInstance();
  ZNTutorialManager::releaseInstance();
  ZNSoundManager::releaseInstance();
  ZNPlayerInfo::releaseInstance();
  ZNAchievementManager::releaseInstance();
  ZNExternalSettings::releaseInstance();
  ZNAppSettings::releaseInstance();
}

}  // namespace testing_support
