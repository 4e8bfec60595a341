/*
 * Supplies the meteor weapon's numbers: damage from a tier table, scaled by
 * damageWithMoonFactor(), and two durations looked up through parameter().
 */
#include "data/ZNMeteor.h"

namespace {

// Indexed by tierIndex(), which must stay within 0 to 5.
constexpr float kDamage[] = {1.5f, 2.0f, 2.0f, 2.5f, 2.5f, 3.0f};
constexpr float kReload = 1.5f;
constexpr float kLightDuration = 1.0f;
constexpr float kMaxSeconds = 60;

}  // namespace

ZNMeteor* ZNMeteor::instance() {
  static ZNMeteor* meteor = new ZNMeteor();
  return meteor;
}

float ZNMeteor::damage() const { return damageWithMoonFactor(kDamage[tierIndex()]); }

float ZNMeteor::reloadDuration() const { return parameter("reloadTime", kReload, 0, kMaxSeconds); }

float ZNMeteor::lightDuration() const { return parameter("prepareTime", kLightDuration, 0, kMaxSeconds); }
