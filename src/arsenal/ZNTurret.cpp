/*
 * Runs two guns through the same cycle: a request sets the busy flag, a preparing animation plays
 * on the gun's sprite, its callback asks the projectile manager for the shot, and a timer on the
 * turret clears the flag. Because sprites carry the animations and the turret carries the timers,
 * pausing has to reach all of them. The interval is read from the balance data at each shot.
 * Without a running level the cycle still completes but adds no projectile.
 */
#include "arsenal/ZNTurret.h"

#include "arsenal/ZNProjectileManager.h"
#include "battle/ZNLevel.h"
#include "data/ZNExternalSettings.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float kDefaultShotInterval = 2.0f;
// A longer interval would leave a bought gun silent for the rest of the level.
constexpr float kMaxShotInterval = 60.0f;

engine::Sprite* spriteOf(const char* picture) {
  engine::Sprite* sprite = engine::Sprite::create(picture);
  return sprite ? sprite : engine::Sprite::create();
}

// Played once, leaving the sprite on its last frame.
engine::Animation* animationOf(const std::vector<std::string>& pictures, float secondsPerFrame) {
  engine::Animation* animation = engine::Animation::createWithFiles(pictures, secondsPerFrame, 1);
  animation->setRestoreOriginalFrame(false);
  return animation;
}

// A non-null lastPicture follows the numbered ones. The ground recoil is thus shots 1 to 5 and
// then the resting gun, six frames or 0.42 s, so the gun ends up looking idle.
std::vector<std::string> numbered(const std::string& prefix, int first, int last, const char* lastPicture) {
  std::vector<std::string> pictures;
  for (int i = first; i <= last; ++i) pictures.push_back(prefix + std::to_string(i) + ".png");
  if (lastPicture) pictures.emplace_back(lastPicture);
  return pictures;
}

ZNProjectileManager* projectileManager() {
  return ZNLevel::_instance ? ZNLevel::_instance->projectileManager() : nullptr;
}

}  // namespace

ZNTurret* ZNTurret::create() {
  auto* turret = new ZNTurret();
  return engine::autoreleaseIfInit(turret, turret->init());
}

bool ZNTurret::init() {
  if (!Node::init()) return false;
  _groundGun = spriteOf("level/turret/tower_down.png");
  _groundGun->setAnchorPoint(engine::Vec2(0, 0));
  addChild(_groundGun);
  _groundCharge = animationOf(
      {"level/turret/tower_down_shot_01.png", "level/turret/tower_down_shot_02.png",
       "level/turret/tower_down_shot_03.png"},
      GROUND_FRAME_SECONDS);
  _groundRecoil =
      animationOf(numbered("level/turret/tower_down_shot_", 1, 5, "level/turret/tower_down.png"), GROUND_FRAME_SECONDS);
  return true;
}

// Callbacks of running animations call into the turret; they must not outlive it.
ZNTurret::~ZNTurret() {
  if (_groundGun) _groundGun->stopAllActions();
  if (_rocketStand) _rocketStand->stopAllActions();
}

float ZNTurret::balanceValue(ProjectileType type, const char* name, float fallback, float high) {
  const float value = ZNExternalSettings::instance()->getTurretParameter(static_cast<int>(type), name);
  // Both ends of the range are accepted: with a high of 60, the values 0 and 60 are kept, while 61
  // gives the fallback.
  if (std::isfinite(value) && value >= 0 && value <= high) return value;
  engine::log("ZNTurret: turret %d attribute %s = %g is out of range, using %g", static_cast<int>(type), name,
              static_cast<double>(value), static_cast<double>(fallback));
  return fallback;
}

void ZNTurret::setTier(Tier tier) {
  // The stand is built once and kept if the tier drops, so a second upgrade reuses it.
  // shootAirStart() therefore checks the tier as well as the stand.
  if (_tier == TIER_GROUND && tier == TIER_GROUND_AND_AIR && !_rocketStand) buildRocketStand();
  _tier = tier;
}

void ZNTurret::buildRocketStand() {
  _rocketStand = spriteOf("level/turret/new_rocket_stand.png");
  _rocketStand->setAnchorPoint(engine::Vec2(0, 0));
  _rocketStand->setPosition(0, _groundGun->getContentSize().height * 0.55f);
  addChild(_rocketStand);
  // An earlier pause() could not reach a stand that did not exist yet, so one built during a pause
  // is stopped here; resume() then releases it with the gun.
  if (isLevelObjectPaused()) _rocketStand->Node::pause();
  _rocketPrepare = animationOf(numbered("level/turret/new_rocket_prepare_", 1, 4, nullptr),
                               ROCKET_PREPARE_FRAME_SECONDS);
  _rocketLaunch = animationOf(numbered("level/turret/new_rocket_shot_", 1, 10, "level/turret/new_rocket_stand.png"),
                              ROCKET_LAUNCH_FRAME_SECONDS);
}

// --- the ground gun ------------------------------------------------------------------------------

void ZNTurret::shootLandStart() {
  if (_groundBusy) return;
  // Set before the charge starts, since a request in the very next frame would otherwise run a
  // second charge over the first.
  _groundBusy = true;
  _groundGun->runAction(engine::Sequence::create(engine::Animate::create(_groundCharge),
                                                 engine::CallFunc::create([this] { shootLandComplete(); }),
                                                 engine::Animate::create(_groundRecoil)));
}

void ZNTurret::shootLandComplete() {
  if (ZNProjectileManager* projectiles = projectileManager()) projectiles->addTurretProjectile(PROJECTILE_GROUND);
  const float interval = balanceValue(PROJECTILE_GROUND, "shotInterval", kDefaultShotInterval, kMaxShotInterval);
  // The wait starts as the shell leaves and runs alongside the recoil. With an interval of 2 s the
  // gun is idle again about 0.21 + 2 = 2.21 s after the request.
  runAction(engine::Sequence::create(engine::DelayTime::create(interval),
                                     engine::CallFunc::create([this] { resetShootOnGround(); })));
}

void ZNTurret::resetShootOnGround() { _groundBusy = false; }

// --- the rocket stand ----------------------------------------------------------------------------

void ZNTurret::shootAirStart() {
  if (_tier != TIER_GROUND_AND_AIR || !_rocketStand || _airBusy) return;
  _airBusy = true;
  // Four frames of 0.1 s put the rocket 0.4 s after the request.
  _rocketStand->runAction(engine::Sequence::create(engine::Animate::create(_rocketPrepare),
                                                   engine::CallFunc::create([this] { shootAirComplete(); })));
}

void ZNTurret::shootAirComplete() {
  // The launch frames, eleven of 0.07 s or 0.77 s in all, run beside the interval timer and end on
  // the resting stand's picture.
  _rocketStand->runAction(engine::Animate::create(_rocketLaunch));
  const float interval = balanceValue(PROJECTILE_AIR, "shotInterval", kDefaultShotInterval, kMaxShotInterval);
  runAction(engine::Sequence::create(engine::DelayTime::create(interval),
                                     engine::CallFunc::create([this] { resetShootOnAir(); })));
  if (ZNProjectileManager* projectiles = projectileManager()) projectiles->addTurretProjectile(PROJECTILE_AIR);
}

void ZNTurret::resetShootOnAir() { _airBusy = false; }

// --- shot positions ------------------------------------------------------------------------------

engine::Vec2 ZNTurret::getGroundProjectilePosition() const {
  // The content size leaves out the turret's scale, so it is applied here. A 100 by 50 gun at
  // scale 2, with the turret at (10, 20), fires from (10 + 160, 20 + 38) = (170, 58).
  const engine::Size gun = _groundGun->getContentSize();
  return engine::Vec2(getPositionX() + gun.width * 0.8f * getScaleX(),
                      getPositionY() + gun.height * 0.38f * getScaleY());
}

engine::Vec2 ZNTurret::getAirProjectilePosition() const {
  // Without a stand x is the turret's own; the height comes from the ground gun either way.
  const float standWidth = _rocketStand ? _rocketStand->getContentSize().width : 0;
  return engine::Vec2(getPositionX() + standWidth * 0.7f * getScaleX(),
                      getPositionY() + _groundGun->getContentSize().height * getScaleY());
}

// --- pausing -------------------------------------------------------------------------------------

void ZNTurret::pause() {
  // Needs a successful init(), because the ground gun is used without a check while the stand may
  // be absent.
  ZNLevelObject::pause();
  Node::pause();
  _groundGun->Node::pause();
  if (_rocketStand) _rocketStand->Node::pause();
}

void ZNTurret::resume() {
  ZNLevelObject::resume();
  Node::resume();
  _groundGun->Node::resume();
  if (_rocketStand) _rocketStand->Node::resume();
}
