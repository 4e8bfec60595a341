#pragma once

#include "battle/ZNEnemyInfo.h"
#include "battle/ZNEnemyWave.h"
#include "engine/base/Ref.h"

#include <vector>

class ZNEnemy;

// Plays the wave scripts of the balance data: launches each entry's robot after its interval, at
// most one per frame, switches sky and music for boss waves, and after the last scripted wave loops
// over waves 21 to 40 forever, each loop shown with higher numbers and harder robots.
//
// A wave ends when the level finds nothing left to launch and no robot alive
// (ZNLevel::checkWaveComplete), which schedules the next one with startNexyWave(interval).
class ZNWaveManager : public engine::Ref {
 public:
  static constexpr int WAVES_IN_LOOP = 20;
  // The wave position a saved game may resume at; a larger stored progress is taken as this one.
  static constexpr int MAX_WAVE_POSITION = 10000;
  static constexpr float DEFAULT_WAVE_INTERVAL = 2.0f;
  static constexpr float DEFAULT_ENTRY_INTERVAL = 1.0f;
  // Longest interval accepted from the balance data; longer ones read as the defaults above.
  static constexpr float MAX_INTERVAL = 600.0f;

  static ZNWaveManager* create();
  bool init();
  // Copies the wave scripts out of the balance data and places play at the profile's progress.
  void initWaves();

  // Starts the next wave now.
  void start();
  // Now with delay 0; else after `delay` seconds of update().
  void startNexyWave(float delay);
  void update(float dt);
  // Stop and restart the launch and next-wave countdowns.
  void pause();
  void resume();

  // True while the current wave still has an entry to launch, the one counting down included.
  bool waveHasMoreEnemies() const;
  bool isBossWave() const;
  // The shown number of the current wave (0 before the first wave).
  int waveIndex() const;
  // The position of the current wave in play order (−1 before the first wave).
  int nextWaveIndex() const { return currentWave; }
  int getDifficulty() const { return difficulty; }
  float getWaveInterval() const { return waveInterval; }
  bool isRunning() const { return running; }
  bool isNextWavePending() const { return nextWavePending; }
  bool isPaused() const { return paused; }
  float getNextLaunchIn() const { return nextLaunchIn; }
  const std::vector<ZNEnemyWave>& getWaves() const { return waves; }
  const std::vector<ZNEnemyWave>& getLoopWaves() const { return loopWaves; }

 private:
  ZNWaveManager() = default;

  void launchEnemy();
  // Appends looped copies until `position` is inside the list; false when there is nothing to loop.
  bool growTo(int position);
  void switchMusic(bool previousWasBoss);
  ZNEnemyWave* currentWaveObject();
  const ZNEnemyWave* currentWaveObject() const;
  void askLevelToCheckWave();
  void checkTutorialAfterWave();
  void checkTutorialAtLaunch(const ZNEnemyWave& wave, ZNEnemy* enemy);

  std::vector<ZNEnemyWave> waves;
  std::vector<ZNEnemyWave> loopWaves;
  int currentWave = -1;
  float nextLaunchIn = 0;
  bool running = false;
  float waveInterval = DEFAULT_WAVE_INTERVAL;
  float nextWaveIn = 0;
  bool nextWavePending = false;
  // A copy: the waves list may grow while it is held.
  ZNEnemyInfo currentEntry;
  bool hasCurrentEntry = false;
  bool paused = false;
  int difficulty = 0;
};
