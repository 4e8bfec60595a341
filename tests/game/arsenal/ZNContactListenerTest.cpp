// The contact rules on a small world of their own (no gravity, no walls but those a test puts in),
// with the listener installed and a running level for what the rules call: the projectile
// manager's removals, explosions, the enemy manager's splash and the shake.

#include "../battle/LevelFixture.h"
#include "ArsenalTestEnemy.h"

#include "arsenal/ZNAirTurretProjectile.h"
#include "arsenal/ZNGroundTurretProjectile.h"
#include "arsenal/ZNMeteorProjectile.h"
#include "arsenal/ZNProjectileManager.h"
#include "arsenal/ZNStarProjectile.h"
#include "battle/ZNContactListener.h"
#include "battle/ZNExplosion.h"

#include <algorithm>
#include <memory>
#include <vector>

using engine::Size;
using engine::Vec2;

namespace {

// Drives the contact listener with overlapping bodies in a private Box2D world and then reads what
// the rules left behind. A test puts enemies, shots and static sensors on one spot, calls step()
// so that the begin-contact callbacks fire, and checks the hits recorded by the enemies, the
// removals queued in the projectile manager and the explosions in the level's effects layer. The
// tests step this world and run no level frame, so queued removals and explosions pile up and can
// be counted.
class ContactRulesTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    level = buildLevel();
    ASSERT_NE(level, nullptr);
    world = std::make_unique<b2World>(b2Vec2(0, 0));
    // The world stores just this pointer. The listener is a member declared before the world, so
    // it outlives the world even without TearDown.
    world->SetContactListener(&listener);
  }

  void TearDown() override {
    // The queued projectiles point into this world: the level must not process them after it.
    world.reset();
    keep.clear();
    LevelFixture::TearDown();
  }

  ArsenalTestEnemy* enemyAt(Vec2 at, uint16 category = ZNContactListener::CATEGORY_ENEMY, uint16 mask = 0x017E) {
    ArsenalTestEnemy* enemy = ArsenalTestEnemy::create();
    enemy->setPosition(at);
    enemy->createBodyWith(world.get(), Size(10, 10), category, mask);
    // The enemy is in no layer, so this reference keeps it alive while the world holds its body.
    keep.push_back(enemy);
    return enemy;
  }

  ZNStarProjectile* starAt(Vec2 at, float damage = 0.5f) {
    ZNStarProjectile* star = ZNStarProjectile::create(ZNStarProjectile::SIZE_SMALL, damage);
    star->setPosition(at);
    star->createBody(world.get(), at);
    keep.push_back(star);
    return star;
  }

  ZNMeteorProjectile* meteorAt(Vec2 at, ZNMeteorProjectile::Size size) {
    ZNMeteorProjectile* meteor = ZNMeteorProjectile::create(size, 2.0f);
    // The scale has to be set before createBody, because the size of the box is taken from the
    // node's scale at that moment.
    meteor->setScale(level->levelScale());
    meteor->setPosition(at);
    meteor->createBody(world.get(), at);
    keep.push_back(meteor);
    return meteor;
  }

  // The turret's shell, or its rocket (launched, so that its timers run as in play).
  ZNProjectile* turretShotAt(Vec2 at, uint16 category) {
    if (category == ZNContactListener::CATEGORY_GROUND_TURRET_SHOT) {
      ZNGroundTurretProjectile* shell = ZNGroundTurretProjectile::create();
      shell->setPosition(at);
      shell->createBody(world.get(), at);
      keep.push_back(shell);
      return shell;
    }
    ZNAirTurretProjectile* rocket = ZNAirTurretProjectile::create();
    // launch() also makes the body, so the rocket needs no createBody call of its own.
    rocket->launch(world.get(), at);
    keep.push_back(rocket);
    return rocket;
  }

  // A static sensor of the wall category (the ground's mask) or of the base's.
  void wallAt(Vec2 at, uint16 category = ZNContactListener::CATEGORY_WALL, uint16 mask = 0x007E) {
    b2BodyDef def;
    def.position = ZNLevel::PIXELS_TO_METERS * b2Vec2(at.x, at.y);
    b2Body* body = world->CreateBody(&def);
    b2PolygonShape box;
    // These are half-widths in metres, so the sensor is 2 m by 2 m around the given point, while
    // that point comes in as pixels.
    box.SetAsBox(1, 1);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.isSensor = true;
    fixture.filter.categoryBits = category;
    fixture.filter.maskBits = mask;
    // Box2D clones the shape here, so the box on the stack may go out of scope afterwards.
    body->CreateFixture(&fixture);
  }

  // One step is enough: Box2D pairs up newly made fixtures at the start of Step and reports their
  // contacts in the same call. A pair that goes on touching is not reported again in later steps.
  void step() { world->Step(kFrame, 10, 10); }

  int explosionsOf(ZNExplosion::Type type) const {
    int count = 0;
    for (const auto& child : level->effectsLayer()->getChildren()) {
      // The layer may hold other kinds of node, so the cast picks out the explosions before their
      // type is compared.
      auto* explosion = dynamic_cast<ZNExplosion*>(child.get());
      if (explosion && explosion->getType() == type) ++count;
    }
    return count;
  }

  std::size_t removals() const { return level->projectileManager()->pendingRemovals(); }

  ZNLevel* level = nullptr;
  ZNContactListener listener;
  std::unique_ptr<b2World> world;
  std::vector<engine::RefPtr<engine::Node>> keep;
};

const Vec2 kHere(500, 300);

TEST_F(ContactRulesTest, AStarHurtsTheEnemyItTouchesOnceAndIsRemoved) {
  ArsenalTestEnemy* enemy = enemyAt(kHere);
  starAt(kHere, 0.5f);
  step();
  ASSERT_EQ(enemy->hits.size(), 1u);
  EXPECT_EQ(enemy->hits[0].amount, 0.5f);
  EXPECT_EQ(enemy->hits[0].type, ZNProjectile::TYPE_STAR);
  EXPECT_EQ(removals(), 1u);
  EXPECT_EQ(explosionsOf(ZNExplosion::STAR), 1);
}

// Box2D reports both contacts in the same step, and a body cannot be destroyed while the world is
// stepping. The star must therefore be marked spent at the first hit so that the second contact
// does nothing.
TEST_F(ContactRulesTest, AStarTouchingTwoEnemiesInOneStepHurtsOnlyOne) {
  ArsenalTestEnemy* first = enemyAt(kHere);
  ArsenalTestEnemy* second = enemyAt(kHere + Vec2(4, 0));
  ZNStarProjectile* star = starAt(kHere);
  step();
  // Which enemy is hit depends on the order of the contacts, so only the sum is fixed.
  EXPECT_EQ(first->hits.size() + second->hits.size(), 1u);
  EXPECT_TRUE(star->isSpent());
  EXPECT_EQ(removals(), 1u);
}

// A dead enemy must not use the star up. If its contact came first and spent the star, the live
// enemy 4 pixels away would get no hit.
TEST_F(ContactRulesTest, AStarPassesThroughADeadEnemyAndCanStillHitALiveOne) {
  ArsenalTestEnemy* dead = enemyAt(kHere);
  dead->alive = false;
  ArsenalTestEnemy* alive = enemyAt(kHere + Vec2(4, 0));
  starAt(kHere);
  step();
  EXPECT_TRUE(dead->hits.empty());
  EXPECT_EQ(alive->hits.size(), 1u);
}

TEST_F(ContactRulesTest, AStarOnAWallBurstsAndTwoStarsIgnoreEachOther) {
  starAt(kHere);
  starAt(kHere);
  step();
  EXPECT_EQ(removals(), 0u);
  EXPECT_EQ(explosionsOf(ZNExplosion::STAR), 0);

  // The wall is added after the first step, so both stars get a fresh contact with it in the next
  // one, and each bursts on its own account.
  wallAt(kHere);
  step();
  EXPECT_EQ(removals(), 2u);
  EXPECT_EQ(explosionsOf(ZNExplosion::STAR), 2);
}

// The enemy goes on overlapping the meteor from the first step to the second, but only the new
// contact with the wall sets off the burst.
TEST_F(ContactRulesTest, AMeteorPassingThroughEnemiesHurtsNoneUntilItBurstsOnTheGround) {
  ArsenalTestEnemy* enemy = enemyAt(kHere);
  ZNMeteorProjectile* meteor = meteorAt(kHere, ZNMeteorProjectile::SIZE_LARGE);
  step();
  EXPECT_TRUE(enemy->hits.empty());
  EXPECT_EQ(removals(), 0u);
  EXPECT_EQ(level->shakeLayer()->numberOfRunningActions(), 0);

  wallAt(kHere);
  step();
  EXPECT_EQ(removals(), 1u);
  ASSERT_EQ(explosionsOf(ZNExplosion::METEOR), 1);
  for (const auto& child : level->effectsLayer()->getChildren()) {
    auto* explosion = dynamic_cast<ZNExplosion*>(child.get());
    if (!explosion || explosion->getType() != ZNExplosion::METEOR) continue;
    EXPECT_EQ(explosion->getPositionX(), meteor->getPositionX());
    // The burst takes its x from the meteor but its y from the ground, not from the height at
    // which the bodies met.
    EXPECT_EQ(explosion->getPositionY(), level->groundTop());
    EXPECT_FLOAT_EQ(explosion->getScale(), level->levelScale());
  }
  EXPECT_EQ(level->shakeLayer()->numberOfRunningActions(), 1) << "a large meteor shakes the screen";
}

TEST_F(ContactRulesTest, SmallerMeteorsBurstSmallerAndDoNotShake) {
  meteorAt(kHere, ZNMeteorProjectile::SIZE_SMALL);
  meteorAt(kHere, ZNMeteorProjectile::SIZE_MEDIUM);
  wallAt(kHere);
  step();
  std::vector<float> scales;
  for (const auto& child : level->effectsLayer()->getChildren()) {
    auto* explosion = dynamic_cast<ZNExplosion*>(child.get());
    if (explosion && explosion->getType() == ZNExplosion::METEOR) scales.push_back(explosion->getScale());
  }
  // The contacts may come in either order, so the scales are sorted and compared as smaller and
  // larger.
  std::sort(scales.begin(), scales.end());
  ASSERT_EQ(scales.size(), 2u);
  EXPECT_FLOAT_EQ(scales[0], ZNMeteorProjectile::SMALL_SCALE * level->levelScale());
  EXPECT_FLOAT_EQ(scales[1], ZNMeteorProjectile::MEDIUM_SCALE * level->levelScale());
  EXPECT_EQ(level->shakeLayer()->numberOfRunningActions(), 0);
}

TEST_F(ContactRulesTest, AnEnemyTellsTheGroundAndTheBaseOnlyWhileAlive) {
  ArsenalTestEnemy* walker = enemyAt(kHere);
  ArsenalTestEnemy* dead = enemyAt(kHere);
  dead->alive = false;
  // Wall and base share a spot, but both are static and Box2D makes no contact between static
  // bodies. Each enemy overlaps both.
  wallAt(kHere);
  wallAt(kHere, ZNContactListener::CATEGORY_BASE, 0x051A);
  step();
  EXPECT_EQ(walker->wallHits, 1);
  EXPECT_EQ(walker->baseHits, 1);
  EXPECT_EQ(dead->wallHits, 0);
  EXPECT_EQ(dead->baseHits, 0);
}

TEST_F(ContactRulesTest, TheBossBulletReachesTheBaseEvenWhenMarkedDead) {
  ArsenalTestEnemy* bullet = enemyAt(kHere, ZNContactListener::CATEGORY_BOSS_BULLET, 0x0004);
  // The alive check that silences an ordinary enemy in the test above must not apply to this
  // category.
  bullet->alive = false;
  wallAt(kHere, ZNContactListener::CATEGORY_BASE, 0x051A);
  step();
  EXPECT_EQ(bullet->baseHits, 1);
}

// Shells and rockets carry no spent flag: one touching two robots hurts both.
TEST_F(ContactRulesTest, TurretShotsHurtEveryLiveEnemyTheyTouchWithTheTurretType) {
  for (uint16 category : {ZNContactListener::CATEGORY_GROUND_TURRET_SHOT, ZNContactListener::CATEGORY_AIR_TURRET_SHOT}) {
    // The bodies of the first round stay in the world, so the second round is set 200 pixels to
    // the right, clear of them.
    const Vec2 at = kHere + Vec2(category == ZNContactListener::CATEGORY_AIR_TURRET_SHOT ? 200.0f : 0.0f, 0);
    ArsenalTestEnemy* first = enemyAt(at);
    ArsenalTestEnemy* second = enemyAt(at + Vec2(4, 0));
    ZNProjectile* shot = turretShotAt(at, category);
    EXPECT_EQ(shot->body()->GetFixtureList()->GetFilterData().categoryBits, category);
    step();
    ASSERT_EQ(first->hits.size(), 1u) << category;
    ASSERT_EQ(second->hits.size(), 1u) << category;
    EXPECT_EQ(first->hits[0].amount, shot->damage());
    EXPECT_EQ(first->hits[0].type, ZNProjectile::TYPE_TURRET);
  }
  // Two shots hit two enemies each: four hits give four explosions, but a shot queued by both of
  // its hits counts once, which leaves two removals.
  EXPECT_EQ(removals(), 2u);
  EXPECT_EQ(explosionsOf(ZNExplosion::SMALL), 4);
}

// The categories are hexadecimal patterns with several bits: they must filter as such.
TEST_F(ContactRulesTest, TheDebrisCategoryMeetsNoGameObject) {
  // Box2D lets two fixtures meet only if the category of each is in the mask of the other, so a
  // single refusal on either side is enough.
  ArsenalTestEnemy* untouchable = enemyAt(kHere, ZNContactListener::CATEGORY_DEFAULT, 0x0001);
  starAt(kHere);
  meteorAt(kHere, ZNMeteorProjectile::SIZE_SMALL);
  wallAt(kHere);
  step();
  EXPECT_TRUE(untouchable->hits.empty());
  EXPECT_EQ(untouchable->wallHits, 0);
  EXPECT_EQ(untouchable->baseHits, 0);
}

}  // namespace
