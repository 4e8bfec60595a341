#include "support/BattleInvariants.h"

#include "arsenal/ZNBase.h"
#include "battle/ZNLevel.h"
#include "data/ZNExternalSettings.h"
#include "data/ZNPlayerInfo.h"
#include "enemies/ZNEnemy.h"
#include "enemies/ZNEnemyManager.h"
#include "tutorial/ZNTutorialManager.h"
#include "ui/ZNWindowManager.h"

#include <cmath>
#include <string>

namespace {

void collectTree(const engine::Node* node, std::set<const engine::Node*>& out) {
  out.insert(node);
  for (const auto& child : node->getChildren()) collectTree(child.get(), out);
}

// A price as the upgrade window reads it: a whole number of coins.
int coins(float value) { return std::isfinite(value) && value > 0 ? static_cast<int>(value) : 0; }

int singlePrice(int single) {
  const ZNExternalSettings* data = ZNExternalSettings::instance();
  switch (single) {
    case ZNPlayerInfo::BASE_UPGRADE_1: return coins(data->getBaseParameter(1, "price"));
    case ZNPlayerInfo::BASE_UPGRADE_2: return coins(data->getBaseParameter(2, "price"));
    case ZNPlayerInfo::GROUND_TURRET: return coins(data->getTurretParameter(0, "price"));
    case ZNPlayerInfo::AIR_TURRET: return coins(data->getTurretParameter(1, "price"));
    case ZNPlayerInfo::MOON_UPGRADE_1: return coins(data->getMoonParameter(1, "price"));
    case ZNPlayerInfo::MOON_UPGRADE_2: return coins(data->getMoonParameter(2, "price"));
    default: return 0;
  }
}

}  // namespace

std::vector<std::string> BattleInvariants::afterFrame() {
  std::vector<std::string> faults;
  ZNLevel* level = ZNLevel::_instance;
  const bool built = level && level->isBuilt();
  const bool newLevel = built && (!_levelBuilt || level != _level);
  if (newLevel) {
    ++_levelsBuilt;
    _deadWithBody.clear();
  }
  if (built) {
    checkPause(level, faults);
    checkBodies(level, faults);
  }
  checkMoney(newLevel, faults);
  _level = level;
  _levelBuilt = built;
  rememberRobots(built ? level : nullptr);
  _started = true;
  return faults;
}

void BattleInvariants::startOver() {
  _started = false;
  _level = nullptr;
  _levelBuilt = false;
  _robots.clear();
  _deadWithBody.clear();
}

// A tutorial screen may also hold the battle still: a paused level with no window open is fine
// while one is on show.
void BattleInvariants::checkPause(ZNLevel* level, std::vector<std::string>& faults) {
  const bool windowOpen = ZNWindowManager::hasInstance() && !ZNWindowManager::instance()->windows().empty();
  const bool tutorialScreen = ZNTutorialManager::hasInstance() && ZNTutorialManager::instance()->isShowingScreen();
  if (level->isLevelPaused() && !windowOpen && !tutorialScreen) {
    faults.push_back("the level is paused while no window and no tutorial screen is open");
  }
  if (!level->isLevelPaused() && windowOpen) faults.push_back("the level is running while a window is open");
}

void BattleInvariants::checkBodies(ZNLevel* level, std::vector<std::string>& faults) {
  std::set<const engine::Node*> tree;
  collectTree(level, tree);
  int bodiesWithoutNode = 0;
  // The walls and the ground are static; the base is found through the level, not its body.
  const b2Body* baseBody = level->base() ? level->base()->getBody() : nullptr;
  for (b2Body* body = level->world()->GetBodyList(); body; body = body->GetNext()) {
    if (body->GetType() == b2_staticBody || body == baseBody) continue;
    const auto* node = reinterpret_cast<const engine::Node*>(body->GetUserData().pointer);
    if (!node || !tree.count(node)) ++bodiesWithoutNode;
  }
  if (bodiesWithoutNode > 0) {
    faults.push_back(std::to_string(bodiesWithoutNode) + " moving bodies have no node in the level");
  }

  // A robot seen dead with its body at an earlier check must have lost it once the level has
  // updated since (its removal is queued for the next update, which a paused level does not run).
  const float now = level->levelTime();
  std::vector<std::pair<engine::RefPtr<ZNEnemy>, float>> stillWaiting;
  for (auto& [robot, seenAt] : _deadWithBody) {
    if (!robot->getBody()) continue;
    if (now > seenAt) {
      faults.push_back("a dead robot of model " + std::to_string(static_cast<int>(robot->getModel())) +
                       " kept its body through an update");
    } else {
      stillWaiting.emplace_back(robot, seenAt);
    }
  }
  _deadWithBody.swap(stillWaiting);
  std::set<const ZNEnemy*> waiting;
  for (const auto& entry : _deadWithBody) waiting.insert(entry.first.get());
  for (const auto& robot : level->enemyManager()->getActiveEnemies()) {
    if (!robot->alive && robot->getBody() && !waiting.count(robot.get())) {
      _deadWithBody.emplace_back(robot, now);
    }
  }
}

void BattleInvariants::checkMoney(bool newLevel, std::vector<std::string>& faults) {
  const Profile now = readProfile();
  if (!_started) {
    _profile = now;
    return;
  }
  const int paid = paidForKills();
  // A level's start loads the upgrades from the store (after a restart, or after a new game that
  // dropped them); nothing is bought then.
  if (newLevel) {
    _profile.singles = now.singles;
    _profile.tiers = now.tiers;
  }
  std::string goods;
  const int spent = priceOfPurchases(now, goods);
  const long long expectedMoney = static_cast<long long>(_profile.money) + paid - spent;
  // A new game or a lost base drops the game's money and its progress; kills of the same frame
  // may come before or after the reset.
  const bool reset = now.progress == 0 && now.levelMoney >= 0 && now.levelMoney <= paid &&
                     (_profile.progress != 0 || _profile.levelMoney != 0);
  if (now.money != expectedMoney && !reset) {
    faults.push_back("money went from " + std::to_string(_profile.money) + " to " + std::to_string(now.money) +
                     " with " + std::to_string(paid) + " paid for kills and " + std::to_string(spent) +
                     " spent on" + (goods.empty() ? std::string(" nothing") : goods));
  }
  const unsigned long long expectedScore = static_cast<unsigned long long>(_profile.score) + paid;
  const bool scoreRestarted = newLevel && now.score <= static_cast<unsigned>(paid);
  if (now.score != expectedScore && !scoreRestarted) {
    faults.push_back("the score went from " + std::to_string(_profile.score) + " to " + std::to_string(now.score) +
                     " with " + std::to_string(paid) + " paid for kills" + (newLevel ? " in a new level" : ""));
  }
  _profile = now;
}

// Robots alive at the last check that are dead now, killed by the player.
int BattleInvariants::paidForKills() {
  int paid = 0;
  for (const Robot& seen : _robots) {
    if (!seen.alive || seen.robot->alive || !seen.robot->wasKilledByPlayer()) continue;
    paid += seen.robot->getMoney();
    ++_kills;
  }
  return paid;
}

int BattleInvariants::priceOfPurchases(const Profile& now, std::string& goods) {
  int price = 0;
  for (int single = 0; single < ZNPlayerInfo::SINGLE_UPGRADES_COUNT; ++single) {
    if (!now.singles[static_cast<size_t>(single)] || _profile.singles[static_cast<size_t>(single)]) continue;
    price += singlePrice(single);
    goods += " upgrade " + std::to_string(single);
  }
  for (int type = 0; type < ZNPlayerInfo::WEAPON_TYPES_COUNT; ++type) {
    for (int tier = _profile.tiers[static_cast<size_t>(type)] + 1; tier <= now.tiers[static_cast<size_t>(type)]; ++tier) {
      price += coins(ZNExternalSettings::instance()->getWeapoonParameter(type, tier, "price"));
      goods += " weapon " + std::to_string(type) + " tier " + std::to_string(tier);
    }
  }
  if (price > 0) ++_purchases;
  return price;
}

void BattleInvariants::rememberRobots(ZNLevel* level) {
  _robots.clear();
  if (!level) return;
  // A robot may be active and queued for removal at once; it is counted once.
  const ZNEnemyManager* enemies = level->enemyManager();
  std::set<const ZNEnemy*> seen;
  for (const auto* list : {&enemies->getActiveEnemies(), &enemies->getPendingAdds(), &enemies->getPendingRemovals(),
                           &enemies->getPendingBodyRemovals()}) {
    for (const auto& robot : *list) {
      if (seen.insert(robot.get()).second) _robots.push_back({robot, robot->alive});
    }
  }
}

BattleInvariants::Profile BattleInvariants::readProfile() {
  const ZNPlayerInfo* player = ZNPlayerInfo::instance();
  Profile profile;
  profile.money = player->money();
  profile.levelMoney = player->levelMoney();
  profile.score = player->score();
  profile.progress = player->getCurrentLevel();
  for (int single = 0; single < ZNPlayerInfo::SINGLE_UPGRADES_COUNT; ++single) {
    profile.singles[static_cast<size_t>(single)] = player->getUpgrade(ZNPlayerInfo::SingleUpgrade(single));
  }
  for (int type = 0; type < ZNPlayerInfo::WEAPON_TYPES_COUNT; ++type) {
    profile.tiers[static_cast<size_t>(type)] = player->getWeaponUpgrade(type);
  }
  return profile;
}
