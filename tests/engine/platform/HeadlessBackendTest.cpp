// The headless backend draws real pixels with either of its renderers, reads them back, keeps a
// fixed-step clock and delivers injected input on the frame it was scheduled for.

#include "support/GoldenImage.h"
#include "support/TestPaths.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/ImageCodec.h"
#include "engine/platform/PlatformFiles.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureCache.h"

#include <gtest/gtest.h>

using engine::BlendMode;
using engine::Color4B;
using engine::HeadlessBackend;
using engine::HeadlessConfig;
using engine::Image;
using engine::InputEvent;
using engine::Vertex;
using testing_support::colorNear;
using testing_support::pixelAt;

namespace {

// The three colour channels differ by 10 or more, well over the tolerance of 3 used below, so
// swapped channels would show.
const Color4B kClear(10, 20, 30, 255);

// Two triangles covering the window-pixel rectangle [x0, x1) x [y0, y1) (origin top-left).
void drawRect(engine::RenderDevice& device, engine::Texture2D* texture, BlendMode blend, float x0,
              float y0, float x1, float y1, Color4B color) {
  // Corners run top-left, top-right, bottom-left, bottom-right, with texture coordinates from 0 to
  // 1 and v growing downwards like y.
  const Vertex vertices[4] = {
      {x0, y0, color, 0, 0}, {x1, y0, color, 1, 0}, {x0, y1, color, 0, 1}, {x1, y1, color, 1, 1}};
  // Both triangles share the diagonal between corners 1 and 2. The indices rely on the corner
  // order above.
  const int indices[6] = {0, 1, 2, 1, 3, 2};
  device.drawGeometry(texture, blend, vertices, 4, indices, 6);
}

// Called after endFrame to read back the finished picture. The check is an EXPECT because a gtest
// ASSERT returns without a value and cannot be used in a function that returns an Image.
Image readFrame(engine::RenderDevice& device) {
  Image frame;
  EXPECT_TRUE(engine::captureFrame(device, frame));
  return frame;
}

// A 4x4 texture: red, green / blue, half-transparent white quadrants.
engine::Texture2D* quadrantTexture() {
  Image image;
  image.width = image.height = 4;
  // 4 x 4 pixels of 4 bytes each.
  image.rgba.resize(64);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      // Rows are packed from the top without padding: pixel (2, 1) starts at byte (1 * 4 + 2) * 4
      // = 24.
      uint8_t* p = &image.rgba[static_cast<size_t>(y * 4 + x) * 4];
      Color4B c = y < 2 ? (x < 2 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255))
                        : (x < 2 ? Color4B(0, 0, 255, 255) : Color4B(255, 255, 255, 128));
      p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
    }
  }
  return engine::Texture2D::createWithImage(image);
}

// The parameter goes into forceSoftwareRenderer, so each test body runs once with the software
// renderer forced and once with the backend free to choose.
class HeadlessDrawing : public ::testing::TestWithParam<bool> {
 protected:
  // Textures made here were autoreleased; no Director drains the pool in these tests.
  void TearDown() override { engine::AutoreleasePool::current().drain(); }

  HeadlessConfig config() const {
    HeadlessConfig c;
    c.width = 160;
    c.height = 120;
    c.forceSoftwareRenderer = GetParam();
    return c;
  }
};

TEST_P(HeadlessDrawing, DrawsUntexturedTexturedAlphaAndAdditiveQuads) {
  HeadlessBackend backend(config());
  EXPECT_EQ(backend.frameSize(), engine::Size(160, 120));
  // rfind at position 0 tests for a prefix. When software is not forced the backend may still end
  // up without OpenGL; the flag then has to be false, and the same pixels are expected from
  // whichever renderer was picked.
  EXPECT_EQ(backend.usesGpuRenderer(), !GetParam() && backend.rendererName().rfind("opengl", 0) == 0);
  // Puts the renderer's name in the test report, since a pass alone does not tell which one drew
  // the pixels.
  RecordProperty("renderer", backend.rendererName());
  engine::RenderDevice& device = backend.renderDevice();
  engine::RefPtr<engine::Texture2D> texture = quadrantTexture();
  ASSERT_NE(texture->handle(), nullptr);

  device.beginFrame(kClear);
  drawRect(device, nullptr, BlendMode::Alpha, 10, 10, 30, 30, Color4B(255, 0, 0, 255));
  // The 4x4 texture is stretched over 64x64 pixels, so each quadrant covers 32. Their centres lie
  // 16 and 48 pixels in: x 56 and 88, y 26 and 58, which are the points read below.
  drawRect(device, texture, BlendMode::Alpha, 40, 10, 104, 74, Color4B(255, 255, 255, 255));
  drawRect(device, nullptr, BlendMode::Alpha, 110, 10, 150, 50, Color4B(255, 255, 255, 128));
  drawRect(device, nullptr, BlendMode::Alpha, 10, 80, 50, 110, Color4B(255, 0, 0, 255));
  // Laid exactly over the red rectangle before it. Additive blending sums the channels, (255, 0,
  // 0) + (0, 255, 0), giving the yellow expected at (30, 95); alpha blending would leave plain
  // green.
  drawRect(device, nullptr, BlendMode::Additive, 10, 80, 50, 110, Color4B(0, 255, 0, 255));
  // Five rectangles make five calls, even where neighbours share a texture and blend mode. The
  // count is read before the frame ends.
  EXPECT_EQ(device.drawCallsThisFrame(), 5);
  device.endFrame();

  Image frame = readFrame(device);
  ASSERT_EQ(frame.width, 160);
  ASSERT_EQ(frame.height, 120);
  // Levels a channel may be off, as renderers round blending differently.
  const int t = 3;
  EXPECT_PRED3(colorNear, pixelAt(frame, 2, 2), kClear, t);
  EXPECT_PRED3(colorNear, pixelAt(frame, 20, 20), Color4B(255, 0, 0, 255), t);
  // Texture quadrants, sampled at their centres (away from filtered edges); y grows downwards.
  EXPECT_PRED3(colorNear, pixelAt(frame, 56, 26), Color4B(255, 0, 0, 255), t);
  EXPECT_PRED3(colorNear, pixelAt(frame, 88, 26), Color4B(0, 255, 0, 255), t);
  EXPECT_PRED3(colorNear, pixelAt(frame, 56, 58), Color4B(0, 0, 255, 255), t);
  // Half-transparent white over the clear colour: 10 + (255 - 10) / 2 ...
  Color4B half(133, 138, 143, 255);
  // The textured quadrant gets its alpha of 128 from the texel and the untextured rectangle gets
  // it from the vertex colour; both must blend to the same result.
  EXPECT_PRED3(colorNear, pixelAt(frame, 88, 58), half, t);
  EXPECT_PRED3(colorNear, pixelAt(frame, 130, 30), half, t);
  EXPECT_PRED3(colorNear, pixelAt(frame, 30, 95), Color4B(255, 255, 0, 255), t);
}

TEST_P(HeadlessDrawing, SilhouetteIsWhiteWithTheSameAlpha) {
  HeadlessBackend backend(config());
  engine::RefPtr<engine::Texture2D> texture = quadrantTexture();
  engine::Texture2D* white = texture->silhouette();
  ASSERT_NE(white, nullptr);
  // A second request must give the same texture, so the silhouette is made once and then reused.
  EXPECT_EQ(white, texture->silhouette());
  engine::RenderDevice& device = backend.renderDevice();
  device.beginFrame(Color4B(0, 0, 0, 255));
  // Each quadrant is 32 pixels wide, with centres at 16 and 48. Red, green and blue must all come
  // out white; the last quadrant keeps alpha 128, which over black gives 255 * 128 / 255 = 128.
  drawRect(device, white, BlendMode::Alpha, 0, 0, 64, 64, Color4B(255, 255, 255, 255));
  device.endFrame();
  Image frame = readFrame(device);
  EXPECT_PRED3(colorNear, pixelAt(frame, 16, 16), Color4B(255, 255, 255, 255), 3);
  EXPECT_PRED3(colorNear, pixelAt(frame, 48, 16), Color4B(255, 255, 255, 255), 3);
  EXPECT_PRED3(colorNear, pixelAt(frame, 16, 48), Color4B(255, 255, 255, 255), 3);
  EXPECT_PRED3(colorNear, pixelAt(frame, 48, 48), Color4B(128, 128, 128, 255), 3);
}

// The generator turns the bool into a readable suffix for the test name, so a failure says which
// setting it came from.
INSTANTIATE_TEST_SUITE_P(Renderers, HeadlessDrawing, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "Software" : "OffscreenGpu";
                         });

TEST(HeadlessBackend, LogsWhichRendererItChose) {
  std::vector<std::string> lines;
  engine::LogSink previous = engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
  {
    // The inner scope destroys the backend before the old sink returns, so lines logged during its
    // shutdown also land in `lines`, which is still alive.
    HeadlessBackend backend(HeadlessConfig{64, 48, false, false});
    ASSERT_FALSE(lines.empty());
    // The last line logged by the time the constructor returns must name the same renderer that
    // the backend reports.
    EXPECT_NE(lines.back().find("renderer " + backend.rendererName()), std::string::npos) << lines.back();
  }
  engine::setLogSink(previous);
}

TEST(HeadlessBackend, ScreenshotIsThePngOfTheLastFrame) {
  HeadlessBackend backend(HeadlessConfig{64, 48, false, false});
  engine::RenderDevice& device = backend.renderDevice();
  device.beginFrame(Color4B(0, 0, 0, 255));
  // Paints only the left half, x 0 to 31. The checks at x 10 and x 50 fall on either side, away
  // from the edge, so a mirrored picture would fail.
  drawRect(device, nullptr, BlendMode::Alpha, 0, 0, 32, 48, Color4B(200, 100, 50, 255));
  device.endFrame();

  std::string path = testing_support::freshDirForCurrentTest() + "/shot.png";
  ASSERT_TRUE(engine::saveScreenshotPng(device, path));
  std::vector<uint8_t> data;
  ASSERT_TRUE(engine::platformReadFile(path, data));
  Image saved;
  std::string error;
  ASSERT_TRUE(engine::decodeImage(data, saved, error)) << error;
  EXPECT_EQ(saved.width, 64);
  EXPECT_EQ(saved.height, 48);
  // Compared exactly, without a tolerance: the colour is opaque, so nothing is blended, and PNG is
  // lossless.
  EXPECT_EQ(pixelAt(saved, 10, 10), Color4B(200, 100, 50, 255));
  EXPECT_EQ(pixelAt(saved, 50, 10), Color4B(0, 0, 0, 255));
}

TEST(HeadlessBackend, ClockAdvancesOneIntervalPerFrame) {
  HeadlessBackend backend(HeadlessConfig{32, 32, true, false});
  EXPECT_EQ(backend.nowSeconds(), 0.0);
  // Time moves by the interval passed in, not by real time. 0.25 is exact in binary, so three
  // steps add up to exactly 0.75 and can be compared with EXPECT_EQ.
  for (int i = 0; i < 3; ++i) backend.waitForNextFrame(0.25);
  EXPECT_EQ(backend.nowSeconds(), 0.75);
  EXPECT_EQ(backend.frameIndex(), 3);
}

TEST(HeadlessBackend, DeliversInjectedEventsAtTheNextPollAndScheduledOnesOnTheirFrame) {
  HeadlessBackend backend(HeadlessConfig{32, 32, true, false});
  InputEvent back;
  back.type = InputEvent::Type::BackKey;
  // Due on frame 2, so although it is queued before the tap it must arrive after it.
  backend.scheduleEvent(2, back);
  backend.injectTap(3, engine::Vec2(5, 6));

  std::vector<InputEvent> events;
  // Still frame 0: only the tap arrives, as a touch-down and a lift in the same poll with the same
  // finger id and position.
  backend.pollEvents(events);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, InputEvent::Type::TouchBegan);
  EXPECT_EQ(events[1].type, InputEvent::Type::TouchEnded);
  EXPECT_EQ(events[1].touchId, 3);
  EXPECT_EQ(events[1].location, engine::Vec2(5, 6));

  events.clear();
  // Now frame 1, one too early for the scheduled key.
  backend.waitForNextFrame(0.1);
  backend.pollEvents(events);
  EXPECT_TRUE(events.empty());
  // Now frame 2, when the key is due.
  backend.waitForNextFrame(0.1);
  backend.pollEvents(events);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, InputEvent::Type::BackKey);
  events.clear();
  // Polling again within the same frame must not deliver the event a second time.
  backend.pollEvents(events);
  EXPECT_TRUE(events.empty());
}

}  // namespace
