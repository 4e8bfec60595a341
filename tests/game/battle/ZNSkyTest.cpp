// The scrolling sky and the cloud band: enough pieces to cover the screen at every frame, joined
// without a seam however long they scroll, one level scale per frame whatever the frame time; and
// the boss sky: its size, its way in and out, and the calls that must change nothing.

#include "battle/ZNClouds.h"
#include "battle/ZNSky.h"

#include "EffectsTest.h"

#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <vector>

using engine::RefPtr;
using engine::Size;
using engine::Sprite;

namespace {

// Size as placed in the parent: the picture's own size times its scale. The raw content size would
// not show whether two neighbours meet once they have been scaled.
float heightOf(const Sprite& s) { return s.getContentSize().height * s.getScaleY(); }
float widthOf(const Sprite& s) { return s.getContentSize().width * s.getScaleX(); }

// The pieces of a band along one axis, ordered: how far the worst seam is from a perfect join
// (gaps and overlaps alike) and the two ends.
struct Band {
  // Largest distance found between the end of one piece and the start of the next, as an absolute
  // value. A band of one piece has no join and keeps 0.
  float worstSeam = 0;
  float low = 0;
  float high = 0;
};

// The two functions choose the axis: tileBottom with heightOf for the sky, cloudLeft with widthOf
// for the clouds. There must be at least one piece, because the ends are read from front() and
// back().
Band bandOf(const std::vector<RefPtr<Sprite>>& pieces, float (*start)(const Sprite&),
            float (*length)(const Sprite&)) {
  // Sorted by position because a wrapped piece keeps its place in the vector while it moves to the
  // other end of the band. Neighbours in the vector are then no longer neighbours on screen. The
  // pointers are borrowed from the caller's RefPtrs for the length of the call.
  std::vector<const Sprite*> sorted;
  for (const RefPtr<Sprite>& piece : pieces) sorted.push_back(piece.get());
  std::sort(sorted.begin(), sorted.end(), [&](const Sprite* a, const Sprite* b) { return start(*a) < start(*b); });
  Band band;
  band.low = start(*sorted.front());
  band.high = start(*sorted.back()) + length(*sorted.back());
  for (size_t i = 1; i < sorted.size(); ++i) {
    // Positive for a gap, negative for an overlap. After a piece that starts at 100 and is 50
    // long, a next start of 152 gives 2 and one of 149 gives -1, which counts as 1.
    const float seam = start(*sorted[i]) - (start(*sorted[i - 1]) + length(*sorted[i - 1]));
    band.worstSeam = std::max(band.worstSeam, std::fabs(seam));
  }
  return band;
}

float tileBottom(const Sprite& s) { return s.getPositionY(); }
// Clouds hang from their top-left corner, so x is the left edge.
float cloudLeft(const Sprite& s) { return s.getPositionX(); }

// One screen to lay the sky out on, and the number of tiles expected there.
struct SkyScreen {
  const char* name;
  Size visible;
  // Height the tiles have to cover. It can exceed the visible height: withBannerStrip shows 650
  // but still needs cover up to 720.
  float fullHeight;
  size_t tiles;
};

// GoogleTest finds this overload by the parameter's type and prints the case name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const SkyScreen& c, std::ostream* out) { *out << c.name; }

class ZNSkyLayoutTest : public EffectsTest, public testing::WithParamInterface<SkyScreen> {};

TEST_P(ZNSkyLayoutTest, TilesCoverTheFullHeightWithoutSeamsForManyWraps) {
  const SkyScreen& screen = GetParam();
  // The screen is set before the sky is created, since the tile count and size expected below
  // belong to this screen.
  useScreen(screen.visible, screen.fullHeight);
  ZNSky* sky = ZNSky::create();
  scene->addChild(sky);
  const auto& tiles = sky->getTiles();
  // An assertion rather than an expectation: the next line reads tiles[0], and the frame count is
  // worked out from the number of tiles.
  ASSERT_EQ(tiles.size(), screen.tiles);
  const float tileHeight = heightOf(*tiles[0]);
  for (size_t i = 0; i < tiles.size(); ++i) {
    EXPECT_TRUE(shows(*tiles[i], ZNSky::SKY_PICTURE));
    EXPECT_FLOAT_EQ(widthOf(*tiles[i]), screen.visible.width) << "tile " << i;
    EXPECT_FLOAT_EQ(tiles[i]->getPositionY(), static_cast<float>(i) * tileHeight) << "tile " << i;
  }

  std::map<const Sprite*, int> wraps;
  // Joined tiles come back to the same place after falling one whole band, that is tiles.size() *
  // tileHeight. Two and a half such rounds bring at least two wraps to each tile, whatever height
  // it starts from.
  const int frames = static_cast<int>(2.5f * static_cast<float>(tiles.size()) * tileHeight / sky->skySpeed());
  for (int frame = 0; frame < frames; ++frame) {
    std::map<const Sprite*, float> before;
    for (const auto& tile : tiles) before[tile.get()] = tile->getPositionY();
    sky->update(kFrame);
    for (const auto& tile : tiles) {
      // The sky moves down, so a tile that is higher than it was before the update must have been
      // put back on top.
      if (tile->getPositionY() > before[tile.get()]) ++wraps[tile.get()];
    }
    const Band band = bandOf(tiles, tileBottom, heightOf);
    // The small tolerance allows for float rounding that builds up over many frames. Asserting
    // ends the test at the first bad frame instead of repeating the failure for the rest of the
    // run.
    ASSERT_LT(band.worstSeam, 0.01f) << "frame " << frame;
    ASSERT_LE(band.low, 0) << "frame " << frame;
    ASSERT_GE(band.high, screen.fullHeight) << "frame " << frame;
  }
  // Shows that the seam checks above really ran across wraps. A sky that stood still would pass
  // them.
  for (const auto& tile : tiles) EXPECT_GE(wraps[tile.get()], 2);
}

// The counts agree with fullHeight / tileHeight rounded down, plus 2, for a tile as high as the
// screen is wide: 720 / 1280 gives 2, 720 / 720 gives 3 and 1000 / 300 gives 5. The lambda turns
// the names into test name suffixes, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Screens, ZNSkyLayoutTest,
    testing::Values(SkyScreen{"tileTallerThanScreen", Size(1280, 720), 720, 2},
                    SkyScreen{"withBannerStrip", Size(1280, 650), 720, 2},
                    SkyScreen{"tileAsTallAsScreen", Size(720, 720), 720, 3},
                    SkyScreen{"portraitThreeTilesHigh", Size(300, 1000), 1000, 5}),
    [](const testing::TestParamInfo<SkyScreen>& param) { return param.param.name; });

struct CloudScreen {
  const char* name;
  float width;
  size_t clouds;
  // Left edge expected for cloud 0, the rightmost one at the start. The others follow to its left.
  float firstX;
};

void PrintTo(const CloudScreen& c, std::ostream* out) { *out << c.name; }

class ZNCloudsLayoutTest : public EffectsTest, public testing::WithParamInterface<CloudScreen> {};

TEST_P(ZNCloudsLayoutTest, CloudsCoverTheWidthWithoutSeamsForManyWraps) {
  const CloudScreen& screen = GetParam();
  useScreen(Size(screen.width, 720), 720);
  ZNClouds* clouds = ZNClouds::create();
  scene->addChild(clouds);
  const auto& band = clouds->getClouds();
  ASSERT_EQ(band.size(), screen.clouds);
  const float cloudWidth = widthOf(*band[0]);
  for (size_t i = 0; i < band.size(); ++i) {
    EXPECT_TRUE(shows(*band[i], ZNClouds::CLOUDS_PICTURE));
    EXPECT_EQ(band[i]->getAnchorPoint(), engine::Vec2(0, 1)) << "hangs from the top edge";
    // With clouds 512 wide on a screen of 1280, the five left edges are 1024, 512, 0, -512 and
    // -1024. The band then reaches from -1024 to 1536 and has spare clouds on the left, the side
    // the drift comes from.
    EXPECT_FLOAT_EQ(band[i]->getPositionX(), screen.firstX - static_cast<float>(i) * cloudWidth) << "cloud " << i;
    EXPECT_EQ(band[i]->getPositionY(), 0);
  }

  std::map<const Sprite*, int> wraps;
  // Two and a half rounds of the whole band, as for the sky tiles, so that each cloud wraps at
  // least twice.
  const int frames = static_cast<int>(2.5f * static_cast<float>(band.size()) * cloudWidth / clouds->cloudsSpeed());
  for (int frame = 0; frame < frames; ++frame) {
    std::map<const Sprite*, float> before;
    for (const auto& cloud : band) before[cloud.get()] = cloud->getPositionX();
    clouds->update(kFrame);
    for (const auto& cloud : band) {
      // Clouds drift to the right, so a smaller x after an update means the cloud went back to the
      // left end.
      if (cloud->getPositionX() < before[cloud.get()]) ++wraps[cloud.get()];
    }
    const Band covered = bandOf(band, cloudLeft, widthOf);
    ASSERT_LT(covered.worstSeam, 0.01f) << "frame " << frame;
    ASSERT_LE(covered.low, 0) << "frame " << frame;
    ASSERT_GE(covered.high, screen.width) << "frame " << frame;
  }
  for (const auto& cloud : band) EXPECT_GE(wraps[cloud.get()], 2);
}

// The cloud picture is 512 pixels wide and the level scale 1 here.
INSTANTIATE_TEST_SUITE_P(Screens, ZNCloudsLayoutTest,
                         testing::Values(CloudScreen{"narrowerThanACloud", 480, 4, 0},
                                         CloudScreen{"oneCloudWide", 800, 5, 512},
                                         CloudScreen{"twoCloudsWide", 1280, 5, 1024},
                                         CloudScreen{"fiveCloudsWide", 2560, 8, 2560}),
                         [](const testing::TestParamInfo<CloudScreen>& param) { return param.param.name; });

class ZNSkyFrameTimeTest : public EffectsTest, public testing::WithParamInterface<float> {};

TEST_P(ZNSkyFrameTimeTest, SkyAndCloudsMoveOneLevelScaleAFrameWhateverTheFrameTime) {
  ZNSky* sky = ZNSky::create();
  ZNClouds* clouds = ZNClouds::create();
  scene->addChild(sky);
  scene->addChild(clouds);
  const auto& tiles = sky->getTiles();
  const auto& band = clouds->getClouds();
  std::vector<float> tileY, cloudX;
  for (const auto& tile : tiles) tileY.push_back(tile->getPositionY());
  for (const auto& cloud : band) cloudX.push_back(cloud->getPositionX());

  const float frameTime = GetParam();
  // Kept to 20 frames so that no piece wraps. After a wrap, the plain start-plus-distance
  // comparison below would no longer hold.
  for (int i = 0; i < 20; ++i) {
    sky->update(frameTime);
    clouds->update(frameTime);
  }
  // 20 frames at a level scale of 1 make 20 units for each frame time in the list. Movement scaled
  // by time would give 15 times as much at 0.25 as at 1/60.
  for (size_t i = 0; i < tiles.size(); ++i) EXPECT_FLOAT_EQ(tiles[i]->getPositionY(), tileY[i] - 20) << "tile " << i;
  for (size_t i = 0; i < band.size(); ++i) EXPECT_FLOAT_EQ(band[i]->getPositionX(), cloudX[i] + 20) << "cloud " << i;
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, ZNSkyFrameTimeTest, testing::Values(1.0f / 60, 1.0f / 30, 0.25f));

class ZNSkyTest : public EffectsTest {
 protected:
  // The base set-up runs first because the sky is added to its scene.
  void SetUp() override {
    EffectsTest::SetUp();
    sky = ZNSky::create();
    scene->addChild(sky);
  }

  bool tilesVisible() const {
    return std::all_of(sky->getTiles().begin(), sky->getTiles().end(), [](const auto& t) { return t->isVisible(); });
  }
  // Not the opposite of tilesVisible(): when some tiles are shown and others hidden, both return
  // false. A test that expects either one therefore also rejects a half-switched sky.
  bool tilesHidden() const {
    return std::none_of(sky->getTiles().begin(), sky->getTiles().end(), [](const auto& t) { return t->isVisible(); });
  }

  ZNSky* sky = nullptr;
};

TEST_F(ZNSkyTest, PausedSkyStandsStillAndItsBossSkyWaits) {
  const float top = sky->getLastSkyY();
  sky->showBossSky();
  // Half of the 60 frames the boss sky takes to close in, so the pictures are caught on their way.
  tick(30);
  const engine::Vec2 halfway = sky->getUpperBossSky()->getPosition();
  sky->pause();
  sky->update(kFrame);
  // Twice the whole closing time. If the pause did not hold the pictures, they would have arrived
  // by now and the tiles would be hidden.
  tick(120);
  EXPECT_EQ(sky->getLastSkyY(), top);
  EXPECT_EQ(sky->getUpperBossSky()->getPosition(), halfway);
  EXPECT_TRUE(tilesVisible());

  sky->resume();
  sky->update(kFrame);
  // One update after the pause moves the sky by one step: the update made while paused is not
  // caught up.
  EXPECT_FLOAT_EQ(sky->getLastSkyY(), top - sky->skySpeed());
  // The other 30 of the 60 frames. The way in goes on from where it stopped, neither starting
  // again nor jumping ahead.
  tick(30);
  EXPECT_EQ(sky->getUpperBossSky()->getPosition(), engine::Vec2(0, 720));
  EXPECT_TRUE(tilesHidden());
}

TEST_F(ZNSkyTest, BossSkyClosesInThenHidesTheTilesAndASecondCallChangesNothing) {
  // Full height of the screen this fixture uses, where the upper picture's top edge comes to rest.
  const float F = 720;
  sky->showBossSky();
  EXPECT_TRUE(sky->isBossSkyShown());
  Sprite* upper = sky->getUpperBossSky();
  Sprite* lower = sky->getLowerBossSky();
  ASSERT_NE(upper, nullptr);
  ASSERT_NE(lower, nullptr);
  EXPECT_TRUE(shows(*upper, ZNSky::UPPER_BOSS_SKY_PICTURE));
  EXPECT_TRUE(shows(*lower, ZNSky::LOWER_BOSS_SKY_PICTURE));
  EXPECT_EQ(upper->getParent(), sky);
  EXPECT_EQ(lower->getParent(), sky);
  EXPECT_EQ(upper->getAnchorPoint(), engine::Vec2(0, 1));
  EXPECT_EQ(lower->getAnchorPoint(), engine::Vec2(0, 0));
  const float upperHeight = heightOf(*upper);
  const float lowerHeight = heightOf(*lower);
  // The upper picture is placed by its top edge, so a y of F plus its height puts its bottom edge
  // exactly on the top of the screen. The lower one is placed by its bottom edge, so minus its
  // height puts its top edge at 0.
  EXPECT_FLOAT_EQ(upper->getPositionY(), F + upperHeight) << "out of sight above";
  EXPECT_FLOAT_EQ(lower->getPositionY(), -lowerHeight) << "out of sight below the ground top (0 here)";

  // The tiles must stay until the very last frame, because the two pictures do not cover the
  // screen before they meet.
  tick(59);
  EXPECT_TRUE(tilesVisible()) << "still closing in";
  tick(1);
  EXPECT_EQ(upper->getPosition(), engine::Vec2(0, F));
  EXPECT_FLOAT_EQ(lower->getPositionX(), 0);
  // The lower picture's top edge ends 0.37 of the upper height below F, so the two overlap. For an
  // upper picture 432 high, that edge is at 720 - 159.84 = 560.16, while the upper picture reaches
  // down to 288.
  EXPECT_FLOAT_EQ(lower->getPositionY(), F - 0.37f * upperHeight - lowerHeight);
  EXPECT_TRUE(tilesHidden());

  const size_t children = sky->getChildrenCount();
  sky->showBossSky();
  EXPECT_EQ(sky->getUpperBossSky(), upper);
  EXPECT_EQ(sky->getLowerBossSky(), lower);
  EXPECT_EQ(sky->getChildrenCount(), children);
  // The second call must not start the way in again: no action is left running on either picture.
  EXPECT_EQ(upper->numberOfRunningActions() + lower->numberOfRunningActions(), 0);
  tick(60);
  EXPECT_EQ(upper->getPosition(), engine::Vec2(0, F));
  EXPECT_TRUE(tilesHidden());
}

TEST_F(ZNSkyTest, DefaultSkyBeforeAnyBossWaveOnlyShowsTheTiles) {
  const size_t children = sky->getChildrenCount();
  // Hides the tiles first. Otherwise they would be visible anyway and the check after
  // showDefaultSky() would prove nothing.
  sky->hideSkies();
  sky->showDefaultSky();
  EXPECT_TRUE(tilesVisible());
  EXPECT_FALSE(sky->isBossSkyShown());
  // The pictures do not exist until a boss sky is asked for, and going back to the default sky
  // must not create them.
  EXPECT_EQ(sky->getUpperBossSky(), nullptr);
  EXPECT_EQ(sky->getLowerBossSky(), nullptr);
  EXPECT_EQ(sky->getChildrenCount(), children);
}

TEST_F(ZNSkyTest, BossSkyWithdrawsAndTheSamePicturesComeBackForTheNextBossWave) {
  sky->showBossSky();
  tick(60);
  // Held by RefPtr because the pictures leave the sky further down. The test still reads them
  // then, and a living object's address cannot be reused by a new one, so the later pointer
  // comparison is sound.
  RefPtr<Sprite> upper = sky->getUpperBossSky();
  RefPtr<Sprite> lower = sky->getLowerBossSky();

  sky->showDefaultSky();
  // The flag drops and the tiles return at once, although the pictures need another 180 frames to
  // leave. The tiles have to be there while the pictures uncover them.
  EXPECT_FALSE(sky->isBossSkyShown());
  EXPECT_TRUE(tilesVisible());
  tick(179);
  EXPECT_EQ(upper->getParent(), sky) << "still withdrawing";
  tick(1);
  EXPECT_EQ(upper->getParent(), nullptr);
  EXPECT_EQ(lower->getParent(), nullptr);
  // Both are back at their starting places out of sight, ready for the next way in.
  EXPECT_FLOAT_EQ(upper->getPositionY(), 720 + heightOf(*upper));
  EXPECT_FLOAT_EQ(lower->getPositionY(), -heightOf(*lower));

  sky->showBossSky();
  EXPECT_EQ(sky->getUpperBossSky(), upper.get());
  EXPECT_EQ(sky->getLowerBossSky(), lower.get());
  EXPECT_EQ(upper->getParent(), sky);
  EXPECT_EQ(lower->getParent(), sky);
  tick(60);
  EXPECT_EQ(upper->getPosition(), engine::Vec2(0, 720));
  EXPECT_TRUE(tilesHidden());
}

TEST_F(ZNSkyTest, BossWaveEndingWhileItsSkyClosesInLeavesTheTilesShown) {
  sky->showBossSky();
  tick(30);
  sky->showDefaultSky();
  // Runs well past the moment when the interrupted way in would have ended, 30 frames from here.
  // If its final step were still pending, it would hide the tiles and the check below would fail.
  tick(60);
  EXPECT_TRUE(tilesVisible());
  EXPECT_FALSE(sky->isBossSkyShown());
}

struct BossSkyScreen {
  const char* name;
  Size visible;
  // Expected for both pictures and on both axes, so neither is stretched.
  float scale;
};

void PrintTo(const BossSkyScreen& c, std::ostream* out) { *out << c.name; }

class ZNBossSkyScaleTest : public EffectsTest, public testing::WithParamInterface<BossSkyScreen> {};

// The upper picture is 1024 x 320: it is scaled to the screen width, or further when six tenths of
// the height above the ground top (0 here) need more.
TEST_P(ZNBossSkyScaleTest, BossSkyFillsTheWidthOrSixTenthsOfTheFreeHeight) {
  // The full height equals the visible height here, so no banner strip enters the sum.
  useScreen(GetParam().visible, GetParam().visible.height);
  ZNSky* sky = ZNSky::create();
  scene->addChild(sky);
  sky->showBossSky();
  EXPECT_FLOAT_EQ(sky->getUpperBossSky()->getScaleX(), GetParam().scale);
  EXPECT_FLOAT_EQ(sky->getUpperBossSky()->getScaleY(), GetParam().scale);
  EXPECT_FLOAT_EQ(sky->getLowerBossSky()->getScaleX(), GetParam().scale);
  EXPECT_FLOAT_EQ(sky->getLowerBossSky()->getScaleY(), GetParam().scale);
}

// At 1280 x 720 the width asks for 1280 / 1024 = 1.25 and the height for 0.6 * 720 / 320 = 1.35,
// so the height wins. At 2048 x 720 the width asks for 2048 / 1024 = 2, which beats the same 1.35.
INSTANTIATE_TEST_SUITE_P(Screens, ZNBossSkyScaleTest,
                         testing::Values(BossSkyScreen{"heightDecides", Size(1280, 720), 1.35f},
                                         BossSkyScreen{"widthDecides", Size(2048, 720), 2.0f}),
                         [](const testing::TestParamInfo<BossSkyScreen>& param) { return param.param.name; });

}  // namespace
