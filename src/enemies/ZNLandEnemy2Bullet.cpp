/*
 * Launches a spinning shell on one impulse and leaves the rest to gravity. flightTime() turns the
 * starting place into seconds, and applyImpulse() turns those seconds into a push. The body must
 * exist before start(), or the launch does nothing.
 */
#include "enemies/ZNLandEnemy2Bullet.h"

#include "battle/ZNLevel.h"
#include "enemies/ZNEnemyManager.h"
#include "engine/actions/Actions.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr uint16 kMaskBits = 0x0076;
constexpr float kGravityScale = 0.3f;
constexpr float kHalfExtentFraction = 0.3f;
constexpr float kSpinSeconds = 2;
}  // namespace

ZNLandEnemy2Bullet::ZNLandEnemy2Bullet()
    : ZNEnemy(ZNEnemyInfo::GROUND2_BULLET, 1, 0, Defaults{0.1f, 0.2f, 1.0f, 10}) {}

ZNLandEnemy2Bullet* ZNLandEnemy2Bullet::create() {
  auto* shell = new ZNLandEnemy2Bullet();
  return engine::autoreleaseIfInit(shell, shell->init());
}

bool ZNLandEnemy2Bullet::init() {
  if (!ZNEnemy::init()) return false;
  setMainSprite("level/enemy/ground/air_3_bullet.png");
  mainSprite->runAction(engine::RepeatForever::create(engine::RotateBy::create(kSpinSeconds, 360)));
  return true;
}

void ZNLandEnemy2Bullet::createBody(b2World* world) {
  makeBoxBody(world, kHalfExtentFraction, kGravityScale, kMaskBits);
}

// A shell fired from beyond either edge would get a flight time of zero or less; it flies as if
// fired from the edge.
float ZNLandEnemy2Bullet::flightTime(float x, float width) {
  // Halfway across a screen 1000 wide, b is 0.5 and the time is 6 × (0.5 + 0.15) = 3.9 s. A width
  // of zero counts as the right edge, which avoids the division.
  const float b = width > 0 ? std::clamp(x / width, 0.0f, 1.0f) : 1.0f;
  return 6 * (b + 0.3f * (1 - b));
}

void ZNLandEnemy2Bullet::applyImpulse() {
  // An impulse adds to the velocity the body has, so a second call would push the shell again.
  if (!body) return;
  const float x = getPositionX();
  const float c = flightTime(x, screen().width);
  // The flight time is at least 1.8 s, so the divisions by c hold. With y = 10, gravity −10 and c
  // = 3.9, d is 10 − 76.05 = −66.05 and the upward part is 0.3 × 66.05 / 3.9, about 5.1.
  const float d = body->GetPosition().y + 0.5f * body->GetWorld()->GetGravity().y * c * c;
  body->ApplyLinearImpulse(b2Vec2(-x * ZNLevel::PIXELS_TO_METERS / c, 0.3f * std::fabs(d) / c),
                           body->GetWorldCenter(), true);
}

void ZNLandEnemy2Bullet::start() { applyImpulse(); }

void ZNLandEnemy2Bullet::onDeath(bool killed) {
  killedByPlayer = killed;
  ZNEnemy::onDeath(killed);
  if (ZNLevel* level = ZNLevel::_instance) {
    level->addExplosion(static_cast<ZNExplosion::Type>(explosionKind), getPosition(), true, 1);
  }
  if (ZNEnemyManager* enemies = manager()) enemies->removeEnemy(this);
}
