#pragma once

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
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "support/FakeBackend.h"
#include "support/TestPaths.h"
#include "tutorial/ZNTutorialManager.h"
#include "ui/ZNWindowManager.h"
#include "vq_game_services/game_services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

// A level as the game starts it: a director on a screen of the test's size, an empty store, the
// settings, profile and balance data initialised, the real assets. TearDown destroys the director
// with the level and checks that nothing but the cached textures and the (process-wide) preloader
// outlived it.
class LevelFixture : public testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  // The bodies every built level has: four walls (the ground among them) and the base.
  static constexpr int kStandingBodies = 5;

  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setStorageDirectory(testing_support::freshDirForCurrentTest());
    engine::FileUtils::getInstance()->addSearchPath("assets");
    vq::game_services::set_host(nullptr);
  }

  void TearDown() override {
    engine::Director::destroyInstance();
    EXPECT_EQ(ZNLevel::_instance, nullptr);
    ZNWindowManager::releaseInstance();
    ZNArmageddon::releaseInstance();
    ZNTutorialManager::releaseInstance();
    ZNSoundManager::releaseInstance();
    ZNPlayerInfo::releaseInstance();
    ZNAchievementManager::releaseInstance();
    ZNExternalSettings::releaseInstance();
    ZNAppSettings::releaseInstance();
    engine::AudioEngine::end();
    engine::BMFontConfiguration::purgeCache();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::AutoreleasePool::current().drain();
    if (_liveAtStart >= 0) {
      EXPECT_EQ(engine::Ref::liveCount(), _liveAtStart) << "objects outlived the level";
    }
    engine::FileUtils::destroyInstance();
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setStorageDirectory("");
  }

  // The director on a screen of `screen` points, with nothing running yet.
  void openScreen(engine::Size screen) {
    _backend = std::make_unique<testing_support::FakeBackend>(screen);
    engine::Director::getInstance()->setBackend(_backend.get());
    // The preloader lives for the whole process: it is made before counting, and the textures it
    // loads are dropped from the cache at the end of each test.
    ZNLevelAssetsPreloader::instance();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::AutoreleasePool::current().drain();
    _liveAtStart = engine::Ref::liveCount();
  }

  // The screen and the singletons the init layer sets up.
  void startGame(engine::Size screen) {
    openScreen(screen);
    ZNAppSettings::instance()->init();
    ZNPlayerInfo::instance()->init();
    ZNExternalSettings::instance()->init();
  }

  // A running level scene, built (delayedInit done) and not yet updated.
  ZNLevel* buildLevel(engine::Size screen = engine::Size(1024, 600)) {
    if (!_backend) startGame(screen);
    engine::Director::getInstance()->runWithScene(ZNLevel::scene());
    for (int i = 0; i < 60 && !(ZNLevel::_instance && ZNLevel::_instance->isBuilt()); ++i) frame();
    EXPECT_TRUE(ZNLevel::_instance && ZNLevel::_instance->isBuilt()) << "the level was not built";
    return ZNLevel::_instance;
  }

  // Whole director frames, one fixed interval apart.
  void frame(int count = 1) {
    engine::Director* director = engine::Director::getInstance();
    for (int i = 0; i < count; ++i) {
      director->drawFrame();
      _backend->waitForNextFrame(director->getAnimationInterval());
    }
  }

  // Frames for `seconds` of game time.
  void play(float seconds) { frame(static_cast<int>(seconds / kFrame + 0.5f)); }

  // A finger (the mouse) down at `location` and up again, each in a frame of its own, through the
  // director's input path.
  void tap(engine::Vec2 location) {
    _backend->pushTouch(engine::InputEvent::Type::TouchBegan, 0, location);
    frame();
    _backend->pushTouch(engine::InputEvent::Type::TouchEnded, 0, location);
    frame();
  }
  // An input event without a place (the back key, going to the background), in the next frame.
  void send(engine::InputEvent::Type type) {
    _backend->push(type);
    frame();
  }

  testing_support::FakeBackend& backend() { return *_backend; }

 private:
  std::unique_ptr<testing_support::FakeBackend> _backend;
  long _liveAtStart = -1;
};
