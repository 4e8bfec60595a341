/*
 * Builds the id tables by appending only a number equal to the table's current size, so each added
 * entry's number is also its index.
 */
#include "vq_game_services/init_info.h"

#include "engine/base/Log.h"

namespace vq::game_services {

namespace {

bool appendConsecutive(id_table& table, int number, const std::string& store_id,
                       const char* failure) {
  // After entries 0 and 1 only 2 is accepted; another 1 or a 3 leaves the table unchanged.
  if (number != static_cast<int>(table.size())) {
    engine::log("%s", failure);
    return false;
  }
  table.emplace_back(number, store_id);
  return true;
}

}  // namespace

bool init_info::add_leaderboard(int number, const std::string& store_id) {
  return appendConsecutive(leaderboards, number, store_id,
                           "Leaderboard ids must be consequtive integers, e.g. 0, 1, 2, etc.");
}

bool init_info::add_achievement(int number, const std::string& store_id) {
  return appendConsecutive(achievements, number, store_id,
                           "Achievement ids must be consequtive integers, e.g. 0, 1, 2, etc.");
}

}  // namespace vq::game_services
