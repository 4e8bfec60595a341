// The projectile manager's frame cost against the Box2D step of the same world, in one run: 200
// stars in the air (fans of six, fired up and topped up outside the timing as they land) and a
// held laser ray crossing a row of 100 robots, each hurt once per damage interval with its laser
// flash. Both parts are timed inside real level frames through the level's update observer:
//   Projectiles     the manager's update: ray damage sorted by x, removals, the ray cast
//   box2d_us        the world's step in the same frames
//   frame_us        the whole frame: the level's update, the stars' traces and every timed action
// The robots are bare enemy bodies that only count their hits. Nothing is drawn. Run from the
// repository root.

#include "app/ZNAppSettings.h"
#include "app/ZNLevelAssetsPreloader.h"
#include "arsenal/ZNMoon.h"
#include "arsenal/ZNProjectileManager.h"
#include "arsenal/ZNStarProjectile.h"
#include "battle/ZNContactListener.h"
#include "battle/ZNLevel.h"
#include "data/ZNExternalSettings.h"
#include "data/ZNPlayerInfo.h"
#include "data/ZNRay.h"
#include "data/ZNStar.h"
#include "enemies/ZNEnemy.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "ui/ZNJoystick.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kFrame = 1.0f / 60;
constexpr int kStars = 200;
constexpr int kRobots = 100;

// A robot that stands still on the ray and keeps count of what hits it.
class BenchRobot : public ZNEnemy {
 public:
  static BenchRobot* create() {
    auto* robot = new BenchRobot();
    return engine::autoreleaseIfInit(robot, robot->init());
  }
  void createBody(b2World* world) override {
    body = ZNProjectile::createSensorBody(world, this, getPosition(), engine::Size(3, 10), 0,
                                          ZNContactListener::CATEGORY_ENEMY, 0x017E);
  }
  void applyImpulse() override {}
  void start() override {}
  void setDamage(float, ZNProjectile::Type) override { ++hits; }
  long hits = 0;

 private:
  BenchRobot() : ZNEnemy(ZNEnemyInfo::GROUND1, 0, 1, Defaults{0.1f, 1.0f, 1.0f, 0}) {}
};

engine::HeadlessBackend* gBackend = nullptr;

ZNLevel* openLevel() {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::string dir = (std::filesystem::temp_directory_path() / "gearfall-bench-projectiles").string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  engine::UserDefault::setStorageDirectory(dir);
  engine::FileUtils::getInstance()->addSearchPath("assets");
  engine::HeadlessConfig config;
  config.width = kWidth;
  config.height = kHeight;
  static engine::HeadlessBackend backend(config);
  gBackend = &backend;
  engine::Director* director = engine::Director::getInstance();
  director->setBackend(&backend);
  engine::setLogSink([](const std::string&) {});
  ZNAppSettings::instance()->init();
  ZNPlayerInfo::instance()->init();
  ZNExternalSettings::instance()->init();
  director->runWithScene(ZNLevel::scene());
  for (int i = 0; i < 600 && !(ZNLevel::_instance && ZNLevel::_instance->isBuilt()); ++i) {
    director->drawFrame();
    gBackend->waitForNextFrame(director->getAnimationInterval());
  }
  ZNLevel* level = ZNLevel::_instance;
  return level && level->isBuilt() ? level : nullptr;
}

// Fans straight up, so that the stars stay in the air for seconds.
void topUpStars(ZNLevel* level) {
  ZNProjectileManager* manager = level->projectileManager();
  level->joystick()->angle = 90;
  while (manager->stars().size() < kStars) manager->addStar();
  level->joystick()->angle = 0;
}

void BM_Projectiles(benchmark::State& state) {
  static ZNLevel* level = openLevel();
  if (!level) {
    state.SkipWithError("the level was not built");
    return;
  }
  ZNProjectileManager* manager = level->projectileManager();
  ZNStar::instance()->setTier(5);
  level->setSelectedWeapon(ZNRay::instance());

  const engine::Vec2 moon = level->moon()->getPosition();
  const float spacing = 0.6f * (static_cast<float>(kWidth) - moon.x) / kRobots;
  std::vector<engine::RefPtr<BenchRobot>> robots;
  for (int i = 0; i < kRobots; ++i) {
    BenchRobot* robot = BenchRobot::create();
    robot->setPosition(moon.x + 80 + spacing * static_cast<float>(i), moon.y);
    robot->createBody(level->world());
    level->enemyLayer()->addChild(robot);
    robots.push_back(robot);
  }
  topUpStars(level);
  level->joystick()->angle = 0;
  if (!manager->currentRay()) manager->addRayProjectile();

  Clock::time_point physicsStart, projectilesStart;
  double physics = 0, projectiles = 0;
  level->setUpdateObserver([&](ZNLevel::UpdateStep step) {
    const Clock::time_point now = Clock::now();
    if (step == ZNLevel::UpdateStep::Physics) physicsStart = now;
    if (step == ZNLevel::UpdateStep::BodiesToNodes) physics += std::chrono::duration<double>(now - physicsStart).count();
    if (step == ZNLevel::UpdateStep::Projectiles) projectilesStart = now;
    if (step == ZNLevel::UpdateStep::CreateFragments) {
      projectiles += std::chrono::duration<double>(now - projectilesStart).count();
    }
  });

  engine::Scheduler& scheduler = engine::Director::getInstance()->getScheduler();
  long frames = 0;
  double starsSeen = 0, total = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    scheduler.update(kFrame);
    engine::AutoreleasePool::current().drain();
    total += std::chrono::duration<double>(Clock::now() - start).count();
    ++frames;
    starsSeen += static_cast<double>(manager->stars().size());
    if (frames % 20 == 0) {
      state.PauseTiming();
      topUpStars(level);
      state.ResumeTiming();
    }
  }
  level->setUpdateObserver(nullptr);

  long hits = 0;
  for (const auto& robot : robots) hits += robot->hits;
  for (const auto& robot : robots) {
    robot->destroyBody();
    robot->removeFromParent();
  }
  const double perFrame = static_cast<double>(frames);
  state.counters["stars"] = starsSeen / perFrame;
  state.counters["ray_hits_per_frame"] = static_cast<double>(hits) / perFrame;
  state.counters["frame_us"] = 1e6 * total / perFrame;
  state.counters["box2d_us"] = 1e6 * physics / perFrame;
  state.counters["projectiles_us"] = 1e6 * projectiles / perFrame;
  state.counters["projectiles/box2d"] = physics > 0 ? projectiles / physics : 0;
}

BENCHMARK(BM_Projectiles)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
