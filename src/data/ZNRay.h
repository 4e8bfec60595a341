#pragma once

#include "data/ZNWeapon.h"

// The laser ray: held as long as the finger is down, it hurts every enemy it crosses, less for
// those behind the first.
class ZNRay : public ZNWeapon {
 public:
  static ZNRay* instance();

  float damage() const override;
  float reloadDuration() const override;
  // Seconds between two hurts of one enemy that stays on the ray.
  float damageInterval() const;
  // In the balance data, though a ray lasts as long as the finger is held.
  float lifeTime() const;
  // The share of damage lost per enemy behind the first one on the ray. Read once, on the first
  // question after the balance data is loaded (the ray may be made before it is).
  float damageWeakenKoef() const;

 private:
  ZNRay() : ZNWeapon(TYPE_RAY) {}

  mutable float _damageWeakenKoef = 0;
  mutable bool _damageWeakenKoefRead = false;
};
