// The moon's projectiles in a built level: their bodies, the star's traces and stored damage, the
// meteor tail's fall through the ground, and the ray's looping sound.

#include "../battle/LevelFixture.h"

#include "arsenal/ZNMeteorProjectile.h"
#include "arsenal/ZNMeteorTail.h"
#include "arsenal/ZNMoon.h"
#include "arsenal/ZNProjectileManager.h"
#include "arsenal/ZNRayProjectile.h"
#include "arsenal/ZNStarProjectile.h"
#include "battle/ZNContactListener.h"
#include "data/ZNRay.h"
#include "data/ZNStar.h"
#include "engine/audio/AudioEngine.h"
#include "ui/ZNJoystick.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using engine::Size;
using engine::Vec2;

namespace {

// Checks the moon's projectiles as objects: the bodies they build, the traces a star drops, the
// damage it carries, the way a meteor tail leaves the level and how long the ray's sound lasts.
// Most tests make or fire a projectile, run level frames and look at its node and body afterwards.
// Several hold their own reference to a node, because the level drops it during the test and its
// state must still be readable.
class ProjectilesTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    level = buildLevel();
    ASSERT_NE(level, nullptr);
  }

  // Frames for `seconds`, keeping every star trace seen in the projectile layer (traces fade and
  // go on their own); answers how many different ones there were so far.
  std::size_t watchTraces(float seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.5 s at 60 frames a second is 30 frames, even if
    // the division comes out slightly below 30.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
      frame();
      for (const auto& child : level->projectileLayer()->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        if (!sprite || !sprite->getTexture()) continue;
        // Traces are known by their texture alone, so one drawn with another star picture would
        // not be counted.
        if (sprite->getTexture()->path().find("weapon_star_lvl1.png") == std::string::npos) continue;
        // The list holds references, so a faded trace is not freed. Otherwise a new trace could be
        // given the same address and be taken for one already seen.
        if (std::find(traces.begin(), traces.end(), sprite) == traces.end()) traces.push_back(sprite);
      }
    }
    return traces.size();
  }

  void TearDown() override {
    traces.clear();
    LevelFixture::TearDown();
  }

  std::vector<engine::RefPtr<engine::Sprite>> traces;
  ZNLevel* level = nullptr;
};

// The box's half-extents in points, read back from the fixture.
Size halfExtents(b2Body* body) {
  // The cast holds only for polygon shapes. The box is centred on the body, so its largest x and y
  // are the half-width and half-height, in metres.
  const auto* box = static_cast<const b2PolygonShape*>(body->GetFixtureList()->GetShape());
  float maxX = 0, maxY = 0;
  for (int i = 0; i < box->m_count; ++i) {
    maxX = std::max(maxX, box->m_vertices[i].x);
    maxY = std::max(maxY, box->m_vertices[i].y);
  }
  return Size(maxX * ZNLevel::METERS_TO_PIXELS, maxY * ZNLevel::METERS_TO_PIXELS);
}

TEST_F(ProjectilesTest, BodiesAreUnitMassSensorBoxesAsTabled) {
  struct Case {
    const char* name;
    std::function<engine::Node*(b2World*, Vec2)> make;
    float halfFraction;
    float gravityScale;
    uint16 category;
    uint16 mask;
  };
  const float L = level->levelScale();
  std::vector<engine::RefPtr<engine::Node>> keep;
  // halfFraction is the half-extent as a share of the scaled sprite: 0.25 makes the box half as
  // wide as the picture, 0.05 a tenth. Each maker sets the scale before createBody, because the
  // box is sized from it.
  const std::vector<Case> cases = {
      {"star",
       [&](b2World* world, Vec2 at) {
         ZNStarProjectile* star = ZNStarProjectile::create(ZNStarProjectile::SIZE_MEDIUM, 1);
         star->setScale(L);
         star->createBody(world, at);
         return star;
       },
       0.25f, 1, ZNContactListener::CATEGORY_STAR, 0x000A},
      {"meteor",
       [&](b2World* world, Vec2 at) {
         ZNMeteorProjectile* meteor = ZNMeteorProjectile::create(ZNMeteorProjectile::SIZE_LARGE, 1);
         meteor->setScale(L);
         meteor->createBody(world, at);
         return meteor;
       },
       0.05f, 0.66f, ZNContactListener::CATEGORY_METEOR, 0x000A},
      {"tail",
       [&](b2World* world, Vec2 at) {
         ZNMeteorTail* tail = ZNMeteorTail::create();
         tail->setScale(L * ZNMeteorProjectile::MEDIUM_SCALE);
         tail->createBody(world, at);
         level->projectileLayer()->addChild(tail);
         return tail;
       },
       0.05f, 0.66f, ZNContactListener::CATEGORY_DEFAULT, 0xFFFF},
  };
  const Vec2 at(300, 400);
  for (const Case& c : cases) {
    engine::Node* node = c.make(level->world(), at);
    // The star and the meteor are in no layer, so this reference keeps them alive for the checks.
    keep.push_back(node);
    b2Body* body = level->world()->GetBodyList();  // the newest body comes first
    // The body has to store the address as an engine::Node pointer, since it is cast straight back
    // to that type. The comparison also shows that the newest body belongs to this case.
    ASSERT_EQ(reinterpret_cast<engine::Node*>(body->GetUserData().pointer), node) << c.name;
    EXPECT_EQ(body->GetType(), b2_dynamicBody) << c.name;
    EXPECT_EQ(body->GetMass(), 1) << c.name;
    EXPECT_FLOAT_EQ(body->GetGravityScale(), c.gravityScale) << c.name;
    EXPECT_NEAR(body->GetPosition().x * ZNLevel::METERS_TO_PIXELS, at.x, 1e-3) << c.name;
    const b2Fixture* fixture = body->GetFixtureList();
    EXPECT_TRUE(fixture->IsSensor()) << c.name;
    EXPECT_EQ(fixture->GetFilterData().categoryBits, c.category) << c.name;
    EXPECT_EQ(fixture->GetFilterData().maskBits, c.mask) << c.name;
    EXPECT_FLOAT_EQ(fixture->GetShape()->m_radius, 0.01f) << c.name;
    engine::Sprite* sprite = nullptr;
    // The tail is not a ZNProjectile and has its own getSprite, so one of the two casts applies to
    // each node.
    if (auto* projectile = dynamic_cast<ZNProjectile*>(node)) sprite = projectile->getSprite();
    if (auto* tail = dynamic_cast<ZNMeteorTail*>(node)) sprite = tail->getSprite();
    ASSERT_NE(sprite, nullptr);
    const Size half = halfExtents(body);
    EXPECT_NEAR(half.width, c.halfFraction * sprite->getContentSize().width * node->getScaleX(), 1e-3) << c.name;
    EXPECT_NEAR(half.height, c.halfFraction * sprite->getContentSize().height * node->getScaleY(), 1e-3) << c.name;
  }
}

TEST_F(ProjectilesTest, AStarLeavesATraceEveryFewFramesButNoneWhilePaused) {
  level->joystick()->angle = 90;  // up and back: in the air for the whole test
  level->projectileManager()->addStar();
  ASSERT_EQ(level->projectileManager()->stars().size(), 1u);
  // Traces come at 0.15, 0.30 and 0.45 s.
  EXPECT_EQ(watchTraces(0.5f), 3u);
  level->pause();
  // The count is cumulative, so it must stay at 3. A star whose timer ran on through this second
  // would have left several more.
  EXPECT_EQ(watchTraces(1.0f), 3u) << "a paused star left a trace";
  level->resume();
  // The star has now flown 0.7 s outside the pause, which covers the trace at 0.60 s but not the
  // one at 0.75 s.
  EXPECT_EQ(watchTraces(0.2f), 4u);
  for (const auto& trace : traces) EXPECT_FLOAT_EQ(trace->getScale(), level->levelScale());
}

TEST_F(ProjectilesTest, AStarKeepsTheDamageItWasMadeWithWhenTheTiersChange) {
  ZNMoon* moon = level->moon();
  // Read while the moon is at its lowest tier, so it is the damage without the moon's factor.
  const float base = ZNStar::instance()->damage();
  ZNStarProjectile* star = ZNStarProjectile::create(ZNStarProjectile::SIZE_SMALL, base);
  ASSERT_NE(star, nullptr);
  moon->setTier(ZNMoon::TIER_2);
  EXPECT_FLOAT_EQ(ZNStar::instance()->damage(), base * 1.3f) << "the moon factor applies from the next shot";
  EXPECT_FLOAT_EQ(star->damage(), base);
  // The factor reaches the shared star data, which outlives this level, so it is put back for
  // later tests.
  moon->setTier(ZNMoon::TIER_0);
}

TEST_F(ProjectilesTest, AMeteorTailFallsThroughTheGroundAndGoesOnlyBelowTheScreen) {
  ZNMeteorTail* tail = ZNMeteorTail::create();
  tail->setScale(level->levelScale());
  const Vec2 start(500, level->groundTop() + 10);
  tail->setPosition(start);
  tail->createBody(level->world(), start);
  level->projectileLayer()->addChild(tail);
  engine::RefPtr<ZNMeteorTail> held(tail);
  // The sprite's full scaled height below zero: a picture 100 high at scale 0.5 gives -50. At that
  // depth no part of it can still show, wherever its anchor is.
  const float bottom = -(tail->getSprite()->getContentSize().height * tail->getScaleY());
  // Counted with the tail's own body included, so the end of the test expects exactly one fewer.
  const int bodies = level->world()->GetBodyCount();

  float lowestSeen = start.y;
  // The limit of 1200 frames, or 20 s, ends the loop if the tail never leaves.
  for (int i = 0; i < 60 * 20 && tail->getParent(); ++i) {
    // Taken before the frame, so after the loop it is the last height at which the tail was still
    // in the layer. Together with the final position it brackets the moment of removal around the
    // limit.
    lowestSeen = tail->getPositionY();
    frame();
  }
  ASSERT_EQ(tail->getParent(), nullptr) << "the tail never left";
  EXPECT_LT(lowestSeen, level->groundTop()) << "it went on through the ground";
  EXPECT_GE(lowestSeen, bottom) << "it stayed after it was below the screen";
  EXPECT_LT(tail->getPositionY(), bottom);
  EXPECT_EQ(level->world()->GetBodyCount(), bodies - 1);
  EXPECT_EQ(tail->getBody(), nullptr);
}

TEST_F(ProjectilesTest, TheRayLoopsItsLaserSoundUntilItIsRemovedAndLooksLikeItsTier) {
  ZNRay::instance()->setTier(4);
  level->setSelectedWeapon(ZNRay::instance());
  level->projectileManager()->addRayProjectile();
  engine::RefPtr<ZNRayProjectile> ray = level->projectileManager()->currentRay();
  ASSERT_NE(ray, nullptr);
  // This fixture does not reset tiers in TearDown, so the shared value is put back as soon as the
  // ray exists. The ray keeps the look it was made with, here picture level 3 for tier 4.
  ZNRay::instance()->setTier(0);
  const unsigned handle = ray->getSoundHandle();
  ASSERT_NE(handle, 0u);
  play(1.0f);
  EXPECT_TRUE(engine::AudioEngine::getInstance()->isEffectPlaying(handle)) << "the loop stopped by itself";
  const std::string texture = ray->getSprite()->getTexture()->path();
  EXPECT_NE(texture.find("weapon_laser_lvl3_"), std::string::npos) << texture;
  // Anchored at the middle of its left edge, the beam turns about its starting end and not about
  // its centre.
  EXPECT_EQ(ray->getSprite()->getAnchorPoint(), Vec2(0, 0.5f));

  level->projectileManager()->removeRay();
  frame();
  EXPECT_TRUE(engine::AudioEngine::getInstance()->isEffectPlaying(handle)) << "held here, still alive";
  // The sound is tied to the life of the ray object, not to its place in the level: dropping this
  // last reference destroys the ray, and that stops the loop.
  ray = nullptr;
  EXPECT_FALSE(engine::AudioEngine::getInstance()->isEffectPlaying(handle));
}

}  // namespace
