/*
 * Brings a triangle into the battle in three timed stages: a blinking dot, an unfolding animation
 * and a straight flight to the base. start() sets the first wait, and each stage starts the next
 * from a callback. The invulnerable flag and the body's collision filter keep it out of the battle
 * until moveToBase() changes both together; update() then holds the course.
 */
#include "enemies/ZNTriangle.h"

#include "app/ZNSoundManager.h"
#include "battle/ZNContactListener.h"
#include "battle/ZNLevel.h"
#include "engine/actions/Actions.h"
#include "engine/resources/TextureCache.h"

#include <cmath>

namespace {
constexpr uint16 kMaskBits = 0x0076;
constexpr float kSpinPerStep = 5;  // degrees
constexpr float kMaxTime = 60;
const char* const kUnfolded = "level/enemy/air/triangle_start_11.png";
}  // namespace

ZNTriangle::ZNTriangle() : ZNEnemy(ZNEnemyInfo::TRIANGLE, 1, 1, Defaults{0.075f, 1.5f, 3.0f, 150}) {
  dotTime = balanceValue("dotTime", 2.0f, 0, kMaxTime);
}

ZNTriangle* ZNTriangle::create() {
  auto* enemy = new ZNTriangle();
  return engine::autoreleaseIfInit(enemy, enemy->init());
}

ZNTriangle::~ZNTriangle() {
  // The sound loops, so it would play on after the triangle is gone. A zero handle means there is
  // nothing to stop.
  if (sound) ZNSoundManager::instance()->stopSound(ZNSoundManager::SOUND_HELICOPTER, sound);
}

bool ZNTriangle::init() {
  if (!ZNEnemy::init()) return false;
  setMainSprite("level/enemy/air/triangle_dat_summon_1.png");
  dotAnimation = makeAnimation(numberedPictures("level/enemy/air/triangle_dat_summon_%d.png", 1, 2));
  appearAnimation = makeAnimation(numberedPictures("level/enemy/air/triangle_start_%d.png", 1, 11));
  mainSprite->runAction(engine::RepeatForever::create(engine::Animate::create(dotAnimation)));
  sound = ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_HELICOPTER, true);
  return true;
}

// Sized for the unfolded triangle, not the dot; untouchable (the default category) while it forms.
void ZNTriangle::createBody(b2World* world) {
  engine::Texture2D* unfolded = engine::TextureCache::getInstance()->addImage(kUnfolded);
  // Without the picture the dot's size is used. Half extents of 0.3 make the box 60 percent of the
  // picture each way.
  const engine::Size size = unfolded ? unfolded->contentSize() : mainSprite->getContentSize();
  makeSensorBody(world, boxShape(0.3f * size.width * getScaleX(), 0.3f * size.height * getScaleY()), 0,
                 ZNContactListener::CATEGORY_DEFAULT, ZNContactListener::CATEGORY_DEFAULT);
}

void ZNTriangle::applyImpulse() {}

void ZNTriangle::start() {
  runAction(engine::Sequence::create(engine::DelayTime::create(dotTime),
                                     engine::CallFunc::create([this] { startAppearing(); })));
}

void ZNTriangle::startAppearing() {
  // Starts the spin in update(). It is not cleared later, so the triangle also spins in flight.
  appearing = true;
  mainSprite->stopAllActions();
  mainSprite->runAction(engine::Sequence::create(engine::Animate::create(appearAnimation),
                                                 engine::CallFunc::create([this] { moveToBase(); })));
}

// Aimed at the base's centre; `speed` is negative, hence the half turn.
void ZNTriangle::moveToBase() {
  invulnerable = false;
  setFilter(ZNContactListener::CATEGORY_ENEMY, kMaskBits);
  const engine::Rect base = baseArea();
  const float aimX = base.origin.x;
  const float aimY = base.origin.y + 0.5f * base.size.height;
  // For a triangle level with the aim point and to its right, atan2 gives π and the sum is 2π. The
  // cosine is then 1, and the negative speed makes the velocity point left, at the base.
  const float theta = std::atan2(aimY - getPositionY(), aimX - getPositionX()) + b2_pi;
  velocityX = std::cos(theta) * speed * ZNLevel::PIXELS_TO_METERS;
  velocityY = std::sin(theta) * speed * ZNLevel::PIXELS_TO_METERS;
  if (body) body->SetLinearVelocity(b2Vec2(velocityX, velocityY));
}

void ZNTriangle::update(float) {
  if (isLevelObjectPaused()) return;
  // Turned by 5 degrees a call whatever the time step: 72 calls make a full turn.
  if (appearing) mainSprite->setRotation(mainSprite->getRotation() + kSpinPerStep);
  // Set again on each update, so that a contact or another force cannot divert the flight for
  // long.
  if (!invulnerable && body) body->SetLinearVelocity(b2Vec2(velocityX, velocityY));
}

void ZNTriangle::setDamage(float amount, ZNProjectile::Type type) {
  if (invulnerable) return;
  ZNEnemy::setDamage(amount, type);
}

void ZNTriangle::onDeath(bool killed) { dieAtOnce(killed); }
