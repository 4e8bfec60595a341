// The four ground robots and the artillery shell in a running level: hop timing, the volley, the
// gunner's range, the shell's flight, and robots built from damaged balance values.

#include "game/battle/LevelFixture.h"

#include "enemies/ZNEnemyManager.h"
#include "enemies/ZNGroundEnemy1.h"
#include "enemies/ZNGroundEnemy2.h"
#include "enemies/ZNGroundEnemy3.h"
#include "enemies/ZNGroundEnemy4.h"
#include "enemies/ZNLandEnemy2Bullet.h"
#include "engine/base/Log.h"

#include <string>
#include <vector>

namespace {

class ZNGroundEnemiesTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    level = buildLevel();
    manager = level->enemyManager();
    W = level->screenSize().width;
  }

  // A wave's robot of `model`, moved to `x` before its body is made.
  template <class Robot>
  Robot* robotAt(ZNEnemyInfo::Model model, float x) {
    auto* robot = dynamic_cast<Robot*>(manager->addEnemyWithModel(model));
    EXPECT_NE(robot, nullptr);
    if (robot) robot->setPositionX(x);
    return robot;
  }

  int shellsInFlight() const {
    int count = 0;
    for (const auto& child : level->enemyLayer()->getChildren()) {
      if (dynamic_cast<ZNLandEnemy2Bullet*>(child.get())) ++count;
    }
    return count;
  }

  ZNLevel* level = nullptr;
  ZNEnemyManager* manager = nullptr;
  float W = 0;
};

TEST_F(ZNGroundEnemiesTest, TheHoppingWalkerMovesForAWalkCycleThenStandsItsWaitTime) {
  auto* walker = robotAt<ZNGroundEnemy1>(ZNEnemyInfo::GROUND1, 0.9f * W);
  frame();
  ASSERT_NE(walker->getBody(), nullptr);
  EXPECT_FLOAT_EQ(walker->getSpeed(), -0.1f * W);
  const float speed = walker->getSpeed() * ZNLevel::PIXELS_TO_METERS;
  // Runs of frames moving and standing over 1.4 s: hops of 0.4 s (24 frames), stands of 0.05 s.
  std::vector<int> runs;
  bool moving = true;
  int length = 0;
  for (int i = 0; i < 84; ++i) {
    frame();
    const float v = walker->getBody()->GetLinearVelocity().x;
    ASSERT_TRUE(v == 0 || v == speed) << v;
    if ((v != 0) != moving) {
      runs.push_back(length);
      moving = !moving;
      length = 0;
    }
    ++length;
  }
  ASSERT_GE(runs.size(), 5u);
  for (std::size_t i = 1; i < 5; ++i) {
    if (i % 2 == 1) {
      EXPECT_NEAR(runs[i], 3, 1) << "standing run " << i;
    } else {
      EXPECT_NEAR(runs[i], 24, 1) << "moving run " << i;
    }
  }
}

TEST_F(ZNGroundEnemiesTest, AnArtilleryWalkerInRangeFiresExactlyItsVolleyAfterOneWalkCycle) {
  auto* gunner = robotAt<ZNGroundEnemy2>(ZNEnemyInfo::GROUND2, 0.7f * W);
  ASSERT_EQ(gunner->getShotsNum(), 3);
  // One walk cycle (0.2 s), the stand (0.1 s) and the unfolding (0.4 s) before the first shell.
  // (Frames are 1/60 s; the checks leave a few frames either side.)
  play(0.6f);
  EXPECT_EQ(shellsInFlight(), 0);
  play(0.3f);
  EXPECT_EQ(shellsInFlight(), 1);
  // Two more shells 0.7 s apart, then it folds (1 s) and walks on for 3 s.
  play(2.4f);
  EXPECT_EQ(shellsInFlight(), 3);
  EXPECT_EQ(gunner->getShotsFired(), 3);
  EXPECT_EQ(gunner->getBody()->GetLinearVelocity().x, gunner->getSpeed() * ZNLevel::PIXELS_TO_METERS)
      << "walking on after the volley";
}

TEST_F(ZNGroundEnemiesTest, AKillBetweenShellsStopsTheVolley) {
  ZNPlayerInfo::instance()->setTutorialStep(2, true);
  engine::RefPtr<ZNGroundEnemy2> gunner = robotAt<ZNGroundEnemy2>(ZNEnemyInfo::GROUND2, 0.7f * W);
  play(0.9f);
  ASSERT_EQ(shellsInFlight(), 1);
  gunner->setDamage(100, ZNProjectile::TYPE_STAR);
  play(2.5f);
  EXPECT_EQ(shellsInFlight(), 1);
  EXPECT_EQ(gunner->getShotsFired(), 1);
}

TEST_F(ZNGroundEnemiesTest, TheShellFliesToTheLeftEdgeInItsFlightTime) {
  struct Case {
    float x, seconds;
  };
  const Case cases[] = {{W, 6}, {0, 1.8f}, {0.5f * W, 3.9f}, {-100, 1.8f}, {3 * W, 6}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(ZNLandEnemy2Bullet::flightTime(c.x, W), c.seconds) << c.x;

  for (float x : {0.0f, 0.5f * W}) {
    ZNLandEnemy2Bullet* shell = ZNLandEnemy2Bullet::create();
    shell->setPosition(x, 0.5f * level->screenSize().height);
    manager->addEnemy(shell);
    manager->update(0);
    ASSERT_NE(shell->getBody(), nullptr);
    const b2Vec2 v = shell->getBody()->GetLinearVelocity();
    EXPECT_FLOAT_EQ(v.x, -x * ZNLevel::PIXELS_TO_METERS / ZNLandEnemy2Bullet::flightTime(x, W)) << x;
    EXPECT_GT(v.y, 0) << "lobbed upwards";
    EXPECT_FLOAT_EQ(shell->getBody()->GetGravityScale(), 0.3f);
  }
}

TEST_F(ZNGroundEnemiesTest, TheWalkingGunnerShootsOnlyLeftOfItsRange) {
  auto* far = robotAt<ZNGroundEnemy3>(ZNEnemyInfo::GROUND3, 0.9f * W);
  auto* near = robotAt<ZNGroundEnemy3>(ZNEnemyInfo::GROUND3, 0.39f * W);
  // The near one fires at its first stop (0.4 s + 0.3 s unfolding), then only at the first stop
  // that comes a shot interval (0.75 s) after the start of a hop: its second shot is at 2.4 s.
  play(0.8f);
  EXPECT_EQ(near->getShotsFired(), 1);
  play(1.5f);
  EXPECT_EQ(near->getShotsFired(), 1);
  play(0.3f);
  EXPECT_EQ(near->getShotsFired(), 2);
  EXPECT_GT(far->getPositionX(), 0.4f * W);
  EXPECT_EQ(far->getShotsFired(), 0);
  EXPECT_FALSE(far->isInRange());
}

// --- damaged balance data ------------------------------------------------------------------------------

class ZNGroundEnemiesBadDataTest : public LevelFixture {};

TEST_F(ZNGroundEnemiesBadDataTest, OutOfRangeValuesGetTheModelsDefaultsWithALogLine) {
  std::vector<std::string> lines;
  engine::LogSink previous = engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
  startGame(engine::Size(1024, 600));
  ZNExternalSettings::instance()->initWithDocument(
      "<enemies hpScaleKoef=\"inf\">"
      "<enemy id=\"0\" speed=\"inf\" hp=\"nan\" damage=\"-4\" money=\"1e39\" waitTime=\"nan\"/>"
      "<enemy id=\"1\" speed=\"0\" hp=\"1e39\" damage=\"8\" shotsNum=\"1e39\" shotInterval=\"0\" shotDistance=\"7\"/>"
      "<enemy id=\"3\" speed=\"-0.1\" hp=\"2\" damage=\"4\" shotDamage=\"inf\"/>"
      "<enemy id=\"4\" speed=\"1e39\" hp=\"-1\" damage=\"nan\" money=\"-100\"/>"
      "</enemies>");
  ZNLevel* level = buildLevel();
  ZNEnemyManager* manager = level->enemyManager();
  const float W = level->screenSize().width;

  auto* ground1 = manager->addEnemyWithModel(ZNEnemyInfo::GROUND1);
  auto* ground2 = dynamic_cast<ZNGroundEnemy2*>(manager->addEnemyWithModel(ZNEnemyInfo::GROUND2));
  auto* ground3 = dynamic_cast<ZNGroundEnemy3*>(manager->addEnemyWithModel(ZNEnemyInfo::GROUND3));
  auto* ground4 = manager->addEnemyWithModel(ZNEnemyInfo::GROUND4);
  engine::setLogSink(previous);
  ASSERT_TRUE(ground1 && ground2 && ground3 && ground4);

  struct Case {
    const char* what;
    float actual, expected;
  };
  const Case cases[] = {
      {"ground1 speed inf", ground1->getSpeed(), -0.1f * W},
      {"ground1 hp nan", ground1->getHp(), 1.5f},
      {"ground1 damage -4", ground1->getDamage(), 4},
      {"ground1 money 1e39", static_cast<float>(ground1->getMoney()), 150},
      {"ground2 speed 0", ground2->getSpeed(), -0.05f * W},
      {"ground2 hp 1e39", ground2->getHp(), 4},
      {"ground2 shotsNum 1e39", static_cast<float>(ground2->getShotsNum()), 3},
      {"ground2 shotDistance 7", ground2->getShotDistance(), 0.75f},
      {"ground3 speed -0.1", ground3->getSpeed(), -0.1f * W},
      {"ground3 shotDamage inf", ground3->getShotDamage(), 1},
      {"ground4 speed 1e39", ground4->getSpeed(), -0.15f * W},
      {"ground4 hp -1", ground4->getHp(), 1},
      {"ground4 damage nan", ground4->getDamage(), 4},
      {"ground4 money -100", static_cast<float>(ground4->getMoney()), 100},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(c.actual, c.expected) << c.what;
  auto logged = [&lines](const std::string& text) {
    for (const std::string& line : lines) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(logged("model 0 attribute hp = nan is out of range, using 1.5"));
  EXPECT_TRUE(logged("model 1 attribute shotsNum"));
  EXPECT_TRUE(logged("hpScaleKoef inf is out of range"));

  // A volley with a zero interval would be as many shells as frames allow; it keeps its default.
  ground2->setPositionX(0.7f * W);
  play(3.0f);
  int shells = 0;
  for (const auto& child : level->enemyLayer()->getChildren()) {
    if (dynamic_cast<ZNLandEnemy2Bullet*>(child.get())) ++shells;
  }
  EXPECT_EQ(shells, 3);
}

}  // namespace
