/*
 * Brackets each test between two counts of live Ref objects, draining the autorelease pool before
 * both so pending releases don't skew them; between, time advances through the scheduler alone or
 * whole Director frames.
 */
#include "EngineTest.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/resources/Texture2D.h"

#include <vector>

namespace testing_support {

void EngineTest::SetUp() {
  engine::AutoreleasePool::current().drain();
  _liveAtStart = engine::Ref::liveCount();
  engine::Director* director = engine::Director::getInstance();
  director->setBackend(&backend);
  scene = engine::Scene::create();
  director->runWithScene(scene);
}

void EngineTest::TearDown() {
  // Destroyed before the drain, so objects its teardown leaves in the pool are freed before the
  // count.
  engine::Director::destroyInstance();
  engine::AutoreleasePool::current().drain();
  EXPECT_EQ(engine::Ref::liveCount(), _liveAtStart) << "objects outlived the test";
}

void EngineTest::tick(int count, float dt) {
  for (int i = 0; i < count; ++i) {
    engine::Director::getInstance()->getScheduler().update(dt);
    engine::AutoreleasePool::current().drain();
  }
}

void EngineTest::frame(int count) {
  engine::Director* director = engine::Director::getInstance();
  for (int i = 0; i < count; ++i) {
    director->drawFrame();
    backend.waitForNextFrame(director->getAnimationInterval());
  }
}

engine::Texture2D* EngineTest::makeTexture(int width, int height) {
  // Four bytes a pixel, all 200: a 2 x 3 texture takes 24 bytes.
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 200);
  return engine::Texture2D::createWithPixels(pixels.data(), width, height);
}

}  // namespace testing_support
