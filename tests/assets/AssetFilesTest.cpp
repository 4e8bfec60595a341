// Every file the game ships, as the project's list names it, is there under assets/ and reads
// the way the game reads it: pictures through the texture cache on the headless backend, fonts
// through the BMFont parser together with their pages, sounds and music through the audio engine's
// decoder. The frames of each animation share one size, so an animated sprite does not jump.

#include "AssetManifest.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/resources/BMFontConfiguration.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using asset_tests::AssetRow;

namespace {

// Globals in one file are initialized from top to bottom, so kRoot must stay above the two paths
// built from it.
const std::string kRoot = GEARFALL_SOURCE_DIR;
const std::string kAssets = kRoot + "/assets";
const std::string kManifest = kRoot + "/tools/assetgen/assets.tsv";

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize& other) const {
    return width == other.width && height == other.height;
  }
};

// GoogleTest picks this up when a size comparison fails and prints, say, 64x32 instead of raw
// bytes.
std::ostream& operator<<(std::ostream& out, const PixelSize& size) {
  return out << size.width << "x" << size.height;
}

// Each test gets its own fixture, with the list read anew and the engine's caches dropped
// afterwards, so a picture or font loaded by one test cannot hide a failure in the next.
class AssetFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before anything else so that the engine's messages during the setup are captured
    // too. The lambda holds this fixture, so TearDown() must put the old sink back.
    previousSink = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    std::string error;
    rows = asset_tests::readManifest(kManifest, error);
    // A fatal failure here makes GoogleTest skip the test body, so no test passes merely because
    // it had no rows to loop over. TearDown() still runs, with the backend not yet made.
    ASSERT_FALSE(rows.empty()) << error;
    backend = std::make_unique<engine::HeadlessBackend>(engine::HeadlessConfig{64, 64, false, false});
    engine::FileUtils::getInstance()->addSearchPath(kAssets);
  }

  // The font and texture caches go while the backend still exists. The log sink is put back last,
  // so lines logged by the steps above still land in logLines.
  void TearDown() override {
    engine::BMFontConfiguration::purgeCache();
    engine::TextureCache::destroyInstance();
    engine::AudioEngine::end();
    backend.reset();
    engine::AutoreleasePool::current().drain();
    engine::FileUtils::destroyInstance();
    engine::setLogSink(previousSink);
  }

  // Copies the matching rows in the order of the list; a kind that no row has gives an empty
  // result.
  std::vector<AssetRow> rowsOfKind(std::initializer_list<const char*> kinds) const {
    std::vector<AssetRow> found;
    for (const AssetRow& row : rows) {
      for (const char* kind : kinds) {
        if (row.kind == kind) found.push_back(row);
      }
    }
    return found;
  }

  static bool shipped(const std::string& path) { return fs::is_regular_file(kAssets + "/" + path); }

  // The size the texture cache decodes the picture to; 0 x 0 when it cannot. Nothing stays cached.
  static PixelSize decodedSize(const std::string& path) {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    engine::Texture2D* texture = cache->addImage(path);
    if (!texture) return PixelSize{};
    // Read before removeTexture(), after which the pointer may no longer be valid.
    PixelSize size{texture->pixelsWide(), texture->pixelsHigh()};
    cache->removeTexture(texture);
    return size;
  }

  std::string lastLog() const { return logLines.empty() ? std::string() : logLines.back(); }

  std::vector<AssetRow> rows;
  std::unique_ptr<engine::HeadlessBackend> backend;
  std::vector<std::string> logLines;
  engine::LogSink previousSink;
};

TEST_F(AssetFilesTest, TheListNamesEachFileOnceWithTheKindOfItsExtension) {
  const std::map<std::string, std::set<std::string>> extensions = {
      {"picture", {".png", ".jpg"}}, {"font", {".fnt"}}, {"sound", {".ogg"}}, {"music", {".ogg"}}};
  std::set<std::string> seen;
  for (const AssetRow& row : rows) {
    EXPECT_TRUE(seen.insert(row.path).second) << row.path << " is listed twice";
    auto kind = extensions.find(row.kind);
    // Fatal, because the next line dereferences the iterator.
    ASSERT_NE(kind, extensions.end()) << row.path << ": unknown kind \"" << row.kind << "\"";
    // The extension keeps its dot and its case, so "a.PNG" does not count as a picture.
    EXPECT_EQ(kind->second.count(fs::path(row.path).extension().string()), 1u) << row.path;
    EXPECT_FALSE(row.role.empty()) << row.path;
  }
}

TEST_F(AssetFilesTest, EveryPictureIsShippedAndDecodes) {
  for (const AssetRow& row : rowsOfKind({"picture"})) {
    if (!shipped(row.path)) {
      ADD_FAILURE() << row.path << " is not in assets/";
      // Goes on to the next row, so one missing file does not hide the state of the others.
      continue;
    }
    PixelSize size = decodedSize(row.path);
    EXPECT_GT(size.width, 0) << row.path << ": " << lastLog();
    EXPECT_GT(size.height, 0) << row.path;
  }
}

TEST_F(AssetFilesTest, EveryFontParsesAndItsPagesHoldItsGlyphs) {
  for (const AssetRow& row : rowsOfKind({"font"})) {
    SCOPED_TRACE(row.path);
    // Unlike the picture test, a fatal check here ends the whole loop: fonts after the first
    // broken one are not looked at.
    ASSERT_TRUE(shipped(row.path)) << "not in assets/";
    engine::BMFontConfiguration* font = engine::BMFontConfiguration::getOrLoad(row.path);
    ASSERT_NE(font, nullptr) << lastLog();
    EXPECT_GT(font->lineHeight(), 0);
    EXPECT_GT(font->base(), 0);
    EXPECT_LE(font->base(), font->lineHeight());
    ASSERT_FALSE(font->pages().empty());

    for (const auto& page : font->pages()) {
      // Glyph rectangles are given in pixels of a page of exactly this size, so a rescaled picture
      // would cut out the wrong parts. A page that is missing or unreadable comes back as 0x0 and
      // fails here as well.
      EXPECT_EQ(decodedSize(page.second), (PixelSize{font->scaleW(), font->scaleH()}))
          << "page " << page.second << ": " << lastLog();
    }
    // The labels print letters, digits and punctuation of plain ASCII ("cost: 40000$").
    for (uint32_t code = 32; code <= 126; ++code) {
      const engine::BMFontGlyph* glyph = font->glyph(code);
      if (!glyph) {
        ADD_FAILURE() << "no glyph for '" << static_cast<char>(code) << "'";
        continue;
      }
      EXPECT_EQ(font->pages().count(glyph->page), 1u) << "glyph " << code;
      EXPECT_GE(glyph->x, 0) << "glyph " << code;
      EXPECT_GE(glyph->y, 0) << "glyph " << code;
      // Touching the edge is allowed: x 250 with width 6 just fits a page 256 wide.
      EXPECT_LE(glyph->x + glyph->width, font->scaleW()) << "glyph " << code;
      EXPECT_LE(glyph->y + glyph->height, font->scaleH()) << "glyph " << code;
      // The space may have an empty rectangle, but it too must advance, or words would run
      // together.
      EXPECT_GT(glyph->xAdvance, 0) << "glyph " << code;
    }
  }
}

TEST_F(AssetFilesTest, EverySoundAndMusicIsShippedAndDecodes) {
  // Set before the engine is first asked for, so that SDL opens its dummy driver, which needs no
  // sound hardware. The last argument overwrites a value already in the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::AudioEngine* audio = engine::AudioEngine::getInstance();
  ASSERT_FALSE(audio->driverName().empty()) << "no audio output, not even the silent one";
  for (const AssetRow& row : rowsOfKind({"sound", "music"})) {
    if (!shipped(row.path)) {
      ADD_FAILURE() << row.path << " is not in assets/";
      continue;
    }
    EXPECT_GT(audio->decodedLength(row.path), 0.05) << row.path << ": " << lastLog();
  }
  unsetenv("SDL_AUDIODRIVER");
}

TEST_F(AssetFilesTest, NothingIsShippedThatTheListLacks) {
  std::set<std::string> expected;
  for (const AssetRow& row : rows) expected.insert(row.path);
  // A font's pages are named by the font, not by the list.
  for (const AssetRow& row : rowsOfKind({"font"})) {
    // A font that does not load adds no pages, so its page pictures are then reported below as
    // unlisted.
    if (engine::BMFontConfiguration* font = engine::BMFontConfiguration::getOrLoad(row.path)) {
      for (const auto& page : font->pages()) expected.insert(page.second);
    }
  }
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kAssets)) {
    if (!entry.is_regular_file()) continue;
    // Made relative and written with forward slashes to match the list: a file x.png in the folder
    // ui under assets/ becomes "ui/x.png".
    const std::string path = fs::relative(entry.path(), kAssets).generic_string();
    EXPECT_EQ(expected.count(path), 1u) << path << " is shipped but not listed";
  }
}

TEST_F(AssetFilesTest, TheFramesOfEachAnimationShareOneSize) {
  const asset_tests::Animations animations = asset_tests::groupAnimations(rows);
  int compared = 0;
  for (const auto& animation : animations) {
    const std::vector<std::string>& frames = animation.second;
    // Keyed by path, so a frame that an animation repeats counts once.
    std::map<std::string, PixelSize> sizes;
    for (const std::string& frame : frames) {
      PixelSize size = shipped(frame) ? decodedSize(frame) : PixelSize{};
      if (size.width > 0) sizes[frame] = size;  // the pictures' own test reports the rest
    }
    if (sizes.size() < 2) continue;
    ++compared;
    // The reference is the first path in sorted order, not necessarily the first frame played.
    // With 64x64, 64x64 and 66x64 only the third is reported.
    const auto& first = *sizes.begin();
    for (const auto& other : sizes) {
      EXPECT_EQ(other.second, first.second)
          << animation.first << ": " << other.first << " is not the size of " << first.first;
    }
  }
  // Keeps the test from passing when the grouping leaves nothing to compare.
  EXPECT_GT(compared, 0) << "the list's roles name no animation with two frames in assets/";
}

}  // namespace
