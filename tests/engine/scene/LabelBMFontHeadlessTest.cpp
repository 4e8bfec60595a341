// The game's own strings in the three shipped fonts, drawn headless: they measure as text of their
// length should and put pixels on the screen inside their boxes and nowhere else.

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/ImageCodec.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/resources/BMFontConfiguration.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using engine::LabelBMFont;
using engine::Rect;
using engine::Vec2;

namespace {

// Tall enough to stack all four labels in the largest font; inkedPixels also relies on the
// captured frame having this height.
const int kWidth = 960;
const int kHeight = 800;
const engine::Color3B kInk(224, 215, 186);

const char* const kFonts[] = {"fonts/impact32.fnt", "fonts/impact64.fnt",
                              "fonts/impact32_lightStroked.fnt"};

// The radio dish's description: its title, 53 blanks that push the text onto the next line, the text.
const std::string kDescription =
    "Radio dish." + std::string(53, ' ') + "Increasing rate of base self regeneration.";
const float kDescriptionWidth = 0.8f * 300;  // the box label wraps at 0.8 of its box

// Runs the test once for each font in kFonts, with a fresh backend, Director and scene each time.
// The scene is shared by the helpers: place() adds labels to it, and after a drawn frame
// inkedPixels() counts what they left in the captured picture.
class LabelBMFontHeadless : public ::testing::TestWithParam<const char*> {
 protected:
  // The sink is installed first so that messages from loading fonts and textures are collected
  // too. The Director needs its backend before it is given the scene to run.
  void SetUp() override {
    _previousSink = engine::setLogSink([this](const std::string& line) { _log.push_back(line); });
    engine::FileUtils::getInstance()->addSearchPath("assets");
    engine::HeadlessConfig config;
    config.width = kWidth;
    config.height = kHeight;
    _backend = std::make_unique<engine::HeadlessBackend>(config);
    engine::Director::getInstance()->setBackend(_backend.get());
    engine::Director::getInstance()->setClearColor(engine::Color4B(0, 0, 0, 255));
    _scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(_scene);
  }
  // The Director holds a plain pointer to the backend, so it is destroyed here, while _backend is
  // still alive; the member itself goes later, with the fixture. The sink is restored last because
  // its lambda captures this object.
  void TearDown() override {
    engine::Director::destroyInstance();
    engine::BMFontConfiguration::purgeCache();
    engine::TextureCache::destroyInstance();
    engine::FileUtils::destroyInstance();
    engine::setLogSink(_previousSink);
  }

  // Anchoring at (0, 1) makes the position the label's upper left corner, so callers can stack
  // downwards by subtracting heights. Returns null without touching the scene when the label
  // cannot be created. With width 0 the game strings are expected to stay on one line.
  LabelBMFont* place(const std::string& text, Vec2 topLeft, float width = 0) {
    LabelBMFont* label = LabelBMFont::create(text, GetParam(), width);
    if (!label) return nullptr;
    label->setAnchorPoint(Vec2(0, 1));
    label->setPosition(topLeft);
    label->setColor(kInk);
    _scene->addChild(label);
    return label;
  }

  // Pixels that are not the black background inside `box` (engine coordinates).
  int inkedPixels(const engine::Image& frame, const Rect& box) const {
    int count = 0;
    // The upper edges are excluded, so boxes that meet at a whole coordinate do not count a pixel
    // twice: a box from y 750 to 790 covers rows 750 to 789.
    for (int y = static_cast<int>(box.minY()); y < static_cast<int>(box.maxY()); ++y) {
      for (int x = static_cast<int>(box.minX()); x < static_cast<int>(box.maxX()); ++x) {
        // A box may reach past the frame; those positions are skipped, as they have no pixel to
        // index.
        if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) continue;
        // Engine y grows upwards while the picture's rows start at the top: y 0 is row 799 and y
        // 799 is row 0.
        const uint8_t* p = &frame.rgba[(static_cast<size_t>(kHeight - 1 - y) * frame.width + x) * 4];
        // The full ink colour sums to 625 (224 + 215 + 186), so only very faint edge pixels fall
        // below the threshold. Alpha is left out because the background is opaque as well.
        count += p[0] + p[1] + p[2] > 60;
      }
    }
    return count;
  }

  std::unique_ptr<engine::HeadlessBackend> _backend;
  engine::Scene* _scene = nullptr;
  std::vector<std::string> _log;
  engine::LogSink _previousSink;
};

TEST_P(LabelBMFontHeadless, GameStringsMeasureSensiblyAndDraw) {
  const std::vector<std::string> lines = {"wave 100", "cost: 40000$", "HIGHEST SCORE 123456"};
  std::vector<LabelBMFont*> labels;
  // Starts at 790; each label then begins 10 points below the previous box. The gaps keep the
  // boxes apart, which the sum over all boxes at the end depends on.
  float top = kHeight - 10;
  for (const std::string& text : lines) {
    LabelBMFont* label = place(text, Vec2(10, top));
    ASSERT_NE(label, nullptr) << GetParam();
    labels.push_back(label);
    top -= label->getContentSize().height + 10;
  }
  LabelBMFont* description = place(kDescription, Vec2(10, top), kDescriptionWidth);
  ASSERT_NE(description, nullptr);
  labels.push_back(description);

  const float lineHeight = static_cast<float>(description->getFont()->lineHeight());
  for (size_t i = 0; i < lines.size(); ++i) {
    engine::Size size = labels[i]->getContentSize();
    const float characters = static_cast<float>(lines[i].size());
    EXPECT_EQ(size.height, lineHeight) << lines[i];
    // Loose bounds that hold for fonts of different sizes: with a line height of 40, the 8
    // characters of "wave 100" must come out between 64 and 256 wide.
    EXPECT_GT(size.width, characters * lineHeight * 0.2f) << lines[i];
    EXPECT_LT(size.width, characters * lineHeight * 0.8f) << lines[i];
    // Blanks advance the pen but make no quad: "wave 100" has 7 quads, "HIGHEST SCORE 123456" has
    // 18.
    EXPECT_EQ(labels[i]->getQuadCount(), lines[i].size() - std::count(lines[i].begin(), lines[i].end(), ' '));
  }
  EXPECT_GE(description->getLineCount(), 3u) << "the title, then the wrapped text";
  EXPECT_LE(description->getContentSize().width, kDescriptionWidth);
  EXPECT_EQ(description->getContentSize().height, lineHeight * description->getLineCount());
  EXPECT_GT(labels[1]->getContentSize().width, labels[0]->getContentSize().width);

  engine::Director::getInstance()->drawFrame();
  engine::Image frame;
  ASSERT_TRUE(engine::captureFrame(_backend->renderDevice(), frame));
  int insideBoxes = 0;
  for (LabelBMFont* label : labels) {
    Rect box = label->boundingBox();
    int inked = inkedPixels(frame, box);
    EXPECT_GT(inked, box.size.width * box.size.height * 0.05f) << label->getString();
    insideBoxes += inked;
  }
  // Exact equality works both ways: a stray pixel outside the boxes makes the whole frame count
  // higher, and overlapping boxes would make the sum higher.
  EXPECT_EQ(inkedPixels(frame, Rect(0, 0, kWidth, kHeight)), insideBoxes) << "ink outside the boxes";
  // The log goes back to SetUp, so a missing character or failed load at any stage shows up here.
  for (const std::string& line : _log) {
    EXPECT_EQ(line.find("has no character"), std::string::npos) << line;
    EXPECT_EQ(line.find("cannot be loaded"), std::string::npos) << line;
  }
}

INSTANTIATE_TEST_SUITE_P(GameFonts, LabelBMFontHeadless, ::testing::ValuesIn(kFonts),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so folder and extension are cut: 6 + 4 = 10 characters,
                           // turning "fonts/impact32.fnt" into "impact32".
                           std::string name = param.param;
                           name = name.substr(6, name.size() - 10);  // "fonts/" ... ".fnt"
                           return name;
                         });

}  // namespace
