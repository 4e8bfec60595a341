/*
 * Builds a launch entry and derives its boss flag from the model once, so changing the model later
 * leaves the flag as it was.
 */
#include "battle/ZNEnemyInfo.h"

ZNEnemyInfo::ZNEnemyInfo(float interval_, Model model_)
    : interval(interval_), model(model_), boss(isBossModel(model_)) {}

bool ZNEnemyInfo::isBossModel(Model model) {
  switch (model) {
    case BOSS_GROUND:
    case BOSS_AIR:
    case BOSS_SPACE:
    case BOSS_GROUND2:
    case BOSS_AIR2:
      return true;
    default:
      return false;
  }
}
