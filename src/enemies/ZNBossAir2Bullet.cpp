/*
 * Sends a projectile at the base with one impulse from start(). The class has no update() of its
 * own, so the aim is taken once, from where the bullet stands at that moment.
 */
#include "enemies/ZNBossAir2Bullet.h"

#include "battle/ZNContactListener.h"
#include "battle/ZNLevel.h"

#include <cmath>

ZNBossAir2Bullet::ZNBossAir2Bullet() : ZNEnemy(ZNEnemyInfo::BOSS_AIR2_BULLET, 1, 0, Defaults{0.3f, 5.0f, 5.0f, 0}) {}

ZNBossAir2Bullet* ZNBossAir2Bullet::create() {
  auto* enemy = new ZNBossAir2Bullet();
  return engine::autoreleaseIfInit(enemy, enemy->init());
}

bool ZNBossAir2Bullet::init() {
  if (!ZNEnemy::init()) return false;
  setMainSprite("level/enemy/bosses/bossAir2/rektangle_bso_bullet.png");
  return true;
}

void ZNBossAir2Bullet::createBody(b2World* world) {
  const engine::Size size = scaledSpriteSize();
  makeSensorBody(world, boxShape(0.3f * size.width, 0.3f * size.height), 0, ZNContactListener::CATEGORY_BOSS_BULLET,
                 ZNContactListener::CATEGORY_BASE);
}

// `speed` is negative: the impulse is turned round to point at the base.
void ZNBossAir2Bullet::applyImpulse() {
  if (!body) return;
  const engine::Rect base = baseArea();
  // The aim is the origin of the base's area, not its middle. For a base straight to the left the
  // angle is π, its cosine is −1, and the positive `push` drives the bullet left.
  const float angle = std::atan2(base.origin.y - getPositionY(), base.origin.x - getPositionX());
  const float push = -speed * ZNLevel::PIXELS_TO_METERS;
  body->ApplyLinearImpulse(b2Vec2(push * std::cos(angle), push * std::sin(angle)), body->GetWorldCenter(), true);
}

void ZNBossAir2Bullet::start() { applyImpulse(); }

void ZNBossAir2Bullet::onDeath(bool killed) { dieAtOnce(killed); }
