// The turret and its shots in a running level: robots are the manager's test robots (a still box
// of any model and flight kind that counts what happens to it), so that the turret meets exactly
// the enemies a test puts on the field. Kills are not yet allowed by the tutorial, so shot robots
// stay on the field.

#include "../battle/LevelFixture.h"
#include "../enemies/TestEnemy.h"

#include "arsenal/ZNAirTurretProjectile.h"
#include "arsenal/ZNGroundTurretProjectile.h"
#include "arsenal/ZNProjectileManager.h"
#include "arsenal/ZNTurret.h"
#include "battle/ZNExplosion.h"
#include "battle/ZNWaveManager.h"
#include "enemies/ZNEnemyManager.h"

#include <cmath>
#include <set>
#include <vector>

using engine::Vec2;

namespace {

constexpr float kPi = 3.14159265f;

class TurretTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    level = buildLevel();
    ASSERT_NE(level, nullptr);
    // Only the test's robots: the tutorial would start the waves of a new player's level.
    level->waveManager()->pause();
  }

  void TearDown() override {
    held.clear();
    LevelFixture::TearDown();
  }

  // A still robot at `at`, with its body from the next update.
  TestEnemy* robot(int flightKind, Vec2 at) {
    TestEnemy* enemy = TestEnemy::create(flightKind == 1 ? ZNEnemyInfo::AIR1 : ZNEnemyInfo::GROUND1, flightKind);
    level->enemyManager()->addEnemy(enemy);
    enemy->setPosition(at);
    return enemy;
  }

  template <class Shot>
  std::vector<Shot*> shotsOnField() const {
    std::vector<Shot*> shots;
    for (const auto& child : level->projectileLayer()->getChildren()) {
      if (auto* shot = dynamic_cast<Shot*>(child.get())) shots.push_back(shot);
    }
    return shots;
  }

  // Plays `seconds` and returns the level times at which new shells and new rockets appeared.
  struct Launches {
    std::vector<float> shells;
    std::vector<float> rockets;
  };
  Launches watch(float seconds) {
    Launches launches;
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) {
      frame();
      for (auto* shell : shotsOnField<ZNGroundTurretProjectile>()) {
        if (firstSight(shell)) launches.shells.push_back(level->levelTime());
      }
      for (auto* rocket : shotsOnField<ZNAirTurretProjectile>()) {
        if (firstSight(rocket)) launches.rockets.push_back(level->levelTime());
      }
    }
    return launches;
  }

  // Shots seen are held, so that no later shot is made at the address of a freed one.
  bool firstSight(engine::Node* shot) {
    if (!seen.insert(shot).second) return false;
    held.emplace_back(shot);
    return true;
  }

  ZNAirTurretProjectile* launchRocket() {
    level->projectileManager()->addTurretProjectile(ZNTurret::PROJECTILE_AIR);
    return level->projectileManager()->rockets().back();
  }

  int smallExplosions() const {
    int count = 0;
    for (const auto& child : level->effectsLayer()->getChildren()) {
      auto* explosion = dynamic_cast<ZNExplosion*>(child.get());
      if (explosion && explosion->getType() == ZNExplosion::SMALL) ++count;
    }
    return count;
  }

  ZNLevel* level = nullptr;
  std::set<const void*> seen;
  std::vector<engine::RefPtr<engine::Node>> held;
};

// The level's start places the turret the profile owns, in front of the base in the back layer.
TEST_F(TurretTest, TheLevelStartsWithTheTurretTheProfileOwns) {
  struct Case {
    bool ground, air;
    bool turret;
    ZNTurret::Tier tier;
  };
  for (const Case& c : {Case{false, false, false, ZNTurret::TIER_GROUND}, Case{true, false, true, ZNTurret::TIER_GROUND},
                        Case{true, true, true, ZNTurret::TIER_GROUND_AND_AIR}}) {
    ZNPlayerInfo::instance()->setUpgrade(ZNPlayerInfo::GROUND_TURRET, c.ground);
    ZNPlayerInfo::instance()->setUpgrade(ZNPlayerInfo::AIR_TURRET, c.air);
    engine::Director::getInstance()->replaceScene(ZNLevel::scene());
    for (int i = 0; i < 60 && !(ZNLevel::_instance && ZNLevel::_instance != level && ZNLevel::_instance->isBuilt()); ++i) {
      frame();
    }
    level = ZNLevel::_instance;
    ASSERT_TRUE(level && level->isBuilt());
    ZNTurret* turret = level->turret();
    ASSERT_EQ(turret != nullptr, c.turret) << c.ground << c.air;
    if (!turret) continue;
    EXPECT_EQ(turret->getTier(), c.tier);
    EXPECT_EQ(turret->getRocketStand() != nullptr, c.air);
    EXPECT_EQ(turret->getParent(), level->backLayer());
    EXPECT_FLOAT_EQ(turret->getPositionX(), ZNLevel::TURRETS_POSITION_SCALE * level->screenSize().width);
    EXPECT_FLOAT_EQ(turret->getPositionY(), level->groundTop());
    EXPECT_FLOAT_EQ(turret->getScale(), level->levelScale());
  }
}

// A shell leaves three charge frames (0.21 s) after a request finds the gun idle, and the gun is
// idle again 2 s after that: one shell per 2.21 s at most. A rocket: four prepare frames (0.4 s),
// then 2 s, one per 2.4 s. Each stand fires only at its own kind of robot.
TEST_F(TurretTest, EachGunFiresOncePerIntervalAndOnlyAtItsKindOfRobot) {
  level->setTurretTier(ZNTurret::TIER_GROUND_AND_AIR);
  struct Case {
    int flightKind;
    float interval;
  };
  for (const Case& c : {Case{0, 2.21f}, Case{1, 2.4f}}) {
    SCOPED_TRACE(c.flightKind);
    TestEnemy* enemy = robot(c.flightKind, Vec2(900, 400));
    const Launches launches = watch(10.0f);
    const std::vector<float>& fired = c.flightKind == 1 ? launches.rockets : launches.shells;
    const std::vector<float>& idle = c.flightKind == 1 ? launches.shells : launches.rockets;
    EXPECT_TRUE(idle.empty());
    ASSERT_GE(fired.size(), 4u);
    for (std::size_t i = 1; i < fired.size(); ++i) {
      EXPECT_GE(fired[i] - fired[i - 1], c.interval - 0.5f * kFrame);
      EXPECT_LE(fired[i] - fired[i - 1], c.interval + 2.5f * kFrame);
    }
    // The last robot goes, and the gun that was busy winds down before the next case.
    enemy->hitBase();
    watch(3.0f);
  }
}

TEST_F(TurretTest, AShellFliesStraightRightAndHurtsTheRobotItMeetsWithTheTurretType) {
  level->setTurretTier(ZNTurret::TIER_GROUND);
  const Vec2 muzzle = level->turret()->getGroundProjectilePosition();
  TestEnemy* enemy = robot(0, Vec2(muzzle.x + 300, muzzle.y));
  Launches launches = watch(0.3f);
  ASSERT_EQ(launches.shells.size(), 1u);
  ZNGroundTurretProjectile* shell = shotsOnField<ZNGroundTurretProjectile>().front();
  EXPECT_FLOAT_EQ(shell->getPositionY(), muzzle.y);
  EXPECT_GT(shell->getPositionX(), muzzle.x);
  const float hpBefore = enemy->getHp();
  watch(1.0f);
  EXPECT_FLOAT_EQ(enemy->getHp(), hpBefore - 0.5f);
  EXPECT_TRUE(shotsOnField<ZNGroundTurretProjectile>().empty()) << "the shell stays after its hit";
}

TEST_F(TurretTest, ARocketLaunchedWithNoFlyerAliveBlowsUpWhenItsLaunchTimeEnds) {
  level->setTurretTier(ZNTurret::TIER_GROUND_AND_AIR);
  robot(0, Vec2(900, 100));  // a ground robot is no target
  ZNAirTurretProjectile* rocket = launchRocket();
  engine::RefPtr<ZNAirTurretProjectile> keep(rocket);
  const int explosionsBefore = smallExplosions();
  play(0.55f);
  EXPECT_FALSE(rocket->isDestroyed());
  EXPECT_TRUE(rocket->isLaunching());
  play(0.1f);
  EXPECT_TRUE(rocket->isDestroyed());
  EXPECT_EQ(smallExplosions(), explosionsBefore + 1);
  frame();
  EXPECT_TRUE(level->projectileManager()->rockets().empty());
  EXPECT_EQ(rocket->getParent(), nullptr);
}

// The rocket locks on to the first living flyer in the manager's list; when it dies, the next one;
// when none is left, it blows up.
TEST_F(TurretTest, ARocketWhoseTargetDiesTurnsToTheNextFlyerOrBlowsUp) {
  level->setTurretTier(ZNTurret::TIER_GROUND_AND_AIR);
  TestEnemy* first = robot(1, Vec2(900, 450));
  TestEnemy* second = robot(1, Vec2(950, 300));
  frame();
  ZNAirTurretProjectile* rocket = launchRocket();
  engine::RefPtr<ZNAirTurretProjectile> keep(rocket);
  play(0.65f);
  ASSERT_EQ(rocket->getTarget(), first);
  EXPECT_EQ(first->getTargetedRockets().size(), 1u);

  first->hitBase();
  EXPECT_TRUE(first->getTargetedRockets().empty());
  frame();
  EXPECT_EQ(rocket->getTarget(), second);
  EXPECT_EQ(second->getTargetedRockets().size(), 1u);

  second->hitBase();
  frame();
  EXPECT_TRUE(rocket->isDestroyed());
}

// 8 degrees a frame: a target straight behind is faced after 180 / 8 ≈ 23 frames.
TEST_F(TurretTest, ARocketTurnsByItsTurnRateEachFrameToATargetStraightBehind) {
  level->setTurretTier(ZNTurret::TIER_GROUND_AND_AIR);
  const Vec2 muzzle = level->turret()->getAirProjectilePosition();
  ZNAirTurretProjectile* rocket = launchRocket();
  engine::RefPtr<ZNAirTurretProjectile> keep(rocket);
  EXPECT_NEAR(rocket->getTurnRate(), 8 * kPi / 180, 1e-5f);
  // Far behind, at the rocket's height: the rocket flies straight until it locks.
  robot(1, Vec2(muzzle.x - 2000, muzzle.y));
  while (rocket->isLaunching()) frame();
  // Each frame turns by the whole rate until the last, which turns by what is left.
  int frames = 0;
  float previous = rocket->getRotation();
  for (float turn = 8; turn > 7.99f && frames < 60; ++frames) {
    frame();
    turn = std::fabs(rocket->getRotation() - previous);
    EXPECT_LE(turn, 8.001f);
    previous = rocket->getRotation();
  }
  // The rocket moves while it turns, so the target ends a few degrees off straight behind.
  EXPECT_NEAR(std::fabs(rocket->getRotation()), 180, 8);
  EXPECT_NEAR(frames, 23, 1);
}

// Opening a window pauses the level: the guns' interval timers and the rockets' launch timers stop.
TEST_F(TurretTest, APausedLevelFreezesBothGunsAndTheRocketsTimers) {
  level->setTurretTier(ZNTurret::TIER_GROUND_AND_AIR);
  ZNTurret* turret = level->turret();
  robot(0, Vec2(900, 100));
  robot(1, Vec2(900, 450));
  watch(0.5f);
  ASSERT_TRUE(turret->isGroundBusy());
  ASSERT_TRUE(turret->isAirBusy());
  ZNAirTurretProjectile* rocket = level->projectileManager()->rockets().front();
  engine::RefPtr<ZNAirTurretProjectile> keep(rocket);
  ASSERT_TRUE(rocket->isLaunching());
  const Vec2 rocketAt = rocket->getPosition();

  level->pause();
  const Launches paused = watch(5.0f);
  EXPECT_TRUE(paused.shells.empty());
  EXPECT_TRUE(paused.rockets.empty());
  EXPECT_TRUE(turret->isGroundBusy());
  EXPECT_TRUE(turret->isAirBusy());
  EXPECT_TRUE(rocket->isLaunching());
  EXPECT_EQ(rocket->getPosition(), rocketAt);

  level->resume();
  play(0.6f);
  EXPECT_FALSE(rocket->isLaunching()) << "the launch timer did not go on after the pause";
  const Launches after = watch(2.5f);
  EXPECT_FALSE(after.shells.empty());
  EXPECT_FALSE(after.rockets.empty());
}

// The real robots: rockets bring down a kamikaze drone and a helicopter, which pay; the gun stays
// silent while only flyers are on the field.
TEST_F(TurretTest, RocketsBringDownRealFlyers) {
  ZNPlayerInfo::instance()->setTutorialStep(2, true);  // kills allowed
  level->setTurretTier(ZNTurret::TIER_GROUND_AND_AIR);
  for (ZNEnemyInfo::Model model : {ZNEnemyInfo::AIR1, ZNEnemyInfo::AIR2}) {
    SCOPED_TRACE(static_cast<int>(model));
    const int moneyBefore = ZNPlayerInfo::instance()->money();
    engine::RefPtr<ZNEnemy> flyer = level->enemyManager()->addEnemyWithModel(model);
    ASSERT_NE(flyer, nullptr);
    Launches launches;
    for (int second = 0; second < 12 && flyer->alive; ++second) {
      const Launches more = watch(1.0f);
      launches.shells.insert(launches.shells.end(), more.shells.begin(), more.shells.end());
      launches.rockets.insert(launches.rockets.end(), more.rockets.begin(), more.rockets.end());
    }
    EXPECT_FALSE(flyer->alive);
    EXPECT_TRUE(flyer->wasKilledByPlayer());
    EXPECT_EQ(ZNPlayerInfo::instance()->money(), moneyBefore + flyer->getMoney());
    EXPECT_FALSE(launches.rockets.empty());
    EXPECT_TRUE(launches.shells.empty());
    watch(3.0f);
  }
}

// A turret bought in the upgrade window, while the level is paused, waits with the level.
TEST_F(TurretTest, ATurretBoughtWhileTheLevelIsPausedStartsPaused) {
  level->pause();
  level->setTurretTier(ZNTurret::TIER_GROUND);
  EXPECT_TRUE(level->turret()->isLevelObjectPaused());
  level->resume();
  EXPECT_FALSE(level->turret()->isLevelObjectPaused());
}

}  // namespace
