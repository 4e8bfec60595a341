#pragma once

#include <array>

// The game's achievements. The numbers are also the achievement numbers handed to the platform
// services. Game code reports events, not wins: ACHIEVEMENT_KILLS_100 is sent for every enemy the
// player kills and ACHIEVEMENT_SCORE_10000 for every score gain with its amount; the manager walks
// the chains behind them (first kill, 100, 1100 and 11100 kills; 10000, 110000 and 1110000 score).
enum ACHIEVEMENTS : int {
  ACHIEVEMENT_GROUND_BOSS = 0,
  ACHIEVEMENT_AIR_BOSS = 1,
  ACHIEVEMENT_SPACE_BOSS = 2,
  ACHIEVEMENT_WAVE_9 = 3,
  ACHIEVEMENT_WAVE_18 = 4,
  ACHIEVEMENT_WAVE_27 = 5,
  ACHIEVEMENT_FIRST_KILL = 6,
  ACHIEVEMENT_KILLS_100 = 7,
  ACHIEVEMENT_KILLS_1100 = 8,
  ACHIEVEMENT_KILLS_11100 = 9,
  ACHIEVEMENT_SCORE_10000 = 10,
  ACHIEVEMENT_SCORE_110000 = 11,
  ACHIEVEMENT_SCORE_1110000 = 12,
  ACHIEVEMENT_ALL_GROUND_UPGRADES = 13,
  ACHIEVEMENT_ALL_AIR_UPGRADES = 14,
  ACHIEVEMENT_ALL_SPACE_UPGRADES = 15,
  ACHIEVEMENT_ARMAGEDDONS_3 = 16,
  ACHIEVEMENT_REGENERATION_1000 = 17,
  ACHIEVEMENT_UFOS_20 = 18,
  ACHIEVEMENT_UPGRADES_100 = 19,
  ACHIEVEMENTS_COUNT = 20
};

// Counts the reported events against fixed marks, keeps the progress in the key-value store (one
// value per achievement: a bool for the one-off ones, an int for the counters and score totals) and
// tells the platform services when an achievement is won. A win reaches the store only with the
// next saveAchievements(): the level saves after every completed wave and when it is destroyed.
//
// Main thread only.
class ZNAchievementManager {
 public:
  // The manager, created and loaded from the store on first call.
  static ZNAchievementManager* instance();
  // Drops the manager without saving; the next instance() loads the store again. The game keeps
  // the manager for the whole run; this is for shutdown and for tests.
  static void releaseInstance();

  ZNAchievementManager(const ZNAchievementManager&) = delete;
  ZNAchievementManager& operator=(const ZNAchievementManager&) = delete;

  // Reads the 20 values from the store. A stored value outside its range (a counter above its
  // mark, below 0) is brought back into it.
  void init();
  // Writes the 20 values and flushes the store.
  void saveAchievements();
  // Counts one event. `amount` is the score gained for ACHIEVEMENT_SCORE_10000; every other
  // reporter passes 0. Ids that are only reached through a chain (6, 8, 9, 11, 12) and unknown ids
  // do nothing.
  void reportAchievement(ACHIEVEMENTS id, int amount);

  // The progress of `id`: 0 or 1 for a one-off achievement, the count or total otherwise.
  int progress(ACHIEVEMENTS id) const;
  // The value progress(id) holds once the achievement is won.
  static int mark(ACHIEVEMENTS id);
  bool isWon(ACHIEVEMENTS id) const;

 private:
  ZNAchievementManager() = default;
  ~ZNAchievementManager() = default;

  void win(ACHIEVEMENTS id);
  void countKill();
  void countScore(int amount);
  void countSingle(ACHIEVEMENTS id);

  std::array<int, ACHIEVEMENTS_COUNT> _progress{};

  static ZNAchievementManager* _instance;
};
