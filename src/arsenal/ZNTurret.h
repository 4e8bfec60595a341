#pragma once

#include "battle/ZNLevelObject.h"
#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <cstdint>

// The automatic gun in front of the base. Tier 0 is a ground gun that fires a straight shell to the
// right; tier 1 adds a rocket stand that fires homing rockets at air and space robots. The enemy
// manager asks it to fire once for every active robot in every frame; the busy flags turn that
// stream of requests into one shot per interval: a shell leaves three charge frames after a request
// finds the gun idle, and the gun is idle again the shot interval after the shell left.
//
// The shells and rockets themselves are made by the level's projectile manager.
class ZNTurret : public engine::Node, public ZNLevelObject {
 public:
  enum Tier : uint32_t { TIER_GROUND = 0, TIER_GROUND_AND_AIR = 1 };
  // Also the id of the turret's element in the balance data.
  enum ProjectileType : uint32_t { PROJECTILE_GROUND = 0, PROJECTILE_AIR = 1 };

  static constexpr float GROUND_FRAME_SECONDS = 0.07f;
  static constexpr float ROCKET_PREPARE_FRAME_SECONDS = 0.1f;
  static constexpr float ROCKET_LAUNCH_FRAME_SECONDS = 0.07f;

  static ZNTurret* create();
  bool init() override;
  ~ZNTurret() override;

  // From tier 0 to 1 the rocket stand is built; any other change only stores the tier.
  void setTier(Tier tier);
  Tier getTier() const { return _tier; }

  // A request for a shell: ignored while the ground gun is busy.
  void shootLandStart();
  void shootLandComplete();
  void resetShootOnGround();
  // A request for a rocket: ignored below tier 1 and while the rocket stand is busy.
  void shootAirStart();
  void shootAirComplete();
  void resetShootOnAir();

  // Where shells and rockets leave, in the turret's parent's space.
  engine::Vec2 getGroundProjectilePosition() const;
  engine::Vec2 getAirProjectilePosition() const;

  // Freezes the interval timers and both guns' animations.
  void pause() override;
  void resume() override;

  bool isGroundBusy() const { return _groundBusy; }
  bool isAirBusy() const { return _airBusy; }
  engine::Sprite* getGroundGun() const { return _groundGun; }
  // Null below tier 1.
  engine::Sprite* getRocketStand() const { return _rocketStand; }

  // Balance attribute `name` of the turret `type`, or `fallback` (with a log line) when the data
  // holds nan, inf, a negative number or one above `high`.
  static float balanceValue(ProjectileType type, const char* name, float fallback, float high);

 private:
  ZNTurret() = default;
  void buildRocketStand();

  Tier _tier = TIER_GROUND;
  engine::RefPtr<engine::Sprite> _groundGun;
  engine::RefPtr<engine::Sprite> _rocketStand;
  engine::RefPtr<engine::Animation> _groundCharge;
  engine::RefPtr<engine::Animation> _groundRecoil;
  engine::RefPtr<engine::Animation> _rocketPrepare;
  engine::RefPtr<engine::Animation> _rocketLaunch;
  bool _groundBusy = false;
  bool _airBusy = false;
};
