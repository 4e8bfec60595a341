// A returning player's first three waves, headless, with a fixed seed and a fixed frame time: the
// level is built in-process from a profile whose tutorial is done, and a scripted finger on the
// real headless touch path keeps the aiming stick pointed at the robot nearest the base. The
// ground robots enter from the right, walk and shoot; the moon's stars kill them and they pay;
// each wave ends with the checkpoint on disk and the next starts after the waves' interval. A
// screenshot of wave 3 in full battle is written to the test output folder.

#include "support/HeadlessGame.h"
#include "support/ProfileDescription.h"
#include "support/TestPaths.h"

#include "app/ZNAppSettings.h"
#include "arsenal/ZNBase.h"
#include "arsenal/ZNMoon.h"
#include "battle/ZNLevel.h"
#include "battle/ZNWaveManager.h"
#include "data/ZNExternalSettings.h"
#include "data/ZNPlayerInfo.h"
#include "data/ZNStar.h"
#include "enemies/ZNEnemy.h"
#include "enemies/ZNEnemyManager.h"
#include "enemies/ZNGroundEnemy3.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/ImageCodec.h"
#include "engine/platform/Screenshot.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "ui/ZNJoystick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

using engine::Director;
using engine::InputEvent;
using engine::Vec2;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 600;
constexpr long kSeed = 20261225;
constexpr int kFinger = 1;
// Enough for waves 1 to 3 with time to spare; the run stops once they are complete.
constexpr int kMaxFrames = 60 * 150;

class ReturningPlayerBattleScenarioTest : public testing::Test {
 protected:
  void SetUp() override {
    auto options = testing_support::HeadlessGame::Options::levelInProcess(kWidth, kHeight);
    options.seed = kSeed;
    game.start(options);
  }

  void TearDown() override { game.finish(); }

  void frame() {
    game.frame();
    ++frames;
  }

  // The robot on screen nearest the base, or null.
  static ZNEnemy* nearestRobot(ZNLevel* level) {
    ZNEnemy* nearest = nullptr;
    for (const auto& robot : level->enemyManager()->getActiveEnemies()) {
      if (!robot->alive || robot->getPositionX() > level->screenSize().width) continue;
      if (!nearest || robot->getPositionX() < nearest->getPositionX()) nearest = robot;
    }
    return nearest;
  }

  // Puts the finger where the stick, from its centre, points from the moon at where the robot will
  // be when a star gets there.
  void aimAt(ZNLevel* level, ZNEnemy* robot) {
    const Vec2 moon = level->moon()->getPosition();
    const float starSpeed = ZNStar::instance()->speed() * level->screenSize().width;
    const float distance = std::hypot(robot->getPositionX() - moon.x, robot->getPositionY() - moon.y);
    const float vx = robot->getBody() ? robot->getBody()->GetLinearVelocity().x * ZNLevel::METERS_TO_PIXELS : 0;
    const float aheadX = robot->getPositionX() + (starSpeed > 0 ? vx * distance / starSpeed : 0);
    const float angle = std::atan2(robot->getPositionY() - moon.y, aheadX - moon.x);
    const Vec2 centre = level->joystick()->getPosition();
    const Vec2 finger(centre.x + 100 * std::cos(angle), centre.y + 100 * std::sin(angle));
    game.backend().injectTouch(fingerDown ? InputEvent::Type::TouchMoved : InputEvent::Type::TouchBegan, kFinger, finger);
    fingerDown = true;
  }

  void lift() {
    if (!fingerDown) return;
    game.backend().injectTouch(InputEvent::Type::TouchEnded, kFinger, Vec2(0, 0));
    fingerDown = false;
  }

  testing_support::HeadlessGame game;
  int frames = 0;
  bool fingerDown = false;
};

TEST_F(ReturningPlayerBattleScenarioTest, WavesOneToThreeAreFoughtWonAndSaved) {
  ZNAppSettings::instance()->init();
  ZNPlayerInfo* player = ZNPlayerInfo::instance();
  player->init();
  ZNExternalSettings::instance()->init();
  // A returning player: the tutorial is done (see the README on preparing such a profile).
  for (int step = 0; step < ZNPlayerInfo::TUTORIAL_STEPS_COUNT; ++step) player->setTutorialStep(step, true);
  Director::getInstance()->runWithScene(ZNLevel::scene());

  ZNLevel* level = nullptr;
  int firstUpdate = -1;
  int shownWave = 0;
  std::map<int, int> waveStartedAt;  // shown wave → frame
  std::map<int, int> waveEndedAt;    // completed waves → frame
  // The robots active in the last frame, with the x they had when they became active (a robot's
  // address may come back for a later one, so robots are told apart frame by frame).
  std::map<ZNEnemy*, float> entryX, previousEntryX;
  std::set<ZNEnemy*> walked, previousWalked;
  int robotsSeen = 0, enteredRight = 0, walkedLeft = 0;
  int mostOnScreen = 0;
  bool screenshotTaken = false;
  const int moneyAtStart = player->money();
  // The base's losses, frame by frame, and the gunners' shots (each takes hit points at once).
  int hitsOnBase = 0, shotsAtBase = 0;
  float baseHp = ZNBase::MAX_HP;
  std::map<ZNEnemy*, int> gunnerShots;

  while (frames < kMaxFrames && player->getCurrentLevel() < 3) {
    frame();
    level = ZNLevel::_instance;
    if (!level || !level->isBuilt()) continue;
    if (firstUpdate < 0) firstUpdate = frames;
    ZNWaveManager* waves = level->waveManager();
    ZNEnemyManager* enemies = level->enemyManager();
    ASSERT_TRUE(waves && enemies && level->moon() && level->joystick());

    if (waves->waveIndex() != shownWave) {
      shownWave = waves->waveIndex();
      waveStartedAt[shownWave] = frames;
      if (shownWave > 1) {
        // The checkpoint's money is all the money of the finished wave, its last kill included.
        engine::UserDefault::destroyInstance();
        EXPECT_EQ(testing_support::sealedValueInStore(ZNPlayerInfo::kTempMoneyOnLevelStartKey),
                  std::to_string(player->levelMoney())) << "checkpoint before wave " << shownWave;
      }
    }
    const int completed = player->getCurrentLevel();
    if (completed > 0 && !waveEndedAt.count(completed)) {
      waveEndedAt[completed] = frames;
      // The checkpoint is on disk: a store read afresh from its file holds it.
      engine::UserDefault::destroyInstance();
      EXPECT_EQ(testing_support::sealedValueInStore(ZNPlayerInfo::kCurrentLevelKey), std::to_string(completed)) << "checkpoint after wave " << completed;
    }

    ASSERT_NE(level->base(), nullptr);
    if (level->base()->getHp() < baseHp) ++hitsOnBase;
    baseHp = level->base()->getHp();

    int onScreen = 0;
    previousEntryX.swap(entryX);
    previousWalked.swap(walked);
    entryX.clear();
    walked.clear();
    for (const auto& robot : enemies->getActiveEnemies()) {
      ZNEnemy* r = robot.get();
      if (r->getFlightKind() != 0) continue;
      const float x = r->getPositionX();
      if (auto* gunner = dynamic_cast<ZNGroundEnemy3*>(r)) {
        const int fired = gunner->getShotsFired();
        if (fired > gunnerShots[r]) shotsAtBase += fired - gunnerShots[r];
        gunnerShots[r] = fired;
      }
      if (previousEntryX.count(r)) {
        entryX[r] = previousEntryX[r];
        if (previousWalked.count(r) || x < entryX[r]) walked.insert(r);
        if (!previousWalked.count(r) && x < entryX[r]) ++walkedLeft;
      } else {
        entryX[r] = x;
        gunnerShots[r] = 0;
        ++robotsSeen;
        if (x == 1.1f * kWidth) ++enteredRight;
      }
      if (x < level->screenSize().width) ++onScreen;
    }
    mostOnScreen = std::max(mostOnScreen, onScreen);

    if (ZNEnemy* target = nearestRobot(level)) {
      aimAt(level, target);
    } else {
      lift();
    }

    if (shownWave == 3 && !screenshotTaken && onScreen >= 4) {
      engine::Image shot;
      ASSERT_TRUE(engine::captureFrame(game.backend().renderDevice(), shot));
      std::string error;
      EXPECT_TRUE(engine::savePng(shot, testing_support::outputDir() + "/battle_wave3.png", error)) << error;
      screenshotTaken = true;
    }
  }
  const int moneyEarned = player->money() - moneyAtStart;

  ASSERT_EQ(player->getCurrentLevel(), 3) << "waves 1 to 3 were not all completed in " << frames << " frames";
  // The first wave starts 3.5 s after the first update, each next one 2 s after the last ended.
  EXPECT_NEAR(waveStartedAt[1] - firstUpdate, 210, 2);
  EXPECT_NEAR(waveStartedAt[2] - waveEndedAt[1], 120, 2);
  EXPECT_NEAR(waveStartedAt[3] - waveEndedAt[2], 120, 2);

  const ZNExternalSettings* data = ZNExternalSettings::instance();
  std::size_t scripted = 0;
  for (int i = 0; i < 3; ++i) scripted += data->getWaves()[static_cast<std::size_t>(i)].entries.size();
  EXPECT_EQ(static_cast<std::size_t>(robotsSeen), scripted) << "every scripted robot came";
  EXPECT_EQ(enteredRight, robotsSeen) << "robots enter beyond the right edge";
  EXPECT_EQ(walkedLeft, robotsSeen) << "every robot walked towards the base";
  EXPECT_GT(moneyEarned, 0) << "the moon's fire paid";
  // The first tier's single star cannot stop every robot of wave 3 (the player would have bought
  // more by then); most still die under it.
  EXPECT_FALSE(level->base()->isLost()) << "most robots die under the moon's fire: the base stands";
  EXPECT_GT(shotsAtBase, 0) << "the gunners fired";
  EXPECT_GT(hitsOnBase, 0) << "their shots and the robots that got through took hit points";
  EXPECT_GE(mostOnScreen, 4);
  EXPECT_TRUE(screenshotTaken);
  RecordProperty("frames", frames);
  RecordProperty("money", moneyEarned);
  RecordProperty("hitsOnBase", hitsOnBase);
  RecordProperty("shotsAtBase", shotsAtBase);
  std::printf("battle: %d frames, %d robots, money %d, %d hits on the base, %d shots at the base, base %.1f\n",
              frames, robotsSeen, moneyEarned, hitsOnBase, shotsAtBase, static_cast<double>(baseHp));
}

}  // namespace
