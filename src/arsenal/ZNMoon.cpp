/*
 * Turns the player's aim and touch into shots and the moon's animation. needToFire records a held
 * trigger and fires at once when the moon is ready; fire hands the shot to the projectile manager
 * and starts the reload, and update counts the reload and fires again if the trigger is still
 * held. The flags _ready, _reloading and _triggerHeld carry this cycle from call to call, so
 * repeated fire needs both needToFire and update to keep running.
 */
#include "arsenal/ZNMoon.h"

#include "app/ZNSoundManager.h"
#include "arsenal/ZNProjectileManager.h"
#include "battle/ZNLevel.h"
#include "data/ZNPlayerInfo.h"
#include "data/ZNWeapon.h"
#include "engine/actions/Actions.h"
#include "tutorial/ZNTutorialManager.h"

namespace {

constexpr float kFrameSeconds = 0.1f;
constexpr float kAimingRayFade = 0.3f;
// The tutorial steps a first shot of the ray and of the meteor complete.
constexpr int kRayShownStep = 7;
constexpr int kRayFiredStep = 8;
constexpr int kMeteorShownStep = 9;
constexpr int kMeteorFiredStep = 10;

engine::Sprite* spriteOf(const char* picture) {
  engine::Sprite* sprite = engine::Sprite::create(picture);
  return sprite ? sprite : engine::Sprite::create();
}

ZNWeapon* selectedWeapon() { return ZNLevel::_instance ? ZNLevel::_instance->selectedWeapon() : nullptr; }

bool selected(ZNWeapon::Type type) {
  ZNWeapon* weapon = selectedWeapon();
  return weapon && weapon->getType() == type;
}

}  // namespace

ZNMoon* ZNMoon::create() {
  auto* moon = new ZNMoon();
  return engine::autoreleaseIfInit(moon, moon->init());
}

// The eye sits half an eye width from the moon's centre and circles it as the pivot turns; the
// aiming ray starts at the eye and runs outward.
bool ZNMoon::init() {
  if (!Node::init()) return false;
  _satellites = spriteOf("level/moon/moon_satelite_1.png");
  addChild(_satellites);
  engine::Sprite* moon = spriteOf("level/moon/moon.png");
  addChild(moon);
  _eyePivot = engine::Node::create();
  addChild(_eyePivot);

  _aimingRay = spriteOf("level/moon/star_laser_pricel.png");
  _aimingRay->setAnchorPoint(engine::Vec2(0, 0.5f));
  _aimingRay->setOpacity(0);

  _eye = spriteOf("level/moon/moon_eye.png");
  const engine::Vec2 eyePlace(0.5f * _eye->getContentSize().width, 0);
  _aimingRay->setPosition(eyePlace);
  _eyePivot->addChild(_aimingRay);
  _eye->setPosition(eyePlace);
  _eyePivot->addChild(_eye);
  _shotEffect = spriteOf("level/moon/moon_eye.png");
  _shotEffect->setPosition(eyePlace);
  _eyePivot->addChild(_shotEffect);

  _chargeAnimation = engine::Animation::createWithFiles(
      {"level/moon/shot_effect_1.png", "level/moon/shot_effect_2.png"}, kFrameSeconds);
  _laserFlashAnimation = engine::Animation::createWithFiles({"level/moon/shot_effect_2.png"}, kFrameSeconds);
  _releaseAnimation = engine::Animation::createWithFiles(
      {"level/moon/shot_effect_3.png", "level/moon/shot_effect_4.png", "level/moon/shot_effect_5.png",
       "level/moon/shot_effect_6.png", "level/moon/moon_eye.png"},
      kFrameSeconds);

  setTier(TIER_0);
  setContentSize(moon->getContentSize());
  return true;
}

void ZNMoon::setTier(Tier tier) {
  static const char* const kSatellites[] = {"level/moon/moon_satelite_1.png", "level/moon/moon_satelite_2.png",
                                            "level/moon/moon_satelite_3.png"};
  // Tier is unsigned, so this one test keeps the index within the three pictures: 5 becomes
  // TIER_2.
  const Tier valid = tier > TIER_2 ? TIER_2 : tier;
  if (_satellites) _satellites->removeFromParent();
  _satellites = spriteOf(kSatellites[valid]);
  addChild(_satellites);
  _tier = valid;
}

void ZNMoon::lookAt(float angle) {
  // The node's rotation grows clockwise while the aim grows counter-clockwise, so an aim of 30
  // degrees turns the pivot to -30.
  _eyeAngle = -angle;
  _eyePivot->setRotation(_eyeAngle);
}

void ZNMoon::needToFire(bool fire) {
  if (fire) {
    // fire clears _triggerHeld, and the next frame's call with true sets it again while the moon
    // reloads; update then finds it set when the reload ends. Lifting the finger before that
    // cancels the waiting shot.
    if (!_triggerHeld) {
      _triggerHeld = true;
      if (_ready) this->fire();
    }
    _satellitesAccelerating = true;
    return;
  }
  _satellitesAccelerating = false;
  // The ray's shot plays only the flash, so its closing frames run here, when the finger lifts.
  if (selected(ZNWeapon::TYPE_RAY)) runOnShotEffect(engine::Animate::create(_releaseAnimation));
  _triggerHeld = false;
  // Handle 0 means there is no reload sound to stop.
  if (_accumulateSoundHandle) {
    ZNSoundManager::instance()->stopSound(ZNSoundManager::SOUND_RELOAD_MOON, _accumulateSoundHandle);
    _accumulateSoundHandle = 0;
  }
  _satelliteSpeed = static_cast<float>(SATELLITES_ROTATION_SPEED);
}

void ZNMoon::fire() {
  _triggerHeld = false;
  // Readiness is tested by the callers, not here; clearing it keeps needToFire from starting
  // another shot until update ends the reload.
  _ready = false;
  _reloading = true;
  ZNLevel* level = ZNLevel::_instance;
  if (level && level->projectileManager()) level->projectileManager()->addWeaponProjectile();
  if (selected(ZNWeapon::TYPE_RAY)) {
    runOnShotEffect(engine::Animate::create(_laserFlashAnimation));
  } else {
    runOnShotEffect(engine::Sequence::create(engine::Animate::create(_chargeAnimation),
                                             engine::Animate::create(_releaseAnimation)));
  }
  markTutorialShot();
}

void ZNMoon::runOnShotEffect(engine::FiniteTimeAction* action) {
  // Two animations on one sprite would both set its frame, so the earlier one is stopped first.
  _shotEffect->stopAllActions();
  _shotEffect->runAction(action);
}

// The first shot of the ray or the meteor after the tutorial showed its button is marked at once,
// so that only one shot opens the tutorial's screens about it.
void ZNMoon::markTutorialShot() {
  ZNPlayerInfo* profile = ZNPlayerInfo::instance();
  if (selected(ZNWeapon::TYPE_METEOR)) {
    if (profile->tutorialStep(kMeteorShownStep) && !profile->tutorialStep(kMeteorFiredStep)) {
      profile->setTutorialStep(kMeteorFiredStep, true);
      if (ZNTutorialManager::hasInstance()) ZNTutorialManager::instance()->checkTutorialStep(kMeteorFiredStep);
    }
    return;
  }
  if (selected(ZNWeapon::TYPE_RAY) && profile->tutorialStep(kRayShownStep) &&
      !profile->tutorialStep(kRayFiredStep)) {
    profile->setTutorialStep(kRayFiredStep, true);
    if (ZNTutorialManager::hasInstance()) ZNTutorialManager::instance()->checkTutorialStep(kRayFiredStep);
  }
}

void ZNMoon::playAccumulateSound() {
  _accumulateSoundHandle = ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_RELOAD_MOON);
}

void ZNMoon::showAimingRay() {
  if (_aimingRay->getOpacity() == 255) return;
  // A fade out may still be running and would pull the opacity the other way.
  _aimingRay->stopAllActions();
  _aimingRay->runAction(engine::FadeIn::create(kAimingRayFade));
}

void ZNMoon::hideAimingRay() {
  _aimingRay->stopAllActions();
  _aimingRay->runAction(engine::FadeOut::create(kAimingRayFade));
}

void ZNMoon::update(float dt) {
  if (paused) return;
  if (_satellitesAccelerating) {
    if (_satelliteSpeed < SATELLITES_MAX_SPEED) {
      // Growth is per frame: from 1, twenty-one updates give 1.1 to the 21st power, about 7.4, and
      // the next one sets the speed to 7.
      _satelliteSpeed *= SATELLITES_ACCELERATION_KOEF;
    } else {
      _satelliteSpeed = SATELLITES_MAX_SPEED;
      _satellitesAccelerating = false;
    }
  }
  if (_reloading) {
    _reloadTimer += dt;
    ZNWeapon* weapon = selectedWeapon();
    // The duration is read from the weapon selected now, so changing weapons during a reload can
    // change when it ends. With no weapon the timer keeps counting and the moon stays unready.
    if (weapon && _reloadTimer >= weapon->reloadDuration()) {
      _reloading = false;
      _ready = true;
      _reloadTimer = 0;
      // Comes last because fire sets _ready and _reloading for the next reload, which the lines
      // above would undo.
      if (_triggerHeld) fire();
    }
  }
  _satellites->setRotation(_satellites->getRotation() + _satelliteSpeed);
}

void ZNMoon::pause() {
  ZNLevelObject::pause();
  _shotEffect->Node::pause();
}

void ZNMoon::resume() {
  ZNLevelObject::resume();
  _shotEffect->Node::resume();
}
