#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include "arsenal/ZNTurret.h"

#include <box2d/box2d.h>

#include <deque>
#include <vector>

class ZNAirTurretProjectile;
class ZNEnemy;
class ZNMeteorProjectile;
class ZNMeteorTail;
class ZNProjectile;
class ZNRayProjectile;
class ZNStarProjectile;

// Turns each shot of the moon into projectiles and keeps them until the contact rules or the
// manager itself retire them: a fan of stars, one laser ray cast through the enemies every frame
// while it is held, a meteor shower under a warning light. It also launches the turret's shells
// and rockets and steers the rockets. One per level; it works in the running level's projectile
// layer and world and takes every direction from the level's aiming angle.
//
// Bodies are made by the shots and destroyed only in update(), never inside the physics step.
class ZNProjectileManager : public engine::Ref, public b2RayCastCallback {
 public:
  // Degrees between neighbouring stars of a fan.
  static constexpr float STAR_FAN_STEP = 5;
  // Seconds the laser touch effect stays after the ray last touched the ground.
  static constexpr float RAY_TOUCH_LINGER = 0.4f;

  static ZNProjectileManager* create(engine::Node* projectileLayer, b2World* world);
  ~ZNProjectileManager() override;

  // One shot of the level's selected weapon (the moon calls it). A ray shot while a ray exists
  // adds nothing.
  void addWeaponProjectile();
  void addStar();
  void addRayProjectile();
  void addMeteor();
  void addMeteorProjectiles();
  // A shell or a rocket from the level's turret, at the turret's shot position for it.
  void addTurretProjectile(ZNTurret::ProjectileType type);
  // The ray goes at the end of the next update.
  void removeRay();
  // Queues a projectile for removal in the next update; a queued one is not queued again.
  void removeProjectile(ZNProjectile* projectile);
  void addStarTrace(engine::Sprite* trace);
  void removeMeteorLight(engine::Node* light);
  void removeRayWallExp();

  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override;

  // Once per frame, after the moon and the aiming: ray damage, removals, the rockets' steering,
  // the ray cast, the ray's removal.
  void update(float dt);

  // Where the aiming line from `moon` at `angle` (degrees, counter-clockwise) meets the top of the
  // ground, kept on the screen: a line that never meets it (level or rising aim) ends at the edge
  // it runs towards.
  static float meteorTargetX(engine::Vec2 moon, float groundTop, float screenWidth, float angle);
  // The directions of the stars of one shot, in the order they are made.
  static std::vector<float> starFanAngles(float aimAngle, int count);
  // The share of the ray's damage the enemy at `index` on the ray (0: the leftmost) takes.
  static float rayDamageShare(int index, float weakenKoef);

  // For the level, tests and the benchmark.
  ZNRayProjectile* currentRay() const { return _currentRay; }
  bool isRayRemovalPending() const { return _rayRemovalPending; }
  const std::vector<engine::RefPtr<ZNStarProjectile>>& stars() const { return _stars; }
  const std::vector<engine::RefPtr<ZNAirTurretProjectile>>& rockets() const { return _rockets; }
  std::size_t pendingRemovals() const { return _removals.size(); }
  std::size_t pendingMeteorShots() const { return _meteorTargets.size(); }
  engine::Node* rayTouchEffect() const { return _rayTouchEffect; }

 private:
  ZNProjectileManager() = default;
  bool init(engine::Node* projectileLayer, b2World* world);

  void dealRayDamage();
  void removeQueuedProjectiles();
  void steerRockets(float dt);
  void castRay();
  void showRayTouch(engine::Vec2 point);
  ZNMeteorProjectile* addMeteorWithTail(int size, float tailScale, engine::Vec2 bodyPoint, float impulseKoef,
                                        engine::Vec2 tailPoint);

  // One enemy the ray crossed in the cast under way; kept only when no wall stops the ray before it.
  struct RayHit {
    engine::RefPtr<ZNEnemy> enemy;
    float fraction;
    engine::Vec2 point;  // in points
  };

  b2World* _world = nullptr;
  engine::Node* _projectileLayer = nullptr;
  std::vector<engine::RefPtr<ZNProjectile>> _removals;
  std::vector<engine::RefPtr<ZNStarProjectile>> _stars;
  std::vector<engine::RefPtr<ZNAirTurretProjectile>> _rockets;
  std::vector<engine::RefPtr<ZNEnemy>> _rayHits;
  std::deque<engine::Vec2> _meteorTargets;
  engine::RefPtr<ZNRayProjectile> _currentRay;
  bool _rayRemovalPending = false;
  engine::RefPtr<engine::Node> _rayTouchEffect;

  // Filled by ReportFixture during one cast.
  std::vector<RayHit> _castHits;
  float _castWallFraction = 1;
  engine::Vec2 _castWallPoint;
};
