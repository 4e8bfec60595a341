/*
 * Flies a drone in two phases: start() gives it a constant horizontal velocity, and once the delay
 * sets `homing`, update() turns the heading and rewrites the velocity on each step. The side it
 * turns to is drawn once in start() and fixes which of two equivalent aims aimFor() returns.
 */
#include "enemies/ZNBossAirDron.h"

#include "app/ZNSoundManager.h"
#include "battle/ZNLevel.h"
#include "engine/actions/Actions.h"

#include <cmath>
#include <cstdlib>

namespace {
constexpr uint16 kMaskBits = 0x0076;
}  // namespace

ZNBossAirDron::ZNBossAirDron() : ZNEnemy(ZNEnemyInfo::BOSS_AIR_DRON, 1, 0, Defaults{0.15f, 1.0f, 2.0f, 10}) {}

ZNBossAirDron* ZNBossAirDron::create() {
  auto* enemy = new ZNBossAirDron();
  return engine::autoreleaseIfInit(enemy, enemy->init());
}

ZNBossAirDron::~ZNBossAirDron() {
  if (sound) ZNSoundManager::instance()->stopSound(ZNSoundManager::SOUND_HELICOPTER, sound);
}

bool ZNBossAirDron::init() {
  if (!ZNEnemy::init()) return false;
  setMainSprite("level/enemy/bosses/bossAir/bso_air_dron_1.png");
  flyAnimation = makeAnimation(numberedPictures("level/enemy/bosses/bossAir/bso_air_dron_%d.png", 1, 2));
  mainSprite->runAction(engine::RepeatForever::create(engine::Animate::create(flyAnimation)));
  sound = ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_HELICOPTER, true);
  return true;
}

void ZNBossAirDron::createBody(b2World* world) { makeBoxBody(world, 0.4f, 0, kMaskBits); }

void ZNBossAirDron::applyImpulse() {
  if (body) body->SetLinearVelocity(b2Vec2(speed * ZNLevel::PIXELS_TO_METERS, 0));
}

void ZNBossAirDron::start() {
  applyImpulse();
  heading = -b2_pi;
  turnStep = (lrand48() % 10 > 3 ? -TURN_DEGREES : TURN_DEGREES) * b2_pi / 180;
  // The delay runs beside the flying animation on the same sprite, so stopping that sprite's
  // actions before it ends would also cancel the homing.
  mainSprite->runAction(engine::Sequence::create(engine::DelayTime::create(HOMING_DELAY),
                                                 engine::CallFunc::create([this] { homing = true; })));
}

// Both shifts give the same direction, a full turn apart; the sign places the aim on the side the
// heading moves to.
float ZNBossAirDron::aimFor(float wanted) const { return turnStep < 0 ? wanted - b2_pi : wanted + b2_pi; }

void ZNBossAirDron::update(float) {
  if (isLevelObjectPaused() || !homing || !body) return;
  turnTowardsBase();
  body->SetLinearVelocity(b2Vec2(speed * std::cos(heading) * ZNLevel::PIXELS_TO_METERS,
                                 speed * std::sin(heading) * ZNLevel::PIXELS_TO_METERS));
}

// A heading already past the aim on the turn's side snaps to it at once rather than turning on
// the long way round.
void ZNBossAirDron::turnTowardsBase() {
  const engine::Rect base = baseArea();
  const float wanted = std::atan2(base.origin.y - getPositionY(), base.origin.x - getPositionX());
  const float aim = aimFor(wanted);
  // Turning counter-clockwise with the base at −2.5 rad, the aim is about 0.64 and the heading
  // starts at −3.14. Steps of about 0.07 need 54 turns, then the remaining 0.01 is less than a
  // step and the heading snaps to the aim.
  const bool reached = turnStep < 0 ? aim - heading > -turnStep : aim - heading < turnStep;
  heading = reached ? aim : heading + turnStep;
}

void ZNBossAirDron::onDeath(bool killed) {
  if (sound) ZNSoundManager::instance()->stopSound(ZNSoundManager::SOUND_HELICOPTER, sound);
  sound = 0;
  dieAtOnce(killed);
}
