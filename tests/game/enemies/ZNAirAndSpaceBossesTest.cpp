// The two air bosses, their drones and bullet, and the space boss with its ring, in a running
// level: what can hit them and when, how their attacks restart, how their drones find the base,
// how the figure of eight's legs end, and what a dying boss leaves behind.

#include "game/battle/LevelFixture.h"

#include "arsenal/ZNBase.h"
#include "arsenal/ZNStarProjectile.h"
#include "battle/ZNContactListener.h"
#include "battle/ZNWaveManager.h"
#include "data/BalanceDocument.h"
#include "enemies/ZNAirEnemy1.h"
#include "enemies/ZNBossAir.h"
#include "enemies/ZNBossAir2.h"
#include "enemies/ZNBossAir2Bullet.h"
#include "enemies/ZNBossAirDron.h"
#include "enemies/ZNBossSpace.h"
#include "enemies/ZNBossSpaceDron.h"
#include "enemies/ZNEnemyManager.h"
#include "enemies/ZNSpaceTorpedo.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using engine::Vec2;

// The shipped balance data with one attribute of one element changed.
std::string balanceWith(const std::string& element, const std::string& attribute, const std::string& value) {
  std::string text(kBalanceDocument, kBalanceDocumentLength);
  const std::size_t at = text.find("<enemy type=\"" + element + "\"");
  const std::size_t key = text.find(" " + attribute + "=\"", at);
  const std::size_t open = text.find('"', key) + 1;
  text.replace(open, text.find('"', open) - open, value);
  return text;
}

class ZNAirAndSpaceBossesTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    srand48(20261225);
  }

  // A level on the shipped balance data, or on `document` instead.
  void makeLevel(const std::string& document = "") {
    startGame(engine::Size(1024, 600));
    if (!document.empty()) {
      ASSERT_TRUE(ZNExternalSettings::instance()->initWithDocument(document));
    }
    level = buildLevel();
    manager = level->enemyManager();
    W = level->screenSize().width;
    H = level->screenSize().height;
    ZNPlayerInfo::instance()->setTutorialStep(2, true);
    // A boss's pay passes the score that opens the tutorial's upgrade screen, which would pause
    // the battle.
    ZNPlayerInfo::instance()->setTutorialStep(4, true);
    // Only the test's robots: the tutorial would start the waves of a new player's level.
    level->waveManager()->pause();
  }

  template <class Robot>
  Robot* add(ZNEnemyInfo::Model model) {
    auto* robot = dynamic_cast<Robot*>(manager->addEnemyWithModel(model));
    EXPECT_NE(robot, nullptr) << "model " << model;
    return robot;
  }

  template <class T>
  std::vector<T*> all() const {
    std::vector<T*> found;
    for (engine::Node* layer : {level->enemyLayer(), level->projectileLayer()}) {
      for (const auto& child : layer->getChildren()) {
        if (auto* robot = dynamic_cast<T*>(child.get()); robot && robot->alive) found.push_back(robot);
      }
    }
    return found;
  }

  // The direction from a body to the base's corner that the homing robots aim at.
  float baseDirectionFrom(const ZNEnemy& robot) const {
    return std::atan2(level->base()->getPositionY() - robot.getPositionY(),
                      level->base()->getPositionX() - robot.getPositionX());
  }

  static float velocityDirection(const ZNEnemy& robot) {
    const b2Vec2 v = robot.getBody()->GetLinearVelocity();
    return std::atan2(v.y, v.x);
  }

  static float angleGap(float a, float b) { return std::fabs(std::remainder(a - b, 2 * b2_pi)); }

  ZNLevel* level = nullptr;
  ZNEnemyManager* manager = nullptr;
  float W = 0, H = 0;
};

// A star is put on the box every few frames, as a player's stream of fire would pass through it.
TEST_F(ZNAirAndSpaceBossesTest, StarsPassThroughTheInvisibleBoxAndHitItOnlyWhileItShowsItself) {
  makeLevel();
  auto* box = add<ZNBossAir2>(ZNEnemyInfo::BOSS_AIR2);
  std::vector<engine::RefPtr<ZNStarProjectile>> stars;
  int hitsWhileShown = 0, hitsWhileHidden = 0, starsWhileHidden = 0, appearanceFrames = 0;
  float hp = box->getMaxHp();
  for (int i = 0; i < 60 * 60 && hitsWhileShown < 3; ++i) {
    const bool hidden = box->isInvisible();
    frame();
    if (box->getHp() < hp) (hidden && box->isInvisible() ? hitsWhileHidden : hitsWhileShown) += 1;
    hp = box->getHp();
    if (!box->isInvisible()) ++appearanceFrames;
    if (i % 6 != 0 || !box->getBody()) continue;
    ZNStarProjectile* star = ZNStarProjectile::create(ZNStarProjectile::SIZE_MEDIUM, 1);
    star->setScale(level->levelScale());
    level->projectileLayer()->addChild(star);
    star->createBody(level->world(), box->getPosition());
    stars.emplace_back(star);
    if (box->isInvisible()) ++starsWhileHidden;
  }
  EXPECT_GT(starsWhileHidden, 50);
  EXPECT_EQ(hitsWhileHidden, 0) << "no star touches it while it loops unseen";
  EXPECT_GE(hitsWhileShown, 3);
  EXPECT_GT(appearanceFrames, 0);
  EXPECT_GE(box->getAppearances(), 1);
  const b2Filter filter = box->getBody()->GetFixtureList()->GetFilterData();
  if (box->isInvisible()) {
    EXPECT_EQ(filter.categoryBits, ZNContactListener::CATEGORY_DEFAULT);
  } else {
    EXPECT_EQ(filter.categoryBits, ZNContactListener::CATEGORY_ENEMY);
    EXPECT_EQ(filter.maskBits, ZNBossAir2::VISIBLE_MASK_BITS);
  }
}

// With one shot a salvo is a single rocket and the boss flies on in the same step. Were the
// counters kept from one attack to the next, the second attack of a kind would launch nothing and
// the boss would hang in the air for good: two of each must come.
TEST_F(ZNAirAndSpaceBossesTest, WithOneShotTheAirshipFiresOneRocketReloadsAtOnceAndEveryAttackStartsAfresh) {
  makeLevel(balanceWith("bossAir", "shotsNum", "1"));
  auto* boss = add<ZNBossAir>(ZNEnemyInfo::BOSS_AIR);
  ASSERT_EQ(boss->getShotsNumber(), 1);
  int rockets = 0, drones = 0, salvos = 0;
  for (int i = 0; i < 60 * 180 && (salvos < 2 || drones < 6); ++i) {
    frame();
    if (boss->getRocketsFired() > rockets) {
      ++salvos;
      EXPECT_EQ(boss->getRocketsFired(), rockets + 1) << "one rocket a salvo";
      EXPECT_TRUE(boss->getFlight().isMoving()) << "it flies on at once";
      EXPECT_TRUE(boss->getRocketSprite()->isVisible()) << "the reload starts at once";
      EXPECT_EQ(boss->getShotCounter(), 1);
    }
    rockets = boss->getRocketsFired();
    drones = boss->getDronesDropped();
  }
  EXPECT_GE(salvos, 2);
  EXPECT_GE(drones, 6) << "two drops of three";
  EXPECT_EQ(drones % 3, 0);
}

// Drones dropped below the base's corner: the base is up and to the left of them. One that turns
// clockwise would go the long way round and takes the base's direction at once; one that turns
// counter-clockwise turns by its step.
TEST_F(ZNAirAndSpaceBossesTest, ADroneTurningTheWrongWaySnapsToTheBaseDirection) {
  makeLevel();
  std::vector<engine::RefPtr<ZNBossAirDron>> drones;
  const float y = level->base()->getPositionY() - 40;
  for (int i = 0; i < 8; ++i) {
    auto* drone = dynamic_cast<ZNBossAirDron*>(manager->summonEnemyWithModel(ZNEnemyInfo::BOSS_AIR_DRON,
                                                                             Vec2((0.5f + 0.05f * i) * W, y)));
    ASSERT_NE(drone, nullptr);
    drones.emplace_back(drone);
  }
  frame(2);
  // Each drone's heading and the base's direction in the step it first turned.
  std::vector<float> firstHeading(drones.size(), -b2_pi), wantedThen(drones.size(), 0);
  for (int i = 0; i < 120; ++i) {
    frame();
    for (std::size_t k = 0; k < drones.size(); ++k) {
      if (firstHeading[k] != -b2_pi || drones[k]->getHeading() == -b2_pi) continue;
      ASSERT_TRUE(drones[k]->isHoming());
      firstHeading[k] = drones[k]->getHeading();
      wantedThen[k] = baseDirectionFrom(*drones[k]);
    }
  }
  int snapped = 0, turned = 0;
  for (std::size_t k = 0; k < drones.size(); ++k) {
    ASSERT_GT(wantedThen[k], 0) << "the base is above drone " << k;
    if (drones[k]->getTurnStep() < 0) {
      EXPECT_NEAR(firstHeading[k], drones[k]->aimFor(wantedThen[k]), 0.02f) << k;
      EXPECT_NEAR(angleGap(velocityDirection(*drones[k]), baseDirectionFrom(*drones[k])), 0, 0.1f) << "it flies at the base";
      ++snapped;
    } else {
      EXPECT_FLOAT_EQ(firstHeading[k], -b2_pi + drones[k]->getTurnStep()) << k;
      ++turned;
    }
  }
  EXPECT_GT(snapped, 0);
  EXPECT_GT(turned, 0);
}

TEST_F(ZNAirAndSpaceBossesTest, DronesAndTheBulletReachTheBaseAndTheBulletIgnoresStars) {
  makeLevel();
  engine::RefPtr<ZNEnemy> drone = manager->summonEnemyWithModel(ZNEnemyInfo::BOSS_AIR_DRON, Vec2(0.8f * W, 0.7f * H));
  engine::RefPtr<ZNEnemy> bullet = manager->summonEnemyWithModel(ZNEnemyInfo::BOSS_AIR2_BULLET, Vec2(0.6f * W, 0.6f * H));
  ASSERT_NE(bullet, nullptr);
  frame(2);
  const b2Filter filter = bullet->getBody()->GetFixtureList()->GetFilterData();
  EXPECT_EQ(filter.categoryBits, ZNContactListener::CATEGORY_BOSS_BULLET);
  EXPECT_EQ(filter.maskBits, ZNContactListener::CATEGORY_BASE);
  EXPECT_NEAR(velocityDirection(*bullet), baseDirectionFrom(*bullet), 1e-3);
  EXPECT_NEAR(bullet->getBody()->GetLinearVelocity().Length() * ZNLevel::METERS_TO_PIXELS, 0.3f * W, 1);
  const float baseHp = level->base()->getHp();
  for (int i = 0; i < 60 * 20 && (drone->alive || bullet->alive); ++i) frame();
  EXPECT_FALSE(drone->alive);
  EXPECT_FALSE(bullet->alive);
  EXPECT_FALSE(drone->wasKilledByPlayer());
  EXPECT_FLOAT_EQ(level->base()->getHp(), baseHp - drone->getDamage() - bullet->getDamage());
  EXPECT_TRUE(manager->getActiveEnemies().empty()) << "both are gone: a wave could end";
}

// The looping sounds: while a boss or a drone lives its loop plays (a second one cannot start);
// once it is dead the loop is free again.
TEST_F(ZNAirAndSpaceBossesTest, EachBossStopsItsLoopingSoundWhenItDies) {
  makeLevel();
  ZNSoundManager* sound = ZNSoundManager::instance();
  for (auto model : {ZNEnemyInfo::BOSS_AIR, ZNEnemyInfo::BOSS_AIR2, ZNEnemyInfo::BOSS_SPACE}) {
    ZNEnemy* boss = manager->addEnemyWithModel(model);
    frame(2);
    EXPECT_EQ(sound->playSound(ZNSoundManager::SOUND_ANTIGRAV, true), 0u) << model;
    boss->setDamage(boss->getHp() + 1, ZNProjectile::TYPE_STAR);
    ASSERT_FALSE(boss->alive);
    const unsigned again = sound->playSound(ZNSoundManager::SOUND_ANTIGRAV, true);
    EXPECT_NE(again, 0u) << model;
    sound->stopSound(ZNSoundManager::SOUND_ANTIGRAV, again);
    play(1);
  }
  ZNEnemy* drone = manager->summonEnemyWithModel(ZNEnemyInfo::BOSS_AIR_DRON, Vec2(0.8f * W, 0.7f * H));
  frame(2);
  EXPECT_EQ(sound->playSound(ZNSoundManager::SOUND_HELICOPTER, true), 0u);
  drone->setDamage(10, ZNProjectile::TYPE_STAR);
  EXPECT_NE(sound->playSound(ZNSoundManager::SOUND_HELICOPTER, true), 0u);
}

// Watched over many legs: each straight leg ends within a second of travel of its way point on
// both axes (never on it), and the boss stays where it stopped until the next leg begins.
TEST_F(ZNAirAndSpaceBossesTest, AStraightLegEndsUpToASecondShortOfItsWayPointAndTheNextStartsThere) {
  makeLevel();
  auto* boss = add<ZNBossSpace>(ZNEnemyInfo::BOSS_SPACE);
  const float reach = boss->getMoveSpeed() * ZNLevel::PIXELS_TO_METERS;
  int straightEnds = 0, legs = 0;
  bool wasMoving = false, wasArc = false;
  b2Vec2 stoppedAt(0, 0), target(0, 0);
  for (int i = 0; i < 60 * 120 && straightEnds < 6; ++i) {
    frame();
    b2Body* body = boss->getBody();
    if (!body) continue;
    if (wasMoving && !boss->isMoving()) {
      stoppedAt = body->GetPosition();
      if (!wasArc) {
        ++straightEnds;
        const b2Vec2 gap = target - stoppedAt;
        EXPECT_LE(std::fabs(gap.x), reach * 1.05f);
        EXPECT_LE(std::fabs(gap.y), reach * 1.05f);
        EXPECT_GT(gap.Length(), 0.2f * reach) << "it does not fly on to the way point";
      }
    }
    if (!wasMoving && boss->isMoving() && legs++ > 0) {
      EXPECT_LT((body->GetPosition() - stoppedAt).Length(), 0.05f) << "the next leg starts where it stopped";
    }
    wasMoving = boss->isMoving();
    wasArc = boss->isArcMode();
    target = boss->getTargetPoint();
  }
  EXPECT_GE(straightEnds, 6);
}

// The whole ring is shot down; the next drone attack must then open the eye and summon six new
// drones, each holding its place as the ring fills, turning only once it is whole. Then the ring
// is sent down and every drone homes on the base.
TEST_F(ZNAirAndSpaceBossesTest, AFreshRingIsSummonedWhenTheRingIsGoneAndItsDronesWaitUntilItIsWhole) {
  makeLevel();
  auto* boss = add<ZNBossSpace>(ZNEnemyInfo::BOSS_SPACE);
  frame(2);
  ASSERT_EQ(boss->getDrones().size(), 6u);
  std::vector<engine::RefPtr<ZNBossSpaceDron>> ring(boss->getDrones().begin(), boss->getDrones().end());
  for (const auto& drone : ring) EXPECT_TRUE(drone->isRotating());
  frame();
  for (const auto& drone : ring) drone->setDamage(10, ZNProjectile::TYPE_STAR);
  EXPECT_TRUE(boss->getDrones().empty());

  int waitingChecks = 0;
  for (int i = 0; i < 60 * 120 && boss->getRingsSummoned() == 0; ++i) frame();
  ASSERT_EQ(boss->getRingsSummoned(), 1) << "no drone attack in two minutes";
  EXPECT_EQ(boss->getLaunches(), 0) << "it never sends drones it does not have";
  for (int i = 0; i < 60 * 2 && boss->getDrones().size() < 6; ++i) {
    frame();
    for (const auto& drone : boss->getDrones()) {
      EXPECT_TRUE(drone->isSummoned());
      EXPECT_FALSE(drone->isRotating()) << "the ring is not whole yet";
      if (drone->getBody() && drone->isOnPlace()) {
        EXPECT_LT((drone->getBody()->GetPosition() - drone->place()).Length(), 1e-3f);
        ++waitingChecks;
      }
    }
  }
  EXPECT_GT(waitingChecks, 5);
  ASSERT_EQ(boss->getDrones().size(), 6u);
  play(0.3f);
  for (const auto& drone : boss->getDrones()) EXPECT_TRUE(drone->isRotating());

  std::vector<engine::RefPtr<ZNBossSpaceDron>> fresh(boss->getDrones().begin(), boss->getDrones().end());
  for (int i = 0; i < 60 * 120 && boss->getLaunches() == 0; ++i) frame();
  ASSERT_EQ(boss->getLaunches(), 1);
  EXPECT_TRUE(boss->getDrones().empty()) << "the ring leaves at once";
  play(1);
  for (const auto& drone : fresh) {
    ASSERT_FALSE(drone->isAttached());
    if (!drone->alive) continue;
    EXPECT_LT(angleGap(velocityDirection(*drone), baseDirectionFrom(*drone)), 0.1f) << "it homes on the base";
  }
  for (int i = 0; i < 60 * 15; ++i) frame();
  for (const auto& drone : fresh) EXPECT_FALSE(drone->alive) << "it reached the base";
}

// Drones still waiting for their turn to go down when the boss dies are sent with the others.
TEST_F(ZNAirAndSpaceBossesTest, ABossKilledWhileSendingItsRingDownReleasesEveryDrone) {
  makeLevel();
  auto* boss = add<ZNBossSpace>(ZNEnemyInfo::BOSS_SPACE);
  frame(2);
  std::vector<engine::RefPtr<ZNBossSpaceDron>> ring(boss->getDrones().begin(), boss->getDrones().end());
  for (int i = 0; i < 60 * 180 && boss->getLaunches() == 0; ++i) frame();
  ASSERT_EQ(boss->getLaunches(), 1);
  frame(8);  // the first drones are on their way, the last still wait
  int attached = 0;
  for (const auto& drone : ring) attached += drone->isAttached() ? 1 : 0;
  ASSERT_GT(attached, 0);
  ASSERT_LT(attached, 6);
  boss->setDamage(boss->getHp() + 1, ZNProjectile::TYPE_STAR);
  for (const auto& drone : ring) EXPECT_FALSE(drone->isAttached());
  for (int i = 0; i < 60 * 20 && !manager->getActiveEnemies().empty(); ++i) frame();
  EXPECT_TRUE(manager->getActiveEnemies().empty()) << "every drone reached the base";
}

TEST_F(ZNAirAndSpaceBossesTest, TheSpaceBossEntersLevelWithTheBottomOfItsEightAndOrbitsSixDrones) {
  makeLevel();
  auto* boss = add<ZNBossSpace>(ZNEnemyInfo::BOSS_SPACE);
  const float G = level->groundTop();
  const float D = boss->wayPoint(ZNBossSpace::POINT_D).y * ZNLevel::METERS_TO_PIXELS;
  EXPECT_NEAR(D, G + (H - G) * 0.8f - 0.075f * W, 0.01f);
  EXPECT_FLOAT_EQ(boss->getPositionY(), D);
  EXPECT_FLOAT_EQ(boss->getPositionX(), 1.1f * W);
  const float angles[] = {90, 30, -30, -90, -150, 150, 0};
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(ZNBossSpace::getDroneAngle(i) * 180 / b2_pi, angles[i], 1e-4) << i;
  frame(2);
  const float a = 0.5f * boss->getContentSize().width;
  ASSERT_EQ(boss->getDrones().size(), 6u);
  for (const auto& drone : boss->getDrones()) {
    ASSERT_NE(drone->getBody(), nullptr);
    EXPECT_FLOAT_EQ(drone->getBody()->GetMass(), 1);
    EXPECT_GT((drone->getPosition() - boss->getPosition()).length(), a) << "round the body, not on it";
  }
  for (int i = 0; i < 60 * 10 && boss->getPositionX() > 0.85f * W; ++i) frame();
  const Vec2 centre = boss->getPosition();
  for (const auto& drone : boss->getDrones()) {
    const float r = drone->getOrbitRadius();
    EXPECT_NEAR((drone->getPosition() - centre).length(), r, 0.15f * r) << "on the ring";
  }
}

}  // namespace
