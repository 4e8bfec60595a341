// Building a level: the level scale and the landscape on wide and narrow screens, the order of the
// battle's layers, the physics world with its walls and ground, and a level on broken balance data.

#include "LevelFixture.h"

#include "arsenal/ZNBase.h"
#include "arsenal/ZNMoon.h"
#include "battle/ZNClouds.h"
#include "battle/ZNContactListener.h"
#include "battle/ZNSky.h"
#include "engine/resources/Texture2D.h"
#include "tutorial/ZNTutorialManager.h"
#include "ui/ZNJoystick.h"
#include "ui/ZNLevelGui.h"
#include "ui/ZNWindowManager.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>
#include <vector>

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Sprite;

namespace {

// Each test builds a level for a given screen and compares it with values worked out again from
// the screen size and the ground picture, so new artwork does not break the numbers. In these
// checks W and H are the screen, L is the level scale and G is the height of the ground's top;
// nearly all other positions follow from G. The physics test finds the level's walls by position,
// and the last test replaces the balance data between starting the game and building the level.
constexpr float kEpsilon = 1e-3f;

// Reads the unscaled size of the picture, which both scale formulas divide by.
Size groundTextureSize() {
  return engine::TextureCache::getInstance()->addImage("level/ground.png")->contentSize();
}

// Gives an empty string for a null node, a node that is not a sprite and a sprite without a
// texture, so a wrong child fails the comparison instead of crashing the test.
std::string texturePath(const Node* node) {
  auto* sprite = dynamic_cast<const Sprite*>(node);
  return sprite && sprite->getTexture() ? sprite->getTexture()->path() : std::string();
}

void expectRect(const Rect& actual, float x, float y, float width, float height) {
  EXPECT_NEAR(actual.origin.x, x, kEpsilon);
  EXPECT_NEAR(actual.origin.y, y, kEpsilon);
  EXPECT_NEAR(actual.size.width, width, kEpsilon);
  EXPECT_NEAR(actual.size.height, height, kEpsilon);
}

struct ScreenCase {
  const char* name;
  Size screen;
  bool wide;  // wider than 1024 : 600
};

class LevelScreenTest : public LevelFixture, public testing::WithParamInterface<ScreenCase> {};

TEST_P(LevelScreenTest, LevelScaleAndLandscapeFollowTheScreen) {
  const ScreenCase& c = GetParam();
  ZNLevel* level = buildLevel(c.screen);
  ASSERT_NE(level, nullptr);
  const float W = c.screen.width;
  const float H = c.screen.height;
  const Size ground = groundTextureSize();

  // On a wide screen the ground is 15 % of the height: 2048 by 1000 gives G = 150. Otherwise the
  // scale is what makes the ground picture span the width, and G follows from the picture's
  // proportions.
  const float L = c.wide ? 0.15f * H / ground.height : W / ground.width;
  EXPECT_NEAR(level->levelScale(), L, 1e-5f);
  EXPECT_NEAR(level->groundTop(), ground.height * L, kEpsilon);
  const float G = level->groundTop();

  // The ground spans the full width in both cases. On a wide screen L comes from the height, so
  // the horizontal stretch has to be separate from L.
  expectRect(level->groundSprite()->boundingBox(), 0, 0, W, G);
  // Child 0 is the sky. The cast is unchecked, and the next line confirms by path that this is the
  // background picture.
  const Sprite* back = static_cast<const Sprite*>(level->backLayer()->getChildren().at(1).get());
  EXPECT_EQ(texturePath(back), "level/back.png");
  EXPECT_NEAR(back->boundingBox().origin.y, G, kEpsilon);
  EXPECT_NEAR(back->boundingBox().size.width, W, kEpsilon);
  // The bar is 0.17 G high and centred at 0.88 G. With G = 150 it runs from 119.25 to 144.75, so
  // it stays inside the ground strip.
  expectRect(level->baseHealthBar()->boundingBox(), 0, 0.88f * G - 0.085f * G, W, 0.17f * G);
  EXPECT_EQ(level->clouds()->getPosition(), engine::Vec2(0, H));
  EXPECT_NEAR(level->meteorAimMarker()->getPositionY(), G, kEpsilon);
  EXPECT_EQ(level->meteorAimMarker()->getOpacity(), 0);

  EXPECT_NEAR(level->freeYByRatio(0), G, kEpsilon);
  // The ratio covers the free space above the ground, not the whole screen: for G = 150 and H =
  // 1000 one half gives 575.
  EXPECT_NEAR(level->freeYByRatio(0.5f), G + 0.5f * (H - G), kEpsilon);
  EXPECT_NEAR(level->freeYByRatio(1), H, kEpsilon);
}

// 1024 by 600 lies exactly on the limit and must take the narrow formula; changing the comparison
// to include equality would break this case.
INSTANTIATE_TEST_SUITE_P(Screens, LevelScreenTest,
                         testing::Values(ScreenCase{"wide2048x1000", Size(2048, 1000), true},
                                         ScreenCase{"narrow1024x768", Size(1024, 768), false},
                                         ScreenCase{"exactly1024x600", Size(1024, 600), false}),
                         [](const testing::TestParamInfo<ScreenCase>& p) { return p.param.name; });

TEST_F(LevelFixture, WideScreenGetsAGroundStrip150PointsHigh) {
  ZNLevel* level = buildLevel(Size(2048, 1000));
  ASSERT_NE(level, nullptr);
  // States the result as a plain number, independent of the formula repeated in the test above.
  EXPECT_NEAR(level->levelScale(), 150 / groundTextureSize().height, 1e-5f);
  EXPECT_NEAR(level->groundTop(), 150, kEpsilon);
}

TEST(ZNLevelScale, AMissingGroundPictureLeavesTheScaleAtOne) {
  // An empty size would put a zero under the division, so the function has to catch it and return
  // exactly 1.
  EXPECT_EQ(ZNLevel::levelScaleFor(Size(1024, 600), Size()), 1);
}

TEST_F(LevelFixture, LayersStandInTheirDrawingOrder) {
  ZNLevel* level = buildLevel();
  ASSERT_NE(level, nullptr);
  const ZNTutorialManager* tutorial = ZNTutorialManager::instance();
  // The whole list is compared, so an added, missing or swapped layer fails. The last three belong
  // to the tutorial manager yet hang in the shake layer, above the windows, and therefore shake
  // with the battle.
  const std::vector<Node*> shakeChildren = {level->backLayer(),   level->projectileLayer(),
                                            level->enemyLayer(),  level->groundLayer(),
                                            level->meteorAimMarker(), level->effectsLayer(),
                                            level->levelGui(),    level->windowLayer(),
                                            tutorial->fogLayer(), tutorial->objectsLayer(),
                                            tutorial->textLayer()};
  std::vector<Node*> actual;
  for (const auto& child : level->shakeLayer()->getChildren()) actual.push_back(child.get());
  EXPECT_EQ(actual, shakeChildren);
  // The window manager must point at this level's layer, or windows would open somewhere else.
  EXPECT_EQ(ZNWindowManager::instance()->windowLayer(), level->windowLayer());

  const auto& back = level->backLayer()->getChildren();
  // The size is asserted before the indexing below, which would otherwise read past the end.
  ASSERT_EQ(back.size(), 4u);
  EXPECT_EQ(back[0].get(), level->sky());
  EXPECT_EQ(texturePath(back[1]), "level/back.png");
  EXPECT_EQ(back[2].get(), level->moon());
  EXPECT_EQ(back[3].get(), level->base());

  const auto& ground = level->groundLayer()->getChildren();
  ASSERT_EQ(ground.size(), 3u);
  EXPECT_EQ(ground[0].get(), level->groundSprite());
  EXPECT_EQ(ground[1].get(), level->baseHealthBar());
  EXPECT_EQ(ground[2].get(), level->clouds());

  // The loading picture has left the level; the tutorial manager lies under the battle.
  ASSERT_EQ(level->getChildrenCount(), 2u);
  EXPECT_EQ(level->getChildren()[0].get(), tutorial);
  EXPECT_EQ(level->getChildren()[1].get(), level->shakeLayer());
}

// Centre and half-extents in points, as fractions of W, H and G.
struct WallCase {
  const char* name;
  float cx, cyH, cyG;    // centre: cx × W, cyH × H + cyG × G
  float hxW, hxPoints;   // half-width: hxW × W + hxPoints
  float hyH, hyG, hyPoints;
  // The ground's mask differs from that of the other three walls by one bit, 0x0008.
  uint16 mask;
};

TEST_F(LevelFixture, WorldHasGravityByScreenHeightAndFourStaticSensorWalls) {
  ZNLevel* level = buildLevel(Size(1280, 720));
  ASSERT_NE(level, nullptr);
  const float W = 1280, H = 720, G = level->groundTop();
  const float m = ZNLevel::PIXELS_TO_METERS;
  b2World* world = level->world();
  ASSERT_NE(world, nullptr);

  const float gravity = ZNExternalSettings::instance()->getGravityParameter();
  // Pins the value in the balance data, so a changed setting is reported here and not as a
  // puzzling gravity mismatch.
  EXPECT_FLOAT_EQ(gravity, 0.3f);
  EXPECT_FLOAT_EQ(world->GetGravity().x, 0);
  // Gravity grows with the screen height: 720 * 0.3 = 216 points per second squared, or 6.75
  // metres at 32 points to the metre.
  EXPECT_FLOAT_EQ(world->GetGravity().y, -H * gravity * m);

  // On this 1280 by 720 screen the left wall is centred at (-640, 720) and covers x from -690 to
  // -590 and y from 0 to 1440. The right wall mirrors it around x = 1920, and the top one lies at
  // y = 1440. The side walls and the top thus stand well outside the visible area, while the
  // ground body ends exactly at G and reaches half a screen past each side.
  const WallCase walls[] = {
      {"left", -0.5f, 1, 0, 0, 50, 1, 0, 0, 0x0076},
      {"top", 0.5f, 2, 0, 1, 0, 0, 0, 50, 0x0076},
      {"right", 1.5f, 1, 0, 0, 50, 1, 0, 0, 0x0076},
      {"ground", 0.5f, 0, 0.5f, 1, 0, 0, 0.5f, 0, 0x007E},
  };
  ASSERT_EQ(world->GetBodyCount(), kStandingBodies);
  for (const WallCase& wall : walls) {
    SCOPED_TRACE(wall.name);
    const b2Vec2 centre(wall.cx * W * m, (wall.cyH * H + wall.cyG * G) * m);
    const b2Vec2 half((wall.hxW * W + wall.hxPoints) * m, (wall.hyH * H + wall.hyG * G + wall.hyPoints) * m);
    b2Body* found = nullptr;
    // Walls are matched by centre, so the order in which the level creates them does not matter.
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
      if ((body->GetPosition() - centre).Length() < 1e-4f) found = body;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetType(), b2_staticBody);
    // Walls have no node. Loops that copy bodies to nodes can tell them apart by this null.
    EXPECT_EQ(found->GetUserData().pointer, 0u);
    const b2Fixture* fixture = found->GetFixtureList();
    ASSERT_NE(fixture, nullptr);
    EXPECT_EQ(fixture->GetNext(), nullptr);
    EXPECT_TRUE(fixture->IsSensor());
    EXPECT_EQ(fixture->GetFilterData().categoryBits, ZNContactListener::CATEGORY_WALL);
    EXPECT_EQ(fixture->GetFilterData().maskBits, wall.mask);
    EXPECT_EQ(fixture->GetFilterData().groupIndex, 0);
    const b2AABB box = fixture->GetAABB(0);
    // The fixture's box includes the polygon's skin, hence the added radius on each half-extent.
    EXPECT_NEAR(box.GetExtents().x, half.x + b2_polygonRadius, 1e-4f);
    EXPECT_NEAR(box.GetExtents().y, half.y + b2_polygonRadius, 1e-4f);
  }
}

TEST_F(LevelFixture, ALevelOnBrokenBalanceDataStillBuildsAndRuns) {
  // The game has to be started first, because the next line replaces the settings that are in use
  // by then. The level must be built after that to see the broken data.
  startGame(Size(1024, 600));
  ZNExternalSettings::instance()->initWithDocument("<balance><waves");
  // Confirms that nothing usable was read; otherwise the rest would run on good data and prove
  // nothing.
  ASSERT_TRUE(ZNExternalSettings::instance()->getWaves().empty());
  ZNLevel* level = buildLevel();
  ASSERT_NE(level, nullptr);
  // Without a gravity parameter the product is zero, so bodies drift instead of falling.
  EXPECT_EQ(level->world()->GetGravity().y, 0);
  level->addExplosion(ZNExplosion::LARGE, engine::Vec2(500, 200), true, 1);
  play(2);
  // Debris leaves by its lifetime of 1.2 s and not by hitting the ground, so it is gone after two
  // seconds even without gravity.
  EXPECT_EQ(level->world()->GetBodyCount(), kStandingBodies);
  EXPECT_GT(level->levelTime(), 1.9f);
}

}  // namespace
