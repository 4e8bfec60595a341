#pragma once

#include <string>

// The game's part of the end-of-run line (`gearfall --print-state`): the state a player would
// compare two runs by, as "name=value" fields separated by spaces. Read while the game still
// runs, after its last frame. Each subsystem adds its fields here as it arrives.
class ZNStateReport {
 public:
  // "wave=W robots=R money=M score=S base=B": the shown number of the wave being fought (or,
  // outside a level, the waves the saved game has completed), the robots alive on the field, the
  // money (level and permanent), the score of the running level and the base's whole hit points
  // ("-" outside a level).
  static std::string gameFields();
};
