#pragma once

#include "arsenal/ZNProjectile.h"

// The laser beam on screen: a picture that starts at the moon's eye and runs outward along the
// node's rotation, with its laser sound looping for as long as it exists. It has no body; the
// projectile manager finds what it crosses by a ray cast.
class ZNRayProjectile : public ZNProjectile {
 public:
  static ZNRayProjectile* create();
  bool init() override;
  ~ZNRayProjectile() override;

  void pause() override;
  void resume() override;

  unsigned getSoundHandle() const { return _soundHandle; }

 private:
  ZNRayProjectile();

  unsigned _soundHandle = 0;
};
