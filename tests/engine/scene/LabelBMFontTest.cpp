/*
 * Checks how bitmap-font labels measure, wrap, align, colour and draw text. SetUp writes a small
 * font and its page picture into a fresh folder; label() loads labels from that file, and
 * drawnGlyphs() sends one through a Renderer to a fake device and turns the recorded vertices back
 * into rectangles. The expected sizes and positions follow by hand from the numbers in
 * fixtureFontText(), so changing a metric there moves expectations across the tests. Log lines are
 * collected in _log, so that tests can count what was reported.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Renderer.h"
#include "engine/platform/ImageCodec.h"
#include "engine/resources/BMFontConfiguration.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/LabelBMFont.h"
#include "support/FakeRenderDevice.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

using engine::LabelBMFont;
using engine::Rect;
using engine::Size;
using engine::TextAlignment;
using engine::Vec2;

namespace {

// A font whose numbers are easy to follow: most characters are 8 × 14 pixels, drawn 1 right of
// and 2 below the pen's line top, and advance 10; a blank advances 5; "j" hangs 2 to the left;
// "W" is wider than its advance; "A" followed by "V" moves 3 closer.
std::string fixtureFontText() {
  std::string text =
      "info face=\"Fixture\" size=16\n"
      "common lineHeight=20 base=16 scaleW=256 scaleH=32 pages=1\n"
      "page id=0 file=\"fixture_0.png\"\n";
  char line[160];
  int x = 0;
  // "W" and "j" are left out because they get lines of their own below. "f" has no line at all, so
  // a label would skip it: keep it out of texts that are measured.
  for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVXYZabcdeghiklmnopqrstuvwxyz0123456789.,:$")) {
    std::snprintf(line, sizeof line,
                  "char id=%d x=%d y=0 width=8 height=14 xoffset=1 yoffset=2 xadvance=10 page=0\n", c, x);
    text += line;
    // The step is half a glyph's width, so neighbours overlap on the page. That way the 63
    // characters just fit: the last starts at 62 × 4 = 248 and ends at 256, the page width.
    x += 4;
  }
  text += "char id=32 x=0 y=16 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0\n";
  text += "char id=106 x=0 y=16 width=6 height=16 xoffset=-2 yoffset=4 xadvance=6 page=0\n";
  text += "char id=87 x=8 y=16 width=16 height=14 xoffset=0 yoffset=2 xadvance=12 page=0\n";
  text += "kerning first=65 second=86 amount=-3\n";
  return text;
}

class LabelBMFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _previousSink = engine::setLogSink([this](const std::string& line) { _log.push_back(line); });
    const std::string dir = testing_support::freshDirForCurrentTest();
    _fontFile = dir + "/fixture.fnt";
    // The stream is a temporary, closed at the end of this statement, so the font is fully on disk
    // before a label reads it.
    std::ofstream(_fontFile) << fixtureFontText();
    engine::Image page;
    page.width = 256;
    page.height = 32;
    page.rgba.assign(256 * 32 * 4, 255);
    std::string error;
    ASSERT_TRUE(engine::savePng(page, dir + "/fixture_0.png", error)) << error;
  }
  void TearDown() override {
    // The pool goes first: labels waiting in it may still hold the font and its page texture,
    // which would then not count as unused. The sink is restored last because it captures this
    // fixture.
    engine::AutoreleasePool::current().drain();
    engine::BMFontConfiguration::purgeCache();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::setLogSink(_previousSink);
  }

  LabelBMFont* label(const std::string& text, float width = 0,
                     TextAlignment alignment = TextAlignment::Left) {
    LabelBMFont* made = LabelBMFont::create(text, _fontFile, width, alignment);
    // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a function
    // that returns one.
    EXPECT_NE(made, nullptr) << text;
    return made;
  }
  // Draws `node` with its lower-left corner at the origin (or, with `moved` false, where it was,
  // as a frame in which only its colour may have changed) and returns the glyph rectangles the
  // device got, in engine coordinates, and their colours in `colors`.
  std::vector<Rect> drawnGlyphs(LabelBMFont* node, bool moved = true) {
    if (moved) {
      node->setAnchorPoint(Vec2(0, 0));
      node->setPosition(Vec2(0, 0));
    }
    _device.beginFrame({});
    _renderer.beginFrame(_device, kView);
    node->visit(_renderer, engine::AffineTransform::identity(), moved);
    _renderer.endFrame();
    std::vector<Rect> rects;
    colors.clear();
    for (const auto& call : _device.calls()) {
      // Four vertices in a row make one glyph. Taking the least and greatest of each coordinate
      // makes the result independent of the order of the corners.
      for (size_t i = 0; i + 3 < call.vertices.size(); i += 4) {
        float x0 = call.vertices[i].x, x1 = x0, y0 = call.vertices[i].y, y1 = y0;
        for (size_t k = 1; k < 4; ++k) {
          x0 = std::min(x0, call.vertices[i + k].x);
          x1 = std::max(x1, call.vertices[i + k].x);
          y0 = std::min(y0, call.vertices[i + k].y);
          y1 = std::max(y1, call.vertices[i + k].y);
        }
        // In the 300-high view a glyph from window y 282 to 296 becomes a rectangle with its
        // bottom at 300 - 296 = 4 and a height of 14.
        rects.push_back(Rect(x0, kView.height - y1, x1 - x0, y1 - y0));  // window y runs down
        colors.push_back(call.vertices[i].color);
      }
    }
    return rects;
  }
  int logLinesMentioning(const std::string& text) const {
    return static_cast<int>(std::count_if(_log.begin(), _log.end(), [&](const std::string& line) {
      return line.find(text) != std::string::npos;
    }));
  }

  std::string _fontFile;
  std::vector<std::string> _log;
  engine::LogSink _previousSink;
  static constexpr Size kView{400, 300};
  testing_support::FakeRenderDevice _device{kView};
  engine::Renderer _renderer;
  // Filled by drawnGlyphs() from the first vertex of each glyph, in step with the rectangles it
  // returns; each call replaces the last one's colours.
  std::vector<engine::Color4B> colors;
};

TEST_F(LabelBMFontTest, MeasuresTextAsSoonAsItIsSet) {
  struct Case {
    const char* text;
    Size size;
  };
  // "AV" is 10 - 3 + 10 = 17. In "AW" the pen stands at 10 and the 16 pixels of "W" reach 26,
  // where its advance would end at 22. A line break adds 20 of height even with nothing after it,
  // but the empty text has no height.
  const Case cases[] = {
      {"AB", Size(20, 20)},
      {"AV", Size(17, 20)},          // kerning
      {"00   ", Size(35, 20)},       // trailing blanks count: labels are measured with them
      {"AW", Size(26, 20)},          // the last glyph reaches past its advance
      {"AB\nA", Size(20, 40)},
      {"A\n", Size(10, 40)},
      {"\n", Size(0, 40)},
      {" ", Size(5, 20)},
      {"", Size(0, 0)},
  };
  for (const Case& c : cases) {
    LabelBMFont* l = label(c.text);
    EXPECT_EQ(l->getContentSize(), c.size) << "\"" << c.text << "\"";
  }

  LabelBMFont* money = label("000000   ");
  EXPECT_EQ(money->getContentSize().width, 75);
  money->setString("000000");
  EXPECT_EQ(money->getString(), "000000");
  EXPECT_EQ(money->getContentSize(), Size(60, 20));
}

TEST_F(LabelBMFontTest, BoundingBoxHonoursAnchorAndScale) {
  LabelBMFont* l = label("ABCD");
  EXPECT_EQ(l->getAnchorPoint(), Vec2(0.5f, 0.5f));
  l->setPosition(Vec2(100, 50));
  l->setScale(0.6f);
  // The label is 40 × 20, so at 0.6 it is 24 × 12, and the centre anchor puts its corner at 100 -
  // 12 = 88 and 50 - 6 = 44.
  Rect box = l->boundingBox();
  EXPECT_FLOAT_EQ(box.size.width, 24);
  EXPECT_FLOAT_EQ(box.size.height, 12);
  EXPECT_FLOAT_EQ(box.minX(), 88);
  EXPECT_FLOAT_EQ(box.minY(), 44);

  l->setAnchorPoint(Vec2(0, 1));
  box = l->boundingBox();
  EXPECT_FLOAT_EQ(box.minX(), 100);
  EXPECT_FLOAT_EQ(box.maxY(), 50);
}

TEST_F(LabelBMFontTest, PlacesGlyphsFromTheLineTopWithOffsetsAndKerning) {
  std::vector<Rect> glyphs = drawnGlyphs(label("AVj"));
  EXPECT_EQ(_device.calls().size(), 1u) << "glyphs of one page go out in one batch";
  ASSERT_EQ(glyphs.size(), 3u);
  EXPECT_EQ(glyphs[0], Rect(1, 4, 8, 14));   // top at 20 - 2
  EXPECT_EQ(glyphs[1], Rect(8, 4, 8, 14));   // pen 10 - 3 kerning, + 1
  EXPECT_EQ(glyphs[2], Rect(15, 0, 6, 16));  // pen 17, hangs 2 left, top at 20 - 4
}

TEST_F(LabelBMFontTest, AlignsLinesAgainstTheWidestLine) {
  struct Case {
    TextAlignment alignment;
    float secondLineLeft;
  };
  // The second line is 20 narrower than the first: centring moves it by 10, right alignment by 20,
  // and the glyph's own offset adds 1.
  const Case cases[] = {{TextAlignment::Left, 1}, {TextAlignment::Center, 11}, {TextAlignment::Right, 21}};
  for (const Case& c : cases) {
    std::vector<Rect> glyphs = drawnGlyphs(label("ABCD\nAB", 0, c.alignment));
    ASSERT_EQ(glyphs.size(), 6u);
    EXPECT_EQ(glyphs[0].minX(), 1);
    EXPECT_EQ(glyphs[0].minY(), 24) << "first line on top";
    EXPECT_EQ(glyphs[4].minX(), c.secondLineLeft);
    EXPECT_EQ(glyphs[4].minY(), 4);
  }
}

TEST_F(LabelBMFontTest, WrapsAtBlanksWithinTheLineWidth) {
  struct Case {
    const char* text;
    float width;
    size_t lines;
    Size size;
  };
  // The whole text is 20 + 5 + 20 + 5 + 20 = 70 wide. At 35 a second "AB" would end at 45, so each
  // gets its own line; "ABCDEFG" is cut into "ABC", "DEF" and "G", three characters being the most
  // that fit.
  const Case cases[] = {
      {"AB AB AB", 0, 1, Size(70, 20)},
      {"AB AB AB", 45, 2, Size(45, 40)},  // "AB AB" fits exactly
      {"AB AB AB", 35, 3, Size(20, 60)},  // the blanks at each break are dropped
      {"ABCDEFG", 35, 3, Size(30, 60)},   // a word wider than the line is cut
      {"AB\nAB AB", 45, 2, Size(45, 40)},
      {" ", 100, 1, Size(5, 20)},
      // An upgrade description: the title, blanks up to the next line, the text.
      {"Radio.                                  Increasing rate", 100, 3, Size(100, 60)},
  };
  for (const Case& c : cases) {
    LabelBMFont* l = label(c.text, c.width);
    EXPECT_EQ(l->getLineCount(), c.lines) << c.text;
    EXPECT_EQ(l->getContentSize(), c.size) << c.text;
  }

  std::vector<Rect> description = drawnGlyphs(label("Radio.                       Increasing rate", 100));
  // Blanks yield no rectangle, so indices count visible characters only: 0 to 5 are "Radio.", 6 to
  // 15 "Increasing" and 16 to 19 "rate".
  ASSERT_EQ(description.size(), 20u);
  EXPECT_EQ(description[6].minX(), 1) << "the text starts the second line";
  EXPECT_EQ(description[6].minY(), 24);
  EXPECT_EQ(description[16].minX(), 1) << "\"rate\" wraps to the third line";
  EXPECT_EQ(description[16].minY(), 4);
}

TEST_F(LabelBMFontTest, ChangingWidthOrAlignmentRelaysOut) {
  LabelBMFont* l = label("AB AB AB");
  l->setWidth(35);
  EXPECT_EQ(l->getContentSize(), Size(20, 60));
  // A width of zero turns wrapping off again, which brings back the single line.
  l->setWidth(0);
  EXPECT_EQ(l->getContentSize(), Size(70, 20));
  l->setString("ABCD\nAB");
  l->setAlignment(TextAlignment::Right);
  EXPECT_EQ(drawnGlyphs(l)[4].minX(), 21);
}

TEST_F(LabelBMFontTest, ColourAndOpacityReachTheVertices) {
  LabelBMFont* l = label("AB");
  l->setColor(engine::Color3B(97, 76, 59));
  l->setOpacity(128);
  drawnGlyphs(l);
  ASSERT_EQ(colors.size(), 2u);
  EXPECT_EQ(colors[1], engine::Color4B(97, 76, 59, 128));

  l->setOpacity(255);
  drawnGlyphs(l, false);
  ASSERT_EQ(colors.size(), 2u);
  EXPECT_EQ(colors[1], engine::Color4B(97, 76, 59, 255)) << "only the colour changed this frame";
}

TEST_F(LabelBMFontTest, SkipsUnknownCharactersAndLogsEachOnce) {
  // The literal is split before "B" because a hex escape takes every hex digit that follows, and
  // "\x83B" would be read as one number.
  LabelBMFont* l = label("A\xE2\x98\x83" "B\xFF");  // a snowman and a stray byte
  EXPECT_EQ(l->getContentSize(), Size(20, 20));
  EXPECT_EQ(l->getQuadCount(), 2u);
  l->setString("\xE2\x98\x83\xE2\x98\x83");
  // A second label on the same font file must not report the character again, so the record of
  // what was logged has to outlast a single label and a change of its text.
  label("\xE2\x98\x83");
  EXPECT_EQ(logLinesMentioning("U+2603"), 1);
  EXPECT_EQ(logLinesMentioning("U+FFFD"), 1);
}

TEST_F(LabelBMFontTest, AMissingFontGivesNoLabelAndAMissingPageDrawsNothing) {
  EXPECT_EQ(LabelBMFont::create("wave 100", "fonts/missing.fnt"), nullptr);
  EXPECT_EQ(logLinesMentioning("fonts/missing.fnt"), 2);  // cannot read it, no label

  std::string noPage = fixtureFontText();
  // 13 is the length of "fixture_0.png". Only the page name changes, so the metrics still load and
  // the text can be measured.
  noPage.replace(noPage.find("fixture_0.png"), 13, "absent.png");
  // The text is parsed directly; the path matters because the page is looked up beside it, as the
  // "fonts/absent.png" in the log shows.
  auto* font = engine::BMFontConfiguration::createWithText(noPage, "fonts/nopage.fnt");
  ASSERT_NE(font, nullptr);
  LabelBMFont* l = LabelBMFont::createWithFont("AB", font);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->getContentSize(), Size(20, 20)) << "still measured";
  EXPECT_EQ(l->getQuadCount(), 0u);
  EXPECT_EQ(logLinesMentioning("page picture \"fonts/absent.png\""), 1);
}

}  // namespace
