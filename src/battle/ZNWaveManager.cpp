/*
 * Turns the wave scripts into timed launches, with two countdowns driven by update(): one to the
 * next robot, one to the next wave. initWaves() has to run before start(), since it fills the list
 * and sets the position that startNexyWave() advances. Starting a wave takes its first entry; each
 * launch then takes the following one until none is left. After that the manager waits for a call
 * of startNexyWave() with a delay, and update() turns the end of that delay into the next start.
 */
#include "battle/ZNWaveManager.h"

#include "app/ZNSoundManager.h"
#include "battle/ZNLevel.h"
#include "battle/ZNSky.h"
#include "data/ZNExternalSettings.h"
#include "data/ZNPlayerInfo.h"
#include "enemies/ZNEnemy.h"
#include "enemies/ZNEnemyManager.h"
#include "engine/base/Log.h"
#include "tutorial/ZNTutorialManager.h"
#include "ui/ZNLevelGui.h"
#include "ui/ZNWaveProgressBar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The wave scripts' positions of the waves that repeat: 21 to 40.
constexpr std::size_t kFirstLoopWave = 20;

// The upper bound is inclusive: 600 passes, while 0, -1, NaN and 601 give the fallback.
float checkedInterval(float value, float fallback, const char* what) {
  if (std::isfinite(value) && value > 0 && value <= ZNWaveManager::MAX_INTERVAL) return value;
  engine::log("ZNWaveManager: %s interval %g is out of range, using %g", what, static_cast<double>(value),
              static_cast<double>(fallback));
  return fallback;
}

}  // namespace

ZNWaveManager* ZNWaveManager::create() {
  auto* manager = new ZNWaveManager();
  return engine::autoreleaseIfInit(manager, manager->init());
}

bool ZNWaveManager::init() { return true; }

// Entries naming no known model are dropped; intervals that are not positive, finite and sane read
// as one second (a countdown at 0 would never launch).
void ZNWaveManager::initWaves() {
  const ZNExternalSettings* settings = ZNExternalSettings::instance();
  waveInterval = checkedInterval(settings->getWaveInterval(), DEFAULT_WAVE_INTERVAL, "wave");
  waves.clear();
  for (const ZNExternalSettings::WaveScript& script : settings->getWaves()) {
    // A negative id becomes 0 here; converted to unsigned directly, -1 would turn into a huge wave
    // number.
    ZNEnemyWave wave(static_cast<unsigned>(std::max(script.id, 0)));
    for (const ZNExternalSettings::WaveEntry& entry : script.entries) {
      if (!ZNEnemyInfo::isKnownModel(entry.model)) {
        engine::log("ZNWaveManager: wave %d names unknown model %d; entry dropped", script.id, entry.model);
        continue;
      }
      wave.addEnemy(ZNEnemyInfo(checkedInterval(entry.interval, DEFAULT_ENTRY_INTERVAL, "entry"),
                                static_cast<ZNEnemyInfo::Model>(entry.model)));
    }
    // A wave left without entries still takes its place, so later waves keep their positions;
    // startNexyWave() deals with the empty one.
    waves.push_back(wave);
  }
  loopWaves.clear();
  // The size test keeps the start iterator inside the list. With 40 scripts, positions 20 to 39
  // are copied; with 20 or fewer nothing loops, and play stops after the last script.
  if (waves.size() > kFirstLoopWave) loopWaves.assign(waves.begin() + kFirstLoopWave, waves.end());
  if (waves.empty()) engine::log("ZNWaveManager: the balance data holds no waves; the level runs without");

  int completed = ZNPlayerInfo::instance()->getCurrentLevel();
  if (completed < 0 || completed > MAX_WAVE_POSITION) {
    engine::log("ZNWaveManager: saved progress of %d waves is out of range, starting at wave 1", completed);
    completed = 0;
  }
  // One before the wave to play, because startNexyWave() increments first: progress 0 gives -1 and
  // starts position 0, progress 5 starts position 5.
  currentWave = completed - 1;
}

void ZNWaveManager::start() { startNexyWave(0); }

void ZNWaveManager::startNexyWave(float delay) {
  // With a delay the position does not move yet, so the tutorial check still sees the wave just
  // finished. Another delayed call before the time is up restarts the countdown.
  if (delay != 0) {
    nextWaveIn = delay;
    nextWavePending = true;
    checkTutorialAfterWave();
    return;
  }
  if (!growTo(currentWave + 1)) {
    running = false;
    engine::log("ZNWaveManager: no wave to play after position %d", currentWave);
    return;
  }
  // Read before the increment, while currentWave still names the old wave; at -1 there is none,
  // and indexing would go out of bounds.
  const bool previousWasBoss = currentWave >= 0 && waves[static_cast<std::size_t>(currentWave)].isBoss();
  running = true;
  nextWaveIn = 0;
  ++currentWave;
  // Integer division drops the fraction: positions 0 to 39 give 0, 40 to 59 give 1, and 65 gives
  // 45 / 20 = 2.
  difficulty = std::abs((std::max(currentWave, 1) - 20) / 20);
  engine::log("_difficulty=%d, nexWave=%d", difficulty, currentWave);

  // Taken only after growTo(), whose push_back may reallocate the list and leave earlier
  // references dangling.
  ZNEnemyWave& wave = waves[static_cast<std::size_t>(currentWave)];
  if (ZNLevel* level = ZNLevel::_instance) {
    if (ZNLevelGui* hud = level->levelGui()) hud->getWaveBar()->reset(static_cast<int>(wave.getIndex()), wave.isBoss());
    if (ZNSky* sky = level->sky()) {
      if (wave.isBoss()) {
        sky->showBossSky();
      } else {
        sky->showDefaultSky();
      }
    }
  }
  const ZNEnemyInfo* first = wave.getNextEnemyInfo();
  hasCurrentEntry = first != nullptr;
  if (first) {
    currentEntry = *first;
    nextLaunchIn = first->interval;
  } else {
    nextLaunchIn = 0;
  }
  switchMusic(previousWasBoss);
  // Nothing will ever count down for an empty wave, so the level is asked at once. This comes last
  // because the level may call back into startNexyWave().
  if (!first) {
    engine::log("ZNWaveManager: wave %u has no entries", wave.getIndex());
    running = false;
    askLevelToCheckWave();
  }
}

bool ZNWaveManager::growTo(int position) {
  if (position < 0) return false;
  const auto needed = static_cast<std::size_t>(position);
  if (needed < waves.size()) return true;
  if (loopWaves.empty()) return false;
  // Same formula as the difficulty in startNexyWave(), taken from the requested position. All
  // copies appended in one call share it: from 40 waves, position 65 adds two loops, both with
  // difficulty 2.
  const int loopDifficulty = std::abs((std::max(position, 1) - 20) / 20);
  while (needed >= waves.size()) {
    // Iterating the separate loopWaves keeps this loop valid while waves grows.
    for (const ZNEnemyWave& loopWave : loopWaves) {
      ZNEnemyWave copy(loopWave);
      copy.calculateIndex(loopDifficulty);
      waves.push_back(copy);
    }
  }
  return true;
}

// Expects currentWave to be advanced already. Past position 0 the track changes only when boss and
// ordinary waves alternate, so two ordinary waves in a row don't restart the music.
void ZNWaveManager::switchMusic(bool previousWasBoss) {
  const bool boss = waves[static_cast<std::size_t>(currentWave)].isBoss();
  ZNSoundManager* sound = ZNSoundManager::instance();
  if (currentWave == 0) {
    sound->playMusic(boss ? ZNSoundManager::MUSIC_BATTLE : ZNSoundManager::MUSIC_MAIN, false);
  } else if (boss && !previousWasBoss) {
    sound->playMusic(ZNSoundManager::MUSIC_BATTLE, false);
  } else if (!boss && previousWasBoss) {
    sound->playMusic(ZNSoundManager::MUSIC_MAIN, false);
  }
}

void ZNWaveManager::update(float dt) {
  if (paused) return;
  if (nextWavePending) {
    nextWaveIn -= dt;
    if (nextWaveIn <= 0) {
      // Cleared before the start, or the next update() would start yet another wave.
      nextWavePending = false;
      startNexyWave(0);
    }
    return;
  }
  // After the last launch the countdown stays at or below 0, which keeps this branch closed until
  // a new wave sets it. Overshoot is dropped: with 0.1 seconds left and a dt of 0.3, the next
  // entry still gets its full interval.
  if (nextLaunchIn > 0) {
    nextLaunchIn -= dt;
    if (nextLaunchIn <= 0) launchEnemy();
  }
}

void ZNWaveManager::launchEnemy() {
  ZNEnemyWave* wave = currentWaveObject();
  if (!wave || !hasCurrentEntry) return;
  ZNLevel* level = ZNLevel::_instance;
  ZNLevelGui* hud = level ? level->levelGui() : nullptr;
  // The test for entries also prevents a division by zero.
  if (hud && !wave->isBoss() && !wave->getEnemies().empty()) {
    hud->getWaveBar()->updateProgress(static_cast<float>(wave->getLaunched()) /
                                      static_cast<float>(wave->getEnemies().size()));
  }
  ZNEnemyManager* enemies = level ? level->enemyManager() : nullptr;
  ZNEnemy* enemy = enemies ? enemies->addEnemyWithModel(currentEntry.model) : nullptr;
  if (!enemy) {
    engine::log("ZNWaveManager: no robot of model %d can be built; entry of wave %u skipped",
                static_cast<int>(currentEntry.model), wave->getIndex());
  }
  // Has to precede getNextEnemyInfo(), the one call here that can change the wave's launched
  // count.
  checkTutorialAtLaunch(*wave, enemy);
  if (const ZNEnemyInfo* next = wave->getNextEnemyInfo()) {
    currentEntry = *next;
    nextLaunchIn = next->interval;
    return;
  }
  // Cleared before the level is asked below, since waveHasMoreEnemies() reports true while it is
  // set.
  hasCurrentEntry = false;
  running = false;
  nextWaveIn = waveInterval;
  // A wave whose last robots could not be built has nobody left to end it by dying.
  if (!enemy) askLevelToCheckWave();
}

// The laser button after the fourth wave, the meteor button after the fifth. The manager is there
// whenever a level is.
void ZNWaveManager::checkTutorialAfterWave() {
  if (!ZNTutorialManager::hasInstance()) return;
  const ZNPlayerInfo* player = ZNPlayerInfo::instance();
  ZNTutorialManager* tutorial = ZNTutorialManager::instance();
  if (!player->tutorialStep(ZNTutorialManager::STEP_LASER_BUTTON) && currentWave == 3) {
    tutorial->checkTutorialStep(ZNTutorialManager::STEP_LASER_BUTTON);
  } else if (!player->tutorialStep(ZNTutorialManager::STEP_METEOR_BUTTON) && currentWave == 4) {
    tutorial->checkTutorialStep(ZNTutorialManager::STEP_METEOR_BUTTON);
  }
}

// The first that applies, at particular launches of waves 1, 2, 4, 9 and 10; `launched` counts the
// robot just launched. A robot that could not be built is pointed at by nobody.
void ZNWaveManager::checkTutorialAtLaunch(const ZNEnemyWave& wave, ZNEnemy* enemy) {
  using Tutorial = ZNTutorialManager;
  if (!Tutorial::hasInstance()) return;
  const ZNPlayerInfo* player = ZNPlayerInfo::instance();
  const auto done = [player](int step) { return player->tutorialStep(step); };
  const int launched = wave.getLaunched();
  Tutorial* tutorial = Tutorial::instance();
  if (!done(Tutorial::STEP_DESTROY) && currentWave == 0 && launched == 1) {
    if (enemy) tutorial->checkTutorialStep(Tutorial::STEP_DESTROY, enemy);
  } else if (!done(Tutorial::STEP_PROTECT)) {
    // Until this step is done, launches that get past the first test end here and the later steps
    // wait. The launch number is passed counted from 0.
    tutorial->checkTutorialStep(Tutorial::STEP_PROTECT, currentWave, launched - 1, enemy);
  } else if (!done(Tutorial::STEP_DISTANCE) && currentWave == 1 && launched == 9) {
    tutorial->checkTutorialStep(Tutorial::STEP_DISTANCE);
  } else if (!done(Tutorial::STEP_BOSS) && currentWave == 3) {
    tutorial->checkTutorialStep(Tutorial::STEP_BOSS);
  } else if (!done(Tutorial::STEP_ARMAGEDDON) && currentWave == 9 && launched == 1) {
    tutorial->checkTutorialStep(Tutorial::STEP_ARMAGEDDON);
  } else if (!done(Tutorial::STEP_AWARE) && currentWave == 8 && launched == 7) {
    tutorial->checkTutorialStep(Tutorial::STEP_AWARE);
  }
}

void ZNWaveManager::askLevelToCheckWave() {
  if (ZNLevel* level = ZNLevel::_instance) level->checkWaveComplete();
}

// The remaining times are kept, so a countdown paused at 1.5 seconds resumes from there. Only
// update() checks the flag; a direct start() still takes effect.
void ZNWaveManager::pause() { paused = true; }
void ZNWaveManager::resume() { paused = false; }

ZNEnemyWave* ZNWaveManager::currentWaveObject() {
  // The pointer is good only until growTo() next extends the list.
  if (currentWave < 0 || static_cast<std::size_t>(currentWave) >= waves.size()) return nullptr;
  return &waves[static_cast<std::size_t>(currentWave)];
}

const ZNEnemyWave* ZNWaveManager::currentWaveObject() const {
  if (currentWave < 0 || static_cast<std::size_t>(currentWave) >= waves.size()) return nullptr;
  return &waves[static_cast<std::size_t>(currentWave)];
}

// The entry waiting for its countdown is handed out already but not launched: the wave is not over
// while it waits.
bool ZNWaveManager::waveHasMoreEnemies() const {
  const ZNEnemyWave* wave = currentWaveObject();
  return wave && (hasCurrentEntry || wave->hasMoreEnemies());
}

bool ZNWaveManager::isBossWave() const {
  const ZNEnemyWave* wave = currentWaveObject();
  return wave && wave->isBoss();
}

// This is the wave's own number, which calculateIndex() sets for looped copies, not its position
// in the list.
int ZNWaveManager::waveIndex() const {
  const ZNEnemyWave* wave = currentWaveObject();
  return wave ? static_cast<int>(wave->getIndex()) : 0;
}
