/*
 * Reads the run's end state from the live level where there is one, and otherwise takes the wave
 * from the saved player.
 */
#include "app/ZNStateReport.h"

#include "arsenal/ZNBase.h"
#include "battle/ZNLevel.h"
#include "battle/ZNWaveManager.h"
#include "data/ZNPlayerInfo.h"
#include "enemies/ZNEnemyManager.h"

std::string ZNStateReport::gameFields() {
  ZNPlayerInfo* player = ZNPlayerInfo::instance();
  int wave = player->getCurrentLevel();
  size_t robots = 0;
  std::string base = "-";
  if (ZNLevel* level = ZNLevel::_instance) {
    // The cast drops the fraction: 99.7 hit points read as 99, and 0.4 reads as 0 although the
    // base still stands.
    if (ZNBase* levelBase = level->base()) base = std::to_string(static_cast<int>(levelBase->getHp()));
    if (ZNWaveManager* waves = level->waveManager()) wave = waves->waveIndex();
    if (ZNEnemyManager* enemies = level->enemyManager()) robots = enemies->getActiveEnemies().size();
  }
  return "wave=" + std::to_string(wave) + " robots=" + std::to_string(robots) +
         " money=" + std::to_string(player->money()) + " score=" + std::to_string(player->score()) + " base=" + base;
}
