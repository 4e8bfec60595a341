// The texture cache decodes a picture once, shares it by full path, survives bad files, purges
// what nothing uses, and moves every texture onto a new device or after a device reset.

#include "support/TestPaths.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/ImageCodec.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using engine::Image;
using engine::RefPtr;
using engine::Texture2D;
using engine::TextureCache;

namespace {

Image solidImage(int width, int height) {
  Image image;
  image.width = width;
  image.height = height;
  image.rgba.assign(static_cast<size_t>(width * height * 4), 200);
  return image;
}

void writePng(const fs::path& path, int width, int height) {
  fs::create_directories(path.parent_path());
  std::string error;
  ASSERT_TRUE(engine::savePng(solidImage(width, height), path.string(), error)) << error;
}

class TextureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = testing_support::freshDirForCurrentTest();
    writePng(root / "pics/a.png", 8, 4);
    writePng(root / "pics/b.png", 2, 2);
    engine::FileUtils::getInstance()->clearSearchPaths();
    engine::FileUtils::getInstance()->addSearchPath((root / "pics").string());
    previousSink = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    cache = TextureCache::getInstance();
  }
  void TearDown() override {
    // Textures made here were autoreleased; no Director drains the pool in these tests.
    engine::AutoreleasePool::current().drain();
    TextureCache::destroyInstance();
    engine::FileUtils::destroyInstance();
    engine::setLogSink(previousSink);
  }

  fs::path root;
  TextureCache* cache = nullptr;
  std::vector<std::string> logLines;
  engine::LogSink previousSink;
};

TEST_F(TextureCacheTest, DecodesAFileOnceAndSharesItUnderEveryNameOfIt) {
  engine::HeadlessBackend backend(engine::HeadlessConfig{32, 32, false, false});
  Texture2D* a = cache->addImage("a.png");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->pixelsWide(), 8);
  EXPECT_EQ(a->pixelsHigh(), 4);
  EXPECT_EQ(a->path(), "a.png");
  EXPECT_NE(a->handle(), nullptr);

  // Rewritten on disk: a cached texture is not decoded again.
  writePng(root / "pics/a.png", 16, 16);
  EXPECT_EQ(cache->addImage("a.png"), a);
  EXPECT_EQ(cache->addImage((root / "pics/a.png").string()), a);
  EXPECT_EQ(cache->textureForKey("a.png"), a);
  EXPECT_EQ(a->pixelsWide(), 8);
  EXPECT_EQ(cache->textureCount(), 1u);
}

TEST_F(TextureCacheTest, MissingOrCorruptFilesGiveNullAndALogLine) {
  std::ofstream(root / "pics/broken.png", std::ios::binary) << "not a picture at all";
  EXPECT_EQ(cache->addImage("nowhere.png"), nullptr);
  EXPECT_EQ(cache->addImage("broken.png"), nullptr);
  EXPECT_EQ(cache->addImage(""), nullptr);
  EXPECT_EQ(cache->textureForKey("nowhere.png"), nullptr);
  EXPECT_EQ(cache->textureCount(), 0u);
  ASSERT_EQ(logLines.size(), 3u);
  EXPECT_NE(logLines[0].find("nowhere.png"), std::string::npos);
  EXPECT_NE(logLines[1].find("broken.png"), std::string::npos);
}

TEST_F(TextureCacheTest, PurgesOnlyWhatNothingElseHolds) {
  RefPtr<Texture2D> held = cache->addImage("a.png");
  Texture2D* unused = cache->addImage("b.png");
  ASSERT_NE(unused, nullptr);
  cache->removeUnusedTextures();
  EXPECT_EQ(cache->textureForKey("a.png"), held.get());
  EXPECT_EQ(cache->textureForKey("b.png"), nullptr);

  cache->removeTextureForKey("a.png");
  EXPECT_EQ(cache->textureForKey("a.png"), nullptr);
  EXPECT_EQ(held->pixelsWide(), 8);  // the holder keeps its texture

  cache->addImage("b.png");
  cache->removeTexture(cache->textureForKey("b.png"));
  EXPECT_EQ(cache->textureCount(), 0u);
  cache->addImage("a.png");
  cache->addImage(solidImage(3, 3), "made");
  EXPECT_EQ(cache->textureCount(), 2u);
  cache->removeAllTextures();
  EXPECT_EQ(cache->textureCount(), 0u);
}

TEST_F(TextureCacheTest, TexturesFollowTheDeviceAndComeBackAfterAReset) {
  ASSERT_EQ(TextureCache::renderDevice(), nullptr);
  RefPtr<Texture2D> early = cache->addImage("a.png");
  RefPtr<Texture2D> made = cache->addImage(solidImage(5, 5), "made");
  EXPECT_EQ(early->handle(), nullptr);  // no device yet: size only
  EXPECT_EQ(early->pixelsWide(), 8);
  {
    engine::HeadlessBackend backend(engine::HeadlessConfig{32, 32, false, false});
    EXPECT_EQ(TextureCache::renderDevice(), &backend.renderDevice());
    EXPECT_NE(early->handle(), nullptr);
    EXPECT_NE(made->handle(), nullptr);

    // A reset keeps the texture objects (sprites hold them) and gives them new device copies.
    cache->reloadAllTextures();
    EXPECT_NE(early->handle(), nullptr);
    EXPECT_EQ(cache->textureForKey("a.png"), early.get());
  }
  EXPECT_EQ(TextureCache::renderDevice(), nullptr);
  EXPECT_EQ(early->handle(), nullptr);
  EXPECT_EQ(made->handle(), nullptr);
  EXPECT_EQ(made->pixelsWide(), 5);
}

TEST_F(TextureCacheTest, AReloadWhoseFileVanishedLogsAndDrawsNothing) {
  engine::HeadlessBackend backend(engine::HeadlessConfig{32, 32, false, false});
  RefPtr<Texture2D> a = cache->addImage("a.png");
  fs::remove(root / "pics/a.png");
  EXPECT_FALSE(a->reload());
  EXPECT_EQ(a->handle(), nullptr);
  EXPECT_NE(logLines.back().find("a.png"), std::string::npos);
}

// A hit flash draws the silhouette in the middle of a fight: it must be there without a new
// read of the picture (here the file is gone by then, so any read would fail).
TEST_F(TextureCacheTest, SilhouetteComesWithTheTextureWithoutReadingTheFileAgain) {
  engine::HeadlessBackend backend(engine::HeadlessConfig{32, 32, false, false});
  Texture2D* a = cache->addImage("a.png");
  ASSERT_NE(a, nullptr);
  fs::remove(root / "pics/a.png");
  Texture2D* silhouette = a->silhouette();
  ASSERT_NE(silhouette, nullptr);
  EXPECT_EQ(silhouette->pixelsWide(), 8);
  EXPECT_EQ(silhouette->pixelsHigh(), 4);
  EXPECT_NE(silhouette->handle(), nullptr);
  EXPECT_EQ(a->silhouette(), silhouette);

  Texture2D* made = cache->addImage(solidImage(3, 2), "made");
  ASSERT_NE(made->silhouette(), nullptr);
  EXPECT_EQ(made->silhouette()->pixelsWide(), 3);
}

// The file is found once: a reload reads the file the texture was made from, even when the
// search paths now lead the same name elsewhere.
TEST_F(TextureCacheTest, ATextureKeepsThePathItWasFoundAt) {
  engine::HeadlessBackend backend(engine::HeadlessConfig{32, 32, false, false});
  RefPtr<Texture2D> a = cache->addImage("a.png");
  writePng(root / "other/a.png", 16, 16);
  engine::FileUtils::getInstance()->clearSearchPaths();
  engine::FileUtils::getInstance()->addSearchPath((root / "other").string());
  ASSERT_TRUE(a->reload());
  EXPECT_EQ(a->pixelsWide(), 8);
  EXPECT_EQ(a->silhouette()->pixelsWide(), 8);
  EXPECT_EQ(a->path(), "a.png");
}

}  // namespace
