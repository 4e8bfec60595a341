// Debris: its body is a unit-mass sensor that meets nothing in the game and starts with the speed
// it was given, then falls; the picture spins and fades and the fragment asks to go after 1.2 s;
// pausing freezes the spin and the fade; base debris is one of the four tower pictures.

#include "battle/ZNFragment.h"

#include "EffectsTest.h"

#include "battle/ZNContactListener.h"
#include "engine/base/RefPtr.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <set>
#include <string>

using engine::RefPtr;

namespace {

// The tests look at a fragment from two sides. The body tests put it into a real Box2D world, and
// the speed test steps that world by hand; the picture tests advance the scene with tick and read
// rotation and opacity. A fragment is placed first, then optionally given a speed, and then gets
// its body, because the body takes its start from those values. Points convert to metres at 32 to
// 1.
const b2Vec2 kGravity(0, -9);

class ZNFragmentTest : public EffectsTest {
 protected:
  // The position is set before any test calls createBody: (320, 160) points must become (10, 5)
  // metres.
  ZNFragment* addFragment(bool towerDebris = false) {
    ZNFragment* fragment = ZNFragment::create(towerDebris);
    fragment->setPosition(320, 160);
    scene->addChild(fragment);
    return fragment;
  }

  // Each test gets its own empty world, so the body counts below start from zero.
  b2World world{kGravity};
};

struct SpeedCase {
  const char* name;
  b2Vec2 speed;  // metres per second
};

void PrintTo(const SpeedCase& c, std::ostream* out) { *out << c.name; }

class ZNFragmentSpeedTest : public ZNFragmentTest, public testing::WithParamInterface<SpeedCase> {};

TEST_P(ZNFragmentSpeedTest, BodyStartsWithItsSpeedAndFallsUnderGravity) {
  const b2Vec2 speed = GetParam().speed;
  ZNFragment* fragment = addFragment();
  // The speed must be known before createBody, which applies it to the new body.
  fragment->setBodySpeed(speed);
  fragment->createBody(&world);
  b2Body* body = fragment->getBody();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetType(), b2_dynamicBody);
  EXPECT_FLOAT_EQ(body->GetMass(), 1.0f) << "no density: Box2D's unit mass";
  EXPECT_FLOAT_EQ(body->GetPosition().x, 10.0f);
  EXPECT_FLOAT_EQ(body->GetPosition().y, 5.0f);
  // The address is taken as a Node pointer before it becomes an integer. With several base classes
  // the Node part may lie at another address than the fragment, and code that reads the user data
  // back as a Node needs exactly this one.
  EXPECT_EQ(body->GetUserData().pointer, reinterpret_cast<uintptr_t>(static_cast<engine::Node*>(fragment)));
  EXPECT_FLOAT_EQ(body->GetLinearVelocity().x, speed.x) << "the impulse is the velocity";
  EXPECT_FLOAT_EQ(body->GetLinearVelocity().y, speed.y);

  // Sixty steps make one second, so vertical speed changes by -9 and horizontal speed stays. For
  // upLeft, (-2, 6) becomes (-2, -3) and x goes from 10 to 8.
  for (int i = 0; i < 60; ++i) world.Step(1.0f / 60, 10, 10);
  EXPECT_NEAR(body->GetLinearVelocity().x, speed.x, 1e-4);
  EXPECT_NEAR(body->GetLinearVelocity().y, speed.y + kGravity.y, 1e-3);
  EXPECT_NEAR(body->GetPosition().x, 10.0f + speed.x, 1e-3);
  // Without gravity upLeft would reach y = 11; with it the body ends near 6.4. The exact height
  // depends on the step size, so the check is a bound.
  EXPECT_LT(body->GetPosition().y, 5.0f + speed.y) << "gravity bends the path down";
}

// The lambda turns the case name into the test name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Speeds, ZNFragmentSpeedTest,
                         testing::Values(SpeedCase{"still", b2Vec2(0, 0)}, SpeedCase{"upLeft", b2Vec2(-2, 6)},
                                         SpeedCase{"right", b2Vec2(5, 0)}),
                         [](const testing::TestParamInfo<SpeedCase>& p) { return p.param.name; });

TEST_F(ZNFragmentTest, BodyIsASensorBoxOfThePictureThatMeetsNoGameObject) {
  ZNFragment* fragment = addFragment();
  fragment->createBody(&world);
  const b2Fixture* fixture = fragment->getBody()->GetFixtureList();
  ASSERT_NE(fixture, nullptr);
  EXPECT_EQ(fixture->GetNext(), nullptr);
  EXPECT_TRUE(fixture->IsSensor());
  EXPECT_EQ(fixture->GetFilterData().categoryBits, ZNContactListener::CATEGORY_DEFAULT);
  // Box2D lets two fixtures meet when each mask accepts the other's category. This mask refuses
  // nothing, so staying apart from game objects depends on their masks leaving out
  // CATEGORY_DEFAULT.
  EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFFF);
  // Zero density on a dynamic body is what makes Box2D fall back to a mass of 1, which the speed
  // test relies on.
  EXPECT_FLOAT_EQ(fixture->GetDensity(), 0);

  // The shape type is asserted first because the static_cast below is valid for a polygon only.
  ASSERT_EQ(fixture->GetType(), b2Shape::e_polygon);
  const auto* box = static_cast<const b2PolygonShape*>(fixture->GetShape());
  b2AABB bounds;
  // With no offset and no rotation, the bounds are those of the shape in the body's own
  // coordinates.
  box->ComputeAABB(&bounds, b2Transform(b2Vec2(0, 0), b2Rot(0)), 0);
  const engine::Size picture = fragment->getSprite()->getContentSize();
  // The bounds carry Box2D's skin of b2_polygonRadius on each side.
  EXPECT_NEAR(bounds.upperBound.x - bounds.lowerBound.x - 2 * b2_polygonRadius, picture.width / 32, 1e-4);
  EXPECT_NEAR(bounds.upperBound.y - bounds.lowerBound.y - 2 * b2_polygonRadius, picture.height / 32, 1e-4);
}

TEST_F(ZNFragmentTest, SecondBodyOrMissingWorldIsRefused) {
  ZNFragment* fragment = addFragment();
  // A null world must leave the fragment without a body and still able to take one from the next
  // call.
  fragment->createBody(nullptr);
  EXPECT_EQ(fragment->getBody(), nullptr);
  fragment->createBody(&world);
  b2Body* body = fragment->getBody();
  // The first body must stay in place; a second one would show up as a world count of 2.
  fragment->createBody(&world);
  EXPECT_EQ(fragment->getBody(), body);
  EXPECT_EQ(world.GetBodyCount(), 1);
  fragment->destroyBody();
  EXPECT_EQ(fragment->getBody(), nullptr);
  EXPECT_EQ(world.GetBodyCount(), 0);
}

TEST_F(ZNFragmentTest, SpinsFadesAndGoesWithItsBodyAfterItsLifetime) {
  // A fixed seed makes the random spin the same on each run.
  srand48(7);
  // The reference keeps the fragment readable after it has left the scene.
  RefPtr<ZNFragment> fragment = addFragment();
  fragment->createBody(&world);
  engine::Sprite* sprite = fragment->getSprite();

  tick(5, 0.1f);  // 0.5 s: the fade starts now
  EXPECT_EQ(sprite->getOpacity(), 255);
  const float spinSoFar = sprite->getRotation();
  // The clock stands at 1.18 s. The fade runs from 0.5 s to 1.2 s, so 0.02 / 0.7 of 255 is left,
  // about 7.
  tick(34, 0.02f);  // 1.2 s minus one step
  EXPECT_LT(sprite->getOpacity(), 10);
  EXPECT_EQ(fragment->getParent(), scene);
  tick(1, 0.02f);
  EXPECT_EQ(sprite->getOpacity(), 0);
  const float spin = sprite->getRotation();
  EXPECT_GE(spin, -180);
  EXPECT_LT(spin, 180);
  // Half a second is 0.5 / 1.2 of the lifetime: a total spin of 120 degrees would have reached 50
  // by then.
  EXPECT_NEAR(spinSoFar, spin * 0.5f / 1.2f, 0.01) << "one steady turn over the whole lifetime";
  EXPECT_EQ(fragment->getParent(), nullptr) << "without a level it goes at once";
  EXPECT_EQ(fragment->getBody(), nullptr);
  EXPECT_EQ(world.GetBodyCount(), 0);
}

TEST_F(ZNFragmentTest, PausedFragmentNeitherSpinsNorFadesNorGoes) {
  RefPtr<ZNFragment> fragment = addFragment();
  // At 0.7 s the fade has run for 0.2 s, so both rotation and opacity would change if the pause
  // let them.
  tick(10, 0.07f);  // 0.7 s: turning and fading
  fragment->pause();
  EXPECT_TRUE(fragment->isLevelObjectPaused());
  const float rotation = fragment->getSprite()->getRotation();
  const uint8_t opacity = fragment->getSprite()->getOpacity();
  tick(100, 0.07f);
  EXPECT_EQ(fragment->getSprite()->getRotation(), rotation);
  EXPECT_EQ(fragment->getSprite()->getOpacity(), opacity);
  EXPECT_EQ(fragment->getParent(), scene);

  fragment->resume();
  // Another 0.56 s brings the played time to 1.26 s, past the lifetime. No body was created, so
  // leaving must also work without one.
  tick(8, 0.07f);
  EXPECT_EQ(fragment->getParent(), nullptr);
}

TEST_F(ZNFragmentTest, BaseDebrisIsOneOfTheFourTowerPicturesAndOtherDebrisTheRobotPiece) {
  std::set<std::string> seen;
  for (long seed = 0; seed < 40; ++seed) {
    // One seed per fragment makes the choice repeatable and lets the failure message name the seed
    // that broke.
    srand48(seed);
    ZNFragment* fragment = addFragment(true);
    bool known = false;
    for (int i = 1; i <= 4; ++i) {
      const std::string path = "level/explosion/tower_particle_" + std::to_string(i) + ".png";
      if (shows(*fragment->getSprite(), path)) {
        seen.insert(path);
        known = true;
      }
    }
    EXPECT_TRUE(known) << "seed " << seed;
  }
  // Forty seeds have to reach all four pictures; a choice that could never give one of them fails
  // here.
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_TRUE(shows(*addFragment(false)->getSprite(), "level/explosion/oblomok.png"));
}

}  // namespace
