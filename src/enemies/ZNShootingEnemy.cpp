/*
 * Adds one balance value to the common attributes: the damage of a shot, accepted from 0 to
 * MAX_SHOT_DAMAGE.
 */
#include "enemies/ZNShootingEnemy.h"

ZNShootingEnemy::ZNShootingEnemy(ZNEnemyInfo::Model model_, int flightKind_, int explosionKind_,
                                 const Defaults& defaults, float defaultShotDamage)
    : ZNEnemy(model_, flightKind_, explosionKind_, defaults) {
  shotDamage = balanceValue("shotDamage", defaultShotDamage, 0, MAX_SHOT_DAMAGE);
}
