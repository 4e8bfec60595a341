#pragma once

#include <box2d/box2d.h>

class ZNEnemy;
class ZNMeteorProjectile;
class ZNProjectile;

// The physics world's contact listener. Every fixture in the game is a sensor, so what happens when
// two bodies meet is decided here from the two fixtures' filter categories alone.
class ZNContactListener : public b2ContactListener {
 public:
  // Written into b2Filter::categoryBits. They double as type codes compared for equality, so the
  // values with several bits set are used exactly as they stand: 0x0016 is 0b1'0110, not bit 16.
  enum Category : uint16 {
    CATEGORY_DEFAULT = 0x0001,  // debris, meteor tails, enemies that cannot be touched for now
    CATEGORY_WALL = 0x0002,     // the ground and the three screen walls
    CATEGORY_BASE = 0x0004,
    CATEGORY_ENEMY = 0x0008,    // enemies, their bullets, torpedoes and drones
    CATEGORY_STAR = 0x0016,
    CATEGORY_METEOR = 0x0064,
    CATEGORY_GROUND_TURRET_SHOT = 0x0128,
    CATEGORY_AIR_TURRET_SHOT = 0x0256,
    CATEGORY_BOSS_BULLET = 0x0512,  // the second air boss's bullet
  };

  // Decides a touch from the two categories; the rules run in a fixed order and the first that
  // concerns the pair ends it (only the ground shell's rule lets the next ones look too). Dead
  // enemies are ignored by all but the boss bullet's rule. Runs inside b2World::Step: handlers
  // only queue removals and make nodes, never bodies.
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact*) override {}

  // What each kind of touch does.
  static void turretProjectileHitsWall(ZNProjectile* projectile);
  static void turretProjectileHitsEnemy(ZNProjectile* projectile, ZNEnemy* enemy);
  static void starProjectileHitsWall(ZNProjectile* projectile);
  static void starHitsEnemy(ZNProjectile* projectile, ZNEnemy* enemy);
  static void meteorProjectileHitsWall(ZNMeteorProjectile* meteor);
  static void enemyHitsBase(ZNEnemy* enemy);
};
