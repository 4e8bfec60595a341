// The battle's frame cost with the ground robots of the heaviest scripted wave on screen at once and
// the moon firing stars into them, split into the Box2D step and everything else (the rest of the
// level's update, the robots' steps, the timed actions that drive their animations and the
// autorelease pool), in one run:
//   Battle/1         the wave's ground robots
//   Battle/4         four times as many
//   BattleWithEnemyBit/1, /4  the same with the enemy bit added to the ground robots' masks
//                    (0x017E, as first specified), so crowded robots are overlap-tested in pairs
//   MixedBattle/1, /4  the ground robots of that wave, the flyers (helicopters, kamikazes, saucers,
//                    torpedoes, drones, triangles) and cuttlefish of the wave with the most of them,
//                    and both ground bosses, with everything they launch during the run
// Robots stay alive (kills wait for the tutorial's second step, which this fresh profile has not
// done) and are moved back to the right outside the timing when they near the base, so the count
// stays at its peak. Nothing is drawn. Run from the repository root.

#include "app/ZNAppSettings.h"
#include "app/ZNLevelAssetsPreloader.h"
#include "battle/ZNContactListener.h"
#include "battle/ZNLevel.h"
#include "data/ZNExternalSettings.h"
#include "data/ZNPlayerInfo.h"
#include "enemies/ZNEnemy.h"
#include "enemies/ZNEnemyManager.h"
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
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kFrame = 1.0f / 60;
constexpr int kFramesPerRun = 600;
constexpr uint16 kEnemyBit = ZNContactListener::CATEGORY_ENEMY;

bool isGroundModel(int model) { return model == 0 || model == 1 || model == 3 || model == 4; }
bool isFlyerModel(int model) { return (model >= 5 && model <= 8) || model == 15 || model == 17 || model == 18; }

// The models of the scripted wave with the most robots that pass `wanted`.
std::vector<ZNEnemyInfo::Model> heaviestWave(bool (*wanted)(int), int* waveId) {
  std::vector<ZNEnemyInfo::Model> best;
  for (const ZNExternalSettings::WaveScript& wave : ZNExternalSettings::instance()->getWaves()) {
    std::vector<ZNEnemyInfo::Model> models;
    for (const ZNExternalSettings::WaveEntry& entry : wave.entries) {
      if (wanted(entry.model)) models.push_back(static_cast<ZNEnemyInfo::Model>(entry.model));
    }
    if (models.size() > best.size()) {
      best = models;
      *waveId = wave.id;
    }
  }
  return best;
}

engine::HeadlessBackend* gBackend = nullptr;

// One process-wide battle: the director on a headless screen, the game's singletons, a fresh profile.
void openGame() {
  static bool opened = false;
  if (opened) return;
  opened = true;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::string dir = (std::filesystem::temp_directory_path() / "gearfall-bench-battle").string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  engine::UserDefault::setStorageDirectory(dir);
  engine::FileUtils::getInstance()->addSearchPath("assets");
  engine::HeadlessConfig config;
  config.width = kWidth;
  config.height = kHeight;
  static engine::HeadlessBackend backend(config);
  gBackend = &backend;
  engine::Director::getInstance()->setBackend(&backend);
  engine::setLogSink([](const std::string&) {});
  ZNAppSettings::instance()->init();
  ZNPlayerInfo::instance()->init();
  ZNExternalSettings::instance()->init();
}

ZNLevel* freshLevel() {
  engine::Director* director = engine::Director::getInstance();
  if (director->getRunningScene()) {
    director->replaceScene(ZNLevel::scene());
  } else {
    director->runWithScene(ZNLevel::scene());
  }
  // The scene is replaced at the end of a frame; a second level finds its textures loaded and
  // builds at once, before it runs.
  for (int i = 0; i < 600 && (i < 2 || !(ZNLevel::_instance && ZNLevel::_instance->isBuilt())); ++i) {
    director->drawFrame();
    gBackend->waitForNextFrame(director->getAnimationInterval());
  }
  ZNLevel* level = ZNLevel::_instance;
  return level && level->isBuilt() ? level : nullptr;
}

// Robots near the base go back to the right half, so that none reaches it; flyers that sank to
// the ground (or fell through it) go back up to the sky.
void keepRobotsOnScreen(ZNLevel* level) {
  const float W = level->screenSize().width;
  const float sky = level->freeYByRatio(0.8f) * ZNLevel::PIXELS_TO_METERS;
  const float low = level->groundTop() * ZNLevel::PIXELS_TO_METERS;
  for (const auto& robot : level->enemyManager()->getActiveEnemies()) {
    b2Body* body = robot->getBody();
    if (!body) continue;
    b2Vec2 p = body->GetPosition();
    if (robot->getPositionX() < 0.45f * W) p.x += 0.5f * W * ZNLevel::PIXELS_TO_METERS;
    if (robot->getFlightKind() == 1 && p.y < low) p.y = sky;
    body->SetTransform(p, body->GetAngle());
  }
}

void addEnemyBit(ZNLevel* level) {
  for (const auto& robot : level->enemyManager()->getActiveEnemies()) {
    if (!robot->getBody() || robot->getFlightKind() != 0) continue;
    for (b2Fixture* f = robot->getBody()->GetFixtureList(); f; f = f->GetNext()) {
      b2Filter filter = f->GetFilterData();
      filter.maskBits = static_cast<uint16>(filter.maskBits | kEnemyBit);
      f->SetFilterData(filter);
    }
  }
}

struct Split {
  double physicsPerFrame = 0;  // seconds
  double logicPerFrame = 0;
  long frames = 0;
};
std::map<std::string, Split> gSplits;

void runBattle(benchmark::State& state, const char* name, bool withEnemyBit, bool withFlyers) {
  openGame();
  ZNLevel* level = freshLevel();
  if (!level) {
    state.SkipWithError("the level was not built");
    return;
  }
  int waveId = 0, flyersWaveId = 0;
  std::vector<ZNEnemyInfo::Model> wave = heaviestWave(isGroundModel, &waveId);
  if (withFlyers) {
    for (ZNEnemyInfo::Model model : heaviestWave(isFlyerModel, &flyersWaveId)) wave.push_back(model);
    wave.push_back(ZNEnemyInfo::BOSS_GROUND);
    wave.push_back(ZNEnemyInfo::BOSS_GROUND2);
  }
  const int copies = static_cast<int>(state.range(0));
  ZNEnemyManager* enemies = level->enemyManager();
  const float W = level->screenSize().width;
  int placed = 0;
  const int count = static_cast<int>(wave.size()) * copies;
  for (int c = 0; c < copies; ++c) {
    for (ZNEnemyInfo::Model model : wave) {
      if (ZNEnemy* robot = enemies->addEnemyWithModel(model)) {
        // Triangles form where they were placed; the rest spread over the right half.
        if (model != ZNEnemyInfo::TRIANGLE) {
          robot->setPositionX(W * (0.5f + 0.5f * static_cast<float>(placed) / static_cast<float>(count)));
        }
        ++placed;
      }
    }
  }
  engine::Scheduler& scheduler = engine::Director::getInstance()->getScheduler();
  scheduler.update(kFrame);
  if (withEnemyBit) addEnemyBit(level);
  // The moon fires at the robots for the whole run.
  level->joystick()->active = true;
  level->joystick()->angle = -15;

  Clock::time_point physicsStart;
  double physics = 0;
  level->setUpdateObserver([&](ZNLevel::UpdateStep step) {
    if (step == ZNLevel::UpdateStep::Physics) physicsStart = Clock::now();
    if (step == ZNLevel::UpdateStep::BodiesToNodes) {
      physics += std::chrono::duration<double>(Clock::now() - physicsStart).count();
    }
  });

  double total = 0;
  long frames = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    scheduler.update(kFrame);
    engine::AutoreleasePool::current().drain();
    total += std::chrono::duration<double>(Clock::now() - start).count();
    ++frames;
    if (frames % 30 == 0) {
      state.PauseTiming();
      keepRobotsOnScreen(level);
      state.ResumeTiming();
    }
  }
  level->setUpdateObserver(nullptr);
  state.counters["robots"] = placed;
  state.counters["robots_at_end"] = static_cast<double>(enemies->getActiveEnemies().size());
  state.counters["bodies"] = level->world()->GetBodyCount();
  state.counters["box2d_us"] = 1e6 * physics / static_cast<double>(frames);
  state.counters["logic_us"] = 1e6 * (total - physics) / static_cast<double>(frames);
  state.counters["logic/box2d"] = physics > 0 ? (total - physics) / physics : 0;
  state.SetLabel("wave " + std::to_string(waveId) + (withFlyers ? " + flyers of wave " + std::to_string(flyersWaveId) : ""));
  // With repetitions the quietest run of each part is kept: the machine's other load only adds.
  Split& split = gSplits[std::string(name) + "/" + std::to_string(copies)];
  const double physicsPerFrame = physics / static_cast<double>(frames);
  const double logicPerFrame = (total - physics) / static_cast<double>(frames);
  if (split.frames == 0 || physicsPerFrame < split.physicsPerFrame) split.physicsPerFrame = physicsPerFrame;
  if (split.frames == 0 || logicPerFrame < split.logicPerFrame) split.logicPerFrame = logicPerFrame;
  split.frames += frames;
}

void Battle(benchmark::State& state) { runBattle(state, "Battle", false, false); }
void BattleWithEnemyBit(benchmark::State& state) { runBattle(state, "BattleWithEnemyBit", true, false); }
void MixedBattle(benchmark::State& state) { runBattle(state, "MixedBattle", false, true); }

BENCHMARK(Battle)->Arg(1)->Arg(4)->Iterations(kFramesPerRun)->Unit(benchmark::kMicrosecond);
BENCHMARK(BattleWithEnemyBit)->Arg(1)->Arg(4)->Iterations(kFramesPerRun)->Unit(benchmark::kMicrosecond);
BENCHMARK(MixedBattle)->Arg(1)->Arg(4)->Iterations(kFramesPerRun)->Unit(benchmark::kMicrosecond);

double perFrameMicros(const Split& s, bool physics) { return 1e6 * (physics ? s.physicsPerFrame : s.logicPerFrame); }

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  for (const char* name : {"Battle", "BattleWithEnemyBit", "MixedBattle"}) {
    auto one = gSplits.find(std::string(name) + "/1");
    auto four = gSplits.find(std::string(name) + "/4");
    if (one == gSplits.end() || four == gSplits.end()) continue;
    std::printf("%s: logic %.1f us vs Box2D %.1f us (x%.2f); 4x robots: logic %.1f us vs Box2D %.1f us (x%.2f); "
                "logic 4x/1x %.2f, Box2D 4x/1x %.2f\n",
                name, perFrameMicros(one->second, false), perFrameMicros(one->second, true),
                perFrameMicros(one->second, false) / perFrameMicros(one->second, true),
                perFrameMicros(four->second, false), perFrameMicros(four->second, true),
                perFrameMicros(four->second, false) / perFrameMicros(four->second, true),
                perFrameMicros(four->second, false) / perFrameMicros(one->second, false),
                perFrameMicros(four->second, true) / perFrameMicros(one->second, true));
  }
  benchmark::Shutdown();
  engine::Director::destroyInstance();
  return 0;
}
