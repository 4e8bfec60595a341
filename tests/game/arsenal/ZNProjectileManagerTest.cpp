// The projectile manager in a built level: the star fan as real bodies fly it, the ray's damage
// shares and hit spacing through the real ray cast, the ray stopped by the ground, removals, and
// the meteor shower's targets and sizes.

#include "../battle/LevelFixture.h"
#include "ArsenalTestEnemy.h"

#include "arsenal/ZNMeteorProjectile.h"
#include "arsenal/ZNMoon.h"
#include "arsenal/ZNProjectileManager.h"
#include "arsenal/ZNRayProjectile.h"
#include "arsenal/ZNStarProjectile.h"
#include "data/ZNMeteor.h"
#include "data/ZNRay.h"
#include "data/ZNStar.h"
#include "ui/ZNJoystick.h"

#include <algorithm>
#include <cmath>
#include <vector>

using engine::Size;
using engine::Vec2;

namespace {

// Exercises the projectile manager inside a complete level, with real bodies and the level's own
// physics world. A test selects a weapon or tier, sets the aim through the joystick, asks the
// manager for a shot and then runs level frames. Stars exist as soon as they are asked for, while
// meteor shots, ray hits and removals wait for a later update, so the number of frames between a
// call and its check matters. Weapon tiers live in shared singletons and are put back to 0 after
// each test.
class ProjectileManagerTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    level = buildLevel();
    ASSERT_NE(level, nullptr);
    manager = level->projectileManager();
    ASSERT_NE(manager, nullptr);
  }

  // The weapon singletons outlive the level, so a tier left at 5 would change the number of stars
  // or meteors in later tests. TearDown runs even when an ASSERT has ended the test early.
  void TearDown() override {
    ZNStar::instance()->setTier(0);
    ZNRay::instance()->setTier(0);
    ZNMeteor::instance()->setTier(0);
    LevelFixture::TearDown();
  }

  // Degrees, with 0 level to the right, positive values upwards and negative ones towards the
  // ground.
  void aim(float degrees) { level->joystick()->angle = degrees; }

  // An enemy of the level's world at `at`, in the enemy layer.
  ArsenalTestEnemy* enemyAt(Vec2 at) {
    ArsenalTestEnemy* enemy = ArsenalTestEnemy::create();
    enemy->setPosition(at);
    enemy->createBodyWith(level->world(), Size(10, 10));
    level->enemyLayer()->addChild(enemy);
    return enemy;
  }

  // Lists the meteors in the order of the layer's children, skipping whatever else lies in that
  // layer. The tests on sizes and targets compare by index and so rely on that order being the
  // order of creation.
  std::vector<ZNMeteorProjectile*> meteors() const {
    std::vector<ZNMeteorProjectile*> found;
    for (const auto& child : level->projectileLayer()->getChildren()) {
      if (auto* meteor = dynamic_cast<ZNMeteorProjectile*>(child.get())) found.push_back(meteor);
    }
    return found;
  }

  ZNLevel* level = nullptr;
  ZNProjectileManager* manager = nullptr;
};

TEST(StarFan, IsCentredOnTheAimFiveDegreesApart) {
  EXPECT_EQ(ZNProjectileManager::starFanAngles(30, 1), std::vector<float>{30});
  // The first angle is the aim minus 5 * (count - 1) / 2, so six stars around 0 start at -12.5 and
  // none flies exactly along the aim. An odd count has one in the middle.
  EXPECT_EQ(ZNProjectileManager::starFanAngles(0, 6),
            (std::vector<float>{-12.5f, -7.5f, -2.5f, 2.5f, 7.5f, 12.5f}));
  EXPECT_TRUE(ZNProjectileManager::starFanAngles(0, 0).empty());
}

TEST_F(ProjectileManagerTest, EachStarOfTheFanLeavesTheMoonAtItsAngleAndTheStarSpeed) {
  ZNStar::instance()->setTier(5);
  aim(20);
  manager->addStar();
  ASSERT_EQ(manager->stars().size(), 6u);
  const float speed = 0.4f * level->screenSize().width * ZNLevel::PIXELS_TO_METERS;
  // Six stars around an aim of 20 start at 20 - 12.5 = 7.5 and go up in steps of 5.
  const std::vector<float> expected = {7.5f, 12.5f, 17.5f, 22.5f, 27.5f, 32.5f};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const ZNStarProjectile* star = manager->stars()[i];
    EXPECT_EQ(star->getSize(), ZNStarProjectile::SIZE_LARGE);
    // Read before any frame has run, so this is the launch velocity, not yet bent by gravity.
    const b2Vec2 velocity = star->body()->GetLinearVelocity();
    EXPECT_NEAR(engine::radiansToDegrees(std::atan2(velocity.y, velocity.x)), expected[i], 1e-3) << i;
    EXPECT_NEAR(velocity.Length(), speed, 1e-3) << i;
    const b2Vec2 start = star->body()->GetPosition();
    EXPECT_NEAR(start.x * ZNLevel::METERS_TO_PIXELS, level->moon()->getPositionX(), 1e-3);
    EXPECT_NEAR(start.y * ZNLevel::METERS_TO_PIXELS, level->moon()->getPositionY(), 1e-3);
  }
}

// Seven enemies in a row on a level ray, made in an order that is neither theirs nor its reverse.
TEST_F(ProjectileManagerTest, TheRayHurtsARowOfSevenByTheirDistanceFromTheMoon) {
  level->setSelectedWeapon(ZNRay::instance());
  aim(0);
  const Vec2 moon = level->moon()->getPosition();
  // Box2D does not promise to report ray hits in order of distance, so the manager has to rank
  // them itself. The mixed order of creation keeps a lucky report order from hiding a missing
  // sort.
  const std::vector<int> order = {3, 6, 0, 5, 1, 4, 2};
  std::vector<ArsenalTestEnemy*> byDistance(7);
  // Indexed by k and not by creation: enemy 0 stands 100 pixels from the moon, enemy 1 at 190, and
  // enemy 6 at 640.
  for (int k : order) byDistance[k] = enemyAt(Vec2(moon.x + 100 + 90 * static_cast<float>(k), moon.y));

  manager->addRayProjectile();
  frame();  // the cast finds them
  frame();  // and they are hurt
  const float damage = ZNRay::instance()->damage();
  // Each rank loses 0.2 down to a floor of 0.1: the fifth gets 1 - 4 * 0.2 = 0.2, while the sixth
  // would get 0 and the seventh less than 0, so both get 0.1.
  const std::vector<float> shares = {1.0f, 0.8f, 0.6f, 0.4f, 0.2f, 0.1f, 0.1f};
  for (int k = 0; k < 7; ++k) {
    ASSERT_EQ(byDistance[k]->hits.size(), 1u) << "enemy " << k;
    EXPECT_NEAR(byDistance[k]->hits[0].amount, damage * shares[k], 1e-5) << "enemy " << k;
    EXPECT_EQ(byDistance[k]->hits[0].type, ZNProjectile::TYPE_RAY);
  }
}

TEST_F(ProjectileManagerTest, AnEnemyHeldOnTheRayIsHurtAtMostOncePerDamageInterval) {
  level->setSelectedWeapon(ZNRay::instance());
  aim(0);
  const Vec2 moon = level->moon()->getPosition();
  ArsenalTestEnemy* enemy = enemyAt(Vec2(moon.x + 200, moon.y));
  manager->addRayProjectile();
  play(1.0f);

  const float interval = ZNRay::instance()->damageInterval();
  // Without enough hits the loop below would have no pairs to compare and would pass without
  // checking anything.
  ASSERT_GE(enemy->hits.size(), 8u);
  EXPECT_LE(enemy->hits.size(), 10u);
  for (std::size_t i = 1; i < enemy->hits.size(); ++i) {
    EXPECT_GT(enemy->hits[i].levelTime - enemy->hits[i - 1].levelTime, interval) << i;
  }
}

TEST_F(ProjectileManagerTest, TheGroundStopsTheRaySoEnemiesBeyondItAreNotHurt) {
  level->setSelectedWeapon(ZNRay::instance());
  const float a = -30;
  aim(a);
  const Vec2 moon = level->moon()->getPosition();
  const float G = level->groundTop();
  // The beam drops moon.y - G on its way to the ground, and dividing by the tangent of 30 degrees
  // gives the distance across.
  const float groundX = moon.x + (moon.y - G) / std::tan(engine::degreesToRadians(-a));
  auto onRay = [&](float x) { return Vec2(x, moon.y - (x - moon.x) * std::tan(engine::degreesToRadians(-a))); };
  // At 30 degrees, 100 pixels short of the ground point is about 58 pixels above the ground, and
  // 60 pixels past it is about 35 below, so neither enemy sits on the boundary.
  ArsenalTestEnemy* before = enemyAt(onRay(groundX - 100));
  ArsenalTestEnemy* beyond = enemyAt(onRay(groundX + 60));
  manager->addRayProjectile();
  frame(2);

  EXPECT_EQ(before->hits.size(), 1u);
  EXPECT_TRUE(beyond->hits.empty()) << "the ray went on through the ground";
  ASSERT_NE(manager->rayTouchEffect(), nullptr);
  EXPECT_NEAR(manager->rayTouchEffect()->getPositionX(), groundX, 0.5);
  EXPECT_NEAR(manager->rayTouchEffect()->getPositionY(), G, 0.5);
}

TEST_F(ProjectileManagerTest, DeadEnemiesOnTheRayAreLeftAlone) {
  level->setSelectedWeapon(ZNRay::instance());
  aim(0);
  const Vec2 moon = level->moon()->getPosition();
  ArsenalTestEnemy* dead = enemyAt(Vec2(moon.x + 100, moon.y));
  dead->alive = false;
  ArsenalTestEnemy* alive = enemyAt(Vec2(moon.x + 200, moon.y));
  manager->addRayProjectile();
  frame(2);
  EXPECT_TRUE(dead->hits.empty());
  ASSERT_EQ(alive->hits.size(), 1u);
  // If the dead enemy counted in the ranking, the live one behind it would be second and get only
  // 0.8 of the damage.
  EXPECT_NEAR(alive->hits[0].amount, ZNRay::instance()->damage(), 1e-6) << "the dead one took the first share";
}

TEST_F(ProjectileManagerTest, OneRayAtATimeAndItGoesAtTheEndOfTheUpdateAfterRemoveRay) {
  level->setSelectedWeapon(ZNRay::instance());
  manager->addWeaponProjectile();
  // This reference keeps the ray alive after the manager has let it go, so that its parent can
  // still be checked.
  engine::RefPtr<ZNRayProjectile> ray = manager->currentRay();
  ASSERT_NE(ray.get(), nullptr);
  manager->addWeaponProjectile();
  EXPECT_EQ(manager->currentRay(), ray.get());
  manager->removeRay();
  // removeRay() only asks for the removal; the beam stays current until the next update has run.
  EXPECT_EQ(manager->currentRay(), ray.get());
  frame();
  EXPECT_EQ(manager->currentRay(), nullptr);
  EXPECT_EQ(ray->getParent(), nullptr);
  ray = nullptr;

  // Choosing another weapon takes the beam away as well.
  manager->addWeaponProjectile();
  ASSERT_NE(manager->currentRay(), nullptr);
  level->setSelectedWeapon(ZNStar::instance());
  frame();
  EXPECT_EQ(manager->currentRay(), nullptr);
}

TEST_F(ProjectileManagerTest, AProjectileQueuedTwiceIsDestroyedOnce) {
  manager->addStar();
  ASSERT_EQ(manager->stars().size(), 1u);
  // Held so that the star's parent and body can be read after the manager has destroyed the body
  // and dropped the star.
  engine::RefPtr<ZNStarProjectile> star = manager->stars().front();
  const int bodies = level->world()->GetBodyCount();
  manager->removeProjectile(star);
  manager->removeProjectile(star);
  // The second request for the same star is ignored. A duplicate entry would have its body
  // destroyed twice when the queue is worked off.
  EXPECT_EQ(manager->pendingRemovals(), 1u);
  frame();
  EXPECT_EQ(level->world()->GetBodyCount(), bodies - 1);
  EXPECT_TRUE(manager->stars().empty());
  EXPECT_EQ(star->getParent(), nullptr);
  EXPECT_EQ(star->body(), nullptr);
}

TEST_F(ProjectileManagerTest, TheShowerHasOneTwoOrThreeMeteorsByTier) {
  struct Case {
    int tier;
    std::vector<ZNMeteorProjectile::Size> sizes;
  };
  using S = ZNMeteorProjectile::Size;
  // The count is tier / 2 + 1 in whole numbers: tiers 0 and 1 give one meteor, 2 and 3 give two, 4
  // and 5 give three, from the smallest size upwards.
  const std::vector<Case> cases = {{0, {S::SIZE_SMALL}},
                                   {1, {S::SIZE_SMALL}},
                                   {2, {S::SIZE_SMALL, S::SIZE_MEDIUM}},
                                   {3, {S::SIZE_SMALL, S::SIZE_MEDIUM}},
                                   {4, {S::SIZE_SMALL, S::SIZE_MEDIUM, S::SIZE_LARGE}},
                                   {5, {S::SIZE_SMALL, S::SIZE_MEDIUM, S::SIZE_LARGE}}};
  aim(-40);
  for (const Case& c : cases) {
    // Meteors of the previous tier would be counted again. meteors() returns its own vector, so
    // taking children out of the layer does not disturb this loop, and the body goes first because
    // removeFromParent may drop the last reference.
    for (ZNMeteorProjectile* meteor : meteors()) {
      meteor->destroyBody();
      meteor->removeFromParent();
    }
    ZNMeteor::instance()->setTier(c.tier);
    manager->addMeteor();
    frame();
    std::vector<S> sizes;
    for (ZNMeteorProjectile* meteor : meteors()) sizes.push_back(meteor->getSize());
    EXPECT_EQ(sizes, c.sizes) << "tier " << c.tier;
  }
}

// Each shot has to store its aim when it is asked for. If the joystick were read when the queue is
// worked off, both meteors would fall on the target for -60.
TEST_F(ProjectileManagerTest, TwoMeteorShotsInOneFrameEachFallOnTheirOwnTarget) {
  const Vec2 moon = level->moon()->getPosition();
  const float W = level->screenSize().width;
  const float G = level->groundTop();
  aim(-30);
  manager->addMeteor();
  aim(-60);
  manager->addMeteor();
  EXPECT_EQ(manager->pendingMeteorShots(), 2u);
  frame();
  EXPECT_EQ(manager->pendingMeteorShots(), 0u);
  const std::vector<ZNMeteorProjectile*> shower = meteors();
  ASSERT_EQ(shower.size(), 2u);
  EXPECT_NEAR(shower[0]->body()->GetPosition().x * ZNLevel::METERS_TO_PIXELS,
              ZNProjectileManager::meteorTargetX(moon, G, W, -30), 1e-2);
  EXPECT_NEAR(shower[1]->body()->GetPosition().x * ZNLevel::METERS_TO_PIXELS,
              ZNProjectileManager::meteorTargetX(moon, G, W, -60), 1e-2);
}

TEST(MeteorTarget, FollowsTheAimToTheGroundAndStaysOnTheScreen) {
  const Vec2 moon(300, 400);
  const float G = 100, W = 1000;
  struct Case {
    float angle;
    float x;
  };
  // The moon is 300 above the ground, so x is 300 + 300 / tan(-angle), kept within 0 and W. At -10
  // that is about 2001, cut to 1000; at 30 it is about -220, raised to 0.
  const std::vector<Case> cases = {
      {-45, 600},  // 300 down, 300 across
      {-90, 300},  // straight down
      {-10, W},    // beyond the right edge
      {0, W},      // a level aim never comes down: no division by zero
      {30, 0},     // a rising aim: the line meets the ground behind the moon, off the left edge
      {180, 0},
  };
  for (const Case& c : cases) {
    const float x = ZNProjectileManager::meteorTargetX(moon, G, W, c.angle);
    EXPECT_TRUE(std::isfinite(x)) << c.angle;
    EXPECT_NEAR(x, c.x, 1e-2) << c.angle;
  }
}

TEST_F(ProjectileManagerTest, TheRayTouchEffectGoesShortlyAfterTheRayLeavesTheGround) {
  level->setSelectedWeapon(ZNRay::instance());
  aim(-30);
  manager->addRayProjectile();
  frame();
  engine::Node* effect = manager->rayTouchEffect();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->getParent(), level->effectsLayer());
  aim(20);  // up into the sky
  play(0.3f);
  // Still the same effect 0.3 s after the ray has left the ground, and gone by 0.45 s, so its
  // delay ends between the two.
  EXPECT_EQ(manager->rayTouchEffect(), effect);
  play(0.15f);
  EXPECT_EQ(manager->rayTouchEffect(), nullptr);
  aim(-30);
  frame();
  EXPECT_NE(manager->rayTouchEffect(), nullptr);
}

}  // namespace
