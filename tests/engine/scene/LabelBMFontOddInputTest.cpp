// Labels on fonts and texts that once broke the layout, as the fuzzing harnesses found them.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/resources/BMFontConfiguration.h"
#include "engine/scene/LabelBMFont.h"

#include <gtest/gtest.h>

#include <string>

using engine::BMFontConfiguration;
using engine::LabelBMFont;

namespace {

class LabelBMFontOddInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _previousSink = engine::setLogSink([](const std::string&) {});
  }
  void TearDown() override {
    engine::AutoreleasePool::current().drain();
    engine::setLogSink(_previousSink);
  }

  static engine::RefPtr<BMFontConfiguration> font(const std::string& charLines) {
    return BMFontConfiguration::createWithText(
        "common lineHeight=20 base=16\npage id=0 file=\"none.png\"\n" + charLines, "odd/odd.fnt");
  }

 private:
  engine::LogSink _previousSink;
};

// The right edge of a glyph is its offset plus its width; for numbers near the int limit that sum
// overflowed (undefined behaviour) and the label measured as if the glyph were not there.
TEST_F(LabelBMFontOddInputTest, GlyphMetricsNearTheIntLimitMeasureWithoutOverflow) {
  auto huge = font(
      "char id=65 x=2147483647 y=2147483647 width=8 height=14 xoffset=2147483647 yoffset=2 "
      "xadvance=10\n");
  ASSERT_NE(huge, nullptr);
  LabelBMFont* label = LabelBMFont::createWithFont("A", huge);
  ASSERT_NE(label, nullptr);
  EXPECT_FLOAT_EQ(label->getContentSize().width, 2147483647.0f + 8.0f);
  EXPECT_FLOAT_EQ(label->getContentSize().height, 20.0f);
}

// Wrapping once measured the whole line again for every word and every cut character, so a long
// line took time growing with the square of its length: minutes for these texts.
TEST_F(LabelBMFontOddInputTest, LongLinesWrapInOnePass) {
  auto plain = font(
      "char id=97 x=0 y=0 width=8 height=14 xoffset=0 yoffset=2 xadvance=10\n"
      "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5\n");
  ASSERT_NE(plain, nullptr);
  struct Case {
    const char* name;
    std::string text;
    float width;
    float measuredWidth;
  };
  std::string words;
  for (int i = 0; i < 50000; ++i) words += "a ";
  const Case cases[] = {
      {"50000 words on one wide line", words, 1e9f, 50000 * 10 + 50000 * 5},
      {"one word of 100000 characters the font lacks", std::string(100000, 'x'), 100, 0},
  };
  for (const Case& c : cases) {
    LabelBMFont* label = LabelBMFont::createWithFont(c.text, plain, c.width);
    ASSERT_NE(label, nullptr) << c.name;
    EXPECT_EQ(label->getLineCount(), 1u) << c.name;
    EXPECT_FLOAT_EQ(label->getContentSize().width, c.measuredWidth) << c.name;
  }
}

}  // namespace
