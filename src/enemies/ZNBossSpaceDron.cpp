#include "enemies/ZNBossSpaceDron.h"

#include "battle/ZNContactListener.h"
#include "battle/ZNLevel.h"
#include "enemies/ZNBossSpace.h"
#include "engine/resources/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr uint16 kMaskBits = 0x0076;
constexpr float kMaxTurnDegrees = 45;
const char* const kOrbit = "level/enemy/bosses/bossSpace/bso_cosmo_orbite.png";

// The difference of two angles brought into (−π, π], so that a heading just across the half turn
// from the base's direction is not sent the long way round.
float angleBetween(float to, float from) {
  float d = std::remainder(to - from, 2 * b2_pi);
  if (d <= -b2_pi) d += 2 * b2_pi;
  return d;
}
}  // namespace

ZNBossSpaceDron::ZNBossSpaceDron(ZNBossSpace* boss_, float angle_, bool summoned_)
    : ZNEnemy(ZNEnemyInfo::BOSS_SPACE_DRON, 1, 0, Defaults{0.2f, 2.0f, 1.0f, 10}),
      boss(boss_),
      angle(angle_),
      rotating(!summoned_),
      summoned(summoned_) {
  // A positive speed: the drone flies along its angle.
  speed = -speed;
  angularSpeed = balanceValue("rotationSpeed", 5, 0.1f, kMaxTurnDegrees) * b2_pi / 180;
}

ZNBossSpaceDron* ZNBossSpaceDron::create(ZNBossSpace* boss, float angle, bool summoned) {
  auto* enemy = new ZNBossSpaceDron(boss, angle, summoned);
  return engine::autoreleaseIfInit(enemy, enemy->init());
}

ZNBossSpaceDron::~ZNBossSpaceDron() {
  if (boss) boss->droneDestroyed(this);
}

bool ZNBossSpaceDron::init() {
  if (!ZNEnemy::init()) return false;
  setMainSprite("level/enemy/bosses/bossSpace/bso_cosmo_dron.png");
  return true;
}

// Made once the manager has given it its scale: the ring's radius grows with it.
void ZNBossSpaceDron::createBody(b2World* world) {
  engine::Texture2D* orbit = engine::TextureCache::getInstance()->addImage(kOrbit);
  orbitRadius = 0.5f * (orbit ? orbit->contentSize().width : 0) * getScaleX();
  orbitSpeed = std::sin(angularSpeed) * orbitRadius;
  b2CircleShape circle;
  circle.m_radius = std::max(0.5f * scaledSpriteSize().width * ZNLevel::PIXELS_TO_METERS, b2_linearSlop);
  makeSensorBody(world, circle, 0, ZNContactListener::CATEGORY_ENEMY, kMaskBits);
}

void ZNBossSpaceDron::applyImpulse() {
  if (body && summoned) {
    body->SetLinearVelocity(b2Vec2(speed * std::cos(angle) * ZNLevel::PIXELS_TO_METERS,
                                   speed * std::sin(angle) * ZNLevel::PIXELS_TO_METERS));
  }
}

void ZNBossSpaceDron::start() { applyImpulse(); }

b2Vec2 ZNBossSpaceDron::place() const {
  const b2Vec2 centre = boss && boss->getBody() ? boss->getBody()->GetPosition() : b2Vec2(0, 0);
  const float r = orbitRadius * ZNLevel::PIXELS_TO_METERS;
  return centre + b2Vec2(r * std::cos(angle), r * std::sin(angle));
}

void ZNBossSpaceDron::update(float) {
  if (isLevelObjectPaused() || !alive || !body) return;
  if (!attached) {
    home();
  } else if (!boss || !boss->getBody()) {
    return;
  } else if (rotating) {
    orbit();
  } else {
    flyToPlace();
  }
}

// Within a second of travel of its place it takes it, and then keeps it as the boss moves until
// the ring is whole and starts to turn.
void ZNBossSpaceDron::flyToPlace() {
  const b2Vec2 target = place();
  if (!onPlace && (target - body->GetPosition()).Length() <= speed * ZNLevel::PIXELS_TO_METERS) onPlace = true;
  if (!onPlace) return;
  body->SetTransform(target, body->GetAngle());
  body->SetLinearVelocity(boss->getBody()->GetLinearVelocity());
}

// Round the boss at its angular speed, pulled back onto its place when it drifts off it.
void ZNBossSpaceDron::orbit() {
  angle += angularSpeed;
  if (angle > 2 * b2_pi) angle -= 2 * b2_pi;
  const float heading = angle + 0.5f * b2_pi;
  const b2Vec2 pull = place() - body->GetPosition();
  body->SetLinearVelocity(orbitSpeed * b2Vec2(std::cos(heading), std::sin(heading)) +
                          boss->getBody()->GetLinearVelocity() + pull);
}

float ZNBossSpaceDron::baseDirection() const {
  const engine::Rect base = baseArea();
  return std::atan2(base.origin.y - getPositionY(), base.origin.x - getPositionX());
}

void ZNBossSpaceDron::moveToBase() {
  attached = false;
  boss = nullptr;
  angle = baseDirection();
}

// Called while the boss goes, perhaps with its level: the homing step finds the base's direction
// itself when it next runs.
void ZNBossSpaceDron::forgetBoss() {
  boss = nullptr;
  attached = false;
}

// Turns by at most the turn step a step towards the base; a heading within a step of it, or past
// it on the turn's side, takes it at once.
void ZNBossSpaceDron::home() {
  const float wanted = baseDirection();
  const float off = angleBetween(wanted, angle);
  const bool reached = turnStep < 0 ? off > turnStep : off < turnStep;
  angle = reached ? wanted : angle + turnStep;
  body->SetLinearVelocity(b2Vec2(speed * std::cos(angle) * ZNLevel::PIXELS_TO_METERS,
                                 speed * std::sin(angle) * ZNLevel::PIXELS_TO_METERS));
}

void ZNBossSpaceDron::onDeath(bool killed) {
  if (attached && boss) boss->droneDestroyed(this);
  boss = nullptr;
  dieAtOnce(killed);
}
