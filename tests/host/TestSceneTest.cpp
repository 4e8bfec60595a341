// The program's test scene driven headless end to end: injected touches go through the backend,
// the Director and the menu, and the picture shows what they did.

#include "TestScene.h"

#include "support/GoldenImage.h"

#include "engine/core/Director.h"
#include "engine/platform/ImageCodec.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"

#include <gtest/gtest.h>

using engine::Color4B;
using engine::InputEvent;
using engine::Vec2;

namespace {

// Each test gets a new scene running on a 320x180 headless backend, injects input, steps the
// Director by a number of frames and checks the picture that results. Injected input needs at
// least one further frame before a picture can show it, so injections come before the frameAfter
// call that judges them. Positions are fractions of the screen size, as scene coordinates with y
// going up.
const int kWidth = 320;
const int kHeight = 180;

class TestSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backend = std::make_unique<engine::HeadlessBackend>(engine::HeadlessConfig{kWidth, kHeight, false, false});
    director = engine::Director::getInstance();
    // The Director gets a plain pointer; the fixture keeps ownership, so the backend has to
    // outlive the Director.
    director->setBackend(backend.get());
    TestScene* scene = TestScene::create();
    ASSERT_NE(scene, nullptr);
    director->runWithScene(scene);
  }
  // Runs before the fixture's members are destroyed, so the Director is gone while its backend
  // still exists. Dropping the singletons also keeps state from leaking into the next test.
  void TearDown() override {
    engine::Director::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::FileUtils::destroyInstance();
  }

  // Draws and waits `frames` times, then captures once, so only the last picture is returned. The
  // capture is checked with EXPECT because a fatal ASSERT cannot be used in a function that
  // returns a value.
  engine::Image frameAfter(int frames) {
    for (int i = 0; i < frames; ++i) {
      director->drawFrame();
      backend->waitForNextFrame(director->getAnimationInterval());
    }
    engine::Image frame;
    EXPECT_TRUE(engine::captureFrame(backend->renderDevice(), frame));
    return frame;
  }

  // Scene y counts up from the bottom and picture rows count down from the top, hence the flip: y
  // 18 becomes row 180 - 1 - 18 = 161. Fractions are cut off.
  Color4B at(const engine::Image& frame, Vec2 point) {
    return testing_support::pixelAt(frame, static_cast<int>(point.x), kHeight - 1 - static_cast<int>(point.y));
  }

  std::unique_ptr<engine::HeadlessBackend> backend;
  engine::Director* director = nullptr;
};

TEST_F(TestSceneTest, TheFreezeButtonStopsEverythingThatMoves) {
  engine::Image moving1 = frameAfter(3);
  engine::Image moving2 = frameAfter(10);
  EXPECT_FALSE(moving1.rgba == moving2.rgba);

  backend->injectTap(0, Vec2(kWidth * 0.12f, kHeight * 0.1f));
  // Two frames let the tap take effect before the reference picture is taken; the next picture, 20
  // frames later, must match it byte for byte.
  engine::Image frozen1 = frameAfter(2);
  engine::Image frozen2 = frameAfter(20);
  EXPECT_TRUE(frozen1.rgba == frozen2.rgba);

  // A second tap on the same spot sets things moving again. The first frame's picture is dropped,
  // and the one ten frames later must differ from the frozen one.
  backend->injectTap(0, Vec2(kWidth * 0.12f, kHeight * 0.1f));
  frameAfter(1);
  EXPECT_FALSE(frameAfter(10).rgba == frozen2.rgba);
}

TEST_F(TestSceneTest, TheTouchPadLightsUpWhileAFingerIsOnIt) {
  Vec2 pad(kWidth * 0.9f, kHeight * 0.1f);
  EXPECT_PRED3(testing_support::colorNear, at(frameAfter(1), pad), Color4B(60, 60, 60, 255), 2);
  backend->injectTouch(InputEvent::Type::TouchBegan, 4, pad);
  EXPECT_PRED3(testing_support::colorNear, at(frameAfter(2), pad), Color4B(255, 220, 0, 255), 2);
  backend->injectTouch(InputEvent::Type::TouchEnded, 4, pad);
  EXPECT_PRED3(testing_support::colorNear, at(frameAfter(2), pad), Color4B(60, 60, 60, 255), 2);
}

TEST_F(TestSceneTest, TheKeyLightsShowTheKeysHeldDown) {
  auto key = [this](InputEvent::Type type, int code) {
    InputEvent event;
    event.type = type;
    event.keyCode = code;
    backend->injectEvent(event);
  };
  const float side = kHeight * 0.05f;
  // With side 9, light 0 is centred at x 9, light 1 at 22.5 and light 3 at 9 * 5.5 = 49.5, all at
  // y 171.
  auto light = [side](int code) { return Vec2(side * (1.0f + 1.5f * static_cast<float>(code)), kHeight - side); };
  const Color4B off(60, 60, 60, 255), on(255, 220, 0, 255);

  key(InputEvent::Type::KeyDown, 0);
  key(InputEvent::Type::KeyDown, 3);
  key(InputEvent::Type::KeyDown, 4);  // no key of the scene's
  engine::Image held = frameAfter(1);
  EXPECT_PRED3(testing_support::colorNear, at(held, light(0)), on, 2);
  EXPECT_PRED3(testing_support::colorNear, at(held, light(1)), off, 2);
  EXPECT_PRED3(testing_support::colorNear, at(held, light(3)), on, 2);
  // Only key 0 is let go, so light 3 must stay on: a release may clear no light but its own.
  key(InputEvent::Type::KeyUp, 0);
  engine::Image released = frameAfter(1);
  EXPECT_PRED3(testing_support::colorNear, at(released, light(0)), off, 2);
  EXPECT_PRED3(testing_support::colorNear, at(released, light(3)), on, 2);
}

}  // namespace
