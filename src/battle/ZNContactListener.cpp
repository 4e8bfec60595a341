/*
 * Turns touches between sensor fixtures into game effects: damage, explosions, a shake and
 * requests to remove projectiles. Each fixture is reduced to its category and its body's node; a
 * rule looks for the side of its own category, checks the other side and hands the objects to a
 * handler. The handlers reach the battle through ZNLevel::_instance, and explosions and removals
 * are skipped when there is no level.
 */
#include "battle/ZNContactListener.h"

#include "arsenal/ZNBase.h"
#include "arsenal/ZNMeteorProjectile.h"
#include "arsenal/ZNProjectile.h"
#include "arsenal/ZNProjectileManager.h"
#include "battle/ZNLevel.h"
#include "enemies/ZNEnemy.h"
#include "enemies/ZNEnemyManager.h"

namespace {

// One side of a contact.
struct Side {
  uint16 category;
  engine::Node* object;  // the body's user data; null for walls, the ground and the base
};

Side sideOf(b2Fixture* fixture) {
  // The pointer must have been stored as an engine::Node*, as ZNFragment::createBody does: in a
  // class with several bases, a pointer of another type can hold a different address.
  return {fixture->GetFilterData().categoryBits,
          reinterpret_cast<engine::Node*>(fixture->GetBody()->GetUserData().pointer)};
}

// The pair as seen from the fixture of `category`: false when neither or both sides have it.
bool subjectOf(uint16 category, const Side& a, const Side& b, Side& subject, Side& other) {
  // The whole value is compared because the categories share bits: 0x0016 contains 0x0002 and
  // 0x0004, so a bit test would take a star for a wall or the base.
  const bool aIs = a.category == category;
  const bool bIs = b.category == category;
  // Either fixture can be the subject, so the caller need not care which one is A. Two enemies
  // touching give true and true, so no rule handles them.
  if (aIs == bIs) return false;
  subject = aIs ? a : b;
  other = aIs ? b : a;
  return true;
}

ZNEnemy* aliveEnemy(const Side& side) {
  if (side.category != ZNContactListener::CATEGORY_ENEMY) return nullptr;
  auto* enemy = dynamic_cast<ZNEnemy*>(side.object);
  // A shot or star that meets a dead enemy therefore runs no handler and is not removed by that
  // touch.
  return enemy && enemy->alive ? enemy : nullptr;
}

void removeProjectile(ZNProjectile* projectile) {
  ZNLevel* level = ZNLevel::_instance;
  if (level && level->projectileManager()) level->projectileManager()->removeProjectile(projectile);
}

void explode(ZNExplosion::Type type, engine::Vec2 position, float scale) {
  if (ZNLevel::_instance) ZNLevel::_instance->addExplosion(type, position, false, scale);
}

// The shell's rule and the rocket's are the same; only the shell lets the later rules look too.
bool turretShotRule(uint16 category, const Side& a, const Side& b) {
  Side subject, other;
  if (!subjectOf(category, a, b, subject, other)) return false;
  auto* projectile = dynamic_cast<ZNProjectile*>(subject.object);
  // The category alone claims the pair, so a failed cast still counts as handled.
  if (!projectile) return true;
  if (other.category == ZNContactListener::CATEGORY_WALL) {
    ZNContactListener::turretProjectileHitsWall(projectile);
  } else if (ZNEnemy* enemy = aliveEnemy(other)) {
    ZNContactListener::turretProjectileHitsEnemy(projectile, enemy);
  }
  return true;
}

}  // namespace

void ZNContactListener::BeginContact(b2Contact* contact) {
  const Side a = sideOf(contact->GetFixtureA());
  const Side b = sideOf(contact->GetFixtureB());
  Side subject, other;

  // The result is dropped on purpose of the order: a shell touching an enemy is handled here and
  // then reaches the enemy rule, which adds nothing because the shell is neither base nor wall.
  turretShotRule(CATEGORY_GROUND_TURRET_SHOT, a, b);
  if (turretShotRule(CATEGORY_AIR_TURRET_SHOT, a, b)) return;

  if (subjectOf(CATEGORY_STAR, a, b, subject, other)) {
    if (auto* star = dynamic_cast<ZNProjectile*>(subject.object)) {
      if (other.category == CATEGORY_WALL) {
        starProjectileHitsWall(star);
      } else if (ZNEnemy* enemy = aliveEnemy(other)) {
        starHitsEnemy(star, enemy);
      }
    }
    return;
  }

  if (subjectOf(CATEGORY_METEOR, a, b, subject, other)) {
    auto* meteor = dynamic_cast<ZNMeteorProjectile*>(subject.object);
    // Touching a robot does not set a meteor off; the enemy manager hears of it when the meteor
    // reaches a wall.
    if (meteor && other.category == CATEGORY_WALL) meteorProjectileHitsWall(meteor);
    return;
  }

  if (subjectOf(CATEGORY_ENEMY, a, b, subject, other)) {
    ZNEnemy* enemy = aliveEnemy(subject);
    if (!enemy) return;
    if (other.category == CATEGORY_BASE) {
      enemyHitsBase(enemy);
    } else if (other.category == CATEGORY_WALL) {
      // For enemies this means the ground: its mask 0x007E holds the enemy bit 0x0008, while the
      // mask of the other walls, 0x0076, does not.
      enemy->hitWall();
    }
    return;
  }

  if (subjectOf(CATEGORY_BOSS_BULLET, a, b, subject, other) && other.category == CATEGORY_BASE) {
    // aliveEnemy() would give null here, since this side's category is not CATEGORY_ENEMY, so the
    // cast is done directly.
    if (auto* bullet = dynamic_cast<ZNEnemy*>(subject.object)) enemyHitsBase(bullet);
  }
}

void ZNContactListener::turretProjectileHitsWall(ZNProjectile* projectile) { removeProjectile(projectile); }

void ZNContactListener::turretProjectileHitsEnemy(ZNProjectile* projectile, ZNEnemy* enemy) {
  explode(ZNExplosion::SMALL, projectile->getPosition(), 1);
  enemy->setDamage(projectile->damage(), ZNProjectile::TYPE_TURRET);
  removeProjectile(projectile);
}

void ZNContactListener::starProjectileHitsWall(ZNProjectile* projectile) {
  explode(ZNExplosion::STAR, projectile->getPosition(), 1);
  removeProjectile(projectile);
}

void ZNContactListener::starHitsEnemy(ZNProjectile* projectile, ZNEnemy* enemy) {
  // Removal is only queued, so one star can touch several robots within a single physics step. The
  // flag lets the first one take the damage and makes the later touches do nothing.
  if (projectile->isSpent()) return;
  projectile->setSpent(true);
  enemy->setDamage(projectile->damage(), ZNProjectile::TYPE_STAR);
  explode(ZNExplosion::STAR, projectile->getPosition(), 1);
  removeProjectile(projectile);
}

void ZNContactListener::meteorProjectileHitsWall(ZNMeteorProjectile* meteor) {
  ZNLevel* level = ZNLevel::_instance;
  if (!level) return;
  // The burst takes the meteor's x but the ground's height, whatever the meteor's own y is at the
  // touch.
  level->addExplosion(ZNExplosion::METEOR, engine::Vec2(meteor->getPositionX(), level->groundTop()), false,
                      meteor->burstScale());
  if (level->enemyManager()) level->enemyManager()->onMeteorHit(meteor);
  // addExplosion() shakes the screen only for LARGE and LARGE_AIR, so a large meteor has to ask
  // for its shake here.
  if (meteor->getSize() == ZNMeteorProjectile::SIZE_LARGE) level->shake(ZNLevel::SHAKE_DEFAULT);
  removeProjectile(meteor);
}

// The base takes the hit first: hitBase() ends the robot, and a boss bullet marked dead already
// still hits.
void ZNContactListener::enemyHitsBase(ZNEnemy* enemy) {
  ZNLevel* level = ZNLevel::_instance;
  if (level && level->base()) level->base()->hitByEnemy(enemy);
  enemy->hitBase();
}
