#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vq::game_services {

// A table of the games service: the game's own number for each entry with the store's id for it.
using id_table = std::vector<std::pair<int, std::string>>;

// What the game hands to init() once at start: the store page and the store ids of its
// leaderboards and achievements. Numbers are the game's own and must run 0, 1, 2, ... so that the
// cache keys ("sqmol0", "qmol7", ...) stay stable whatever the store ids are.
struct init_info {
  std::string app_store_url;
  id_table leaderboards;
  id_table in_apps;  // kept for the host; the gameplay sells nothing
  id_table achievements;

  // Appends a pair. A number that does not continue the table is refused with a log line.
  bool add_leaderboard(int number, const std::string& store_id);
  bool add_achievement(int number, const std::string& store_id);
};

}  // namespace vq::game_services
