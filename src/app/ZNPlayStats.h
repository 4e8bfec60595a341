#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

class ZNEnemy;
class ZNLevel;

// The figures of a game as it is played (`gearfall --stats FILE`), for the balance report
// (tools/balance-report): one tab-separated line per event, read off the game's state once per
// frame, never changing it.
//
//   frame  event  wave  model  value  money  score  base
//
// Events and their value:
//   wave      a wave began (its shown number);
//   earn      money came in (the sum);
//   spend     money went out in the upgrade window (the sum);
//   reset     money dropped outside it: the base fell, or a new game began (the sum);
//   kill      a robot died and did not strike the base (what its model pays);
//   hit       the base lost hit points or shield (this model's share: by the damage of the robots
//             that went beside the base in that frame, else of the gunners whose shot takes that
//             much; model -1 when none can have done it);
//   base      every second (the base's hit points);
//   gameover  the game-over window opened (the wave);
//   end       the run ended (the wave).
// model is -1 where it does not apply; base is -1 outside a level.
class ZNPlayStats {
 public:
  // Writes the header line. The stream must outlive the recorder.
  ZNPlayStats(std::ostream& out, const std::string& description);

  // Once per frame.
  void record(uint64_t frame);
  // The "end" line, with the last frame's figures.
  void finish(uint64_t frame);

 private:
  struct Robot {
    int model;
    float damage;
    float shot;  // what each of its shots takes, 0 for a robot that does not shoot
    int money;
    float x;
  };

  void line(uint64_t frame, const char* event, int model, double value);
  void recordWave(uint64_t frame, ZNLevel* level);
  void recordMoney(uint64_t frame, bool upgrading);
  void recordRobots(uint64_t frame, ZNLevel* level);
  void recordBase(uint64_t frame, ZNLevel* level);
  std::vector<Robot> shootersOf(float lost) const;

  std::ostream& _out;
  const ZNLevel* _level = nullptr;
  float _levelTime = 0;
  int _wave = 0;
  int _money = 0;
  float _baseHp = -1;  // hit points plus shield, -1 outside a level
  bool _gameOver = false;
  // The robots alive in the last frame, compared by address only: a robot that went is not
  // followed, what it was is kept here.
  std::map<const ZNEnemy*, Robot> _alive;
};
