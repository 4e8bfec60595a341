/*
 * Feeds the reader of text .fnt fonts one handwritten font and several unusable texts, and checks
 * both what it returns and what it logs. The same fixture text serves the metrics, skipped-line
 * and caching tests, so adding or removing a line in it shifts line numbers and counts expected
 * further down. Around each test a log sink collects the lines written, and the font cache and
 * autorelease pool are emptied afterwards so that no font carries over to the next test.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/resources/BMFontConfiguration.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>

using engine::BMFontConfiguration;

namespace {

// As BMFont and Hiero write it, with Windows line ends on one line and fields in any order.
const char* kFixture =
    "info face=\"Impact Light\" size=32 bold=0 italic=0 charset=\"\" unicode=1 padding=0,0,0,0\n"
    "common lineHeight=40 base=31 scaleW=256 scaleH=128 pages=2 packed=0\r\n"
    "page id=0 file=\"fixture_0.png\"\n"
    "page id=1 file=\"fixture 1.png\"\n"
    "chars count=5\n"
    "char id=65   x=10  y=20  width=18  height=24  xoffset=1  yoffset=7  xadvance=19  page=0  chnl=15\n"
    "char id=86 y=50 x=30 width=17 height=24 xoffset=0 yoffset=7 xadvance=17 page=1 chnl=15\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=8 page=0 chnl=15\n"
    "char id=9731 x=100 y=0 width=30 height=30 xoffset=-2 yoffset=4 xadvance=28 page=0\n"
    "char id=66 x=oops y=0 width=10 height=10 xadvance=10\n"
    "char id=67 x=0 y=0 width=10 height=10 xadvance=10 page=7\n"
    "char id=68 x=0 y=0 width=10\n"
    "page id=2 file=\"unterminated.png\n"
    "\n"
    "kernings count=2\n"
    "kerning first=65 second=86 amount=-3\n"
    "kerning first=86 second=65 amount=-2\n"
    "kerning first=86 amount=-2\n";

class BMFontConfigurationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _previousSink = engine::setLogSink([this](const std::string& line) { _log.push_back(line); });
  }
  // The old sink goes back last: the collecting lambda captures this fixture and must not stay
  // installed once the fixture is gone. No Director runs here, so the pool has to be drained by
  // hand.
  void TearDown() override {
    BMFontConfiguration::purgeCache();
    engine::AutoreleasePool::current().drain();
    engine::setLogSink(_previousSink);
  }
  int logLinesMentioning(const std::string& text) const {
    int count = 0;
    // The comparison adds 0 or 1, so a line counts once however often the text occurs in it.
    for (const auto& line : _log) count += line.find(text) != std::string::npos;
    return count;
  }

  std::vector<std::string> _log;
  engine::LogSink _previousSink;
};

TEST_F(BMFontConfigurationTest, ReadsMetricsPagesGlyphsAndKerning) {
  // The folder of the name given here is put before each page file: "fixture_0.png" becomes
  // "fonts/fixture_0.png".
  BMFontConfiguration* font = BMFontConfiguration::createWithText(kFixture, "fonts/fixture.fnt");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->face(), "Impact Light");
  EXPECT_EQ(font->size(), 32);
  EXPECT_EQ(font->lineHeight(), 40);
  EXPECT_EQ(font->base(), 31);
  EXPECT_EQ(font->scaleW(), 256);
  EXPECT_EQ(font->scaleH(), 128);
  ASSERT_EQ(font->pages().size(), 2u);
  EXPECT_EQ(font->pages().at(0), "fonts/fixture_0.png");
  EXPECT_EQ(font->pages().at(1), "fonts/fixture 1.png");

  const engine::BMFontGlyph* a = font->glyph('A');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->x, 10);
  EXPECT_EQ(a->y, 20);
  EXPECT_EQ(a->width, 18);
  EXPECT_EQ(a->height, 24);
  EXPECT_EQ(a->xOffset, 1);
  EXPECT_EQ(a->yOffset, 7);
  EXPECT_EQ(a->xAdvance, 19);
  EXPECT_EQ(a->page, 0);
  ASSERT_NE(font->glyph('V'), nullptr);
  // This line of the fixture gives y=50 before x=30, so 30 shows that fields are matched by name,
  // not by position.
  EXPECT_EQ(font->glyph('V')->x, 30);
  EXPECT_EQ(font->glyph('V')->page, 1);
  ASSERT_NE(font->glyph(9731), nullptr);
  EXPECT_EQ(font->glyph(9731)->xOffset, -2);
  // A blank has no pixels (width and height 0) but must still be a glyph, or its advance would be
  // lost.
  EXPECT_EQ(font->glyph(' ')->xAdvance, 8);

  // Pairs are ordered, so A-V and V-A keep separate amounts; a pair the font does not list gives
  // 0.
  EXPECT_EQ(font->kerning('A', 'V'), -3);
  EXPECT_EQ(font->kerning('V', 'A'), -2);
  EXPECT_EQ(font->kerning('A', 'A'), 0);
}

TEST_F(BMFontConfigurationTest, SkipsMalformedLinesAndGlyphsOnMissingPagesWithALog) {
  BMFontConfiguration* font = BMFontConfiguration::createWithText(kFixture, "fixture.fnt");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->glyphCount(), 4u);  // A, V, space, snowman
  EXPECT_EQ(font->glyph('B'), nullptr) << "bad number";
  EXPECT_EQ(font->glyph('C'), nullptr) << "page 7 does not exist";
  EXPECT_EQ(font->glyph('D'), nullptr) << "fields missing";
  EXPECT_EQ(font->pages().count(2), 0u) << "unterminated quote";
  EXPECT_EQ(font->pages().at(0), "fixture_0.png") << "a font in the top folder";
  EXPECT_EQ(logLinesMentioning("malformed line skipped"), 4);
  EXPECT_EQ(logLinesMentioning("fixture.fnt:10:"), 1);
  EXPECT_EQ(logLinesMentioning("character 67 is on page 7"), 1);
}

TEST_F(BMFontConfigurationTest, TextWithoutAUsableFontGivesNull) {
  // The second string only labels a failure; it is not compared with the log. The zero line height
  // case has a valid page, and the last text case before the binary one has a valid common line,
  // so each fails for its one named reason.
  const std::pair<const char*, const char*> cases[] = {
      {"", "no common line"},
      {"page id=0 file=\"a.png\"\nchar id=65 x=0 y=0 width=1 height=1 xadvance=1\n", "no common line"},
      {"common lineHeight=0 base=0\npage id=0 file=\"a.png\"\n", "zero line height"},
      {"common lineHeight=32 base=26 scaleW=64 scaleH=64 pages=1\n", "no page"},
      {"BMF\x03\x01\x02", "binary format"},
      {"<?xml version=\"1.0\"?>\n<font><common lineHeight=\"32\"/></font>\n", "XML format"},
  };
  for (const auto& [text, what] : cases) {
    // Without this, a line logged for an earlier case would satisfy the check, since all cases
    // share the name broken.fnt.
    _log.clear();
    EXPECT_EQ(BMFontConfiguration::createWithText(text, "broken.fnt"), nullptr) << what;
    EXPECT_GE(logLinesMentioning("broken.fnt"), 1) << what;
  }
}

TEST_F(BMFontConfigurationTest, FilesAreParsedOnceAndAMissingFileGivesNull) {
  const std::string path = testing_support::freshDirForCurrentTest() + "/cached.fnt";
  std::ofstream(path) << kFixture;
  BMFontConfiguration* first = BMFontConfiguration::getOrLoad(path);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->file(), path);
  // The new text has no common line, so any second read would give null instead of the first font.
  std::ofstream(path) << "rewritten, but the cache keeps the parsed font\n";
  EXPECT_EQ(BMFontConfiguration::getOrLoad(path), first);
  engine::AutoreleasePool::current().drain();
  EXPECT_EQ(BMFontConfiguration::getOrLoad(path)->lineHeight(), 40) << "the cache retains the font";

  BMFontConfiguration::purgeCache();
  _log.clear();
  // Null here proves the purge worked: the file still exists but now holds the unusable text.
  EXPECT_EQ(BMFontConfiguration::getOrLoad(path), nullptr) << "re-read after a purge";
  EXPECT_EQ(BMFontConfiguration::getOrLoad("fonts/no-such-font.fnt"), nullptr);
  EXPECT_EQ(logLinesMentioning("cannot read font file \"fonts/no-such-font.fnt\""), 1);
}

}  // namespace
