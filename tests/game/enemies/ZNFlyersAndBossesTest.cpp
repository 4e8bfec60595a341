// The flyers, the cuttlefish, the saucer and its torpedo, the ground bosses and their drones in a
// running level: where they enter, how they move and attack, what their deaths leave behind.

#include "game/battle/LevelFixture.h"

#include "arsenal/ZNBase.h"
#include "battle/ZNContactListener.h"
#include "battle/ZNWaveManager.h"
#include "enemies/ZNAirEnemy1.h"
#include "enemies/ZNAirEnemy2.h"
#include "enemies/ZNBossGround.h"
#include "enemies/ZNBossGround2.h"
#include "enemies/ZNBossGround2CrawlingDron.h"
#include "enemies/ZNBossGround2FlyingDron.h"
#include "enemies/ZNCuttlefish.h"
#include "enemies/ZNEnemyManager.h"
#include "enemies/ZNGroundEnemy4.h"
#include "enemies/ZNLandEnemy2Bullet.h"
#include "enemies/ZNSpaceEnemy1.h"
#include "enemies/ZNSpaceTorpedo.h"
#include "enemies/ZNTriangle.h"
#include "engine/resources/TextureCache.h"
#include "ui/ZNLevelGui.h"
#include "ui/ZNWaveProgressBar.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Plays a built level in fixed frames and checks flying and boss robots through their public
// state: position, physics body, hit points, pay and the base's health. SetUp builds the level and
// pauses its waves, so robots come from the tests themselves, either entering as a wave's robot
// through add or placed at a chosen point with the manager's summon call. A robot has no body
// until the manager's next update, so tests set its starting position before that update and read
// its velocity after it. Robots that appear as a consequence, such as shells, torpedoes and
// crawlers, are found by searching the level's layers.
class ZNFlyersAndBossesTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    // A fixed seed, set before the level is built, makes the drand48 family give the same numbers
    // on each run, so random entry points and waits repeat.
    srand48(20261225);
    level = buildLevel();
    manager = level->enemyManager();
    W = level->screenSize().width;
    H = level->screenSize().height;
    G = level->groundTop();
    ZNPlayerInfo::instance()->setTutorialStep(2, true);
    // A boss's pay passes the score that opens the tutorial's upgrade screen, which would pause
    // the battle.
    ZNPlayerInfo::instance()->setTutorialStep(4, true);
    // Only the test's robots: the tutorial would start the waves of a new player's level.
    level->waveManager()->pause();
  }

  // Takes the wave's way in, where the model decides the entry point. Robot must be the class the
  // manager makes for this model, or a base of it; otherwise the cast gives null, which is
  // recorded as a failure and still returned.
  template <class Robot>
  Robot* add(ZNEnemyInfo::Model model) {
    auto* robot = dynamic_cast<Robot*>(manager->addEnemyWithModel(model));
    EXPECT_NE(robot, nullptr) << "model " << model;
    return robot;
  }

  // Living robots of class T in the level's two robot layers.
  template <class T>
  int count() const {
    int n = 0;
    // Both layers are searched because robots are split between them: a torpedo, for one, is a
    // child of the projectile layer.
    for (engine::Node* layer : {level->enemyLayer(), level->projectileLayer()}) {
      for (const auto& child : layer->getChildren()) {
        auto* robot = dynamic_cast<T*>(child.get());
        // A dead robot may still be attached to its layer, so being a child is not enough to be
        // counted.
        if (robot && robot->alive) ++n;
      }
    }
    return n;
  }

  // Unlike count, this does not look at alive. It searches the enemy layer before the projectile
  // layer and gives null when neither holds a T; the pointer does not keep the robot from being
  // freed.
  template <class T>
  T* first() const {
    for (engine::Node* layer : {level->enemyLayer(), level->projectileLayer()}) {
      for (const auto& child : layer->getChildren()) {
        if (auto* robot = dynamic_cast<T*>(child.get())) return robot;
      }
    }
    return nullptr;
  }

  ZNBase* base() const { return level->base(); }

  ZNLevel* level = nullptr;
  ZNEnemyManager* manager = nullptr;
  // Screen width, screen height and the ground's height, in pixels. Expected positions are written
  // as fractions of these, so they do not depend on one screen size.
  float W = 0, H = 0, G = 0;
};

TEST_F(ZNFlyersAndBossesTest, EveryModelEntersWhereItShouldWithItsPicturesSize) {
  // The size is read from the picture itself, so the robot's content size is compared with a
  // source other than the robot.
  const engine::Size tex = engine::TextureCache::getInstance()
                               ->addImage("level/enemy/bosses/bossGround/bso_ground_1.png")
                               ->contentSize();
  auto* boss = add<ZNBossGround>(ZNEnemyInfo::BOSS_GROUND);
  EXPECT_EQ(boss->getContentSize(), tex);
  const float L = level->levelScale();
  EXPECT_FLOAT_EQ(boss->getPositionX(), 1.1f * W);
  // The content size is unscaled, so it is multiplied by the level's scale before half of it is
  // added to the ground's height.
  EXPECT_FLOAT_EQ(boss->getPositionY(), G + 0.5f * tex.height * L);

  auto* saucer = add<ZNSpaceEnemy1>(ZNEnemyInfo::SPACE1);
  EXPECT_FLOAT_EQ(saucer->getPositionY(), H - saucer->getContentSize().height * L);

  auto* torpedo = add<ZNSpaceTorpedo>(ZNEnemyInfo::SPACE1_TORPEDO);
  EXPECT_FLOAT_EQ(torpedo->getPositionX(), base()->getPositionX() + 0.5f * base()->scaledSize().width);
  EXPECT_FLOAT_EQ(torpedo->getPositionY(), 1.1f * H);
  EXPECT_EQ(torpedo->getParent(), level->projectileLayer());

  // Copters enter in a band that starts 74% of the way up the base and covers 90% of the space
  // above that. With lowest at 200 and H at 600, the heights run from 200 up to, but not
  // including, 560.
  const float lowest = base()->getPositionY() + 0.74f * base()->scaledSize().height;
  // The entry points vary, so twenty robots of each kind are tried against the limits instead of
  // one.
  for (int i = 0; i < 20; ++i) {
    auto* copter = add<ZNAirEnemy2>(ZNEnemyInfo::AIR2);
    EXPECT_GE(copter->getPositionY(), lowest);
    EXPECT_LT(copter->getPositionY(), lowest + 0.9f * (H - lowest));
    auto* triangle = add<ZNTriangle>(ZNEnemyInfo::TRIANGLE);
    EXPECT_GE(triangle->getPositionX(), 0.37f * W);
    EXPECT_LT(triangle->getPositionX(), 0.9f * W);
  }
  auto* drone = add<ZNBossGround2FlyingDron>(ZNEnemyInfo::BOSS_GROUND2_FLYING_DRON);
  EXPECT_FLOAT_EQ(drone->getPositionY(), G + 2 * drone->getContentSize().height * L);

  // A model no wave names.
  EXPECT_EQ(manager->addEnemyWithModel(ZNEnemyInfo::BOSS_GROUND2_CRAWLING_DRON), nullptr);
  // The two ways in accept different models: a cuttlefish can be added but not summoned, while a
  // crawling drone can be summoned but not added.
  EXPECT_EQ(manager->summonEnemyWithModel(ZNEnemyInfo::CUTTLEFISH, engine::Vec2(100, 100)), nullptr);
  // The requested height of 400 is deliberately not the ground's, so the check below shows that it
  // is replaced.
  ZNEnemy* crawler = manager->summonEnemyWithModel(ZNEnemyInfo::BOSS_GROUND2_CRAWLING_DRON, engine::Vec2(300, 400));
  ASSERT_NE(crawler, nullptr);
  EXPECT_FLOAT_EQ(crawler->getPositionY(), G) << "a crawler is put on the ground";
}

TEST_F(ZNFlyersAndBossesTest, BossHitPointsFollowTheWaveAndTheDifficulty) {
  ZNWaveManager* waves = level->waveManager();
  struct Case {
    int position;
    ZNEnemyInfo::Model model;
    float hp;
  };
  // Positions in increasing order: the manager only moves on.
  const Case cases[] = {{3, ZNEnemyInfo::BOSS_GROUND, 25},  {15, ZNEnemyInfo::BOSS_GROUND2, 78},
                        {23, ZNEnemyInfo::BOSS_GROUND, 30}, {23, ZNEnemyInfo::CUTTLEFISH, 12},
                        {24, ZNEnemyInfo::BOSS_GROUND, 25}, {43, ZNEnemyInfo::BOSS_GROUND, 30},
                        {63, ZNEnemyInfo::BOSS_GROUND, 35}};
  // The loop inside starts waves until the wanted position is reached. The second case at 23
  // starts none, so both models are measured at the same position. Hit points do not simply rise:
  // the ground boss has 30 at position 23 and 25 again at 24.
  for (const Case& c : cases) {
    while (waves->nextWaveIndex() < c.position) waves->startNexyWave(0);
    ZNEnemy* robot = manager->addEnemyWithModel(c.model);
    ASSERT_NE(robot, nullptr);
    EXPECT_FLOAT_EQ(robot->getHp(), c.hp) << "position " << c.position << " difficulty " << waves->getDifficulty();
    EXPECT_FLOAT_EQ(robot->getMaxHp(), c.hp);
  }
}

// Watched frame by frame: attacks in a row only grow while it stands, and the moves between them
// reset the count.
TEST_F(ZNFlyersAndBossesTest, TheGroundBossFirstAttacksAtLineAThenPatrolsAttackingAtMostTwiceInARow) {
  auto* boss = add<ZNBossGround>(ZNEnemyInfo::BOSS_GROUND);
  int lastCount = 0, attacks = 0, runners = 0, maxInRow = 0;
  float firstAttackX = -1, minX = W, maxXAfterFirst = 0;
  // 60 frames a second for 60 seconds, so one minute of battle.
  for (int i = 0; i < 60 * 60; ++i) {
    frame();
    const int inRow = boss->getAttacksInRow();
    // A rise in the count marks a new attack. Reading it after each frame matters, because the
    // count falls back between attacks and a later look would miss some.
    if (inRow > lastCount) {
      ++attacks;
      if (firstAttackX < 0) firstAttackX = boss->getPositionX();
    }
    lastCount = inRow;
    maxInRow = std::max(maxInRow, inRow);
    // The boss enters from 1.1 W, right of its patrol, so the extremes are gathered from the first
    // attack on; otherwise the entrance would break the limit at line A.
    if (firstAttackX >= 0) {
      minX = std::min(minX, boss->getPositionX());
      maxXAfterFirst = std::max(maxXAfterFirst, boss->getPositionX());
    }
    // The highest number seen at once is kept, since runners may be gone again by the end of the
    // minute.
    runners = std::max(runners, count<ZNGroundEnemy4>());
  }
  EXPECT_LT(firstAttackX, boss->getLineA());
  // It looks at the end of each 0.6 s walk run, 0.06 W apart.
  EXPECT_GT(firstAttackX, boss->getLineA() - 0.07f * W) << "the first attack comes at line A";
  EXPECT_LE(maxInRow, 2);
  EXPECT_GE(attacks, 6) << "a minute of patrol";
  // The boss may pass a line by up to one walk run of 0.06 W before it looks, so both ends of the
  // patrol get 0.07 W of slack.
  EXPECT_GT(minX, boss->getLineB() - 0.07f * W);
  EXPECT_LT(maxXAfterFirst, boss->getLineA() + 0.07f * W);
  EXPECT_GE(runners, 1) << "it deploys runners too";
}

TEST_F(ZNFlyersAndBossesTest, KillingTheGroundBossLeavesItsShellsFlyingAndShowsOnTheWaveBar) {
  auto* boss = add<ZNBossGround>(ZNEnemyInfo::BOSS_GROUND);
  for (int i = 0; i < 60 * 60 && count<ZNLandEnemy2Bullet>() == 0; ++i) frame();
  ASSERT_GE(count<ZNLandEnemy2Bullet>(), 1) << "no volley within a minute";
  ZNLandEnemy2Bullet* shell = first<ZNLandEnemy2Bullet>();
  const float shellX = shell->getPositionX();
  // Read after the wait for the volley, so that the difference below is the boss's pay alone.
  const int money = ZNPlayerInfo::instance()->money();
  ZNWaveProgressBar* bar = level->levelGui()->getWaveBar();
  bar->reset(4, true);
  const float full = bar->getBossBar()->getContentSize().width;
  // A quarter of the maximum leaves three quarters, which the bar must show as 0.75 of its full
  // width, give or take a pixel.
  boss->setDamage(boss->getMaxHp() / 4, ZNProjectile::TYPE_STAR);
  EXPECT_NEAR(bar->getBossBar()->getContentSize().width, 0.75f * full, 1);
  // Damage equal to what is left brings the hit points exactly to zero, which must already count
  // as a kill.
  boss->setDamage(boss->getHp(), ZNProjectile::TYPE_STAR);
  EXPECT_FALSE(boss->alive);
  EXPECT_EQ(ZNPlayerInfo::instance()->money(), money + 1500);
  // Six frames let the level deal with the boss's death and move the shell, so a shell removed
  // together with its boss would be noticed.
  frame(6);
  ASSERT_TRUE(shell->alive);
  EXPECT_LT(shell->getPositionX(), shellX) << "the shell flies on";
  EXPECT_NE(shell->getBody(), nullptr);
}

TEST_F(ZNFlyersAndBossesTest, ADroneShotInTheAirLeavesNoCrawlerAndOneThatLandsLeavesExactlyOne) {
  const engine::Vec2 high(0.8f * W, 0.7f * H);
  // Held, since both go while the test still looks at them.
  engine::RefPtr<ZNEnemy> shot = manager->summonEnemyWithModel(ZNEnemyInfo::BOSS_GROUND2_FLYING_DRON, high);
  // Starting 60 pixels above the ground, this one lands within the four seconds played below,
  // while the other is shot down first.
  engine::RefPtr<ZNEnemy> lands = manager->summonEnemyWithModel(ZNEnemyInfo::BOSS_GROUND2_FLYING_DRON, engine::Vec2(0.6f * W, G + 60));
  frame(10);
  const int money = ZNPlayerInfo::instance()->money();
  shot->setDamage(10, ZNProjectile::TYPE_STAR);
  EXPECT_EQ(ZNPlayerInfo::instance()->money(), money + 50);
  play(4);
  EXPECT_FALSE(lands->alive);
  EXPECT_EQ(count<ZNBossGround2FlyingDron>(), 0);
  // Both drones are gone by now, so a single crawler means that the landing made one and the shot
  // drone made none.
  EXPECT_EQ(count<ZNBossGround2CrawlingDron>(), 1);
  EXPECT_EQ(ZNPlayerInfo::instance()->money(), money + 50) << "a landing pays nothing";
  auto* crawler = first<ZNBossGround2CrawlingDron>();
  ASSERT_NE(crawler->getBody(), nullptr);
  EXPECT_LT(crawler->getBody()->GetLinearVelocity().x, 0);
}

// A cuttlefish at the base launches its drone over it: the crawler lands beyond the base.
TEST_F(ZNFlyersAndBossesTest, ACrawlerThatLandsLeftOfTheBaseStillReachesItAndItsWaveCanEnd) {
  engine::RefPtr<ZNEnemy> crawler = manager->summonEnemyWithModel(ZNEnemyInfo::BOSS_GROUND2_CRAWLING_DRON,
                                                                  engine::Vec2(base()->getPositionX() - 40, G));
  // The crawler starts 40 pixels left of the base's position. It must still cost the base its 3
  // points, without counting as the player's kill, and leave the active list empty.
  const float baseHp = base()->getHp();
  play(1);
  EXPECT_FALSE(crawler->alive);
  EXPECT_FALSE(crawler->wasKilledByPlayer());
  EXPECT_FLOAT_EQ(base()->getHp(), baseHp - 3);
  EXPECT_TRUE(manager->getActiveEnemies().empty());
}

TEST_F(ZNFlyersAndBossesTest, TheSecondBossLaunchesItsDronesInThreesAtTheirTimes) {
  auto* boss = add<ZNBossGround2>(ZNEnemyInfo::BOSS_GROUND2);
  // Placed before its first frame, so the boss does not have to walk in from the edge and the
  // twelve seconds cover two attacks.
  boss->setPositionX(0.79f * W);
  // -1 means that no attack has begun. The clock starts in the frame where the boss stops being
  // ready to summon, and that frame already counts as one.
  int frames = -1, launched = 0;
  std::vector<float> launches;
  for (int i = 0; i < 60 * 12; ++i) {
    frame();
    if (frames < 0 && !boss->isSummonReady()) frames = 0;
    if (frames >= 0) ++frames;
    // Flying and crawling drones are added together because a landing turns one into the other;
    // counting flyers alone would make the sum change without a launch.
    const int now = count<ZNBossGround2FlyingDron>() + count<ZNBossGround2CrawlingDron>();
    if (now > launched && frames >= 0) launches.push_back(frames * kFrame);
    // Stored even when the number falls, so a launch after a drone is lost still shows as a rise.
    launched = now;
  }
  // 0.42 s of opening, then 0.2 s, 1.4 s and 3.6 s; a second attack 3 s after the last launch and
  // at the end of a 0.63 s walk run.
  ASSERT_GE(launches.size(), 4u);
  // Each time is the opening plus the drone's own delay: 0.42 + 0.2 = 0.62, 0.42 + 1.4 = 1.82 and
  // 0.42 + 3.6 = 4.02 seconds.
  const float expected[] = {0.62f, 1.82f, 4.02f};
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(launches[k], expected[k], 0.1f) << "drone " << k;
  EXPECT_GT(launches[3], 4.02f + 3 + 0.42f);
}

TEST_F(ZNFlyersAndBossesTest, AnAir1SummonedLowFallsOnItsGravityAndOneSummonedHighIsPushedDown) {
  ZNEnemy* low = manager->summonEnemyWithModel(ZNEnemyInfo::AIR1, engine::Vec2(0.8f * W, G + 10));
  ZNEnemy* high = manager->summonEnemyWithModel(ZNEnemyInfo::AIR1, engine::Vec2(0.3f * W, H));
  // An update of zero seconds makes the bodies without letting time pass, so the velocities read
  // below are the ones at release.
  manager->update(0);
  ASSERT_NE(low->getBody(), nullptr);
  EXPECT_FLOAT_EQ(low->getBody()->GetLinearVelocity().y, 0);
  EXPECT_FLOAT_EQ(low->getBody()->GetGravityScale(), 0.5f);
  EXPECT_FLOAT_EQ(low->getRotation(), 0) << "released on screen it starts level";

  // The time to cover 97.5% of the distance to the left edge at the robot's own speed.
  const float t = std::fabs(0.975f * high->getPositionX() / high->getSpeed());
  const float g = std::fabs(level->world()->GetGravity().y);
  // The height in metres the robot would have after t if it were released with no vertical speed:
  // its starting height less the fall of g t² / 2.
  const float b = high->getPositionY() * ZNLevel::PIXELS_TO_METERS - 0.5f * g * t * t;
  const float baseY = base()->getPositionY() * ZNLevel::PIXELS_TO_METERS;
  ASSERT_GT(b, baseY) << "the case needs an arc that would pass above the base";
  // The surplus height over the base is spread over the flight as downward speed. With b at 5 m,
  // the base at 1 m and t of 2 s, that is -(5 - 1) / 2 = -2 m/s.
  EXPECT_NEAR(high->getBody()->GetLinearVelocity().y, -(b - baseY) / t, 1e-4f);
  EXPECT_FLOAT_EQ(high->getBody()->GetLinearVelocity().x, high->getSpeed() * ZNLevel::PIXELS_TO_METERS);
}

TEST_F(ZNFlyersAndBossesTest, AFormingTriangleTakesNoDamageThenBecomesATargetHeadingForTheBase) {
  auto* triangle = add<ZNTriangle>(ZNEnemyInfo::TRIANGLE);
  frame(2);
  ASSERT_NE(triangle->getBody(), nullptr);
  EXPECT_EQ(triangle->getBody()->GetFixtureList()->GetFilterData().categoryBits, ZNContactListener::CATEGORY_DEFAULT);
  // Ten points are far more than its 1.5 hit points, so surviving this shows that the damage is
  // ignored and not merely too small.
  triangle->setDamage(10, ZNProjectile::TYPE_STAR);
  manager->kilAllEnemiesOnScreen();
  play(2.5f);
  ASSERT_TRUE(triangle->isAppearing());
  // Repeated late in the forming, 2.5 seconds on, to show that the protection lasts and does not
  // cover the first frames alone.
  manager->kilAllEnemiesOnScreen();
  EXPECT_TRUE(triangle->alive);
  EXPECT_FLOAT_EQ(triangle->getHp(), 1.5f);
  play(1.0f);
  ASSERT_FALSE(triangle->isInvulnerable());
  const b2Filter filter = triangle->getBody()->GetFixtureList()->GetFilterData();
  EXPECT_EQ(filter.categoryBits, ZNContactListener::CATEGORY_ENEMY);
  EXPECT_EQ(filter.maskBits, 0x0076);
  const b2Vec2 v = triangle->getBody()->GetLinearVelocity();
  const float aimX = base()->getPositionX() - triangle->getPositionX();
  const float aimY = base()->getPositionY() + 0.5f * base()->scaledSize().height - triangle->getPositionY();
  // The cross product of velocity and aim is zero when they are parallel. Its size grows with the
  // aim's length, so the tolerance does too, which allows 0.01 m/s of sideways speed at any
  // distance.
  EXPECT_NEAR(v.x * aimY - v.y * aimX, 0, 1e-2f * std::hypot(aimX, aimY)) << "it flies at the base";
  // Flying straight away from the base would also give a zero cross product; the sign of x rules
  // that out.
  EXPECT_LT(v.x, 0);
  manager->kilAllEnemiesOnScreen();
  EXPECT_FALSE(triangle->alive);
}

TEST_F(ZNFlyersAndBossesTest, AnAir2KeepsSinkingUntilItPassesItsShootingLineThenShoots) {
  auto* copter = add<ZNAirEnemy2>(ZNEnemyInfo::AIR2);
  // Set before the first frame, while there is no body yet. Once the body exists, the test moves
  // the copter through the body instead, in metres.
  copter->setPosition(0.9f * W, 0.95f * H);
  const float lowest = base()->getPositionY() + 0.74f * base()->scaledSize().height;
  frame();
  // Hovering height reached early: the line is still far.
  copter->getBody()->SetTransform(ZNLevel::PIXELS_TO_METERS * b2Vec2(0.8f * W, lowest), 0);
  play(0.5f);
  EXPECT_TRUE(copter->isDescending());
  EXPECT_LT(copter->getPositionY(), lowest) << "it sinks below its height";
  // Waits up to 20 seconds for the copter to cross its line; the assertion after the loop tells a
  // crossing from a timeout.
  for (int i = 0; i < 60 * 20 && copter->isDescending(); ++i) frame();
  ASSERT_FALSE(copter->isDescending());
  // The shot distance is a fraction of the screen's width, so it is multiplied by W to compare
  // with a position.
  EXPECT_LT(copter->getPositionX(), copter->getShotDistance() * W);
  EXPECT_FLOAT_EQ(copter->getBody()->GetLinearVelocity().y, 0);
  const float hp = base()->getHp();
  play(0.6f);
  EXPECT_GE(copter->getShotsFired(), 2);
  EXPECT_LT(base()->getHp(), hp);
}

TEST_F(ZNFlyersAndBossesTest, ACuttlefishKilledMidAttackNeverLaunchesAndOneThatLaunchedWaitsItsDelay) {
  auto* killed = add<ZNCuttlefish>(ZNEnemyInfo::CUTTLEFISH);
  killed->setPositionX(0.7f * W);
  for (int i = 0; i < 60 * 5 && killed->isSummonReady(); ++i) frame();
  ASSERT_FALSE(killed->isSummonReady()) << "no attack";
  play(0.6f);  // the attack animation is over, the drone slides out
  // Killed between the start of the attack and the launch, so a launch still pending would show up
  // in the two seconds that follow.
  killed->setDamage(100, ZNProjectile::TYPE_STAR);
  play(2);
  EXPECT_EQ(count<ZNBossGround2FlyingDron>(), 0);

  auto* fish = add<ZNCuttlefish>(ZNEnemyInfo::CUTTLEFISH);
  fish->setPositionX(0.7f * W);
  std::vector<float> launches;
  int launched = 0;
  for (int i = 0; i < 60 * 16; ++i) {
    frame();
    const int now = count<ZNBossGround2FlyingDron>() + count<ZNBossGround2CrawlingDron>();
    if (now > launched) launches.push_back(i * kFrame);
    launched = now;
  }
  ASSERT_GE(launches.size(), 2u);
  // The times are counted from the start of the loop, not from an attack, so just their difference
  // is checked.
  EXPECT_NEAR(launches[1] - launches[0], 5.92f, 0.15f);
}

TEST_F(ZNFlyersAndBossesTest, ASaucerReentersWithItsHitPointsAndDropsATorpedoEachCrossing) {
  auto* saucer = add<ZNSpaceEnemy1>(ZNEnemyInfo::SPACE1);
  frame();
  saucer->setDamage(5, ZNProjectile::TYPE_STAR);
  // Taken after the damage, so a saucer that came back with full hit points would differ from it.
  const float hp = saucer->getHp();
  const float baseHp = base()->getHp();
  for (int i = 0; i < 60 * 90 && saucer->getCrossings() < 2; ++i) frame();
  ASSERT_EQ(saucer->getCrossings(), 2);
  EXPECT_FLOAT_EQ(saucer->getHp(), hp);
  // Two crossings take the saucer out and back beyond the right edge, and one torpedo falls in
  // that pair; the second comes after it re-enters.
  EXPECT_EQ(saucer->getTorpedoesLaunched(), 1);
  EXPECT_GT(saucer->getShotsFired(), 0);
  EXPECT_LT(base()->getHp(), baseHp);
  EXPECT_GT(saucer->getPositionX(), W) << "back at the right";
  for (int i = 0; i < 60 * 90 && saucer->getTorpedoesLaunched() < 2; ++i) frame();
  EXPECT_EQ(saucer->getTorpedoesLaunched(), 2);
}

TEST_F(ZNFlyersAndBossesTest, ASaucerKilledLeavesItsTorpedoFallingAndPaysOnlyWhenThePlayerKilledIt) {
  auto* saucer = add<ZNSpaceEnemy1>(ZNEnemyInfo::SPACE1);
  for (int i = 0; i < 60 * 60 && saucer->getTorpedoesLaunched() == 0; ++i) frame();
  ASSERT_EQ(saucer->getTorpedoesLaunched(), 1);
  frame(2);
  ZNSpaceTorpedo* torpedo = first<ZNSpaceTorpedo>();
  ASSERT_NE(torpedo, nullptr);
  const int money = ZNPlayerInfo::instance()->money();
  saucer->setDamage(100, ZNProjectile::TYPE_STAR);
  // The pay is booked inside setDamage, so it can be checked before another frame runs.
  EXPECT_EQ(ZNPlayerInfo::instance()->money(), money + 1000);
  const float y = torpedo->getPositionY();
  frame(5);
  EXPECT_TRUE(torpedo->alive);
  EXPECT_LT(torpedo->getPositionY(), y);

  auto* reached = add<ZNSpaceEnemy1>(ZNEnemyInfo::SPACE1);
  frame();
  // Ends the saucer by reaching the base instead of by damage, which must leave the money at the
  // sum after the first saucer's pay.
  reached->hitBase();
  EXPECT_EQ(ZNPlayerInfo::instance()->money(), money + 1000);
}

TEST_F(ZNFlyersAndBossesTest, AScriptedTorpedoStartsAboveTheBaseAndFallsStraightDown) {
  // Held by a reference because the loop and the checks after it still read the torpedo once it
  // has died.
  engine::RefPtr<ZNSpaceTorpedo> torpedo = add<ZNSpaceTorpedo>(ZNEnemyInfo::SPACE1_TORPEDO);
  const float x = torpedo->getPositionX();
  const float baseHp = base()->getHp();
  float lastY = torpedo->getPositionY();
  for (int i = 0; i < 60 * 10 && torpedo->alive; ++i) {
    frame();
    // The torpedo can die during the frame just played, and its position is then no longer part of
    // the fall.
    if (!torpedo->alive) break;
    EXPECT_FLOAT_EQ(torpedo->getPositionX(), x);
    // Equal heights are allowed, so a frame in which it has not moved yet does not fail, but
    // rising does.
    EXPECT_LE(torpedo->getPositionY(), lastY);
    lastY = torpedo->getPositionY();
  }
  EXPECT_FALSE(torpedo->alive) << "it reached the base";
  EXPECT_FLOAT_EQ(base()->getHp(), baseHp - 3);
}

}  // namespace
