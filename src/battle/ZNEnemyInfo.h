#pragma once

// One launch of a wave script: which robot, and how long after the previous launch of the wave (or
// after the wave's start, for the first one). The model ids are shared by the balance data, the wave
// scripts and the enemy classes.
class ZNEnemyInfo {
 public:
  enum Model : int {
    GROUND1 = 0,
    GROUND2 = 1,
    GROUND2_BULLET = 2,
    GROUND3 = 3,
    GROUND4 = 4,
    AIR1 = 5,
    AIR2 = 6,
    SPACE1 = 7,
    SPACE1_TORPEDO = 8,
    BOSS_GROUND = 9,
    BOSS_AIR = 10,
    BOSS_SPACE = 11,
    BOSS_AIR_DRON = 12,
    BOSS_SPACE_DRON = 13,
    BOSS_GROUND2 = 14,
    BOSS_GROUND2_FLYING_DRON = 15,
    BOSS_GROUND2_CRAWLING_DRON = 16,
    TRIANGLE = 17,
    CUTTLEFISH = 18,
    BOSS_AIR2 = 19,
    BOSS_AIR2_BULLET = 20,
  };
  static constexpr int MODEL_COUNT = 21;

  ZNEnemyInfo() = default;
  ZNEnemyInfo(float interval, Model model);

  // True for 0..20.
  static bool isKnownModel(int model) { return model >= 0 && model < MODEL_COUNT; }
  // The five bosses: 9, 10, 11, 14 and 19.
  static bool isBossModel(Model model);

  float interval = 0;
  Model model = GROUND1;
  bool boss = false;
};
