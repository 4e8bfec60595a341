/*
 * Flies one ballistic hop and turns it into a crawler. start plays the launch sound and sets the
 * whole flight with one velocity; after that gravity bends the path and update only spins the
 * picture. The flight ends in one of two ways: hitWall leaves a crawler and then calls onDeath,
 * while a direct call of onDeath leaves nothing.
 */
#include "enemies/ZNBossGround2FlyingDron.h"

#include "app/ZNSoundManager.h"
#include "battle/ZNContactListener.h"
#include "battle/ZNLevel.h"
#include "enemies/ZNEnemyManager.h"
#include "engine/actions/Actions.h"
#include "engine/resources/TextureCache.h"

#include <cmath>

namespace {
constexpr uint16 kMaskBits = 0x0276;
constexpr float kFrameSeconds = 0.2f;
constexpr float kSpinPerStep = -7;  // degrees
// A hop of no time would divide by zero.
constexpr float kShortestFlight = 0.1f;
constexpr float kLongestFlight = 60;
const char* const kBoss = "level/enemy/bosses/bossGround2/bso_4_stand.png";
}  // namespace

ZNBossGround2FlyingDron::ZNBossGround2FlyingDron()
    : ZNEnemy(ZNEnemyInfo::BOSS_GROUND2_FLYING_DRON, 1, 0, Defaults{0.075f, 1.0f, 3.0f, 50}) {
  flyingTime = balanceValue("flyingTime", 2.0f, kShortestFlight, kLongestFlight);
}

ZNBossGround2FlyingDron* ZNBossGround2FlyingDron::create() {
  auto* enemy = new ZNBossGround2FlyingDron();
  return engine::autoreleaseIfInit(enemy, enemy->init());
}

bool ZNBossGround2FlyingDron::init() {
  if (!ZNEnemy::init()) return false;
  setMainSprite("level/enemy/bosses/bossGround2/dron_bso4_fly_1.png");
  flyAnimation = makeAnimation(numberedPictures("level/enemy/bosses/bossGround2/dron_bso4_fly_%d.png", 2, 6),
                               kFrameSeconds);
  mainSprite->runAction(engine::Animate::create(flyAnimation));
  return true;
}

void ZNBossGround2FlyingDron::createBody(b2World* world) {
  b2CircleShape circle;
  // The floor keeps the radius above zero even for a sprite without width.
  circle.m_radius = std::max(0.5f * scaledSpriteSize().width * ZNLevel::PIXELS_TO_METERS, b2_linearSlop);
  makeSensorBody(world, circle, GRAVITY_SCALE, ZNContactListener::CATEGORY_ENEMY, kMaskBits);
}

// Left by one boss width in flyingTime, with the upward speed that brings it back to its launch
// height at the end of that time.
void ZNBossGround2FlyingDron::applyImpulse() {
  if (!body) return;
  engine::Texture2D* boss = engine::TextureCache::getInstance()->addImage(kBoss);
  // If the picture can't be loaded the width is 0 and the drone hops straight up and down.
  const float w = boss ? boss->contentSize().width : 0;
  const float s = ZNLevel::_instance ? ZNLevel::_instance->levelScale() : 1;
  const float g = std::fabs(body->GetWorld()->GetGravity().y);
  // With gravity 10, scale 2 and a flight of 2 s the upward speed is 0.5 * 10 * 2 * 2 = 20; the
  // pull of 20 per second turns it into -20 after 2 s, back at launch height. A boss 300 points
  // wide at level scale 1 gives 150 points per second to the left.
  body->SetLinearVelocity(
      b2Vec2(-w * s / flyingTime * ZNLevel::PIXELS_TO_METERS, 0.5f * g * GRAVITY_SCALE * flyingTime));
}

void ZNBossGround2FlyingDron::start() {
  ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_BOSS_4_DRONE);
  applyImpulse();
}

void ZNBossGround2FlyingDron::update(float) {
  if (isLevelObjectPaused()) return;
  // This counts update steps, not time: a full turn takes about 51 of them.
  mainSprite->setRotation(mainSprite->getRotation() + kSpinPerStep);
}

// Landed: a crawler takes its place on the ground; the landing pays nothing.
void ZNBossGround2FlyingDron::hitWall() {
  if (!alive) return;
  // Cleared before the summon, so that a second wall contact returns above and can't leave another
  // crawler.
  alive = false;
  if (ZNEnemyManager* enemies = manager()) {
    enemies->summonEnemyWithModel(ZNEnemyInfo::BOSS_GROUND2_CRAWLING_DRON, getPosition());
  }
  onDeath(false);
}

void ZNBossGround2FlyingDron::onDeath(bool killed) { dieAtOnce(killed); }
