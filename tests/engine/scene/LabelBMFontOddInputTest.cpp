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

}  // namespace
