// The frame shown whole in a window of any shape, and window points mapped back into the frame
// (where a click lands in the game).

#include "engine/platform/Letterbox.h"

#include <gtest/gtest.h>

namespace {

using engine::Letterbox;
using engine::Rect;
using engine::Size;
using engine::Vec2;

TEST(LetterboxTest, TheFrameKeepsItsShapeAndFillsTheWindowOnOneAxis) {
  struct Case {
    Size window;
    Rect area;
  };
  const Size frame(1024, 600);
  const Case cases[] = {
      {{1024, 600}, {0, 0, 1024, 600}},     // as opened
      {{2048, 1200}, {0, 0, 2048, 1200}},   // twice the size
      {{1920, 600}, {448, 0, 1024, 600}},   // wider: bars left and right
      {{1024, 1000}, {0, 200, 1024, 600}},  // taller: bars above and below
      {{512, 600}, {0, 150, 512, 300}},     // narrower than the frame: scaled down
      {{1921, 1081}, {38, 0, 1845, 1081}},  // odd sizes: whole pixels, centred within one

  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window.width << "x" << c.window.height);
    const Letterbox box(frame, c.window);
    const Rect& area = box.area();
    EXPECT_EQ(area.origin.x, c.area.origin.x);
    EXPECT_EQ(area.origin.y, c.area.origin.y);
    EXPECT_EQ(area.size.width, c.area.size.width);
    EXPECT_EQ(area.size.height, c.area.size.height);
  }
}

TEST(LetterboxTest, WindowPointsMapToFramePointsWithYUp) {
  const Letterbox box(Size(1024, 600), Size(1920, 1200));  // scale 1.875, bars of 0 / 37.5 -> 37
  const Rect& area = box.area();
  ASSERT_EQ(area.origin.x, 0);
  ASSERT_EQ(area.size.width, 1920);
  ASSERT_EQ(area.size.height, 1125);
  // The picture's corners and middle.
  Vec2 topLeft = box.toFrame(Vec2(0, area.origin.y));
  EXPECT_FLOAT_EQ(topLeft.x, 0);
  EXPECT_FLOAT_EQ(topLeft.y, 600);
  Vec2 bottomRight = box.toFrame(Vec2(1920, area.origin.y + area.size.height));
  EXPECT_FLOAT_EQ(bottomRight.x, 1024);
  EXPECT_FLOAT_EQ(bottomRight.y, 0);
  Vec2 middle = box.toFrame(Vec2(960, area.origin.y + area.size.height / 2));
  EXPECT_FLOAT_EQ(middle.x, 512);
  EXPECT_FLOAT_EQ(middle.y, 300);
  // The bar above the picture is above the frame.
  EXPECT_GT(box.toFrame(Vec2(960, 0)).y, 600);
}

TEST(LetterboxTest, AnEmptyWindowOrFrameShowsNothingAndMapsEverythingToTheOrigin) {
  for (const Letterbox& box : {Letterbox(Size(1024, 600), Size(0, 0)), Letterbox(Size(0, 0), Size(800, 600))}) {
    EXPECT_EQ(box.scale(), 0);
    EXPECT_EQ(box.area().size.width, 0);
    Vec2 p = box.toFrame(Vec2(10, 10));
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
  }
}

}  // namespace
