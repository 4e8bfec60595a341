#include "app/ZNStateReport.h"

#include "data/ZNPlayerInfo.h"

std::string ZNStateReport::gameFields() {
  ZNPlayerInfo* player = ZNPlayerInfo::instance();
  return "wave=" + std::to_string(player->getCurrentLevel()) + " money=" + std::to_string(player->money()) +
         " score=" + std::to_string(player->score());
}
