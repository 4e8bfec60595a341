#pragma once

#include "data/ZNWeapon.h"

// The meteor shower: a warning light over the aim point, then one to three meteors by tier whose
// burst on the ground hurts the ground enemies around it.
class ZNMeteor : public ZNWeapon {
 public:
  static ZNMeteor* instance();

  float damage() const override;
  float reloadDuration() const override;
  // The time unit of the warning light, which fades in, stays and fades out over one unit each.
  float lightDuration() const;
  // Fills the meteor projectile's speed field only; meteors fall by gravity.
  float speed() const { return 0.1f; }

 private:
  ZNMeteor() : ZNWeapon(TYPE_METEOR) {}
};
