/*
 * Answers the ray's stats from the balance data, with the constants here as fallbacks. Damage,
 * reload, interval and lifetime are looked up on each call through the base class; the weaken
 * factor is cached in the singleton after its first read from loaded data.
 */
#include "data/ZNRay.h"

#include "data/ZNExternalSettings.h"
#include "engine/base/Log.h"

#include <cmath>

namespace {

// Indexed by tier, so it needs an entry for each of the TIER_COUNT tiers.
constexpr float kDamage[] = {0.07f, 0.11f, 0.15f, 0.18f, 0.21f, 0.23f};
constexpr float kReload = 0.3f;
constexpr float kDamageInterval = 0.1f;
constexpr float kLifeTime = 1.0f;
constexpr float kWeakenKoef = 0.2f;
constexpr float kMaxSeconds = 60;

}  // namespace

// A factor outside 0 to 1 would let enemies behind the first take more than it, or heal them.
float ZNRay::damageWeakenKoef() const {
  if (_damageWeakenKoefRead) return _damageWeakenKoef;
  ZNExternalSettings* settings = ZNExternalSettings::instance();
  // Returns before the flag is set, so an early question does not freeze the default and a later
  // one still reads the data.
  if (!settings->getXmlDoc()) return kWeakenKoef;
  _damageWeakenKoefRead = true;
  const float koef = settings->getRayWeakenKoef();
  if (std::isfinite(koef) && koef >= 0 && koef <= 1) {
    _damageWeakenKoef = koef;
  } else {
    engine::log("ZNRay: damageWeakenKoef %g is outside 0 to 1; using %g", static_cast<double>(koef),
                static_cast<double>(kWeakenKoef));
    _damageWeakenKoef = kWeakenKoef;
  }
  return _damageWeakenKoef;
}

ZNRay* ZNRay::instance() {
  static ZNRay* ray = new ZNRay();
  return ray;
}

float ZNRay::damage() const { return damageWithMoonFactor(kDamage[tierIndex()]); }

float ZNRay::reloadDuration() const { return parameter("reloadTime", kReload, 0, kMaxSeconds); }

float ZNRay::damageInterval() const { return parameter("damageInterval", kDamageInterval, 0, kMaxSeconds); }

float ZNRay::lifeTime() const { return parameter("lifeTime", kLifeTime, 0, kMaxSeconds); }
