// The battle's frame cost at the peak of the heaviest wave script, the moon firing all the while, in
// one run:
//   Wave/1             every entry of the script with the most entries (wave 31: 100 robots of
//                      every regular model, walkers, gunners, flyers, saucers and torpedoes) on the
//                      field at once, frames simulated without drawing
//   Wave/4             four times as many robots
//   WaveDrawn/1        the same as Wave/1 with every frame drawn by the headless renderer at
//                      1280 x 720 and finished (a pixel read back), as a player's frame
//   WaveWithEnemyBit/1, /4  Wave with the enemy bit added to the ground robots' masks (0x017E, as
//                      first specified), so crowded robots are overlap-tested in pairs
//   MixedBattle/1, /4  the ground robots of the heaviest ground wave, the flyers of the wave with
//                      the most of them, and both ground bosses, with everything they launch
// Each frame is a whole director frame (input, the level's update, the robots' timed actions, the
// autorelease pool), split into the Box2D step and everything else. A finger held on the screen
// through the headless backend's touch path aims the moon at the most urgent robot. Robots stay
// alive (kills wait for the tutorial's second step, which this fresh profile has not done), the
// base is shielded, and robots near the base are moved back to the right outside the timing, so
// the count stays at its peak. Run from the repository root, on one core for the simulated figures:
//   taskset -c 2 build/test-plain/bench/bench_battle

#include "app/ZNAppSettings.h"
#include "app/ZNLevelAssetsPreloader.h"
#include "arsenal/ZNBase.h"
#include "arsenal/ZNMoon.h"
#include "battle/ZNContactListener.h"
#include "battle/ZNLevel.h"
#include "data/ZNExternalSettings.h"
#include "data/ZNPlayerInfo.h"
#include "enemies/ZNEnemy.h"
#include "enemies/ZNEnemyManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "ui/ZNJoystick.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using engine::InputEvent;
using engine::Vec2;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFramesPerRun = 600;
constexpr int kDrawnFramesPerRun = 120;
constexpr int kFinger = 1;
constexpr uint16 kEnemyBit = ZNContactListener::CATEGORY_ENEMY;
// Frames between drawn frames when only the simulation is measured.
constexpr int kNeverDrawn = 1 << 30;

bool anyModel(int) { return true; }
bool isGroundModel(int model) { return model == 0 || model == 1 || model == 3 || model == 4; }
bool isFlyerModel(int model) { return (model >= 5 && model <= 8) || model == 15 || model == 17 || model == 18; }

// The models of the scripted wave with the most entries that pass `wanted`.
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

void frame() {
  engine::Director* director = engine::Director::getInstance();
  director->drawFrame();
  gBackend->waitForNextFrame(director->getAnimationInterval());
}

ZNLevel* freshLevel() {
  engine::Director* director = engine::Director::getInstance();
  director->setDrawInterval(kNeverDrawn);
  if (director->getRunningScene()) {
    director->replaceScene(ZNLevel::scene());
  } else {
    director->runWithScene(ZNLevel::scene());
  }
  // The scene is replaced at the end of a frame; a second level finds its textures loaded and
  // builds at once, before it runs.
  for (int i = 0; i < 600 && (i < 2 || !(ZNLevel::_instance && ZNLevel::_instance->isBuilt())); ++i) frame();
  ZNLevel* level = ZNLevel::_instance;
  return level && level->isBuilt() ? level : nullptr;
}

// The living robot on screen nearest the base: the one a player shoots first.
ZNEnemy* mostUrgentRobot(ZNLevel* level) {
  ZNEnemy* urgent = nullptr;
  for (const auto& robot : level->enemyManager()->getActiveEnemies()) {
    if (!robot->alive || robot->getPositionX() > level->screenSize().width) continue;
    if (!urgent || robot->getPositionX() < urgent->getPositionX()) urgent = robot;
  }
  return urgent;
}

// The finger held on the screen, moved each frame to where the aiming stick points from the moon
// at the most urgent robot; it goes through the backend's event queue as a player's touch does.
void holdFireAt(ZNLevel* level, bool& fingerDown) {
  ZNEnemy* robot = mostUrgentRobot(level);
  if (!robot) return;
  const Vec2 moon = level->moon()->getPosition();
  const float angle = std::atan2(robot->getPositionY() - moon.y, robot->getPositionX() - moon.x);
  const Vec2 centre = level->joystick()->getPosition();
  const Vec2 finger(centre.x + 100 * std::cos(angle), centre.y + 100 * std::sin(angle));
  gBackend->injectTouch(fingerDown ? InputEvent::Type::TouchMoved : InputEvent::Type::TouchBegan, kFinger, finger);
  fingerDown = true;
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

// Reading one pixel back makes the renderer finish the frame, so the time includes rasterising.
void finishFrame() {
  uint8_t pixel[4];
  SDL_Rect one{0, 0, 1, 1};
  SDL_RenderReadPixels(gBackend->sdlDevice().sdlRenderer(), &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
  benchmark::DoNotOptimize(pixel);
}

struct Scene {
  bool mixed = false;        // ground wave + flyers + ground bosses instead of the heaviest script
  bool enemyBit = false;
  bool drawn = false;
};

struct Split {
  double frame = 0;  // seconds per frame, the quietest repetition
  double physics = 0;
  bool seen = false;
};
std::map<std::string, Split> gSplits;

std::vector<ZNEnemyInfo::Model> robotsOf(const Scene& scene, std::string& label) {
  int waveId = 0, flyersWaveId = 0;
  if (!scene.mixed) {
    std::vector<ZNEnemyInfo::Model> wave = heaviestWave(anyModel, &waveId);
    label = "wave " + std::to_string(waveId);
    return wave;
  }
  std::vector<ZNEnemyInfo::Model> wave = heaviestWave(isGroundModel, &waveId);
  for (ZNEnemyInfo::Model model : heaviestWave(isFlyerModel, &flyersWaveId)) wave.push_back(model);
  wave.push_back(ZNEnemyInfo::BOSS_GROUND);
  wave.push_back(ZNEnemyInfo::BOSS_GROUND2);
  label = "ground of wave " + std::to_string(waveId) + " + flyers of wave " + std::to_string(flyersWaveId);
  return wave;
}

// Models this build cannot make yet are left out (the enemy manager builds none for them) and
// counted, so the figures say what they cover.
int placeRobots(ZNLevel* level, const std::vector<ZNEnemyInfo::Model>& wave, int copies, int* missing) {
  ZNEnemyManager* enemies = level->enemyManager();
  const float W = level->screenSize().width;
  const int count = static_cast<int>(wave.size()) * copies;
  int placed = 0;
  *missing = 0;
  for (int c = 0; c < copies; ++c) {
    for (ZNEnemyInfo::Model model : wave) {
      ZNEnemy* robot = enemies->addEnemyWithModel(model);
      if (!robot) {
        ++*missing;
        continue;
      }
      // Triangles form where they were placed; the rest spread over the right half.
      if (model != ZNEnemyInfo::TRIANGLE) {
        robot->setPositionX(W * (0.5f + 0.5f * static_cast<float>(placed) / static_cast<float>(count)));
      }
      ++placed;
    }
  }
  return placed;
}

void runBattle(benchmark::State& state, const char* name, Scene scene) {
  openGame();
  ZNLevel* level = freshLevel();
  if (!level) {
    state.SkipWithError("the level was not built");
    return;
  }
  std::string label;
  const std::vector<ZNEnemyInfo::Model> wave = robotsOf(scene, label);
  const int copies = static_cast<int>(state.range(0));
  int missing = 0;
  const int placed = placeRobots(level, wave, copies, &missing);
  // The gunners' shots would bring the base down, and a lost base pauses the battle.
  level->base()->addShield(1e9f);
  frame();
  if (scene.enemyBit) addEnemyBit(level);
  bool fingerDown = false;
  holdFireAt(level, fingerDown);
  frame();

  engine::Director* director = engine::Director::getInstance();
  director->setDrawInterval(scene.drawn ? 1 : kNeverDrawn);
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
    holdFireAt(level, fingerDown);
    const Clock::time_point start = Clock::now();
    director->drawFrame();
    if (scene.drawn) finishFrame();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    total += seconds;
    gBackend->waitForNextFrame(director->getAnimationInterval());
    if (++frames % 30 == 0) keepRobotsOnScreen(level);
  }
  level->setUpdateObserver(nullptr);
  if (level->isLevelPaused() || level->base()->isLost()) {
    state.SkipWithError("the battle stopped during the run");
    return;
  }
  const double framesRun = static_cast<double>(frames);
  state.counters["robots"] = placed;
  state.counters["models_missing"] = missing;
  state.counters["robots_at_end"] = static_cast<double>(level->enemyManager()->getActiveEnemies().size());
  state.counters["bodies"] = level->world()->GetBodyCount();
  state.counters["box2d_us"] = 1e6 * physics / framesRun;
  state.counters["rest_us"] = 1e6 * (total - physics) / framesRun;
  state.counters["rest/box2d"] = physics > 0 ? (total - physics) / physics : 0;
  state.SetLabel(label + (scene.drawn ? ", " + gBackend->rendererName() : std::string()));
  // With repetitions the quietest run is kept: the machine's other load only adds.
  Split& split = gSplits[std::string(name) + "/" + std::to_string(copies)];
  if (!split.seen || total / framesRun < split.frame) {
    split.frame = total / framesRun;
    split.physics = physics / framesRun;
    split.seen = true;
  }
}

void Wave(benchmark::State& state) { runBattle(state, "Wave", Scene{}); }
void WaveDrawn(benchmark::State& state) { runBattle(state, "WaveDrawn", Scene{false, false, true}); }
void WaveWithEnemyBit(benchmark::State& state) { runBattle(state, "WaveWithEnemyBit", Scene{false, true, false}); }
void MixedBattle(benchmark::State& state) { runBattle(state, "MixedBattle", Scene{true, false, false}); }

BENCHMARK(Wave)->Arg(1)->Arg(4)->Iterations(kFramesPerRun)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(WaveDrawn)->Arg(1)->Iterations(kDrawnFramesPerRun)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(WaveWithEnemyBit)->Arg(1)->Arg(4)->Iterations(kFramesPerRun)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(MixedBattle)->Arg(1)->Arg(4)->Iterations(kFramesPerRun)->UseManualTime()->Unit(benchmark::kMicrosecond);

double micros(double seconds) { return 1e6 * seconds; }

// The figures the aims are stated in, from the splits of this run.
void printSummary() {
  for (const char* name : {"Wave", "WaveWithEnemyBit", "MixedBattle"}) {
    auto one = gSplits.find(std::string(name) + "/1");
    auto four = gSplits.find(std::string(name) + "/4");
    if (one == gSplits.end() || four == gSplits.end()) continue;
    const Split& a = one->second;
    const Split& b = four->second;
    std::printf("%s: frame %.1f us (Box2D %.1f, rest %.1f, rest/Box2D %.2f); 4x robots: frame %.1f us (Box2D %.1f, "
                "rest %.1f, rest/Box2D %.2f); growth 4x/1x: frame %.2f, Box2D %.2f, rest %.2f\n",
                name, micros(a.frame), micros(a.physics), micros(a.frame - a.physics),
                (a.frame - a.physics) / a.physics, micros(b.frame), micros(b.physics), micros(b.frame - b.physics),
                (b.frame - b.physics) / b.physics, b.frame / a.frame, b.physics / a.physics,
                (b.frame - b.physics) / (a.frame - a.physics));
  }
  auto simulated = gSplits.find("Wave/1");
  auto drawn = gSplits.find("WaveDrawn/1");
  if (simulated != gSplits.end() && drawn != gSplits.end()) {
    std::printf("WaveDrawn: frame with drawing at %dx%d %.1f us, %.1f x the simulated frame\n", kWidth, kHeight,
                micros(drawn->second.frame), drawn->second.frame / simulated->second.frame);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  printSummary();
  benchmark::Shutdown();
  engine::Director::destroyInstance();
  return 0;
}
