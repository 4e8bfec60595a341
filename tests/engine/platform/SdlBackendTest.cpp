// The desktop window's frame: it keeps the size the window opened with (the letterbox shows it
// whole in a window of any size), reads back at that size, and the window's windowed size
// survives a trip to fullscreen so it can be remembered. Runs on SDL's offscreen video driver,
// which has windows but needs no display.

#include "engine/platform/RenderDevice.h"
#include "engine/platform/sdl/SdlBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class SdlBackendTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
  static void TearDownTestSuite() { unsetenv("SDL_VIDEODRIVER"); }

  std::unique_ptr<engine::SdlBackend> open(int width, int height, bool fullscreen = false) {
    engine::WindowConfig config;
    config.width = width;
    config.height = height;
    config.fullscreen = fullscreen;
    config.vsync = false;
    config.keepLastFrame = true;
    return engine::SdlBackend::create(config);
  }
};

TEST_F(SdlBackendTest, TheFrameKeepsItsFirstSizeThroughFullscreenAndBack) {
  auto backend = open(640, 360);
  ASSERT_NE(backend, nullptr);
  ASSERT_TRUE(backend->sdlDevice().hasFixedFrame());
  EXPECT_EQ(backend->frameSize().width, 640);
  EXPECT_EQ(backend->frameSize().height, 360);

  backend->toggleFullscreen();
  engine::WindowPlacement full = backend->placement();
  EXPECT_TRUE(full.fullscreen);
  EXPECT_EQ(full.width, 640);  // the size to return to
  EXPECT_EQ(full.height, 360);
  EXPECT_EQ(backend->frameSize().width, 640);
  EXPECT_EQ(backend->frameSize().height, 360);

  // Drawn while fullscreen, the frame still reads back whole at its own size.
  engine::RenderDevice& device = backend->renderDevice();
  device.beginFrame(engine::Color4B(200, 40, 20, 255));
  device.endFrame();
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  ASSERT_TRUE(device.readPixels(rgba, width, height));
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 360);
  ASSERT_EQ(rgba.size(), 640u * 360u * 4u);
  EXPECT_EQ(rgba[0], 200);
  EXPECT_EQ(rgba[rgba.size() - 4], 200);

  backend->toggleFullscreen();
  engine::WindowPlacement windowed = backend->placement();
  EXPECT_FALSE(windowed.fullscreen);
  EXPECT_EQ(windowed.width, 640);
  EXPECT_EQ(windowed.height, 360);
}

TEST_F(SdlBackendTest, AWindowOpenedFullscreenRemembersTheSizeItWasAskedFor) {
  auto backend = open(800, 450, true);
  ASSERT_NE(backend, nullptr);
  engine::WindowPlacement placement = backend->placement();
  EXPECT_TRUE(placement.fullscreen);
  EXPECT_EQ(placement.width, 800);
  EXPECT_EQ(placement.height, 450);
}

}  // namespace
