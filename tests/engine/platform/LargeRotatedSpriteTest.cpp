// A picture far larger than the screen, turned a little and reaching past its top and bottom (the
// main menu's title wheel: a disc on a clear square), must show the disc and nothing else with
// the software renderer. SDL's software renderer drew such triangles with wrong texels (stray
// pieces of the picture in its clear corners) and, on 32-bit ARM, crashed. A quarter or half turn
// leaves the corners a hair off the axes: not upright to SDL, so still triangles that need cutting.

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

#include <algorithm>
#include <cmath>
#include <memory>

using engine::Color4B;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 600;
constexpr int kPicture = 960;
constexpr float kScale = 0.79f;
constexpr float kDiscRadius = 0.45f * kPicture;

class LargeRotatedSprite : public ::testing::TestWithParam<float> {
 protected:
  void TearDown() override {
    engine::Director::destroyInstance();
    engine::TextureCache::destroyInstance();
  }
};

// Pixels more than two points outside the disc stay the clear colour; pixels well inside it are
// white.
TEST_P(LargeRotatedSprite, ShowsItsDiscAndNothingElseWithTheSoftwareRenderer) {
  const float degrees = GetParam();
  engine::HeadlessConfig config;
  config.width = kWidth;
  config.height = kHeight;
  config.forceSoftwareRenderer = true;
  auto backend = std::make_unique<engine::HeadlessBackend>(config);
  engine::Director* director = engine::Director::getInstance();
  director->setBackend(backend.get());
  director->setClearColor(Color4B(0, 0, 0, 255));

  engine::Image disc;
  disc.width = disc.height = kPicture;
  disc.rgba.assign(static_cast<size_t>(kPicture * kPicture * 4), 0);
  for (int y = 0; y < kPicture; ++y) {
    for (int x = 0; x < kPicture; ++x) {
      if (std::hypot(x + 0.5f - kPicture / 2.0f, y + 0.5f - kPicture / 2.0f) > kDiscRadius) continue;
      std::fill_n(&disc.rgba[(static_cast<size_t>(y) * kPicture + x) * 4], 4, 255);
    }
  }
  engine::Scene* scene = engine::Scene::create();
  engine::Sprite* wheel = engine::Sprite::createWithTexture(engine::Texture2D::createWithImage(disc));
  wheel->setScale(kScale);
  wheel->setRotation(degrees);
  wheel->setPosition(kWidth / 2.0f, kHeight / 2.0f);
  scene->addChild(wheel);
  director->runWithScene(scene);
  director->drawFrame();
  engine::Image frame;
  ASSERT_TRUE(engine::captureFrame(backend->renderDevice(), frame));

  // Distance of a screen point from the disc's edge (inside < 0).
  auto outside = [&](float x, float y) {
    return std::hypot(x - kWidth / 2.0f, y - kHeight / 2.0f) - kDiscRadius * kScale;
  };
  int stray = 0, holes = 0;
  for (int row = 0; row < kHeight; ++row) {
    for (int x = 0; x < kWidth; ++x) {
      const float d = outside(x + 0.5f, kHeight - row - 0.5f);
      const Color4B p = testing_support::pixelAt(frame, x, row);
      if (d > 2 && p.r > 8) ++stray;
      if (d < -2 && p.r < 247) ++holes;
    }
  }
  EXPECT_EQ(stray, 0) << "pixels drawn outside the disc";
  EXPECT_EQ(holes, 0) << "pixels missing inside the disc";
}

INSTANTIATE_TEST_SUITE_P(Angles, LargeRotatedSprite, ::testing::Values(6.0f, 12.2f, 24.4f, 45.0f, 60.0f, 90.0f, 180.0f),
                         [](const ::testing::TestParamInfo<float>& p) {
                           return "deg" + std::to_string(static_cast<int>(p.param * 10));
                         });

}  // namespace
