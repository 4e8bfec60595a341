#include "app/ZNPlayStats.h"

#include "arsenal/ZNBase.h"
#include "battle/ZNLevel.h"
#include "battle/ZNWaveManager.h"
#include "data/ZNPlayerInfo.h"
#include "enemies/ZNEnemy.h"
#include "enemies/ZNEnemyManager.h"
#include "enemies/ZNShootingEnemy.h"
#include "ui/ZNGameOverWindow.h"
#include "ui/ZNUpgradeWindow.h"
#include "ui/ZNWindowManager.h"

#include <cmath>
#include <ostream>
#include <vector>

namespace {

constexpr uint64_t kFramesBetweenBaseSamples = 60;
// A robot that goes this close to the base's front (a share of the screen width) went there.
constexpr float kBesideTheBase = 0.08f;
// Hit points within which a loss counts as one shot of a robot.
constexpr float kSameShot = 0.01f;

ZNWindow* openWindow() {
  return ZNWindowManager::hasInstance() ? ZNWindowManager::instance()->currentWindow() : nullptr;
}

}  // namespace

ZNPlayStats::ZNPlayStats(std::ostream& out, const std::string& description) : _out(out) {
  _out << "# " << description << "\n";
  _out << "frame\tevent\twave\tmodel\tvalue\tmoney\tscore\tbase\n";
}

void ZNPlayStats::line(uint64_t frame, const char* event, int model, double value) {
  ZNPlayerInfo* profile = ZNPlayerInfo::instance();
  _out << frame << '\t' << event << '\t' << _wave << '\t' << model << '\t' << value << '\t' << profile->money()
       << '\t' << profile->score() << '\t' << _baseHp << '\n';
}

void ZNPlayStats::record(uint64_t frame) {
  ZNLevel* level = ZNLevel::_instance;
  if (level && !level->isBuilt()) level = nullptr;
  // A new level may take the old one's address; its clock starting again tells it apart.
  if (level != _level || (level && level->levelTime() < _levelTime)) {
    _level = level;
    _alive.clear();
    _baseHp = -1;
    _gameOver = false;
  }
  if (level) _levelTime = level->levelTime();
  ZNWindow* window = level ? openWindow() : nullptr;
  recordMoney(frame, dynamic_cast<ZNUpgradeWindow*>(window) != nullptr);
  if (!level) return;
  recordWave(frame, level);
  recordRobots(frame, level);
  recordBase(frame, level);
  if (!_gameOver && dynamic_cast<ZNGameOverWindow*>(window)) {
    _gameOver = true;
    line(frame, "gameover", -1, _wave);
  }
}

void ZNPlayStats::finish(uint64_t frame) {
  line(frame, "end", -1, _wave);
  _out.flush();
}

void ZNPlayStats::recordWave(uint64_t frame, ZNLevel* level) {
  ZNWaveManager* waves = level->waveManager();
  const int wave = waves ? waves->waveIndex() : 0;
  if (wave == _wave) return;
  _wave = wave;
  line(frame, "wave", -1, wave);
}

void ZNPlayStats::recordMoney(uint64_t frame, bool upgrading) {
  const int money = ZNPlayerInfo::instance()->money();
  const int change = money - _money;
  _money = money;
  if (change > 0) line(frame, "earn", -1, change);
  if (change < 0) line(frame, upgrading ? "spend" : "reset", -1, -change);
}

// A robot that died or went since the last frame was killed, unless it went beside the base in a
// frame in which the base lost hit points: then it struck the base.
void ZNPlayStats::recordRobots(uint64_t frame, ZNLevel* level) {
  std::map<const ZNEnemy*, Robot> alive;
  for (const auto& robot : level->enemyManager()->getActiveEnemies()) {
    if (!robot->alive) continue;
    const auto* shooter = dynamic_cast<const ZNShootingEnemy*>(robot.get());
    alive[robot.get()] = Robot{robot->getModel(), robot->getDamage(), shooter ? shooter->getShotDamage() : 0,
                               robot->getMoney(), robot->getPositionX()};
  }
  const float besideTheBase = level->baseFrontX() + kBesideTheBase * level->screenSize().width;
  std::vector<Robot> atTheBase;
  for (const auto& [address, robot] : _alive) {
    if (alive.count(address)) continue;
    if (robot.x < besideTheBase) {
      atTheBase.push_back(robot);
    } else {
      line(frame, "kill", robot.model, robot.money);
    }
  }
  _alive.swap(alive);

  ZNBase* base = level->base();
  const float hp = base ? base->getHp() + base->getShieldHp() : -1;
  const float lost = _baseHp >= 0 && hp >= 0 ? _baseHp - hp : 0;
  _baseHp = hp;
  if (lost <= 0) {
    for (const Robot& robot : atTheBase) line(frame, "kill", robot.model, robot.money);
    return;
  }
  if (atTheBase.empty()) atTheBase = shootersOf(lost);
  float damage = 0;
  for (const Robot& robot : atTheBase) damage += robot.damage;
  if (damage <= 0) {
    line(frame, "hit", -1, lost);
    return;
  }
  for (const Robot& robot : atTheBase) line(frame, "hit", robot.model, lost * robot.damage / damage);
}

// The loss came from a distance: from the robots whose shot takes just that (or, when none, from
// every shooter by the damage of its shot). Each stands in with its shot as its damage.
std::vector<ZNPlayStats::Robot> ZNPlayStats::shootersOf(float lost) const {
  std::vector<Robot> exact, all;
  for (const auto& entry : _alive) {
    Robot robot = entry.second;
    if (robot.shot <= 0) continue;
    robot.damage = robot.shot;
    all.push_back(robot);
    if (std::fabs(robot.shot - lost) < kSameShot) exact.push_back(robot);
  }
  return exact.empty() ? all : exact;
}

void ZNPlayStats::recordBase(uint64_t frame, ZNLevel* level) {
  if (frame % kFramesBetweenBaseSamples != 0 || !level->base()) return;
  line(frame, "base", -1, level->base()->getHp());
}
