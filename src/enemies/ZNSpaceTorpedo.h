#pragma once

#include "enemies/ZNEnemy.h"

// A falling torpedo: dropped by saucers, by the space boss or straight above the base by a wave. It
// falls on three quarters of the world's gravity from where it was put, with no push of its own.
class ZNSpaceTorpedo : public ZNEnemy {
 public:
  static constexpr float GRAVITY_SCALE = 0.75f;

  static ZNSpaceTorpedo* create();
  bool init() override;

  void createBody(b2World* world) override;
  void applyImpulse() override;
  void start() override;
  void pause() override;
  void resume() override;
  void onDeath(bool killedByPlayer) override;

 private:
  ZNSpaceTorpedo();

  engine::RefPtr<engine::Sprite> exhaust;
};
