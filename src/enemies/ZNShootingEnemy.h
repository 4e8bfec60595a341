#pragma once

#include "enemies/ZNEnemy.h"

// A robot that also hurts the base from a distance: each of its shots takes `shotDamage` from it.
class ZNShootingEnemy : public ZNEnemy {
 public:
  static constexpr float MAX_SHOT_DAMAGE = 1.0e6f;

  float getShotDamage() const { return shotDamage; }

 protected:
  // Reads `shotDamage` after the common attributes; `defaultShotDamage` replaces a value out of range.
  ZNShootingEnemy(ZNEnemyInfo::Model model, int flightKind, int explosionKind, const Defaults& defaults,
                  float defaultShotDamage);

  float shotDamage = 0;
};
