#pragma once

#include <cstdint>

// The stats of one of the moon's three weapons. Every answer is looked up in the balance data for
// the weapon's current tier at the moment of the question, so a tier bought between waves counts
// from the next shot on. Each weapon is a process-wide singleton (ZNStar, ZNRay, ZNMeteor).
//
// Balance values that are nan, infinite or outside their sensible range are replaced by the value
// the game ships with for that tier, with one log line per weapon, tier and attribute: a broken
// number must not stop the moon from firing or make it fire a flood of projectiles.
class ZNWeapon {
 public:
  // Also the `id` of the weapon's element in the balance data.
  enum Type : uint32_t { TYPE_STAR = 0, TYPE_RAY = 1, TYPE_METEOR = 2 };
  // Also the `id` of the tier element; 0 is what a new player has, 5 the last.
  enum Tier : uint32_t { TIER_0 = 0, TIER_1, TIER_2, TIER_3, TIER_4, TIER_5 };
  static constexpr int TIER_COUNT = 6;

  virtual ~ZNWeapon() = default;
  ZNWeapon(const ZNWeapon&) = delete;
  ZNWeapon& operator=(const ZNWeapon&) = delete;

  // What one hit takes from an enemy: the tier's value times the moon's damage factor. Without a
  // level (or before its moon exists) the factor of moon tier 0 is used.
  virtual float damage() const = 0;
  // Seconds the moon waits after a shot of this weapon before it can fire again.
  virtual float reloadDuration() const = 0;

  Type getType() const { return _type; }
  Tier getTier() const { return _tier; }
  // Tiers outside 0 to 5 (a damaged profile) become the nearest valid one, with a log line.
  void setTier(int tier);

  // The damage factor of a moon tier (0 to 2), from the balance data.
  static float moonDamageFactor(int moonTier);

 protected:
  explicit ZNWeapon(Type type) : _type(type) {}

  // The attribute `name` of the current tier, or `fallback` when it is not a number in [low, high].
  float parameter(const char* name, float fallback, float low, float high) const;
  // The tier's damage value times the moon factor of the running level's moon.
  float damageWithMoonFactor(float fallback) const;
  // The current tier as an index into a table of TIER_COUNT entries.
  int tierIndex() const { return static_cast<int>(_tier); }

 private:
  Tier _tier = TIER_0;
  Type _type;
};
