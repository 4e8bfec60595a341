#pragma once

#include "battle/ZNEnemyInfo.h"

#include <vector>

// One wave: its entries in launch order, the number shown to the player and how many entries have
// been handed out. A copy starts again from its first entry.
class ZNEnemyWave {
 public:
  explicit ZNEnemyWave(unsigned index = 0);
  ZNEnemyWave(const ZNEnemyWave& other);
  ZNEnemyWave& operator=(const ZNEnemyWave& other);

  // Appends; a boss entry makes the wave a boss wave.
  void addEnemy(const ZNEnemyInfo& info);
  // The next entry to launch, counting it as launched; null once all are handed out.
  const ZNEnemyInfo* getNextEnemyInfo();
  // A looped copy is shown further on: index + loop size × difficulty.
  void calculateIndex(int difficulty);

  const std::vector<ZNEnemyInfo>& getEnemies() const { return enemies; }
  unsigned getIndex() const { return index; }
  bool isBoss() const { return boss; }
  int getLaunched() const { return launched; }
  bool hasMoreEnemies() const { return static_cast<std::size_t>(launched) < enemies.size(); }

 private:
  std::vector<ZNEnemyInfo> enemies;
  unsigned index = 0;
  bool boss = false;
  int launched = 0;
};
