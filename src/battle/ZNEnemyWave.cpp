/*
 * Keeps a wave's entries with a cursor that hands them out one by one; copying takes the entries
 * but resets the cursor, so a stored wave can be played again.
 */
#include "battle/ZNEnemyWave.h"

#include "battle/ZNWaveManager.h"

ZNEnemyWave::ZNEnemyWave(unsigned index_) : index(index_) {}

ZNEnemyWave::ZNEnemyWave(const ZNEnemyWave& other)
    : enemies(other.enemies), index(other.index), boss(other.boss), launched(0) {}

ZNEnemyWave& ZNEnemyWave::operator=(const ZNEnemyWave& other) {
  enemies = other.enemies;
  index = other.index;
  boss = other.boss;
  launched = 0;
  return *this;
}

void ZNEnemyWave::addEnemy(const ZNEnemyInfo& info) {
  enemies.push_back(info);
  if (info.boss) boss = true;
}

const ZNEnemyInfo* ZNEnemyWave::getNextEnemyInfo() {
  if (!hasMoreEnemies()) return nullptr;
  // The pointer leads into the vector, so a later addEnemy() can invalidate it.
  return &enemies[static_cast<std::size_t>(launched++)];
}

void ZNEnemyWave::calculateIndex(int difficulty) {
  // Adds to the current index, so a second call on the same wave would shift it twice.
  index += static_cast<unsigned>(ZNWaveManager::WAVES_IN_LOOP * difficulty);
}
