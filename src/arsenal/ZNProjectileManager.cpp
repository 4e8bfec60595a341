/*
 * Creates the shots of the moon and the turret, launches them and takes them out of the level. A
 * star, shell or meteor gets its scale and position, then its body, then any impulse. Removals are
 * only queued, because a body may not be destroyed during a physics step, and update carries them
 * out. The ray is cast through the world by update instead: ReportFixture collects what it
 * crosses, and the enemies kept are hurt at the start of the next update.
 */
#include "arsenal/ZNProjectileManager.h"

#include "app/ZNSoundManager.h"
#include "arsenal/ZNAirTurretProjectile.h"
#include "arsenal/ZNGroundTurretProjectile.h"
#include "arsenal/ZNMeteorProjectile.h"
#include "arsenal/ZNMeteorTail.h"
#include "arsenal/ZNMoon.h"
#include "arsenal/ZNRayProjectile.h"
#include "arsenal/ZNStarProjectile.h"
#include "battle/ZNContactListener.h"
#include "battle/ZNLevel.h"
#include "data/ZNMeteor.h"
#include "data/ZNRay.h"
#include "data/ZNStar.h"
#include "enemies/ZNEnemy.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Animation.h"

#include <algorithm>
#include <cmath>
#include <string>

using engine::Vec2;

namespace {

// Of the ray's damage, what the enemies far down a long ray still take.
constexpr float kRayFloorShare = 0.1f;

b2Vec2 toMeters(Vec2 points) { return ZNLevel::PIXELS_TO_METERS * b2Vec2(points.x, points.y); }
Vec2 toPoints(b2Vec2 meters) { return Vec2(meters.x * ZNLevel::METERS_TO_PIXELS, meters.y * ZNLevel::METERS_TO_PIXELS); }

ZNEnemy* enemyOf(b2Fixture* fixture) {
  // The pointer was stored as an engine::Node*, so it must be read back as that type before the
  // cast; other owners, and a body without one, give null.
  auto* node = reinterpret_cast<engine::Node*>(fixture->GetBody()->GetUserData().pointer);
  return dynamic_cast<ZNEnemy*>(node);
}

Vec2 moonPosition(ZNLevel* level) { return level->moon() ? level->moon()->getPosition() : Vec2(); }

// Tiers 0 and 1 fire the smallest of the three looks, 2 and 3 the middle, 4 and 5 the largest.
int lookOfTier(ZNWeapon::Tier tier) { return tier <= 1 ? 0 : tier <= 3 ? 1 : 2; }

}  // namespace

ZNProjectileManager* ZNProjectileManager::create(engine::Node* projectileLayer, b2World* world) {
  auto* manager = new ZNProjectileManager();
  return engine::autoreleaseIfInit(manager, manager->init(projectileLayer, world));
}

bool ZNProjectileManager::init(engine::Node* projectileLayer, b2World* world) {
  if (!projectileLayer || !world) return false;
  _projectileLayer = projectileLayer;
  _world = world;
  return true;
}

// The world may already be gone with its level: bodies are not touched here.
ZNProjectileManager::~ZNProjectileManager() {
  // The effect's waiting callback holds this manager's pointer and must not run once the manager
  // is gone.
  if (_rayTouchEffect) _rayTouchEffect->stopAllActions();
}

// --- shots ---------------------------------------------------------------------------------------

void ZNProjectileManager::addWeaponProjectile() {
  ZNLevel* level = ZNLevel::_instance;
  ZNWeapon* weapon = level ? level->selectedWeapon() : nullptr;
  if (!weapon) return;
  switch (weapon->getType()) {
    case ZNWeapon::TYPE_STAR: addStar(); break;
    case ZNWeapon::TYPE_RAY:
      // A held trigger leads here again after each reload; the ray already out goes on, and no
      // second one is added.
      if (!_currentRay) addRayProjectile();
      break;
    case ZNWeapon::TYPE_METEOR: addMeteor(); break;
  }
}

std::vector<float> ZNProjectileManager::starFanAngles(float aimAngle, int count) {
  std::vector<float> angles;
  // Centres the fan on the aim: three stars fly at aim - step, aim and aim + step, four at half a
  // step and one and a half steps to either side.
  const float first = aimAngle - static_cast<float>(count - 1) * 0.5f * STAR_FAN_STEP;
  for (int i = 0; i < count; ++i) angles.push_back(first + static_cast<float>(i) * STAR_FAN_STEP);
  return angles;
}

void ZNProjectileManager::addStar() {
  ZNLevel* level = ZNLevel::_instance;
  if (!level) return;
  ZNStar* weapon = ZNStar::instance();
  const auto size = static_cast<ZNStarProjectile::Size>(lookOfTier(weapon->getTier()));
  const Vec2 start = moonPosition(level);
  for (float degrees : starFanAngles(level->aimAngle(), weapon->starsNum())) {
    ZNStarProjectile* star = ZNStarProjectile::create(size, weapon->damage());
    if (!star) continue;
    star->setScale(level->levelScale());
    star->setPosition(start);
    star->createBody(_world, start);
    _projectileLayer->addChild(star);
    const float radians = engine::degreesToRadians(degrees);
    const float speed = star->speed();
    b2Body* body = star->body();
    // With unit mass the impulse equals the velocity: a speed of 500 at 60 degrees gives 250
    // points per second across and about 433 up, converted to metres.
    body->ApplyLinearImpulse(
        ZNLevel::PIXELS_TO_METERS * b2Vec2(speed * std::cos(radians), speed * std::sin(radians)),
        body->GetWorldCenter(), true);
    _stars.push_back(star);
  }
  ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_WEAPON_STAR);
}

void ZNProjectileManager::addRayProjectile() {
  ZNLevel* level = ZNLevel::_instance;
  if (!level) return;
  ZNRayProjectile* ray = ZNRayProjectile::create();
  if (!ray) return;
  ray->setPosition(moonPosition(level));
  ray->setScale(level->levelScale());
  _projectileLayer->addChild(ray);
  _currentRay = ray;
}

// Only sets a flag: a ray that is out is cast once more in the next update and removed after that
// cast.
void ZNProjectileManager::removeRay() { _rayRemovalPending = true; }

float ZNProjectileManager::meteorTargetX(Vec2 moon, float groundTop, float screenWidth, float angle) {
  const float c = engine::degreesToRadians(-angle);
  // Follows the aim line down to the ground: from a moon at (200, 600) with the ground at 100, an
  // aim of -45 degrees drops 500 and so lands at x = 700, before the clamp.
  float x = moon.x + ((moon.y - groundTop) / std::sin(c)) * std::cos(c);
  // A level aim divides by zero: the line meets the ground only at the far end it runs towards.
  if (!std::isfinite(x)) x = std::cos(c) >= 0 ? screenWidth : 0;
  return std::clamp(x, 0.0f, screenWidth);
}

void ZNProjectileManager::addMeteor() {
  ZNLevel* level = ZNLevel::_instance;
  if (!level) return;
  const engine::Size screen = level->screenSize();
  const float L = level->levelScale();
  const float x = meteorTargetX(moonPosition(level), level->groundTop(), screen.width, level->aimAngle());

  static const char* const kLights[] = {"level/weapons/weapon_meteor_lvl1_light.png",
                                        "level/weapons/weapon_meteor_lvl2_light.png",
                                        "level/weapons/weapon_meteor_lvl3_light.png"};
  engine::Sprite* light = engine::Sprite::create(kLights[lookOfTier(ZNMeteor::instance()->getTier())]);
  if (!light) light = engine::Sprite::create();
  light->setAnchorPoint(Vec2(0.5f, 1));
  light->setScale(L);
  const float height = light->getContentSize().height * L;
  if (height > 0) light->setScaleY(screen.height / height);
  light->setPosition(x, screen.height);
  light->setOpacity(0);
  _projectileLayer->addChild(light);

  // The target is fixed at the shot, so later aiming does not move this shower.
  // addMeteorProjectiles takes targets from the front, which matches showers to lights in the
  // order fired.
  _meteorTargets.push_back(Vec2(x, 0));
  // The light lives three units: 0.2 gives 0.6 seconds of fading in, holding and fading out. The
  // second branch of the spawn has no delay, so the meteors are made as the light begins to
  // appear.
  const float unit = ZNMeteor::instance()->lightDuration();
  // The light lives in the projectile layer, which goes with the level and its manager.
  light->runAction(engine::Spawn::create(
      engine::Sequence::create(engine::FadeIn::create(unit), engine::DelayTime::create(unit),
                               engine::FadeOut::create(unit),
                               engine::CallFunc::create([this, light] { removeMeteorLight(light); })),
      engine::CallFunc::create([this] { addMeteorProjectiles(); })));
}

ZNMeteorProjectile* ZNProjectileManager::addMeteorWithTail(int size, float tailScale, Vec2 bodyPoint,
                                                           float impulseKoef, Vec2 tailPoint) {
  ZNLevel* level = ZNLevel::_instance;
  const float L = level->levelScale();
  ZNMeteorProjectile* meteor =
      ZNMeteorProjectile::create(static_cast<ZNMeteorProjectile::Size>(size), ZNMeteor::instance()->damage());
  ZNMeteorTail* tail = ZNMeteorTail::create();
  if (!meteor || !tail) return nullptr;
  meteor->setScale(L);
  meteor->setPosition(bodyPoint);
  meteor->createBody(_world, bodyPoint);
  tail->setScale(L * tailScale);
  tail->setPosition(tailPoint);
  // The tail's node is placed at tailPoint, but its body starts where the meteor's does and gets
  // the same impulse, so both bodies fall alike.
  tail->createBody(_world, bodyPoint);
  _projectileLayer->addChild(tail);
  _projectileLayer->addChild(meteor);
  if (impulseKoef != 0) {
    // Gravity pointing down has a negative y, and so does the impulse: -10 with a factor of 0.2
    // starts a unit mass downwards at 2 metres per second.
    const b2Vec2 impulse(0, impulseKoef * _world->GetGravity().y);
    meteor->body()->ApplyLinearImpulse(impulse, meteor->body()->GetWorldCenter(), true);
    tail->getBody()->ApplyLinearImpulse(impulse, tail->getBody()->GetWorldCenter(), true);
  }
  return meteor;
}

// The bigger meteors start lower and faster, so the shower lands close together.
void ZNProjectileManager::addMeteorProjectiles() {
  ZNLevel* level = ZNLevel::_instance;
  if (!level || _meteorTargets.empty()) return;
  const Vec2 target = _meteorTargets.front();
  _meteorTargets.pop_front();
  const float y0 = 1.1f * level->screenSize().height;
  const int tier = static_cast<int>(ZNMeteor::instance()->getTier());
  const float L = level->levelScale();

  // The scaled sizes of the small and medium pictures decide where the meteors start.
  const auto scaledSize = [L](const char* picture) {
    // Loaded only to be measured; a missing picture counts as size 0 and adds no offset.
    engine::Sprite* probe = engine::Sprite::create(picture);
    return probe ? engine::Size(probe->getContentSize().width * L, probe->getContentSize().height * L)
                 : engine::Size();
  };
  const engine::Size small = scaledSize("level/weapons/weapon_meteor_lvl1_1.png");
  const engine::Size medium = scaledSize("level/weapons/weapon_meteor_lvl2_1.png");

  // The start points depend on the tier. On tiers 2 and 3, with both pictures 100 by 80 after
  // scaling, the small meteor starts at (x + 30, y0 + 24) and the medium one at (x - 30, y0 - 24).
  // Above tier 3 they move to x + 50 and x - 50, both at y0 + 24, with the large one between them.
  Vec2 smallPoint(target.x, y0);
  Vec2 mediumPoint(target.x - 0.3f * medium.width, y0 - 0.3f * medium.height);
  if (tier > 1) smallPoint = Vec2(target.x + 0.3f * small.width, y0 + 0.3f * small.height);
  if (tier > 3) {
    smallPoint = Vec2(target.x + 0.5f * small.width, y0 + 0.3f * small.height);
    mediumPoint = Vec2(target.x - 0.5f * medium.width, y0 + 0.3f * medium.height);
  }
  const Vec2 tailStart(target.x, y0);
  // Tiers 0 and 1 drop one meteor, 2 and 3 two, 4 and 5 three, each created with the weapon's full
  // damage.
  addMeteorWithTail(ZNMeteorProjectile::SIZE_SMALL, ZNMeteorProjectile::SMALL_SCALE, smallPoint, 0, tailStart);
  if (tier > 1) {
    addMeteorWithTail(ZNMeteorProjectile::SIZE_MEDIUM, ZNMeteorProjectile::MEDIUM_SCALE, mediumPoint, 0.2f,
                      tailStart);
  }
  if (tier > 3) {
    addMeteorWithTail(ZNMeteorProjectile::SIZE_LARGE, 1, Vec2(target.x, y0 - 0.5f * medium.height), 0.4f,
                      tailStart);
  }
}

void ZNProjectileManager::addTurretProjectile(ZNTurret::ProjectileType type) {
  ZNLevel* level = ZNLevel::_instance;
  ZNTurret* turret = level ? level->turret() : nullptr;
  if (!turret) return;
  if (type == ZNTurret::PROJECTILE_GROUND) {
    ZNGroundTurretProjectile* shell = ZNGroundTurretProjectile::create();
    if (!shell) return;
    const Vec2 start = turret->getGroundProjectilePosition();
    shell->setScale(level->levelScale());
    shell->setPosition(start);
    shell->createBody(_world, start);
    _projectileLayer->addChild(shell);
    b2Body* body = shell->body();
    // Unit mass again turns the impulse into speed; there is no vertical part and no gravity on
    // this body, so the shell stays level.
    body->ApplyLinearImpulse(b2Vec2(shell->speed() * ZNLevel::PIXELS_TO_METERS, 0), body->GetWorldCenter(), true);
    ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_CANNON);
    return;
  }
  ZNAirTurretProjectile* rocket = ZNAirTurretProjectile::create();
  if (!rocket) return;
  rocket->setScale(level->levelScale());
  _projectileLayer->addChild(rocket);
  rocket->launch(_world, turret->getAirProjectilePosition());
  _rockets.push_back(rocket);
}

void ZNProjectileManager::removeProjectile(ZNProjectile* projectile) {
  if (!projectile) return;
  // A projectile that touches two things in one step may be reported twice, but it is queued, and
  // so removed, once.
  if (std::find(_removals.begin(), _removals.end(), projectile) == _removals.end()) _removals.push_back(projectile);
}

void ZNProjectileManager::addStarTrace(engine::Sprite* trace) {
  if (trace) _projectileLayer->addChild(trace);
}

void ZNProjectileManager::removeMeteorLight(engine::Node* light) {
  if (light && light->getParent() == _projectileLayer) light->removeFromParent();
}

void ZNProjectileManager::removeRayWallExp() {
  if (!_rayTouchEffect) return;
  _rayTouchEffect->stopAllActions();
  _rayTouchEffect->removeFromParent();
  _rayTouchEffect = nullptr;
}

// --- the frame -----------------------------------------------------------------------------------

// 1. the ray's damage to what the last cast crossed; 2. the queued removals; 3. the rockets'
// steering; 4. this frame's ray cast; 5. the ray's removal, when asked for.
void ZNProjectileManager::update(float dt) {
  if (!_rayHits.empty()) dealRayDamage();
  removeQueuedProjectiles();
  steerRockets(dt);
  if (_currentRay) castRay();
  if (_rayRemovalPending) {
    if (_currentRay) _currentRay->removeFromParent();
    _currentRay = nullptr;
    _rayRemovalPending = false;
  }
}

// A rocket may blow itself up while steering; it only queues its removal then.
void ZNProjectileManager::steerRockets(float dt) {
  // Steers from a copy, which holds references, so a change to _rockets during the loop cannot
  // disturb it.
  const std::vector<engine::RefPtr<ZNAirTurretProjectile>> rockets = _rockets;
  for (const auto& rocket : rockets) rocket->update(dt);
}

float ZNProjectileManager::rayDamageShare(int index, float weakenKoef) {
  // With a factor of 0.25 the enemies take 1, 0.75, 0.5 and 0.25 of the damage; the fifth would
  // get 0, so it and those after it get the floor of 0.1.
  const float share = 1 - static_cast<float>(index) * weakenKoef;
  return share <= 0 ? kRayFloorShare : share;
}

// The physics world reports what the ray crosses in no particular order; the enemy nearest the
// moon takes the most.
void ZNProjectileManager::dealRayDamage() {
  std::vector<engine::RefPtr<ZNEnemy>> hits;
  // Empties the member first, so each hit is paid out once and the next cast starts with a new
  // list.
  hits.swap(_rayHits);
  // Nearness is judged by x alone: the leftmost enemy gets index 0, and enemies at equal x keep
  // the order of the cast.
  std::stable_sort(hits.begin(), hits.end(), [](const engine::RefPtr<ZNEnemy>& a, const engine::RefPtr<ZNEnemy>& b) {
    return a->getPositionX() < b->getPositionX();
  });
  ZNRay* ray = ZNRay::instance();
  const float damage = ray->damage();
  const float koef = ray->damageWeakenKoef();
  const float now = ZNLevel::_instance ? ZNLevel::_instance->levelTime() : 0;
  for (std::size_t i = 0; i < hits.size(); ++i) {
    hits[i]->setDamage(damage * rayDamageShare(static_cast<int>(i), koef), ZNProjectile::TYPE_RAY);
    // Starts the pause that ReportFixture checks before it accepts this enemy again.
    hits[i]->lastRayHitTime = now;
  }
}

void ZNProjectileManager::removeQueuedProjectiles() {
  std::vector<engine::RefPtr<ZNProjectile>> queue;
  // Removals queued while this loop runs wait for the next update. The references in the local
  // queue also keep each projectile alive through removeFromParent.
  queue.swap(_removals);
  for (const auto& projectile : queue) {
    if (projectile->type() == ZNProjectile::TYPE_STAR) {
      _stars.erase(std::remove(_stars.begin(), _stars.end(), projectile.get()), _stars.end());
    }
    if (auto* rocket = dynamic_cast<ZNAirTurretProjectile*>(projectile.get())) {
      // A rocket that hit something still sits in its target's list.
      rocket->forgetTarget();
      _rockets.erase(std::remove(_rockets.begin(), _rockets.end(), rocket), _rockets.end());
    }
    // The body points at the node through its user data, so it goes before the node can be
    // deleted.
    projectile->destroyBody();
    projectile->removeFromParent();
  }
}

// The ray runs a screen width from the moon along the aim and stops at the first wall or the
// ground. Enemies are kept only when they lie before that stop: the world may report an enemy
// behind the ground before it reports the ground.
void ZNProjectileManager::castRay() {
  ZNLevel* level = ZNLevel::_instance;
  if (!level) return;
  const float a = level->aimAngle();
  _currentRay->setRotation(-a);
  const Vec2 from = moonPosition(level);
  const float radians = engine::degreesToRadians(a);
  const float reach = level->screenSize().width;
  const Vec2 to(from.x + std::cos(radians) * reach, from.y + std::sin(radians) * reach);

  _castHits.clear();
  _castWallFraction = 1;
  _world->RayCast(this, toMeters(from), toMeters(to));
  if (_castWallFraction < 1) showRayTouch(_castWallPoint);

  for (RayHit& hit : _castHits) {
    // With the wall at 0.6, an enemy at 0.4 is kept and one at 0.7 is dropped, even if it was
    // reported first.
    if (hit.fraction > _castWallFraction) continue;
    level->addExplosion(ZNExplosion::LASER_TOUCH, hit.point, false, 1.0f);
    // An enemy with several fixtures on the line is hurt once, though each fixture gets its own
    // explosion.
    if (std::find(_rayHits.begin(), _rayHits.end(), hit.enemy) == _rayHits.end()) _rayHits.push_back(hit.enemy);
  }
  _castHits.clear();
}

// Box2D calls this for the fixtures the ray meets and reads the result as an order: -1 ignores the
// fixture, a fraction cuts the ray there, and 1 leaves the ray at its length.
float ZNProjectileManager::ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2&, float fraction) {
  const uint16 category = fixture->GetFilterData().categoryBits;
  if (category == ZNContactListener::CATEGORY_WALL) {
    if (fraction < _castWallFraction) {
      _castWallFraction = fraction;
      _castWallPoint = toPoints(point);
    }
    return fraction;
  }
  if (category != ZNContactListener::CATEGORY_ENEMY) return -1;
  ZNEnemy* enemy = enemyOf(fixture);
  if (!enemy || !enemy->alive) return 1;
  const float now = ZNLevel::_instance ? ZNLevel::_instance->levelTime() : 0;
  // A time of 0 marks an enemy the ray has not hit. Otherwise, with a last hit at 12 and an
  // interval of 0.5, a hit at 12.5 is still refused and one at 12.6 is taken.
  if (enemy->lastRayHitTime != 0 && !(now > enemy->lastRayHitTime + ZNRay::instance()->damageInterval())) return 1;
  _castHits.push_back({enemy, fraction, toPoints(point)});
  return 1;
}

// The effect is made once and follows the point where the ray meets the ground; it goes
// RAY_TOUCH_LINGER seconds after the last touch.
void ZNProjectileManager::showRayTouch(Vec2 point) {
  ZNLevel* level = ZNLevel::_instance;
  if (!_rayTouchEffect) {
    if (!level->effectsLayer()) return;
    _rayTouchEffect = engine::Node::create();
    engine::Sprite* sprite = engine::Sprite::create("level/explosion/weapon_laser_touch_1.png");
    if (!sprite) sprite = engine::Sprite::create();
    sprite->setScale(level->levelScale());
    std::vector<std::string> frames;
    for (int i = 1; i <= 4; ++i) frames.push_back("level/explosion/weapon_laser_touch_" + std::to_string(i) + ".png");
    sprite->runAction(engine::RepeatForever::create(
        engine::Animate::create(engine::Animation::createWithFiles(frames, 0.1f))));
    _rayTouchEffect->addChild(sprite);
    level->effectsLayer()->addChild(_rayTouchEffect);
  }
  // Cancels the removal set by the previous touch, so the wait restarts from now. The frames loop
  // on the child sprite and are not stopped by this.
  _rayTouchEffect->stopAllActions();
  _rayTouchEffect->setPosition(point);
  _rayTouchEffect->runAction(engine::Sequence::create(engine::DelayTime::create(RAY_TOUCH_LINGER),
                                                      engine::CallFunc::create([this] { removeRayWallExp(); })));
}
