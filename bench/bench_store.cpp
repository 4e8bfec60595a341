// What a save costs, against the floor of one durable file write, in one run:
//   DurableWriteFloor   writeFileDurably() of the store text a played profile makes
//   StoreFlush          one changed value and UserDefault::flush(): the previous generation and the
//                       new file, each written durably
//   ProfileStockChange  ZNPlayerInfo::addShields(1): every protected value encoded and sealed
//                       anew, then the flush
//   ProfileStart        ZNPlayerInfo::init() on that store: load, verify the seal, decode
//   ProfilePurchase     ZNPlayerInfo::buyUpgrade() of stored money: spend and store, one flush
//   ProfileSpendThenStore  the same purchase as removeMoney() then setUpgrade(): two flushes
// Runs in a scratch folder under the system's temporary folder (set TMPDIR to pick the disk).

#include "data/ZNAchievementManager.h"
#include "data/ZNPlayerInfo.h"
#include "engine/base/Log.h"
#include "engine/storage/DurableWrite.h"
#include "engine/storage/UserDefault.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path& scratch() {
  static const fs::path dir = [] {
    fs::path path = fs::temp_directory_path() / ("gearfall-bench-store-" + std::to_string(::getpid()));
    fs::create_directories(path);
    engine::UserDefault::setStorageDirectory(path.string());
    engine::setLogSink([](const std::string&) {});
    return path;
  }();
  return dir;
}

void dropProfile() {
  ZNPlayerInfo::releaseInstance();
  ZNAchievementManager::releaseInstance();
  engine::UserDefault::destroyInstance();
}

// A profile with stocks, upgrades, progress and tutorial steps on disk; answers the file's text.
std::string playedProfile() {
  scratch();
  dropProfile();
  ZNPlayerInfo* p = ZNPlayerInfo::instance();
  p->init();
  p->reset();
  p->addPermanentMoney(2345);
  p->addShields(3);
  p->setUpgrade(ZNPlayerInfo::GROUND_TURRET, true);
  p->setWeaponUpgrade(0, 3);
  for (int step = 0; step < 5; ++step) p->setTutorialStep(step, true);
  ZNAchievementManager::instance()->saveAchievements();
  std::ifstream in(engine::UserDefault::getInstance()->filePath(), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void DurableWriteFloor(benchmark::State& state) {
  const std::string text = playedProfile();
  dropProfile();
  const std::string path = (scratch() / "floor.txt").string();
  std::string error;
  for (auto _ : state) {
    if (!engine::writeFileDurably(path, text, error)) state.SkipWithError(error.c_str());
  }
  state.SetLabel(std::to_string(text.size()) + " bytes");
}

void StoreFlush(benchmark::State& state) {
  playedProfile();
  dropProfile();
  engine::UserDefault* store = engine::UserDefault::getInstance();
  int n = 0;
  for (auto _ : state) {
    store->setIntegerForKey("benchCounter", ++n);
    if (!store->flush()) state.SkipWithError("flush failed");
  }
  dropProfile();
}

void ProfileStockChange(benchmark::State& state) {
  playedProfile();
  ZNPlayerInfo* p = ZNPlayerInfo::instance();
  for (auto _ : state) p->addShields(1);
  dropProfile();
}

void ProfileStart(benchmark::State& state) {
  playedProfile();
  dropProfile();
  for (auto _ : state) {
    ZNPlayerInfo::instance()->init();
    state.PauseTiming();
    dropProfile();
    state.ResumeTiming();
  }
}

// Each purchase needs the money back and the good unbought; that is not timed.
template <class Buy>
void timePurchases(benchmark::State& state, Buy buy) {
  playedProfile();
  ZNPlayerInfo* p = ZNPlayerInfo::instance();
  for (auto _ : state) {
    state.PauseTiming();
    p->addPermanentMoney(3000);
    p->setUpgrade(ZNPlayerInfo::AIR_TURRET, false);
    state.ResumeTiming();
    buy(p);
  }
  dropProfile();
}

void ProfilePurchase(benchmark::State& state) {
  timePurchases(state, [&state](ZNPlayerInfo* p) {
    if (!p->buyUpgrade(ZNPlayerInfo::AIR_TURRET, 3000)) state.SkipWithError("refused");
  });
}

void ProfileSpendThenStore(benchmark::State& state) {
  timePurchases(state, [](ZNPlayerInfo* p) {
    p->removeMoney(3000);
    p->setUpgrade(ZNPlayerInfo::AIR_TURRET, true);
  });
}

BENCHMARK(DurableWriteFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(StoreFlush)->Unit(benchmark::kMicrosecond);
BENCHMARK(ProfileStockChange)->Unit(benchmark::kMicrosecond);
BENCHMARK(ProfileStart)->Unit(benchmark::kMicrosecond);
BENCHMARK(ProfilePurchase)->Unit(benchmark::kMicrosecond);
BENCHMARK(ProfileSpendThenStore)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) times[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double floor = reporter.times["DurableWriteFloor"];
  for (const char* name :
       {"StoreFlush", "ProfileStockChange", "ProfileStart", "ProfilePurchase", "ProfileSpendThenStore"}) {
    if (floor > 0 && reporter.times.count(name)) {
      std::printf("%s / one durable write: %.2f\n", name, reporter.times[name] / floor);
    }
  }
  fs::remove_all(scratch());
  benchmark::Shutdown();
  return 0;
}
