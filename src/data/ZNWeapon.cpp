/*
 * Looks up weapon and moon values in the balance data, checks their range and falls back to
 * shipped numbers when they are unusable. damageWithMoonFactor() joins the two lookups: the
 * weapon's own damage through parameter(), then the factor for the running level's moon.
 * Complaints are remembered for the whole process, so a value that stays broken is logged once
 * while its fallback is used on each call.
 */
#include "data/ZNWeapon.h"

#include "arsenal/ZNMoon.h"
#include "battle/ZNLevel.h"
#include "data/ZNExternalSettings.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>

namespace {

const char* weaponName(ZNWeapon::Type type) {
  switch (type) {
    case ZNWeapon::TYPE_STAR: return "ZNStar";
    case ZNWeapon::TYPE_RAY: return "ZNRay";
    case ZNWeapon::TYPE_METEOR: return "ZNMeteor";
  }
  return "ZNWeapon";
}

bool usable(float value, float low, float high) { return std::isfinite(value) && value >= low && value <= high; }

// A held ray asks for its damage many times a second: one line per broken value is enough.
bool firstComplaint(int owner, int tier, const std::string& name) {
  static std::set<std::tuple<int, int, std::string>> reported;
  return reported.emplace(owner, tier, name).second;
}

constexpr float kShippedMoonFactors[] = {1.0f, 1.15f, 1.3f};
constexpr float kMaxMoonFactor = 100;

}  // namespace

void ZNWeapon::setTier(int tier) {
  // Tier 7 becomes 5 and -1 becomes 0, so tierIndex() stays a valid table index.
  const int valid = std::clamp(tier, 0, TIER_COUNT - 1);
  if (valid != tier) engine::log("%s: tier %d does not exist; using tier %d", weaponName(_type), tier, valid);
  _tier = static_cast<Tier>(valid);
}

float ZNWeapon::parameter(const char* name, float fallback, float low, float high) const {
  const float value = ZNExternalSettings::instance()->getWeapoonParameter(_type, _tier, name);
  if (usable(value, low, high)) return value;
  if (firstComplaint(static_cast<int>(_type), tierIndex(), name)) {
    engine::log("%s: %s of tier %d is %g, outside %g to %g; using %g", weaponName(_type), name, tierIndex(),
                static_cast<double>(value), static_cast<double>(low), static_cast<double>(high),
                static_cast<double>(fallback));
  }
  return fallback;
}

float ZNWeapon::moonDamageFactor(int moonTier) {
  const int tier = std::clamp(moonTier, 0, 2);
  const float value = ZNExternalSettings::instance()->getMoonParameter(tier, "damageKoef");
  if (usable(value, 0, kMaxMoonFactor)) return value;
  // Owner -1 keeps the moon's entries apart from those of the weapon types, which start at 0.
  if (firstComplaint(-1, tier, "damageKoef")) {
    engine::log("ZNMoon: damageKoef of tier %d is %g; using %g", tier, static_cast<double>(value),
                static_cast<double>(kShippedMoonFactors[tier]));
  }
  return kShippedMoonFactors[tier];
}

float ZNWeapon::damageWithMoonFactor(float fallback) const {
  constexpr float kMaxDamage = 1.0e6f;
  ZNLevel* level = ZNLevel::_instance;
  const int moonTier = level && level->moon() ? static_cast<int>(level->moon()->getTier()) : 0;
  // With both values broken, a tier 5 ray under a tier 2 moon does 0.23 * 1.3 = 0.299.
  return parameter("damage", fallback, 0, kMaxDamage) * moonDamageFactor(moonTier);
}
