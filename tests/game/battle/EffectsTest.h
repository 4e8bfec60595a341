#pragma once

#include "app/ZNAppSettings.h"
#include "app/ZNSoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "support/EngineTest.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Base of the sky, cloud and effect tests: a running empty scene, the game's pictures, a store of
// the test's own, effects on the silent driver, and a 1280 x 720 screen without a banner. No level
// runs unless a test builds one, so the level scale is 1 and the ground top 0.
class EffectsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EngineTest::SetUp();
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setStorageDirectory(testing_support::freshDirForCurrentTest());
    engine::FileUtils::getInstance()->addSearchPath("assets");
    useScreen(engine::Size(1280, 720), 720);
  }

  void TearDown() override {
    ZNSoundManager::releaseInstance();
    ZNAppSettings::releaseInstance();
    engine::AudioEngine::end();
    engine::TextureCache::destroyInstance();
    engine::FileUtils::destroyInstance();
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setStorageDirectory("");
    EngineTest::TearDown();
  }

  // The usable screen and the height of the whole screen (banner strip included).
  static void useScreen(engine::Size visible, float fullHeight) {
    ZNAppSettings::instance()->visibleSize = visible;
    ZNAppSettings::instance()->fullVisibleSize = engine::Size(visible.width, fullHeight);
  }

  static engine::Texture2D* picture(const std::string& path) {
    return engine::TextureCache::getInstance()->addImage(path);
  }

  static bool shows(const engine::Sprite& sprite, const std::string& path) {
    return sprite.getTexture() != nullptr && sprite.getTexture() == picture(path);
  }
};
