#pragma once

#include "data/ZNWeapon.h"

// The falling stars: a fan of stars per shot, one more star per tier.
class ZNStar : public ZNWeapon {
 public:
  // The most stars one shot may fan out, whatever the balance data says.
  static constexpr int MAX_STARS = 50;

  static ZNStar* instance();

  float damage() const override;
  float reloadDuration() const override;
  // Launch speed as a fraction of the screen width per second.
  float speed() const;
  // Stars per shot; the balance value truncated (2.9 gives 2).
  int starsNum() const;

 private:
  ZNStar() : ZNWeapon(TYPE_STAR) {}
};
