#pragma once

#include "battle/ZNLevelObject.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <cstdint>

// The player's gun: a moon in the sky whose eye turns towards the aim and which fires the level's
// selected weapon while the finger is held, once at the touch if it is ready and then each time
// the weapon's reload ends. Its tier (the moon upgrade bought) sets the satellite picture and,
// through the balance data, every weapon's damage factor.
//
// The shots themselves are made by the level's projectile manager.
namespace engine {
class FiniteTimeAction;
}

class ZNMoon : public engine::Node, public ZNLevelObject {
 public:
  enum Tier : uint32_t { TIER_0 = 0, TIER_1 = 1, TIER_2 = 2 };
  // Degrees of satellite spin per frame at rest, the factor by which it grows each frame while the
  // finger is held, and where that growth stops.
  static constexpr int SATELLITES_ROTATION_SPEED = 1;
  static constexpr float SATELLITES_ACCELERATION_KOEF = 1.1f;
  static constexpr float SATELLITES_MAX_SPEED = 7.0f;

  static ZNMoon* create();
  bool init() override;

  // Replaces the satellites by the tier's picture; tiers above 2 count as 2.
  void setTier(Tier tier);
  Tier getTier() const { return _tier; }
  // `angle`: degrees counter-clockwise from the x axis, as the aiming stick reports it.
  void lookAt(float angle);
  // True every frame the finger is on the aiming stick, false once when it lifts.
  void needToFire(bool fire);
  // One shot of the selected weapon, then the reload.
  void fire();
  void playAccumulateSound();
  void showAimingRay();
  void hideAimingRay();

  // Nothing moves while paused: neither the reload nor the satellites.
  void update(float dt) override;
  void pause() override;
  void resume() override;

  // For the level, the HUD and tests.
  float getEyeAngle() const { return _eyeAngle; }
  float getSatelliteSpeed() const { return _satelliteSpeed; }
  float getReloadTimer() const { return _reloadTimer; }
  bool isReloading() const { return _reloading; }
  bool isReady() const { return _ready; }
  engine::Sprite* getSatellites() const { return _satellites; }
  engine::Node* getEyePivot() const { return _eyePivot; }
  engine::Sprite* getShotEffect() const { return _shotEffect; }
  engine::Sprite* getAimingRay() const { return _aimingRay; }

 private:
  ZNMoon() = default;
  void runOnShotEffect(engine::FiniteTimeAction* action);
  void markTutorialShot();

  engine::RefPtr<engine::Sprite> _satellites;
  engine::RefPtr<engine::Node> _eyePivot;
  engine::RefPtr<engine::Sprite> _eye;
  engine::RefPtr<engine::Sprite> _shotEffect;
  engine::RefPtr<engine::Sprite> _aimingRay;
  engine::RefPtr<engine::Animation> _chargeAnimation;
  engine::RefPtr<engine::Animation> _laserFlashAnimation;
  engine::RefPtr<engine::Animation> _releaseAnimation;
  float _eyeAngle = 0;
  Tier _tier = TIER_0;
  float _satelliteSpeed = static_cast<float>(SATELLITES_ROTATION_SPEED);
  float _reloadTimer = 0;
  unsigned _accumulateSoundHandle = 0;
  bool _reloading = false;
  bool _ready = true;
  bool _triggerHeld = false;
  bool _satellitesAccelerating = false;
};
