#pragma once

#include "app/ZNAppSettings.h"
#include "app/ZNLevelAssetsPreloader.h"
#include "battle/ZNLevel.h"
#include "data/ZNExternalSettings.h"
#include "data/ZNPlayerInfo.h"
#include "engine/core/Director.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "support/FakeBackend.h"
#include "support/GameEnvironment.h"

#include <gtest/gtest.h>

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

  void SetUp() override { _environment.open(nullptr, true); }

  void TearDown() override { _environment.close(); }

  // The director on a screen of `screen` points, with nothing running yet.
  void openScreen(engine::Size screen) {
    _backend = std::make_unique<testing_support::FakeBackend>(screen);
    engine::Director::getInstance()->setBackend(_backend.get());
    // The preloader lives for the whole process: it is made before counting, and the textures it
    // loads are dropped from the cache at the end of each test.
    ZNLevelAssetsPreloader::instance();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    _environment.countObjectsFromHere();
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
  testing_support::GameEnvironment _environment;
  std::unique_ptr<testing_support::FakeBackend> _backend;
};
