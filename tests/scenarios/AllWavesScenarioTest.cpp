// All forty waves and the first waves of the loop, played headless from a new game with a fixed
// seed by a scripted finger, for a player with generous upgrades (every upgrade bought, every
// weapon at its top tier, a stock of shields and armageddons). The frames are simulated without
// drawing. Every wave must complete (no robot may stall it), the waves after the fortieth must be
// the loop's copies shown as 41 onwards with difficulty 1 (2 from 61) and a fifth more hit points
// for each loop, and nothing may outlive the level.
//
// The run ends after wave GEARFALL_ALL_WAVES_LAST (42 unless set; the README gives a longer run).

#include "support/HeadlessGame.h"

#include "app/ZNAppSettings.h"
#include "arsenal/ZNBase.h"
#include "arsenal/ZNMoon.h"
#include "battle/ZNLevel.h"
#include "battle/ZNWaveManager.h"
#include "data/ZNExternalSettings.h"
#include "data/ZNPlayerInfo.h"
#include "data/ZNStar.h"
#include "enemies/ZNBossAir2.h"
#include "enemies/ZNEnemy.h"
#include "enemies/ZNEnemyManager.h"
#include "enemies/ZNTriangle.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "ui/ZNJoystick.h"
#include "vq_game_services/game_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

using engine::Director;
using engine::InputEvent;
using engine::Vec2;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 600;
constexpr long kSeed = 20261225;
// A wave that lasts longer than this is stalled: the longest script takes under four minutes.
constexpr int kMaxFramesPerWave = 60 * 60 * 8;
constexpr int kDrawEvery = 100000;
constexpr int kLastWaveByDefault = 42;
// Robots nearer the base than this share of the screen are shot first.
constexpr float kCloseToTheBase = 0.35f;
// How long a boss may hold out before the player sets off an armageddon.
constexpr int kBossPatienceFrames = 60 * 150;

int lastWave() {
  const char* value = std::getenv("GEARFALL_ALL_WAVES_LAST");
  const int parsed = value ? std::atoi(value) : 0;
  return parsed > 0 ? parsed : kLastWaveByDefault;
}

class AllWavesScenarioTest : public testing::Test {
 protected:
  void SetUp() override {
    auto options = testing_support::HeadlessGame::Options::levelInProcess(kWidth, kHeight);
    options.drawEvery = kDrawEvery;
    options.numberKeys = true;
    options.seed = kSeed;
    game.start(options);
    game.countObjectsFromHere();
  }

  void TearDown() override { game.finish(); }

  void frame() {
    game.frame();
    ++frames;
  }

  static void prepareGenerousProfile() {
    ZNAppSettings::instance()->init();
    ZNPlayerInfo* player = ZNPlayerInfo::instance();
    player->init();
    ZNExternalSettings::instance()->init();
    for (int step = 0; step < ZNPlayerInfo::TUTORIAL_STEPS_COUNT; ++step) player->setTutorialStep(step, true);
    for (int upgrade = 0; upgrade < ZNPlayerInfo::SINGLE_UPGRADES_COUNT; ++upgrade) {
      player->setUpgrade(static_cast<ZNPlayerInfo::SingleUpgrade>(upgrade), true);
    }
    for (int type = 0; type < ZNPlayerInfo::WEAPON_TYPES_COUNT; ++type) {
      player->setWeaponUpgrade(type, ZNPlayerInfo::WEAPON_MAX_TIER);
    }
    player->addShields(200);
    player->addArmageddons(200);
  }

  // What a player would shoot at: a robot close to the base first, else a boss, else the robot
  // nearest the base. The box is aimed at even while unseen, so that the laser already lies on it
  // when it shows itself; otherwise only what the weapons can hit now counts (not a forming
  // triangle or the box's bullet).
  static ZNEnemy* mostUrgent(ZNLevel* level) {
    ZNEnemy* nearest = nullptr;
    ZNEnemy* boss = nullptr;
    for (const auto& robot : level->enemyManager()->getActiveEnemies()) {
      const Vec2 p = robot->getPosition();
      if (!robot->alive || p.x > kWidth || p.x < 0 || p.y > kHeight) continue;
      if (robot->getModel() == ZNEnemyInfo::BOSS_AIR2_BULLET) continue;
      if (auto* triangle = dynamic_cast<ZNTriangle*>(robot.get()); triangle && triangle->isInvulnerable()) continue;
      if (ZNEnemyInfo::isBossModel(robot->getModel())) boss = robot;
      if (auto* box = dynamic_cast<ZNBossAir2*>(robot.get()); box && box->isInvisible()) continue;
      if (!nearest || p.x < nearest->getPositionX()) nearest = robot;
    }
    if (nearest && nearest->getPositionX() < kCloseToTheBase * kWidth) return nearest;
    return boss ? boss : nearest;
  }

  // The laser for the box, whose moments in sight are too short for the stars' flight and for the
  // moon's eye to turn; the stars for everything else. A key press, as a player with a keyboard would switch.
  void chooseWeapon(const ZNEnemy* target) {
    const int wanted = target->getModel() == ZNEnemyInfo::BOSS_AIR2 ? vq::game_services::KEYCODE_2
                                                                     : vq::game_services::KEYCODE_1;
    if (wanted == weaponKey) return;
    for (auto type : {InputEvent::Type::KeyDown, InputEvent::Type::KeyUp}) {
      InputEvent key;
      key.type = type;
      key.keyCode = wanted;
      game.backend().injectEvent(key);
    }
    weaponKey = wanted;
  }

  // Like a player: a shield when the base is hurt, the armageddon when it is in danger or when a
  // boss has held out for a long time (the box shows itself too briefly for the weapons to finish
  // it soon).
  void defend(ZNLevel* level, bool bossHoldsOut) {
    ZNBase* base = level->base();
    ZNPlayerInfo* player = ZNPlayerInfo::instance();
    if (!base || frames - lastDefence < 180) return;
    if (base->getHp() < 80 && player->shields() > 0) {
      level->useShield();
      lastDefence = frames;
    } else if ((base->getHp() < 60 || bossHoldsOut) && player->armageddons() > 0) {
      level->makeArmageddon();
      lastDefence = frames;
      ++armageddonsUsed;
    }
  }

  testing_support::HeadlessGame game;
  int frames = 0;
  int lastDefence = -1000;
  int armageddonsUsed = 0;
  int weaponKey = vq::game_services::KEYCODE_1;
};

TEST_F(AllWavesScenarioTest, EveryWaveAndTheFirstLoopWavesAreFoughtToTheirEnd) {
  const int last = lastWave();
  prepareGenerousProfile();
  ZNPlayerInfo* player = ZNPlayerInfo::instance();
  Director::getInstance()->runWithScene(ZNLevel::scene());

  // Shown number and difficulty of each wave as it ran, by position.
  std::map<int, std::pair<int, int>> played;
  std::map<int, int> framesOf;
  // The hit points of a wave's first ground1 walker, by difficulty.
  std::map<int, float> walkerHp;
  std::set<ZNEnemy*> seenWalkers;
  int waveFrames = 0, lastCompleted = 0;
  while (player->getCurrentLevel() < last) {
    frame();
    ++waveFrames;
    ZNLevel* level = ZNLevel::_instance;
    ASSERT_NE(level, nullptr) << "the level ended after " << player->getCurrentLevel() << " waves";
    if (!level->isBuilt()) continue;
    ZNWaveManager* waves = level->waveManager();
    ASSERT_FALSE(level->base() && level->base()->isLost())
        << "the base fell in wave " << waves->waveIndex() << " with " << player->shields() << " shields and "
        << player->armageddons() << " armageddons left, " << armageddonsUsed << " used";
    if (waves->isRunning() && waves->nextWaveIndex() >= 0) {
      played[waves->nextWaveIndex()] = {waves->waveIndex(), waves->getDifficulty()};
    }
    for (const auto& robot : level->enemyManager()->getActiveEnemies()) {
      if (robot->getModel() != ZNEnemyInfo::GROUND1 || !seenWalkers.insert(robot.get()).second) continue;
      if (!walkerHp.count(waves->getDifficulty())) walkerHp[waves->getDifficulty()] = robot->getMaxHp();
    }
    if (player->getCurrentLevel() > lastCompleted) {
      framesOf[lastCompleted] = waveFrames;
      lastCompleted = player->getCurrentLevel();
      waveFrames = 0;
    }
    if (waveFrames >= kMaxFramesPerWave) {
      for (const auto& robot : level->enemyManager()->getActiveEnemies()) {
        ADD_FAILURE() << "model " << robot->getModel() << " at " << robot->getPositionX() << ", " << robot->getPositionY()
                      << " hp " << robot->getHp() << (robot->alive ? " alive" : " dead");
      }
    }
    ASSERT_LT(waveFrames, kMaxFramesPerWave) << "wave " << waves->waveIndex() << " stalled with "
                                             << level->enemyManager()->getActiveEnemies().size() << " robots";
    defend(level, waves->isBossWave() && waveFrames > kBossPatienceFrames);
    if (ZNEnemy* target = mostUrgent(level)) {
      chooseWeapon(target);
      game.holdAimAt(level, target);
    } else {
      game.liftAim();
    }
  }
  for (int position = 0; position < last; ++position) {
    ASSERT_TRUE(played.count(position)) << "position " << position;
    EXPECT_EQ(played[position].first, position + 1) << "shown number at position " << position;
    EXPECT_EQ(played[position].second, position < 40 ? 0 : (position - 20) / 20) << "difficulty at position " << position;
  }
  ASSERT_TRUE(walkerHp.count(0) && walkerHp.count(1));
  for (const auto& [difficulty, hp] : walkerHp) {
    EXPECT_FLOAT_EQ(hp, (1 + 0.2f * static_cast<float>(difficulty)) * walkerHp[0])
        << "each loop's robots have a fifth more of the first hit points";
  }
  int longest = 0, longestAt = 0;
  for (const auto& [position, count] : framesOf) {
    if (count > longest) longest = count, longestAt = position;
  }
  std::printf("%d waves in %d frames (%.0f s of play); longest wave %d (%.0f s); money %d; %d armageddons used\n",
              last, frames, frames / 60.0, longestAt + 1, longest / 60.0, player->money(), armageddonsUsed);
}

}  // namespace
