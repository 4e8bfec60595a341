// The level-assets preloader: what the loading screen shows, that the loading waits until that
// screen has been drawn, which textures it loads in which order (and that a missing one does not
// stop it), the sound preload it leaves out on the Galaxy S2, and that a later level is built at
// once because the textures are still cached.

#include "app/ZNAppSettings.h"
#include "app/ZNLevelAssetsPreloader.h"
#include "app/ZNSoundManager.h"
#include "battle/ZNLevel.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/ImageCodec.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "game/battle/LevelFixture.h"
#include "support/EngineTest.h"
#include "support/RecordingHost.h"
#include "support/TestPaths.h"
#include "vq_game_services/game_services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

using engine::Vec2;

namespace {

// Lower than the engine fixture's 320, so a layout taken from the whole screen instead of the
// usable size would not fit the expected boxes.
const engine::Size kScreen(480, 300);
const char* const kLoadingPicture = "Loading_screen.png";

// Writes an opaque white picture: four bytes a pixel, all 255, so 2 x 2 takes 16 bytes. A failed
// ASSERT leaves only this helper; the test is marked as failed, but SetUp goes on.
void writePicture(const std::string& path, int width, int height) {
  engine::Image image;
  image.width = width;
  image.height = height;
  image.rgba.assign(static_cast<size_t>(width * height * 4), 255);
  std::string error;
  ASSERT_TRUE(engine::savePng(image, path, error)) << error;
}

// A preloader made fresh in each test on a 480 x 300 usable screen. Its pictures come from a
// folder of the test's own: a 2 x 2 "pixel.png" and a 240 x 100 loading picture, and no battle
// textures unless the test adds the shipped assets.
class ZNLevelAssetsPreloaderTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EngineTest::SetUp();
    const std::string dir = testing_support::freshDirForCurrentTest();
    writePicture(dir + "/pixel.png", 2, 2);
    writePicture(dir + "/" + kLoadingPicture, 240, 100);
    engine::FileUtils::getInstance()->addSearchPath(dir);
    // The sink writes into this fixture, so TearDown has to put the previous one back before the
    // fixture is gone.
    previousSink =
        engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    vq::game_services::set_host(&host);
    // The size is set directly, without init(), so neither the screen nor a banner has a say in
    // it.
    ZNAppSettings::instance()->visibleSize = kScreen;
  }

  // The host belongs to the fixture, so the services let go of it first. Dropping the texture
  // cache matters to the next test: a texture still cached would load there without its file.
  void TearDown() override {
    vq::game_services::set_host(nullptr);
    ZNSoundManager::releaseInstance();
    ZNAppSettings::releaseInstance();
    engine::AudioEngine::end();
    engine::TextureCache::destroyInstance();
    engine::setLogSink(previousSink);
    EngineTest::TearDown();
    engine::FileUtils::destroyInstance();
  }

  static void addShippedAssets() { engine::FileUtils::getInstance()->addSearchPath("assets"); }

  void useDevice(const std::string& model) {
    host.setDeviceModel(model);
    vq::game_services::set_host(&host);
  }

  // The textures the preloader reported it could not load, in the order it reported them.
  std::vector<std::string> reportedMissing() const {
    // The head ends with the opening quote, so the file name runs from there to the next quote. A
    // line shorter than the head compares as different and is skipped; if the closing quote were
    // missing, substr would take the rest of the line.
    const std::string head = "ZNLevelAssetsPreloader: texture \"";
    std::vector<std::string> files;
    for (const std::string& line : logLines) {
      if (line.compare(0, head.size(), head) == 0) {
        files.push_back(line.substr(head.size(), line.find('"', head.size()) - head.size()));
      }
    }
    return files;
  }

  // Looks at direct children only and returns the first sprite whose texture has this path, or
  // null. Children that are no sprites or have no texture are passed over.
  static engine::Sprite* childShowing(engine::Node* parent, const std::string& picture) {
    for (const auto& child : parent->getChildren()) {
      auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
      if (sprite && sprite->getTexture() && sprite->getTexture()->path() == picture) return sprite;
    }
    return nullptr;
  }

  // Goes by the draw calls the device recorded, so it tells what was really drawn and not merely
  // what hangs in the scene.
  bool drewThisFrame(const std::string& picture) {
    for (const auto& call : backend.device().calls()) {
      if (call.texture && call.texture->path() == picture) return true;
    }
    return false;
  }

  testing_support::RecordingHost host;
  std::vector<std::string> logLines;
  engine::LogSink previousSink;
};

TEST_F(ZNLevelAssetsPreloaderTest, ABlackBackdropCoversTheScreenUnderTheLoadingPicture) {
  ZNLevelAssetsPreloader* preloader = ZNLevelAssetsPreloader::create();
  ASSERT_NE(preloader, nullptr);
  ASSERT_EQ(preloader->getChildrenCount(), 2u);

  engine::Sprite* backdrop = childShowing(preloader, "pixel.png");
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(backdrop, preloader->getChildren().front().get()) << "drawn first, under the picture";
  EXPECT_EQ(backdrop->getColor(), engine::Color3B::black());
  // The 2 x 2 picture is stretched to the usable screen: 480 / 2 = 240 across and 300 / 2 = 150
  // up. With its anchor in the corner it then covers the screen from the origin.
  EXPECT_FLOAT_EQ(backdrop->getScaleX(), 240);
  EXPECT_FLOAT_EQ(backdrop->getScaleY(), 150);
  EXPECT_EQ(backdrop->getAnchorPoint(), Vec2(0, 0));
  EXPECT_EQ(backdrop->boundingBox(), engine::Rect(0, 0, 480, 300));

  engine::Sprite* picture = childShowing(preloader, kLoadingPicture);
  ASSERT_NE(picture, nullptr);
  // The picture is scaled to the screen's width, 480 / 240 = 2, and by the same factor in height,
  // so it keeps its shape. It becomes 200 high, and (300 - 200) / 2 = 50 is left below and above
  // it.
  EXPECT_FLOAT_EQ(picture->getScaleX(), 2);
  EXPECT_FLOAT_EQ(picture->getScaleY(), 2);
  EXPECT_EQ(picture->boundingBox(), engine::Rect(0, 50, 480, 200)) << "centred, the screen's width";
}

TEST_F(ZNLevelAssetsPreloaderTest, MissingScreenPicturesLeaveAnEmptyButWorkingPreloader) {
  // This takes away the test's own folder, so neither of the two screen pictures is found. The
  // preloader must still be created and able to finish, or a missing picture would keep a level
  // from ever being built.
  engine::FileUtils::getInstance()->clearSearchPaths();
  ZNLevelAssetsPreloader* preloader = ZNLevelAssetsPreloader::create();
  ASSERT_NE(preloader, nullptr);
  EXPECT_EQ(preloader->getChildrenCount(), 0u);
  // loadTextures() does the loading at once, with no wait; load() is the call that waits for the
  // picture first.
  preloader->loadTextures();
  EXPECT_TRUE(preloader->isLoaded());
}

TEST_F(ZNLevelAssetsPreloaderTest, TheLoadingPictureIsOnScreenBeforeTheLoadingBlocks) {
  ZNLevelAssetsPreloader* preloader = ZNLevelAssetsPreloader::create();
  // The preloader has to hang in the running scene for its wait to advance and its picture to be
  // drawn.
  scene->addChild(preloader);
  preloader->load();
  preloader->load();  // a second call while waiting changes nothing

  engine::Director* director = engine::Director::getInstance();
  int framesShownBeforeLoading = 0;
  double loadedAt = -1;
  // The loop ends in the frame that finishes the loading; the 30 is only a limit, so that a
  // preloader that never loads fails below instead of hanging the test.
  for (int i = 0; i < 30 && loadedAt < 0; ++i) {
    frame();
    if (preloader->isLoaded()) {
      loadedAt = director->getTotalTime();
    } else {
      // Counts frames that drew the picture while the loading was still to come; the frame in
      // which it finishes is not counted.
      framesShownBeforeLoading += drewThisFrame(kLoadingPicture);
    }
  }
  ASSERT_GE(loadedAt, 0) << "never loaded";
  EXPECT_GE(framesShownBeforeLoading, 1);
  // The total time is a sum of frame steps, hence the small allowance below the delay. The upper
  // bound allows up to two frames of lateness.
  EXPECT_GE(loadedAt, ZNLevelAssetsPreloader::LOADING_PICTURE_DELAY - 1e-4);
  EXPECT_LT(loadedAt, ZNLevelAssetsPreloader::LOADING_PICTURE_DELAY + 2 * kFrame);
  // No battle texture exists in this test's folder, so one pass reports each file once. Had the
  // second load() started a pass of its own, the number would double.
  EXPECT_EQ(reportedMissing().size(), ZNLevelAssetsPreloader::textureFiles().size())
      << "loaded once";

  // Loaded, it neither waits nor loads again.
  logLines.clear();
  preloader->load();
  // A wait would show up as a running action, and a second pass as new reports in the emptied log.
  EXPECT_EQ(preloader->numberOfRunningActions(), 0);
  EXPECT_TRUE(reportedMissing().empty());
}

TEST_F(ZNLevelAssetsPreloaderTest, MissingTexturesAreReportedInLoadOrderAndLoadingGoesOn) {
  ZNLevelAssetsPreloader* preloader = ZNLevelAssetsPreloader::create();
  preloader->loadTextures();
  // Comparing whole lists checks the order and also that the loading went on to the last file
  // after the first was missing.
  EXPECT_EQ(reportedMissing(), ZNLevelAssetsPreloader::textureFiles());
  EXPECT_TRUE(preloader->isLoaded());
}

TEST_F(ZNLevelAssetsPreloaderTest, WithTheShippedPicturesEveryTextureIsCached) {
  addShippedAssets();
  ZNLevelAssetsPreloader::create()->loadTextures();
  EXPECT_TRUE(reportedMissing().empty());
  engine::TextureCache* cache = engine::TextureCache::getInstance();
  for (const std::string& file : ZNLevelAssetsPreloader::textureFiles()) {
    // The file name in the list is also the cache key, so the battle code finds a texture only if
    // it asks with the same path.
    EXPECT_NE(cache->textureForKey(file), nullptr) << file;
  }
}

TEST(ZNLevelAssetsPreloaderList, TheBattleTexturesFolderByFolder) {
  // Folder, number of files, first and last file, in load order.
  const struct {
    std::string folder;
    size_t count;
    std::string first;
    std::string last;
  } folders[] = {
      {"level/", 2, "bso_sky_up.png", "bso_sky_down.png"},
      {"level/enemy/air/", 6, "air_1_1.png", "air_2_shot.png"},
      {"level/enemy/bosses/bossAir/", 6, "air_bso.png", "bso_air_gas_3.png"},
      {"level/enemy/bosses/bossSpace/", 13, "bso_cosmo_body.png", "bso_cosmo_orbite.png"},
      {"level/enemy/bosses/bossGround/", 17, "bso_ground_1.png", "bso_ground_shot_2.png"},
      {"level/enemy/ground/", 25, "air_3_1.png", "ground_3_2.png"},
      {"level/enemy/space/", 16, "cosmo_1.png", "cosmo_2_shot_2.png"},
      {"level/explosion/", 39, "boom_large_1.png", "weapon_star_death_3.png"},
      {"level/weapons/", 39, "sled_1.png", "weapon_star_lvl3_2.png"},
  };
  const std::vector<std::string>& files = ZNLevelAssetsPreloader::textureFiles();
  // The folder counts add up to this: 2 + 6 + 6 + 13 + 17 + 25 + 16 + 39 + 39 = 163. Adding a
  // texture means changing its folder's count and this total.
  ASSERT_EQ(files.size(), 163u);
  EXPECT_EQ(std::set<std::string>(files.begin(), files.end()).size(), files.size()) << "duplicates";

  // The place where the current folder starts: 0 for the first, 2 for the second, 8 for the third.
  // Each folder's files therefore have to stand together in the list.
  size_t at = 0;
  for (const auto& expected : folders) {
    // Stops before a count that is too large makes the loop read past the end.
    ASSERT_LE(at + expected.count, files.size());
    for (size_t i = at; i < at + expected.count; ++i) {
      const std::string& file = files[i];
      // Cutting after the last slash gives the exact folder, so a file from a deeper folder does
      // not pass for one of its parent's.
      EXPECT_EQ(file.substr(0, file.rfind('/') + 1), expected.folder) << file;
    }
    EXPECT_EQ(files[at], expected.folder + expected.first);
    EXPECT_EQ(files[at + expected.count - 1], expected.folder + expected.last);
    at += expected.count;
  }
  // The meteor tail's frames load in the order of their names as text.
  const std::vector<std::string> tail(files.end() - 39, files.end() - 34);
  // The last folder holds 39 files, so its first five start 39 from the end. As text "sled_1.png"
  // comes before "sled_10.png", because a dot sorts before a digit, and "sled_12.png" comes before
  // "sled_2.png".
  EXPECT_EQ(tail,
            (std::vector<std::string>{"level/weapons/sled_1.png", "level/weapons/sled_10.png",
                                      "level/weapons/sled_11.png", "level/weapons/sled_12.png",
                                      "level/weapons/sled_2.png"}));
}

struct DeviceCase {
  const char* model;
  bool effectsPreloaded;
};

class ZNLevelAssetsPreloaderSoundTest : public ZNLevelAssetsPreloaderTest,
                                        public testing::WithParamInterface<DeviceCase> {};

TEST_P(ZNLevelAssetsPreloaderSoundTest, PreloadsTheEffectsUnlessTheyNeverPlay) {
  addShippedAssets();
  // The model is set before the preloader is made, so it is known by the time the preloader
  // decides about the sounds.
  useDevice(GetParam().model);
  ZNLevelAssetsPreloader* preloader = ZNLevelAssetsPreloader::create();
  preloader->loadTextures();
  EXPECT_TRUE(preloader->isLoaded());
  // One texture stands for the rest here; the test with the shipped pictures goes through the
  // whole list.
  EXPECT_NE(engine::TextureCache::getInstance()->textureForKey("level/explosion/oblomok.png"),
            nullptr)
      << "textures load on every device";
  // Every sound has to agree with the case, so preloading only some of them fails on either
  // device.
  for (int number = 0; number < ZNSoundManager::SOUND_COUNT; ++number) {
    const std::string file =
        ZNSoundManager::instance()->soundFile(static_cast<ZNSoundManager::SoundType>(number));
    EXPECT_EQ(engine::AudioEngine::getInstance()->isEffectLoaded(file), GetParam().effectsPreloaded)
        << file;
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, ZNLevelAssetsPreloaderSoundTest,
                         testing::Values(DeviceCase{"GT-I9100", false},
                                         DeviceCase{"GT-I9300", true}),
                         [](const testing::TestParamInfo<DeviceCase>& param) {
                           // The name comes from the flag and not from the model, so it is unique
                           // only while each value occurs once. A third device needs another way
                           // of naming, because test names may not repeat.
                           return std::string(param.param.effectsPreloaded ? "Other" : "GalaxyS2") +
                                  "Model";
                         });

// The singleton in a real level: the first level of the run may wait for the loading, every later
// one is built inside its own initialiser.
class ZNLevelAssetsPreloaderLevelTest : public LevelFixture {};

TEST_F(ZNLevelAssetsPreloaderLevelTest, ALaterLevelIsBuiltAtOnceWithTheCachedTextures) {
  ZNLevel* first = buildLevel();
  ASSERT_NE(first, nullptr);
  // The levels share this one preloader, unlike the tests above, which each create their own. It
  // remembers that it has loaded, and that is what lets the second level skip the wait.
  ZNLevelAssetsPreloader* preloader = ZNLevelAssetsPreloader::instance();
  EXPECT_TRUE(preloader->isLoaded());
  EXPECT_EQ(preloader->getParent(), nullptr) << "taken out of the level it built";

  first->destroy();
  engine::Scene* next = ZNLevel::scene();
  ZNLevel* second = ZNLevel::_instance;
  ASSERT_NE(second, first);
  // No frame has run since the scene was made, so nothing but the initialiser can have built the
  // level.
  EXPECT_TRUE(second->isBuilt()) << "not built inside its initialiser";
  EXPECT_EQ(preloader->getParent(), nullptr);
  // No wait was started for the second level.
  EXPECT_EQ(preloader->numberOfRunningActions(), 0);
  EXPECT_EQ(ZNLevelAssetsPreloader::instance(), preloader);

  engine::Director::getInstance()->replaceScene(next);
  frame();
  // Replacing the scene lets go of the first level's scene. Its going must not clear the instance
  // pointer, which already belongs to the second level.
  EXPECT_EQ(ZNLevel::_instance, second);
}

}  // namespace
