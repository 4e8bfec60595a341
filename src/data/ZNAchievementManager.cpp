/*
 * Turns reported game events into progress, held as one int per achievement id, and decides when
 * an achievement is won. instance() creates the manager and loads the stored values;
 * reportAchievement() then sends an event to a one-off win, to a chain of tiers or to a single
 * counter. These paths end in win(), which tells the platform services and raises the progress to
 * its mark. An achievement already at its mark is skipped, so further events do not report it
 * again. Progress changes in memory and is written by saveAchievements().
 */
#include "data/ZNAchievementManager.h"

#include "engine/storage/UserDefault.h"
#include "vq_game_services/game_services.h"

#include <algorithm>

namespace {

// One row of the table below; the row's index is the achievement id.
struct Definition {
  const char* key;
  int mark;   // what the stored value holds once the achievement is won
  bool flag;  // stored as a bool; everything else as an int
};

// Rows must stay in enum order, because ids index this table directly. The keys name saved values,
// so changing one, even its spelling, loses the progress players have under it.
constexpr Definition kDefinitions[ACHIEVEMENTS_COUNT] = {
    {"achievementKillBoss1", 1, true},
    {"achievementKillBoss2", 1, true},
    {"achievementKillBoss3", 1, true},
    {"achievementSurviveWave9", 1, true},
    {"achievementSurviveWave18", 1, true},
    {"achievementSurviveWave27", 1, true},
    {"achievementKillFirstEnemy", 1, true},
    {"achievementKill10Enemies", 100, false},
    {"achievementKill100Enemies", 1000, false},
    {"achievementKill1000Enemies", 10000, false},
    {"achievementEarn1Money", 10000, false},
    {"achievementEarn10Money", 100000, false},
    {"achievementEarn1000Money", 1000000, false},
    {"achievementUpgradeAllGorund", 1, true},
    {"achievementUpgradeAlAir", 1, true},
    {"achievementUpgradeAllSpace", 1, true},
    {"achievementAnnihilator", 3, false},
    {"achievementBaseRegeneration", 1000, false},
    {"achievement20UfosKilled", 20, false},
    {"achievement100Upgrades", 100, false},
};

// Tiers in the order they are won. Each counts from zero once the one before is won, so the marks
// 100, 1000 and 10000 add up to 100, 1100 and 11100 kills.
constexpr ACHIEVEMENTS kKillChain[] = {ACHIEVEMENT_KILLS_100, ACHIEVEMENT_KILLS_1100,
                                       ACHIEVEMENT_KILLS_11100};
constexpr ACHIEVEMENTS kScoreChain[] = {ACHIEVEMENT_SCORE_10000, ACHIEVEMENT_SCORE_110000,
                                        ACHIEVEMENT_SCORE_1110000};

bool isKnown(ACHIEVEMENTS id) { return id >= 0 && id < ACHIEVEMENTS_COUNT; }

}  // namespace

ZNAchievementManager* ZNAchievementManager::_instance = nullptr;

ZNAchievementManager* ZNAchievementManager::instance() {
  if (!_instance) {
    _instance = new ZNAchievementManager();
    _instance->init();
  }
  return _instance;
}

void ZNAchievementManager::releaseInstance() {
  delete _instance;
  _instance = nullptr;
}

void ZNAchievementManager::init() {
  const auto* store = engine::UserDefault::getInstance();
  for (int id = 0; id < ACHIEVEMENTS_COUNT; ++id) {
    const Definition& definition = kDefinitions[id];
    const int stored = definition.flag ? (store->getBoolForKey(definition.key, false) ? 1 : 0)
                                       : store->getIntegerForKey(definition.key, 0);
    // isWon() tests for equality with the mark, so a stored 150 for a mark of 100 must become 100
    // or it would count as not won.
    _progress[id] = std::clamp(stored, 0, definition.mark);
  }
}

void ZNAchievementManager::saveAchievements() {
  auto* store = engine::UserDefault::getInstance();
  for (int id = 0; id < ACHIEVEMENTS_COUNT; ++id) {
    const Definition& definition = kDefinitions[id];
    if (definition.flag) {
      // A flag row has mark 1, so the stored bool loads back as exactly 0 or the mark.
      store->setBoolForKey(definition.key, _progress[id] != 0);
    } else {
      store->setIntegerForKey(definition.key, _progress[id]);
    }
  }
  store->flush();
}

void ZNAchievementManager::reportAchievement(ACHIEVEMENTS id, int amount) {
  switch (id) {
    case ACHIEVEMENT_GROUND_BOSS:
    case ACHIEVEMENT_AIR_BOSS:
    case ACHIEVEMENT_SPACE_BOSS:
    case ACHIEVEMENT_WAVE_9:
    case ACHIEVEMENT_WAVE_18:
    case ACHIEVEMENT_WAVE_27:
    case ACHIEVEMENT_ALL_GROUND_UPGRADES:
    case ACHIEVEMENT_ALL_AIR_UPGRADES:
    case ACHIEVEMENT_ALL_SPACE_UPGRADES:
      if (!isWon(id)) win(id);
      break;
    case ACHIEVEMENT_KILLS_100:
      countKill();
      break;
    case ACHIEVEMENT_SCORE_10000:
      countScore(amount);
      break;
    case ACHIEVEMENT_ARMAGEDDONS_3:
    case ACHIEVEMENT_REGENERATION_1000:
    case ACHIEVEMENT_UFOS_20:
    case ACHIEVEMENT_UPGRADES_100:
      countSingle(id);
      break;
    default:  // reached only through the chains, or not an achievement at all
      break;
  }
}

int ZNAchievementManager::progress(ACHIEVEMENTS id) const {
  return isKnown(id) ? _progress[id] : 0;
}

int ZNAchievementManager::mark(ACHIEVEMENTS id) { return isKnown(id) ? kDefinitions[id].mark : 0; }

bool ZNAchievementManager::isWon(ACHIEVEMENTS id) const {
  return isKnown(id) && _progress[id] == kDefinitions[id].mark;
}

void ZNAchievementManager::win(ACHIEVEMENTS id) {
  vq::game_services::report_achievement(id, 100.0f);
  _progress[id] = kDefinitions[id].mark;
}

void ZNAchievementManager::countKill() {
  // The first kill is an extra win: the same kill also counts towards the first tier below.
  if (!isWon(ACHIEVEMENT_FIRST_KILL)) win(ACHIEVEMENT_FIRST_KILL);
  for (ACHIEVEMENTS tier : kKillChain) {
    if (isWon(tier)) continue;
    // With mark 100, a progress of 98 becomes 99, and the kill that finds 99 wins the tier.
    if (_progress[tier] < mark(tier) - 1) {
      ++_progress[tier];
    } else {
      win(tier);
    }
    // One kill feeds only the first tier not yet won; after the last tier the loop finds nothing
    // to do.
    return;
  }
}

void ZNAchievementManager::countScore(int amount) {
  if (amount < 0) return;
  for (ACHIEVEMENTS tier : kScoreChain) {
    if (isWon(tier)) continue;
    // The tier is won as soon as its total would pass mark - 2; the rest of the amount is not
    // carried into the next tier.
    if (static_cast<long long>(_progress[tier]) + amount <= mark(tier) - 2) {
      _progress[tier] += amount;
    } else {
      // With mark 10000 and a total of 9990, a gain of 8 gives 9998 and is just added, while a
      // gain of 9 wins. The sum is taken in long long so that a huge amount cannot overflow.
      win(tier);
    }
    return;
  }
}

void ZNAchievementManager::countSingle(ACHIEVEMENTS id) {
  if (isWon(id)) return;
  if (_progress[id] < mark(id) - 1) {
    ++_progress[id];
  } else {
    win(id);
  }
}
