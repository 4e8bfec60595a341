// A known scene drawn headless through the scene graph: nested transforms, opacity and the colour
// transform come out as the expected pixels, and the whole frame matches its reference picture
// on both headless renderers.

#include "support/GoldenImage.h"

#include "engine/core/Director.h"
#include "engine/platform/ImageCodec.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

using engine::Color3B;
using engine::Color4B;
using engine::Sprite;
using engine::Vec2;
using testing_support::colorNear;
using testing_support::pixelAt;

namespace {

const int kWidth = 160;
const int kHeight = 120;
const int kTolerance = 3;

engine::Texture2D* whiteTexture(int width, int height) {
  engine::Image image;
  image.width = width;
  image.height = height;
  image.rgba.assign(static_cast<size_t>(width * height * 4), 255);
  return engine::Texture2D::createWithImage(image);
}

Sprite* tinted(int width, int height, Color3B color) {
  Sprite* sprite = Sprite::createWithTexture(whiteTexture(width, height));
  sprite->setColor(color);
  return sprite;
}

// Window pixel (origin top-left) of an engine point (origin bottom-left).
Color4B at(const engine::Image& frame, float x, float y) {
  return pixelAt(frame, static_cast<int>(x), kHeight - 1 - static_cast<int>(y));
}

engine::Scene* knownScene() {
  engine::Scene* scene = engine::Scene::create();

  // Plain: a red 16x16 square scaled to 32x32 around (30, 90).
  Sprite* red = tinted(16, 16, Color3B(255, 0, 0));
  red->setPosition(30, 90);
  red->setScale(2);
  scene->addChild(red);

  // Nested: a parent turned 90 degrees clockwise and scaled 2 carries, 10 points to its right,
  // a green 8x4 child scaled 1.5: in the world it stands 12 wide and 24 tall, 20 points below.
  engine::Node* parent = engine::Node::create();
  parent->setPosition(80, 80);
  parent->setRotation(90);
  parent->setScale(2);
  Sprite* green = tinted(8, 4, Color3B(0, 255, 0));
  green->setPosition(10, 0);
  green->setScale(1.5f);
  parent->addChild(green);
  scene->addChild(parent);

  // Half transparent: white at opacity 128 over a blue square.
  Sprite* blue = tinted(24, 24, Color3B(0, 0, 255));
  blue->setPosition(130, 90);
  scene->addChild(blue);
  Sprite* veil = tinted(24, 24, Color3B(255, 255, 255));
  veil->setPosition(130, 90);
  veil->setOpacity(128);
  scene->addChild(veil);

  // Hit flash: grey with green halved and half the full red added.
  Sprite* flashed = tinted(24, 24, Color3B(64, 64, 64));
  flashed->setPosition(130, 30);
  flashed->setColorTransform(engine::ColorTransform::make(1, 0.5f, 1, 1, 0.5f, 0, 0, 0));
  scene->addChild(flashed);
  return scene;
}

class SceneScreenshot : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    engine::HeadlessConfig config;
    config.width = kWidth;
    config.height = kHeight;
    config.forceSoftwareRenderer = GetParam();
    backend = std::make_unique<engine::HeadlessBackend>(config);
    engine::Director* director = engine::Director::getInstance();
    director->setBackend(backend.get());
    director->setClearColor(Color4B(0, 0, 0, 255));
    director->runWithScene(knownScene());
    director->drawFrame();
    ASSERT_TRUE(engine::captureFrame(backend->renderDevice(), frame));
  }
  void TearDown() override {
    engine::Director::destroyInstance();
    engine::TextureCache::destroyInstance();
  }

  std::unique_ptr<engine::HeadlessBackend> backend;
  engine::Image frame;
};

TEST_P(SceneScreenshot, PlacesScaledAndNestedRotatedSprites) {
  EXPECT_PRED3(colorNear, at(frame, 30, 90), Color4B(255, 0, 0, 255), kTolerance);
  EXPECT_PRED3(colorNear, at(frame, 44, 104), Color4B(255, 0, 0, 255), kTolerance);  // scaled corner
  EXPECT_PRED3(colorNear, at(frame, 48, 90), Color4B(0, 0, 0, 255), kTolerance);     // beyond it

  EXPECT_PRED3(colorNear, at(frame, 80, 60), Color4B(0, 255, 0, 255), kTolerance);   // turned below
  EXPECT_PRED3(colorNear, at(frame, 80, 50), Color4B(0, 255, 0, 255), kTolerance);   // 24 tall
  EXPECT_PRED3(colorNear, at(frame, 80, 70), Color4B(0, 255, 0, 255), kTolerance);
  EXPECT_PRED3(colorNear, at(frame, 88, 60), Color4B(0, 0, 0, 255), kTolerance);     // only 12 wide
  EXPECT_PRED3(colorNear, at(frame, 100, 80), Color4B(0, 0, 0, 255), kTolerance);    // not unturned
}

TEST_P(SceneScreenshot, BlendsOpacityAndTheColourTransform) {
  EXPECT_PRED3(colorNear, at(frame, 130, 90), Color4B(128, 128, 255, 255), kTolerance);
  EXPECT_PRED3(colorNear, at(frame, 130, 30), Color4B(192, 32, 64, 255), kTolerance);
}

TEST_P(SceneScreenshot, MatchesTheReferencePicture) {
  // One reference for both renderers: they must agree within the tolerance.
  EXPECT_TRUE(testing_support::matchesGolden(frame, "known-scene"));
}

INSTANTIATE_TEST_SUITE_P(Renderers, SceneScreenshot, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "Software" : "OffscreenGpu";
                         });

}  // namespace
