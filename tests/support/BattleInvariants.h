#pragma once

#include "data/ZNPlayerInfo.h"
#include "enemies/ZNEnemy.h"
#include "engine/base/RefPtr.h"

#include <box2d/box2d.h>

#include <array>
#include <set>
#include <string>
#include <vector>

class ZNLevel;

// The rules a running game keeps whatever the player does, checked from outside after every
// frame of a long run (a monkey, an autoplay soak):
//   - the level is paused exactly while a window is open (or a tutorial screen holds it still);
//   - every moving body of the level's world belongs to a node in the level's tree (the walls, the
//     ground and the base have no node by design), and a robot that has died loses its body at
//     the next unpaused update;
//   - money and score change only by kills (a robot killed by the player pays its money and as
//     much score), by purchases (the price of every upgrade or tier bought in the frame), and by
//     the resets: a new game or a lost base takes the game's money (the progress goes back to 0),
//     a newly built level starts its score at 0 and loads the upgrades from the profile.
// It reads the game's state only; the robots it remembers from one frame to the next are kept
// alive until the next check, so a robot killed and removed in one frame is still accounted for.
class BattleInvariants {
 public:
  // Looks at the game after a frame. Returns what broke in that frame; empty when all held. The
  // first call after construction or startOver() only takes its bearings.
  std::vector<std::string> afterFrame();
  // The program started again and loaded its profile afresh (a restart returns to the money of
  // the last checkpoint); the next frame is a first look again.
  void startOver();

  // Kills, purchases and levels built seen so far, for a run to show it went through them.
  long kills() const { return _kills; }
  long purchases() const { return _purchases; }
  long levelsBuilt() const { return _levelsBuilt; }

 private:
  struct Robot {
    engine::RefPtr<ZNEnemy> robot;
    bool alive = false;
  };
  struct Profile {
    int money = 0;
    int levelMoney = 0;
    unsigned score = 0;
    int progress = 0;
    std::array<bool, ZNPlayerInfo::SINGLE_UPGRADES_COUNT> singles{};
    std::array<int, ZNPlayerInfo::WEAPON_TYPES_COUNT> tiers{};
  };

  void checkPause(ZNLevel* level, std::vector<std::string>& faults);
  void checkBodies(ZNLevel* level, std::vector<std::string>& faults);
  void checkMoney(bool newLevel, std::vector<std::string>& faults);
  int paidForKills();
  int priceOfPurchases(const Profile& now, std::string& goods);
  void rememberRobots(ZNLevel* level);
  static Profile readProfile();

  bool _started = false;
  const ZNLevel* _level = nullptr;  // compared only, never followed: it may be gone
  bool _levelBuilt = false;
  Profile _profile;
  std::vector<Robot> _robots;
  // Dead robots that still had a body, with the level time at which they were seen so.
  std::vector<std::pair<engine::RefPtr<ZNEnemy>, float>> _deadWithBody;
  long _kills = 0;
  long _purchases = 0;
  long _levelsBuilt = 0;
};
