#include "data/ZNStar.h"

#include <cmath>

namespace {

// What the game ships with, per tier: the answers when the balance data is broken.
constexpr float kDamage[] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
constexpr float kReload = 0.75f;
constexpr float kSpeed = 0.4f;
constexpr float kMaxSeconds = 60;
// Screen widths per second; faster stars would leave the screen between two frames.
constexpr float kMaxSpeed = 10;

}  // namespace

ZNStar* ZNStar::instance() {
  static ZNStar* star = new ZNStar();
  return star;
}

float ZNStar::damage() const { return damageWithMoonFactor(kDamage[tierIndex()]); }

float ZNStar::reloadDuration() const { return parameter("reloadTime", kReload, 0, kMaxSeconds); }

float ZNStar::speed() const { return parameter("speed", kSpeed, 0, kMaxSpeed); }

int ZNStar::starsNum() const {
  const float shipped = static_cast<float>(tierIndex() + 1);
  return static_cast<int>(std::trunc(parameter("starsNum", shipped, 0, MAX_STARS)));
}
