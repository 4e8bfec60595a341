// One wave of each flying robot, the cuttlefish and the five bosses, fought headless with a
// fixed seed and a fixed frame time by a returning player (tutorial done, the upgrades such a
// player owns by then), resumed at the wave from the profile: the level is built in-process and a
// scripted finger on the real headless touch path keeps the aiming stick on the robot nearest the
// base. For each wave the featured model must enter where it is placed, move, attack, be killed
// by the player's fire and pay, and the wave must complete. Each run ends in a screenshot with the
// featured model on screen, compared with its reference picture; no other frame is drawn.

#include "support/GoldenImage.h"
#include "support/HeadlessGame.h"
#include "support/TestPaths.h"

#include "app/ZNAppSettings.h"
#include "arsenal/ZNBase.h"
#include "arsenal/ZNMoon.h"
#include "battle/ZNLevel.h"
#include "battle/ZNWaveManager.h"
#include "data/ZNExternalSettings.h"
#include "data/ZNPlayerInfo.h"
#include "data/ZNStar.h"
#include "enemies/ZNAirEnemy2.h"
#include "enemies/ZNBossAir.h"
#include "enemies/ZNBossAir2.h"
#include "enemies/ZNBossGround.h"
#include "enemies/ZNBossSpace.h"
#include "enemies/ZNEnemy.h"
#include "enemies/ZNEnemyManager.h"
#include "enemies/ZNSpaceEnemy1.h"
#include "enemies/ZNTriangle.h"
#include "engine/core/Director.h"
#include "engine/platform/ImageCodec.h"
#include "engine/platform/Screenshot.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Scene.h"
#include "ui/ZNJoystick.h"
#include "ui/ZNLevelGui.h"
#include "ui/ZNWaveProgressBar.h"
#include "vq_game_services/game_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

using engine::Director;
using engine::InputEvent;
using engine::Vec2;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 600;
constexpr long kSeed = 20261225;
constexpr int kMaxFrames = 60 * 240;

struct WaveCase {
  int wave;  // shown number, 1-based
  ZNEnemyInfo::Model featured;
  const char* golden;
};

std::ostream& operator<<(std::ostream& out, const WaveCase& c) { return out << c.golden; }

// The picture is taken once a featured robot has been on screen this long.
constexpr int kShotAfterFrames = 20;
// Only the frame of the picture is drawn: the game runs the same whether a frame is drawn or not.
constexpr int kDrawEvery = 1000000;

class FlyersAndBossesScenarioTest : public testing::TestWithParam<WaveCase> {
 protected:
  void SetUp() override {
    auto options = testing_support::HeadlessGame::Options::levelInProcess(kWidth, kHeight);
    options.drawEvery = kDrawEvery;
    options.numberKeys = true;
    options.seed = kSeed;
    game.start(options);
  }

  // The robots kept alive by the test go before the game.
  void TearDown() override {
    seen.clear();
    game.finish();
  }

  void frame() {
    game.frame();
    ++frames;
  }

  // A player who finished the waves before `wave` and bought what such a player has.
  void prepareProfile(int wave) {
    ZNAppSettings::instance()->init();
    ZNPlayerInfo* player = ZNPlayerInfo::instance();
    player->init();
    ZNExternalSettings::instance()->init();
    for (int step = 0; step < ZNPlayerInfo::TUTORIAL_STEPS_COUNT; ++step) player->setTutorialStep(step, true);
    for (int i = 1; i < wave; ++i) player->saveGameOnLevelComplete();
    for (auto upgrade : {ZNPlayerInfo::BASE_UPGRADE_1, ZNPlayerInfo::BASE_UPGRADE_2, ZNPlayerInfo::GROUND_TURRET,
                         ZNPlayerInfo::AIR_TURRET, ZNPlayerInfo::MOON_UPGRADE_1, ZNPlayerInfo::MOON_UPGRADE_2}) {
      player->setUpgrade(upgrade, true);
    }
    player->setWeaponUpgrade(0, ZNPlayerInfo::WEAPON_MAX_TIER);
    player->setWeaponUpgrade(1, ZNPlayerInfo::WEAPON_MAX_TIER);
    player->addShields(1);
  }

  // The second air boss shows itself too briefly for the stars' flight: the player takes the
  // laser and keeps it on the boss even while it is unseen, so that it hits as soon as it shows.
  static bool laserWave(const WaveCase& c) { return c.featured == ZNEnemyInfo::BOSS_AIR2; }

  void pressKey(vq::game_services::KEYCODE code) {
    for (auto type : {InputEvent::Type::KeyDown, InputEvent::Type::KeyUp}) {
      InputEvent key;
      key.type = type;
      key.keyCode = code;
      game.backend().injectEvent(key);
    }
  }

  static ZNBossAir2* onScreenBox(ZNLevel* level) {
    for (const auto& robot : level->enemyManager()->getActiveEnemies()) {
      auto* box = dynamic_cast<ZNBossAir2*>(robot.get());
      if (box && box->alive && box->getPositionX() < level->screenSize().width) return box;
    }
    return nullptr;
  }

  // The featured model first (the finger is there to show it can be killed), else any robot.
  static ZNEnemy* nearestRobot(ZNLevel* level, ZNEnemyInfo::Model featured) {
    if (ZNEnemy* robot = nearestRobot(level, [featured](const ZNEnemy& r) { return r.getModel() == featured; })) {
      return robot;
    }
    return nearestRobot(level, [](const ZNEnemy&) { return true; });
  }

  template <class Filter>
  static ZNEnemy* nearestRobot(ZNLevel* level, Filter wanted) {
    ZNEnemy* nearest = nullptr;
    for (const auto& robot : level->enemyManager()->getActiveEnemies()) {
      if (!wanted(*robot)) continue;
      const Vec2 p = robot->getPosition();
      if (!robot->alive || p.x > level->screenSize().width || p.y > level->screenSize().height) continue;
      if (auto* triangle = dynamic_cast<ZNTriangle*>(robot.get()); triangle && triangle->isInvulnerable()) continue;
      if (auto* box = dynamic_cast<ZNBossAir2*>(robot.get()); box && box->isInvisible()) continue;
      if (!nearest || p.x < nearest->getPositionX()) nearest = robot;
    }
    return nearest;
  }

  // Where the manager places a robot of the featured model from a wave script.
  static bool enteredWhereItShould(const ZNEnemy& robot, const ZNLevel& level, Vec2 entry) {
    const float W = level.screenSize().width;
    const float H = level.screenSize().height;
    const float G = level.groundTop();
    const float h = robot.getContentSize().height * robot.getScaleY();
    ZNBase* base = level.base();
    switch (robot.getModel()) {
      case ZNEnemyInfo::TRIANGLE:
        return entry.x >= 0.37f * W && entry.x < 0.9f * W && entry.y >= G && entry.y < H;
      case ZNEnemyInfo::SPACE1_TORPEDO:
        return std::fabs(entry.x - (base->getPositionX() + 0.5f * base->scaledSize().width)) < 1 && entry.y > H;
      case ZNEnemyInfo::SPACE1:
        return std::fabs(entry.x - 1.1f * W) < 1 && std::fabs(entry.y - (H - h)) < 1;
      case ZNEnemyInfo::AIR1:
      case ZNEnemyInfo::AIR2:
        return std::fabs(entry.x - 1.1f * W) < 1 && entry.y > G && entry.y < H;
      case ZNEnemyInfo::BOSS_GROUND2_FLYING_DRON:
        return std::fabs(entry.x - 1.1f * W) < 1 && std::fabs(entry.y - (G + 2 * h)) < 1;
      case ZNEnemyInfo::BOSS_AIR:
      case ZNEnemyInfo::BOSS_AIR2:
        return std::fabs(entry.x - 1.1f * W) < 1 && std::fabs(entry.y - (G + 0.5f * (H - G))) < 1;
      case ZNEnemyInfo::BOSS_SPACE:
        return std::fabs(entry.x - 1.1f * W) < 1 &&
               std::fabs(entry.y - dynamic_cast<const ZNBossSpace&>(robot).getSpawnHeight()) < 1;
      default:  // on the ground; the cuttlefish's node stands higher, its body raised
        return std::fabs(entry.x - 1.1f * W) < 1 && entry.y > G && entry.y < G + h;
    }
  }

  testing_support::HeadlessGame game;
  int frames = 0;
  std::map<ZNEnemy*, engine::RefPtr<ZNEnemy>> seen;
};

TEST_P(FlyersAndBossesScenarioTest, TheWaveIsFoughtAndWon) {
  const WaveCase c = GetParam();
  prepareProfile(c.wave);
  ZNPlayerInfo* player = ZNPlayerInfo::instance();
  Director::getInstance()->runWithScene(ZNLevel::scene());

  int featured = 0, badEntries = 0, moved = 0, killedByPlayer = 0, featuredOnScreenFrames = 0;
  int shotsOrLaunches = 0, becameTargets = 0, others = 0;
  float baseLost = 0;
  std::map<ZNEnemy*, Vec2> entries;
  std::set<ZNEnemy*> movedSet;
  bool screenshotTaken = false;
  const int moneyAtStart = player->money();
  float lastBaseHp = -1;
  int lastArmageddon = -1000, armageddonsUsed = 0;
  // A boss's hit points as the wave bar shows them, after each hit.
  std::map<ZNEnemy*, float> lastBossHp;
  int bossHits = 0, barMismatches = 0;
  bool laserTaken = false;
  // Second air bosses that died, and those of them that showed themselves then.
  std::set<ZNEnemy*> boxesDead;
  int boxesDiedShown = 0;

  while (frames < kMaxFrames && player->getCurrentLevel() < c.wave) {
    frame();
    ZNLevel* level = ZNLevel::_instance;
    if (!level || !level->isBuilt()) continue;
    ZNEnemyManager* enemies = level->enemyManager();
    if (level->waveManager()->isRunning()) {
      ASSERT_EQ(level->waveManager()->waveIndex(), c.wave) << "the profile resumes at the wave";
    }
    if (ZNBase* base = level->base()) {
      if (lastBaseHp >= 0 && base->getHp() < lastBaseHp) baseLost += lastBaseHp - base->getHp();
      lastBaseHp = base->getHp();
    }

    bool featuredOnScreen = false;
    for (const auto& robot : enemies->getActiveEnemies()) {
      ZNEnemy* r = robot.get();
      if (!seen.count(r)) {
        seen[r] = robot;
        if (r->getModel() != c.featured) {
          ++others;
          continue;
        }
        // A robot's first active frame: its body was made after this frame's physics step.
        entries[r] = r->getPosition();
        ++featured;
        if (!enteredWhereItShould(*r, *level, r->getPosition())) {
          ++badEntries;
          ADD_FAILURE() << "model " << r->getModel() << " entered at " << r->getPositionX() << ", " << r->getPositionY();
        }
      }
      if (r->getModel() != c.featured) continue;
      if (ZNEnemyInfo::isBossModel(r->getModel())) {
        if (lastBossHp.count(r) && r->getHp() < lastBossHp[r]) {
          ++bossHits;
          ZNWaveProgressBar* bar = level->levelGui()->getWaveBar();
          const float full = bar->getBossBar()->getTexture()->contentSize().width;
          const float shown = bar->getBossBar()->getContentSize().width;
          const float expected = std::max(0.0f, r->getHp() / r->getMaxHp()) * full;
          if (std::fabs(shown - expected) > 1) {
            ++barMismatches;
            ADD_FAILURE() << "the bar shows " << shown << " of " << full << " for " << r->getHp() << " hit points";
          }
        }
        lastBossHp[r] = r->getHp();
      }
      if (entries.count(r) && !movedSet.count(r) && (r->getPosition() - entries[r]).length() > 5) {
        movedSet.insert(r);
        ++moved;
      }
      // Whole on screen, a triangle once it has formed, the second air boss while it shows itself.
      const Vec2 p = r->getPosition();
      const float halfWidth = 0.5f * r->getContentSize().width * r->getScaleX();
      auto* triangle = dynamic_cast<ZNTriangle*>(r);
      auto* box = dynamic_cast<ZNBossAir2*>(r);
      const bool shown = (!triangle || !triangle->isInvulnerable()) && (!box || !box->isInvisible());
      if (r->alive && shown && p.x > halfWidth && p.x + halfWidth < kWidth && p.y < kHeight) featuredOnScreen = true;
    }
    featuredOnScreenFrames = featuredOnScreen ? featuredOnScreenFrames + 1 : 0;
    for (const auto& [robot, kept] : seen) {
      auto* box = dynamic_cast<ZNBossAir2*>(robot);
      if (!box || box->alive || !boxesDead.insert(box).second) continue;
      if (!box->isInvisible()) ++boxesDiedShown;
    }

    // Like a player, it uses an armageddon when the base is in danger or when the walkers too tough
    // for the stars alone (the second boss, the cuttlefish) near it.
    const bool tough = c.featured == ZNEnemyInfo::BOSS_GROUND2 || c.featured == ZNEnemyInfo::CUTTLEFISH;
    const bool bossNear = tough && nearestRobot(level, [&c](const ZNEnemy& r) {
                            return r.getModel() == c.featured && r.getPositionX() < 0.45f * kWidth;
                          });
    // In the box's wave it waits until the box shows itself, so that the blow is a kill in sight.
    ZNBossAir2* box = laserWave(c) ? onScreenBox(level) : nullptr;
    const bool blowWaits = box && box->isInvisible();
    if ((bossNear || (level->base() && level->base()->getHp() < 50)) && !blowWaits && frames - lastArmageddon > 300 &&
        player->armageddons() > 0) {
      level->makeArmageddon();
      lastArmageddon = frames;
      ++armageddonsUsed;
    }

    if (laserWave(c) && !laserTaken) {
      pressKey(vq::game_services::KEYCODE_2);
      laserTaken = true;
    }
    if (ZNEnemy* target = box ? box : nearestRobot(level, c.featured)) {
      game.holdAimAt(level, target);
    } else {
      game.liftAim();
    }

    if (!screenshotTaken && featuredOnScreenFrames >= kShotAfterFrames) {
      engine::Image shot;
      ASSERT_TRUE(engine::captureFrame(game.backend().renderDevice(), shot));
      std::string error;
      EXPECT_TRUE(engine::savePng(shot, testing_support::outputDir() + "/" + c.golden + ".png", error)) << error;
      // Robots and explosions move between renderers' frames a little; most of the sky and the
      // ground do not.
      EXPECT_TRUE(testing_support::matchesGolden(shot, testing_support::goldenNameFor(c.golden, !game.backend().usesGpuRenderer()),
                                                 testing_support::ImageTolerance{16, 0.03}));
      screenshotTaken = true;
    }
    if (!screenshotTaken && featuredOnScreenFrames == kShotAfterFrames - 1) Director::getInstance()->drawNextFrame();
  }
  // A flying drone is in the air for a moment only, mostly beyond the right edge: the crawler it
  // becomes where it lands counts as the same robot.
  const bool crawlerCounts = c.featured == ZNEnemyInfo::BOSS_GROUND2_FLYING_DRON;
  for (const auto& [robot, kept] : seen) {
    const bool asFeatured = robot->getModel() == ZNEnemyInfo::BOSS_GROUND2_CRAWLING_DRON && crawlerCounts;
    if (asFeatured && !robot->alive && robot->wasKilledByPlayer()) ++killedByPlayer;
    if (robot->getModel() != c.featured) continue;
    if (!robot->alive && robot->wasKilledByPlayer()) ++killedByPlayer;
    if (auto* copter = dynamic_cast<ZNAirEnemy2*>(robot)) shotsOrLaunches += copter->getShotsFired();
    if (auto* saucer = dynamic_cast<ZNSpaceEnemy1*>(robot)) {
      shotsOrLaunches += saucer->getShotsFired() + saucer->getTorpedoesLaunched();
    }
    if (auto* triangle = dynamic_cast<ZNTriangle*>(robot); triangle && !triangle->isInvulnerable()) ++becameTargets;
    if (auto* airship = dynamic_cast<ZNBossAir*>(robot)) shotsOrLaunches += airship->getRocketsFired() + airship->getDronesDropped();
    if (auto* box = dynamic_cast<ZNBossAir2*>(robot)) shotsOrLaunches += box->getBulletsFired() + box->getTriangleCalls();
    if (auto* eye = dynamic_cast<ZNBossSpace*>(robot)) {
      shotsOrLaunches += eye->getTorpedoesDropped() + eye->getLaunches() + eye->getRingsSummoned();
    }
  }
  const int moneyEarned = player->money() - moneyAtStart;

  ASSERT_EQ(player->getCurrentLevel(), c.wave) << "wave " << c.wave << " was not completed in " << frames << " frames";
  EXPECT_GE(featured, 1);
  EXPECT_EQ(badEntries, 0);
  EXPECT_EQ(moved, featured) << "every featured robot moved";
  EXPECT_GE(killedByPlayer, 1) << "the player's fire killed one";
  EXPECT_GT(moneyEarned, 0);
  EXPECT_TRUE(screenshotTaken);
  if (ZNEnemyInfo::isBossModel(c.featured)) {
    EXPECT_GT(bossHits, 1) << "the boss was hit more than once";
    EXPECT_EQ(barMismatches, 0);
  }
  // How each attacks: bosses and summoners release robots of other models, gunners shoot, the
  // triangle turns into a target, the kamikazes and torpedoes are the attack themselves.
  switch (c.featured) {
    case ZNEnemyInfo::BOSS_GROUND:
    case ZNEnemyInfo::BOSS_GROUND2:
    case ZNEnemyInfo::CUTTLEFISH:
      EXPECT_GT(others, 0) << "it released shells, runners or drones";
      break;
    case ZNEnemyInfo::BOSS_AIR2:
      EXPECT_EQ(boxesDiedShown, 1) << "it was shot down while it showed itself";
      [[fallthrough]];
    case ZNEnemyInfo::BOSS_AIR:
    case ZNEnemyInfo::BOSS_SPACE:
      EXPECT_GT(shotsOrLaunches, 0) << "it attacked";
      EXPECT_GT(others, 0) << "its rockets, drones, bullets, triangles or torpedoes came";
      break;
    case ZNEnemyInfo::AIR2:
    case ZNEnemyInfo::SPACE1:
      EXPECT_GT(shotsOrLaunches, 0);
      break;
    case ZNEnemyInfo::TRIANGLE:
      EXPECT_EQ(becameTargets, featured);
      break;
    default:
      EXPECT_GT(killedByPlayer + static_cast<int>(baseLost), 0);
      break;
  }
  std::printf("wave %d: %d frames, %d featured (%d killed by the player), %d others, money %d, base lost %.1f, "
              "%d armageddons\n",
              c.wave, frames, featured, killedByPlayer, others, moneyEarned, static_cast<double>(baseLost),
              armageddonsUsed);
}

INSTANTIATE_TEST_SUITE_P(Waves, FlyersAndBossesScenarioTest,
                         testing::Values(WaveCase{4, ZNEnemyInfo::BOSS_GROUND, "battle_boss_ground"},
                                         WaveCase{16, ZNEnemyInfo::BOSS_GROUND2, "battle_boss_ground2"},
                                         WaveCase{5, ZNEnemyInfo::AIR1, "battle_air1"},
                                         WaveCase{7, ZNEnemyInfo::AIR2, "battle_air2"},
                                         WaveCase{10, ZNEnemyInfo::SPACE1_TORPEDO, "battle_torpedo"},
                                         WaveCase{11, ZNEnemyInfo::SPACE1, "battle_saucer"},
                                         WaveCase{13, ZNEnemyInfo::BOSS_GROUND2_FLYING_DRON, "battle_flying_drone"},
                                         WaveCase{15, ZNEnemyInfo::CUTTLEFISH, "battle_cuttlefish"},
                                         WaveCase{18, ZNEnemyInfo::TRIANGLE, "battle_triangle"},
                                         WaveCase{8, ZNEnemyInfo::BOSS_AIR, "battle_boss_air"},
                                         WaveCase{12, ZNEnemyInfo::BOSS_SPACE, "battle_boss_space"},
                                         WaveCase{20, ZNEnemyInfo::BOSS_AIR2, "battle_boss_air2"}),
                         [](const testing::TestParamInfo<WaveCase>& param) { return std::string(param.param.golden); });

}  // namespace
