// The enemy manager in a built level: its fixed-step stepping, placement by model, the pending lists,
// the meteor splash, the armageddon, the air-target query, and the pay-out rules of dying.

#include "data/ZNAchievementManager.h"
#include "game/enemies/TestEnemy.h"
#include "game/battle/LevelFixture.h"

#include "arsenal/ZNMeteorProjectile.h"
#include "battle/ZNContactListener.h"
#include "enemies/ZNEnemyManager.h"
#include "enemies/ZNGroundEnemy1.h"
#include "enemies/ZNGroundEnemy4.h"

#include <cmath>
#include <set>

namespace {

// Base for the manager's tests. They mostly call the manager's update themselves, so time passes
// only as far as a test asks for it. update(0) adds no time but still works through the pending
// adds and removals, which is how a test makes a queued change take effect.
class ZNEnemyManagerTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    level = buildLevel();
    manager = level->enemyManager();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the manager
    // without checking it again.
    ASSERT_NE(manager, nullptr);
  }

  // Added and given its body by one manager update.
  TestEnemy* activeEnemy(ZNEnemyInfo::Model model, int flightKind, float x) {
    // The order matters: addEnemy places a robot by its model and would overwrite an earlier
    // position, and update(0) then makes the body, so the position has to be set between the two.
    TestEnemy* enemy = TestEnemy::create(model, flightKind);
    manager->addEnemy(enemy);
    enemy->setPosition(x, level->groundTop() + 10);
    manager->update(0);
    return enemy;
  }

  // Until this tutorial step is done, a robot whose health falls below zero stays alive, so a test
  // that needs a death calls this before the damage.
  void allowKills() { ZNPlayerInfo::instance()->setTutorialStep(2, true); }

  ZNLevel* level = nullptr;
  ZNEnemyManager* manager = nullptr;
};

TEST_F(ZNEnemyManagerTest, StepsEnemiesOncePerFixedStepWithTheFramesDt) {
  const float step = manager->getFixedStep();
  EXPECT_FLOAT_EQ(step, 2 * kFrame);
  TestEnemy* enemy = activeEnemy(ZNEnemyInfo::GROUND1, 0, 500);
  EXPECT_EQ(enemy->starts, 1);
  enemy->steps = 0;

  // Each call brings exactly one step's time and should leave nothing over for the next loop.
  for (int i = 0; i < 6; ++i) manager->update(step);
  EXPECT_EQ(enemy->steps, 6) << "a frame of exactly one step steps once";

  enemy->steps = 0;
  // The first half step is only stored and the second completes a step, so six calls give three
  // steps.
  for (int i = 0; i < 6; ++i) manager->update(step / 2);
  EXPECT_EQ(enemy->steps, 3) << "half a step a frame steps every other frame";

  enemy->steps = 0;
  // Three whole steps run within this one call, and the half step left over stays in the
  // accumulator for the next frame instead of being lost.
  manager->update(3.5f * step);
  EXPECT_EQ(enemy->steps, 3) << "a slow frame steps several times";
  EXPECT_NEAR(manager->getStepAccumulator(), 0.5f * step, 1e-6);
}

TEST_F(ZNEnemyManagerTest, PlacesEnemiesByModel) {
  const float W = level->screenSize().width;
  const float H = level->screenSize().height;
  const float G = level->groundTop();
  const float L = level->levelScale();
  // The 20-point content height times the level's scale, which the manager gives each robot when
  // it is added.
  const float h = 20 * L;  // the test enemy's scaled height

  // A model and the centre expected for it. Ground robots stand with their lower edge on the
  // ground, hence half a height above it, and 1.1 W is a tenth of the screen beyond the right
  // edge.
  struct Case {
    ZNEnemyInfo::Model model;
    float x, y;
  };
  const Case cases[] = {
      {ZNEnemyInfo::GROUND1, 1.1f * W, G + h / 2},
      {ZNEnemyInfo::GROUND2, 1.1f * W, G + h / 2},
      {ZNEnemyInfo::GROUND3, 1.1f * W, G + h / 2},
      {ZNEnemyInfo::GROUND4, 1.1f * W, G + h / 2},
      {ZNEnemyInfo::BOSS_GROUND, 1.1f * W, G + h / 2},
      {ZNEnemyInfo::CUTTLEFISH, 1.1f * W, G + h / 2},
      {ZNEnemyInfo::BOSS_GROUND2_FLYING_DRON, 1.1f * W, G + 2 * h},
      {ZNEnemyInfo::SPACE1, 1.1f * W, H - h},
      {ZNEnemyInfo::BOSS_AIR, 1.1f * W, G + 0.5f * (H - G)},
      {ZNEnemyInfo::BOSS_AIR2, 1.1f * W, G + 0.5f * (H - G)},
      {ZNEnemyInfo::GROUND2_BULLET, 123, 456},  // left where the caller put it
      {ZNEnemyInfo::BOSS_AIR_DRON, 123, 456},
  };
  for (const Case& c : cases) {
    TestEnemy* enemy = TestEnemy::create(c.model, 0);
    // Set before the add on purpose: a row that expects 123, 456 shows that the manager left the
    // position alone, and the other rows show that it replaced it.
    enemy->setPosition(123, 456);
    manager->addEnemy(enemy);
    EXPECT_FLOAT_EQ(enemy->getScale(), L) << "model " << c.model;
    EXPECT_FLOAT_EQ(enemy->getPositionX(), c.x) << "model " << c.model;
    EXPECT_FLOAT_EQ(enemy->getPositionY(), c.y) << "model " << c.model;
    EXPECT_EQ(enemy->getParent(), level->enemyLayer());
  }

  // The drone-launching rocket enters at one of ten heights; the triangle on screen.
  std::set<float> heights;
  for (int i = 0; i < 60; ++i) {
    TestEnemy* air = TestEnemy::create(ZNEnemyInfo::AIR1, 1);
    manager->addEnemy(air);
    EXPECT_FLOAT_EQ(air->getPositionX(), 1.1f * W);
    // Solves the height formula for its index: y = 2G + 0.6 (H - G) k / 10, so k = 3 stands for 2G
    // + 0.18 (H - G). A whole k from 0 to 9 means one of the ten heights, and the small tolerance
    // allows for float rounding.
    const float k = (air->getPositionY() - 2 * G) / (0.6f * (H - G)) * 10;
    EXPECT_NEAR(k, std::round(k), 1e-3);
    EXPECT_GE(k, -1e-3);
    EXPECT_LE(k, 9 + 1e-3);
    // The rounded index is stored, not the raw one, so that rounding noise cannot count as a
    // further height.
    heights.insert(std::round(k));

    TestEnemy* triangle = TestEnemy::create(ZNEnemyInfo::TRIANGLE, 1);
    manager->addEnemy(triangle);
    // The lower bounds are inclusive and the upper ones exclusive.
    EXPECT_GE(triangle->getPositionX(), ZNLevel::ENEMY_SHOOT_LINE * W);
    EXPECT_LT(triangle->getPositionX(), 0.9f * W);
    EXPECT_GE(triangle->getPositionY(), G + 0.1f * (H - G));
    EXPECT_LT(triangle->getPositionY(), G + 0.9f * (H - G));
  }
  EXPECT_GT(heights.size(), 5u) << "the heights are drawn at random";
}

TEST_F(ZNEnemyManagerTest, QueuesOnceAndMakesActiveOnlyWithABody) {
  TestEnemy* enemy = TestEnemy::create(ZNEnemyInfo::GROUND1, 0);
  manager->addEnemy(enemy);
  // The repeated add must leave a single entry, or the robot would be handled twice in the next
  // update.
  manager->addEnemy(enemy);
  EXPECT_EQ(manager->getPendingAdds().size(), 1u);
  EXPECT_TRUE(manager->getActiveEnemies().empty());
  EXPECT_EQ(enemy->getBody(), nullptr);

  manager->update(0);
  ASSERT_EQ(manager->getActiveEnemies().size(), 1u);
  ASSERT_NE(enemy->getBody(), nullptr);
  EXPECT_EQ(enemy->starts, 1);
  EXPECT_FLOAT_EQ(enemy->getBody()->GetMass(), 1) << "sensor bodies get unit mass";
  // The user data is read back as a Node pointer, and the robot is converted to Node for the
  // comparison, so both sides are addresses of the same base.
  EXPECT_EQ(reinterpret_cast<engine::Node*>(enemy->getBody()->GetUserData().pointer), enemy);

  manager->removeEnemy(enemy);
  manager->removeEnemy(enemy);
  EXPECT_EQ(manager->getPendingRemovals().size(), 1u);
  // Counted after removeEnemy, which only queues: the body is still in the world here and goes in
  // the update below.
  const int bodies = level->world()->GetBodyCount();
  manager->update(0);
  EXPECT_TRUE(manager->getActiveEnemies().empty());
  EXPECT_EQ(level->world()->GetBodyCount(), bodies - 1);
  EXPECT_EQ(enemy->getParent(), nullptr);
}

TEST_F(ZNEnemyManagerTest, ModelsWithoutABuilderBuildNothing) {
  // Adding and summoning know different models. These cannot be added by model alone, though some
  // of them, such as BOSS_AIR_DRON, can be summoned at a point.
  for (ZNEnemyInfo::Model model : {ZNEnemyInfo::GROUND2_BULLET, ZNEnemyInfo::BOSS_AIR_DRON, ZNEnemyInfo::BOSS_SPACE_DRON,
                                   ZNEnemyInfo::BOSS_GROUND2_CRAWLING_DRON, ZNEnemyInfo::BOSS_AIR2_BULLET}) {
    EXPECT_EQ(manager->addEnemyWithModel(model), nullptr) << model;
  }
  // The other way round: these walk or fly in as added robots and cannot be summoned. A refused
  // model must leave nothing in the pending list or the layer.
  for (ZNEnemyInfo::Model model : {ZNEnemyInfo::GROUND1, ZNEnemyInfo::GROUND2, ZNEnemyInfo::GROUND3, ZNEnemyInfo::AIR2}) {
    EXPECT_EQ(manager->summonEnemyWithModel(model, engine::Vec2(1, 2)), nullptr) << model;
  }
  EXPECT_TRUE(manager->getPendingAdds().empty());
  EXPECT_EQ(level->enemyLayer()->getChildrenCount(), 0u);
}

TEST_F(ZNEnemyManagerTest, MeteorSplashHurtsGroundEnemiesStrictlyInsideItsWidth) {
  allowKills();
  const float x = 500, w = 100;
  // The splash spans 450 to 550. Robots exactly on either edge keep their full health of 1, while
  // the one at 549 loses 0.25.
  TestEnemy* leftEdge = activeEnemy(ZNEnemyInfo::GROUND1, 0, x - w / 2);
  TestEnemy* rightEdge = activeEnemy(ZNEnemyInfo::GROUND1, 0, x + w / 2);
  TestEnemy* inside = activeEnemy(ZNEnemyInfo::GROUND1, 0, x + w / 2 - 1);
  // Placed at the very centre, so only its being an air enemy can spare it.
  TestEnemy* airAbove = activeEnemy(ZNEnemyInfo::AIR1, 1, x);
  manager->splashGround(x, w, 0.25f);
  EXPECT_FLOAT_EQ(leftEdge->getHp(), 1);
  EXPECT_FLOAT_EQ(rightEdge->getHp(), 1);
  EXPECT_FLOAT_EQ(inside->getHp(), 0.75f);
  EXPECT_FLOAT_EQ(airAbove->getHp(), 1) << "air enemies are never splashed";
}

TEST_F(ZNEnemyManagerTest, AMeteorsSplashIsItsBurstPictureWideAtItsSizesScale) {
  engine::Texture2D* burst = engine::TextureCache::getInstance()->addImage("level/explosion/meteor_explosion_0.png");
  ASSERT_NE(burst, nullptr);
  const float x = 500;
  const struct {
    ZNMeteorProjectile::Size size;
    float scale;
  } sizes[] = {{ZNMeteorProjectile::SIZE_SMALL, ZNMeteorProjectile::SMALL_SCALE},
               {ZNMeteorProjectile::SIZE_MEDIUM, ZNMeteorProjectile::MEDIUM_SCALE},
               {ZNMeteorProjectile::SIZE_LARGE, 1}};
  for (const auto& s : sizes) {
    // The two robots bracket the half width to within a point on either side. With a scaled
    // picture 50 points wide they stand at 476, just inside the left edge, and at 526, just beyond
    // the right one.
    const float halfWidth = 0.5f * burst->contentSize().width * level->levelScale() * s.scale;
    TestEnemy* inside = activeEnemy(ZNEnemyInfo::GROUND1, 0, x - halfWidth + 1);
    TestEnemy* outside = activeEnemy(ZNEnemyInfo::GROUND1, 0, x + halfWidth + 1);
    ZNMeteorProjectile* meteor = ZNMeteorProjectile::create(s.size, 0.25f);
    ASSERT_NE(meteor, nullptr);
    meteor->setPosition(x, level->groundTop());
    // The hit is reported directly, so the meteor needs neither a body nor a flight; its position
    // and size are enough for the splash.
    manager->onMeteorHit(meteor);
    EXPECT_FLOAT_EQ(inside->getHp(), 0.75f) << "size " << s.size;
    EXPECT_FLOAT_EQ(outside->getHp(), 1) << "size " << s.size;
    // Clears the pair, so that the next size is tried on its own two robots only.
    manager->removeEnemy(inside);
    manager->removeEnemy(outside);
    manager->update(0);
  }
}

TEST_F(ZNEnemyManagerTest, ArmageddonKillsActiveEnemiesButNotThoseAddedThisFrame) {
  allowKills();
  TestEnemy* active = activeEnemy(ZNEnemyInfo::GROUND1, 0, 500);
  TestEnemy* added = TestEnemy::create(ZNEnemyInfo::GROUND1, 0);
  // Without an update the robot is still in the pending list, and the kill goes through the active
  // ones only.
  manager->addEnemy(added);
  manager->kilAllEnemiesOnScreen();
  EXPECT_FALSE(active->alive);
  EXPECT_EQ(active->deaths, 1);
  EXPECT_TRUE(added->alive);
  EXPECT_EQ(added->deaths, 0);
}

TEST_F(ZNEnemyManagerTest, AnyAirEnemyIsTheFirstLivingActiveOne) {
  allowKills();
  activeEnemy(ZNEnemyInfo::GROUND1, 0, 300);
  EXPECT_EQ(manager->getAnyAirEnemy(), nullptr) << "only ground enemies";
  TestEnemy* deadAir = activeEnemy(ZNEnemyInfo::AIR1, 1, 400);
  // Its death only queues the removal. With no update since, the query still meets the dead robot
  // among the active ones and has to skip it.
  deadAir->setDamage(5, ZNProjectile::TYPE_STAR);
  EXPECT_EQ(manager->getAnyAirEnemy(), nullptr) << "only dead air enemies";
  TestEnemy* pendingAir = TestEnemy::create(ZNEnemyInfo::AIR1, 1);
  manager->addEnemy(pendingAir);
  EXPECT_EQ(manager->getAnyAirEnemy(), nullptr) << "not active yet";
  // One update both drops the dead robot and makes the waiting one active.
  manager->update(0);
  EXPECT_EQ(manager->getAnyAirEnemy(), pendingAir);
}

// --- dying -----------------------------------------------------------------------------------------

class ZNEnemyDeathTest : public ZNEnemyManagerTest {
 protected:
  int money() const { return ZNPlayerInfo::instance()->money(); }
  // The kill count is read as the progress of this achievement. Tests compare it, like the money,
  // with a value taken beforehand.
  int kills() const { return ZNAchievementManager::instance()->progress(ACHIEVEMENT_KILLS_100); }
};

TEST_F(ZNEnemyDeathTest, BeforeTheTutorialAllowsKillsAnEnemyKeepsWalkingBelowZero) {
  TestEnemy* enemy = activeEnemy(ZNEnemyInfo::GROUND1, 0, 500);
  // Health 1 less 3 gives -2, and the robot lives on because kills are not allowed yet.
  enemy->setDamage(3, ZNProjectile::TYPE_STAR);
  EXPECT_TRUE(enemy->alive);
  EXPECT_FLOAT_EQ(enemy->getHp(), -2);
  allowKills();
  // Death is decided when damage arrives, so even a tiny hit now finishes a robot that is already
  // below zero.
  enemy->setDamage(0.01f, ZNProjectile::TYPE_RAY);
  EXPECT_FALSE(enemy->alive);
  EXPECT_EQ(enemy->deaths, 1);
}

TEST_F(ZNEnemyDeathTest, KilledAndTouchingTheBaseInOneStepPaysOnceAndIsRemovedOnce) {
  allowKills();
  const int before = money();
  TestEnemy* shotFirst = activeEnemy(ZNEnemyInfo::GROUND1, 0, 500);
  shotFirst->setDamage(5, ZNProjectile::TYPE_STAR);
  // The robot is already dead, so neither this contact nor the shot after it may run its death
  // again; a second run would pay another 100.
  ZNContactListener::enemyHitsBase(shotFirst);
  shotFirst->setDamage(5, ZNProjectile::TYPE_STAR);
  EXPECT_EQ(shotFirst->deaths, 1);
  EXPECT_EQ(money(), before + 100);
  EXPECT_EQ(manager->getPendingRemovals().size(), 1u);

  // Making this robot active runs an update, which also carries out the first one's queued
  // removal.
  TestEnemy* atBaseFirst = activeEnemy(ZNEnemyInfo::GROUND1, 0, 500);
  ZNContactListener::enemyHitsBase(atBaseFirst);
  atBaseFirst->setDamage(5, ZNProjectile::TYPE_STAR);
  EXPECT_EQ(atBaseFirst->deaths, 1);
  EXPECT_FALSE(atBaseFirst->wasKilledByPlayer());
  EXPECT_EQ(money(), before + 100) << "a robot at the base pays nothing";
}

TEST_F(ZNEnemyDeathTest, KillsPayMoneyScoreAndTheKillCountButSummonedRunnersDoNot) {
  allowKills();
  ZNEnemy* walker = manager->addEnemyWithModel(ZNEnemyInfo::GROUND4);
  // The same model as the walker, so the difference in pay can only come from how each robot was
  // brought in.
  ZNEnemy* summoned = manager->summonEnemyWithModel(ZNEnemyInfo::GROUND4, engine::Vec2(400, 100));
  ASSERT_NE(walker, nullptr);
  ASSERT_NE(summoned, nullptr);
  EXPECT_FLOAT_EQ(summoned->getPositionX(), 400) << "summoned at the point";
  manager->update(0);
  // Read before either death, so the checks below measure only what the two kills add.
  const int before = money();
  const int killsBefore = kills();

  summoned->setDamage(100, ZNProjectile::TYPE_STAR);
  EXPECT_FALSE(summoned->alive);
  EXPECT_EQ(money(), before);
  EXPECT_EQ(kills(), killsBefore);

  walker->setDamage(100, ZNProjectile::TYPE_METEOR);
  // Both dead robots are queued here, the unpaid one too: summoning changes the reward but not the
  // way a body is removed.
  EXPECT_EQ(manager->getPendingBodyRemovals().size(), 2u) << "walkers keep their node for the death tint";
  EXPECT_EQ(money(), before + 100) << "paid at once, before the death tint";
  EXPECT_EQ(kills(), killsBefore + 1);
  EXPECT_TRUE(ZNAchievementManager::instance()->isWon(ACHIEVEMENT_FIRST_KILL));
}

TEST_F(ZNEnemyDeathTest, AWalkersDeathRemovesTheBodyAtOnceAndTheNodeAfterItsTint) {
  allowKills();
  ZNEnemy* walker = manager->addEnemyWithModel(ZNEnemyInfo::GROUND1);
  manager->update(0);
  // Holds the walker past its removal from the layer, so that its body and parent can still be
  // read at the end.
  engine::RefPtr<ZNEnemy> keep(walker);
  walker->setDamage(100, ZNProjectile::TYPE_STAR);
  // One frame carries out the queued body removal but is too short for the tint to finish, so the
  // node is still in the layer.
  frame();
  EXPECT_EQ(walker->getBody(), nullptr);
  EXPECT_TRUE(manager->getActiveEnemies().empty());
  EXPECT_EQ(walker->getParent(), level->enemyLayer());
  play(0.35f);
  EXPECT_EQ(walker->getParent(), nullptr);
}

}  // namespace
