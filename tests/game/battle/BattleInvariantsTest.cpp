// The checker the long runs lean on: in a real level it stays quiet through a kill, a purchase and
// a window, and it names each rule a sabotaged frame breaks.

#include "game/battle/LevelFixture.h"
#include "support/BattleInvariants.h"

#include "arsenal/ZNProjectile.h"
#include "enemies/ZNEnemy.h"
#include "enemies/ZNEnemyManager.h"
#include "engine/scene/Node.h"
#include "ui/ZNPauseWindow.h"
#include "ui/ZNWindowManager.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

std::string joined(const std::vector<std::string>& faults) {
  std::string text;
  for (const std::string& fault : faults) text += fault + "; ";
  return text;
}

class BattleInvariantsTest : public LevelFixture {
 protected:
  // A level of a returning player (kills pay) with one walker on the field, its body made.
  ZNLevel* levelWithRobot() {
    startGame(engine::Size(1024, 600));
    for (int step = 0; step < ZNPlayerInfo::TUTORIAL_STEPS_COUNT; ++step) {
      ZNPlayerInfo::instance()->setTutorialStep(step, true);
    }
    ZNLevel* level = buildLevel();
    robot = level->enemyManager()->addEnemyWithModel(ZNEnemyInfo::GROUND1);
    frame(2);
    EXPECT_NE(robot->getBody(), nullptr);
    return level;
  }

  // Frames until the checker has seen `count` of them; every fault found on the way.
  std::vector<std::string> checkedFrames(int count) {
    std::vector<std::string> faults;
    for (int i = 0; i < count; ++i) {
      frame();
      for (std::string& fault : invariants.afterFrame()) faults.push_back(std::move(fault));
    }
    return faults;
  }

  // What the test holds goes before the fixture counts what outlived the level.
  void TearDown() override {
    invariants = BattleInvariants();
    robot = nullptr;
    LevelFixture::TearDown();
  }

  BattleInvariants invariants;
  engine::RefPtr<ZNEnemy> robot;
};

TEST_F(BattleInvariantsTest, AKillAPurchaseAndAWindowBreakNoRule) {
  ZNLevel* level = levelWithRobot();
  ZNPlayerInfo* player = ZNPlayerInfo::instance();
  // The first tier of the ray costs 1500 in the balance data; the money is there before the
  // checker's first look.
  player->addMoney(1500);
  ASSERT_EQ(joined(checkedFrames(2)), "");

  const int moneyBefore = player->money();
  robot->setDamage(robot->getHp() + 1, ZNProjectile::TYPE_STAR);
  EXPECT_EQ(joined(checkedFrames(3)), "");
  EXPECT_EQ(player->money(), moneyBefore + robot->getMoney());
  EXPECT_EQ(invariants.kills(), 1);

  ASSERT_TRUE(player->buyWeaponUpgrade(1, 1, 1500));
  ZNWindowManager::instance()->showWindow(ZNPauseWindow::create());
  EXPECT_EQ(joined(checkedFrames(1)), "");
  EXPECT_EQ(invariants.purchases(), 1);
  EXPECT_TRUE(level->isLevelPaused());
  EXPECT_EQ(joined(checkedFrames(30)), "");
}

struct Sabotage {
  const char* name;
  std::function<void(ZNLevel*, ZNEnemy*, engine::Node* stray)> act;
  const char* fault;
};

void PrintTo(const Sabotage& sabotage, std::ostream* out) { *out << sabotage.name; }

class BrokenRuleTest : public BattleInvariantsTest, public testing::WithParamInterface<Sabotage> {};

TEST_P(BrokenRuleTest, IsNamed) {
  ZNLevel* level = levelWithRobot();
  ASSERT_EQ(joined(checkedFrames(2)), "");
  engine::RefPtr<engine::Node> stray = engine::Node::create();
  GetParam().act(level, robot, stray);
  const std::string faults = joined(checkedFrames(3));
  EXPECT_NE(faults.find(GetParam().fault), std::string::npos) << faults;
}

b2Body* strayBody(ZNLevel* level, engine::Node* node) {
  b2BodyDef definition;
  definition.type = b2_dynamicBody;
  definition.userData.pointer = reinterpret_cast<uintptr_t>(node);
  return level->world()->CreateBody(&definition);
}

INSTANTIATE_TEST_SUITE_P(
    Sabotages, BrokenRuleTest,
    testing::Values(
        Sabotage{"PausedWithoutWindow", [](ZNLevel* level, ZNEnemy*, engine::Node*) { level->pause(); },
                 "the level is paused while no window and no tutorial screen is open"},
        Sabotage{"WindowOverRunningLevel",
                 [](ZNLevel* level, ZNEnemy*, engine::Node*) {
                   ZNWindowManager::instance()->showWindow(ZNPauseWindow::create());
                   level->resume();
                 },
                 "the level is running while a window is open"},
        Sabotage{"MoneyFromNowhere", [](ZNLevel*, ZNEnemy*, engine::Node*) { ZNPlayerInfo::instance()->addMoney(70); },
                 "money went from"},
        Sabotage{"ScoreFromNowhere", [](ZNLevel*, ZNEnemy*, engine::Node*) { ZNPlayerInfo::instance()->addScore(70); },
                 "the score went from"},
        Sabotage{"UpgradeForFree",
                 [](ZNLevel*, ZNEnemy*, engine::Node*) {
                   ZNPlayerInfo::instance()->setUpgrade(ZNPlayerInfo::GROUND_TURRET, true);
                 },
                 "spent"},
        Sabotage{"BodyOfANodeOutsideTheLevel",
                 [](ZNLevel* level, ZNEnemy*, engine::Node* stray) { strayBody(level, stray); },
                 "1 moving bodies have no node"},
        Sabotage{"BodyWithoutNode", [](ZNLevel* level, ZNEnemy*, engine::Node*) { strayBody(level, nullptr); },
                 "1 moving bodies have no node"},
        Sabotage{"DeadRobotKeepsItsBody", [](ZNLevel*, ZNEnemy* robot, engine::Node*) { robot->alive = false; },
                 "a dead robot of model 0 kept its body"}),
    [](const testing::TestParamInfo<Sabotage>& sabotage) { return std::string(sabotage.param.name); });

}  // namespace
