#include "enemies/ZNAirEnemy1.h"

#include "battle/ZNLevel.h"
#include "battle/ZNContactListener.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr uint16 kMaskBits = 0x0076;
constexpr float kGravityScale = 0.5f;
constexpr float kLowestNose = 45;  // degrees
// A flight time of zero (launched at the left edge) would divide by zero; it is never shorter.
constexpr float kShortestFlight = 0.05f;

float engineFrameInterval() {
  engine::Director* director = engine::Director::existingInstance();
  return director ? static_cast<float>(director->getAnimationInterval()) : 1.0f / 60;
}
}  // namespace

ZNAirEnemy1::ZNAirEnemy1() : ZNEnemy(ZNEnemyInfo::AIR1, 1, 0, Defaults{0.27f, 0.2f, 3.0f, 50}) {}

ZNAirEnemy1* ZNAirEnemy1::create() {
  auto* enemy = new ZNAirEnemy1();
  return engine::autoreleaseIfInit(enemy, enemy->init());
}

bool ZNAirEnemy1::init() {
  if (!ZNEnemy::init()) return false;
  setMainSprite("level/enemy/air/air_1_1.png");
  mainSprite->setAnchorPoint(engine::Vec2(0.5f, 0));
  flyAnimation = makeAnimation(numberedPictures("level/enemy/air/air_1_%d.png", 1, 3));
  return true;
}

// The higher it starts, the flatter its nose: from 45 degrees down at the ground to level at 0.7
// of the sky. One released on screen starts level.
void ZNAirEnemy1::createBody(b2World* world) {
  ZNLevel* level = ZNLevel::_instance;
  const float G = level ? level->groundTop() : 0;
  const engine::Size size = screen();
  const float sky = 0.7f * (size.height - G);
  heightRatio = sky > 0 ? (getPositionY() - G) / sky : 0;
  startRotation = (1 - heightRatio) * kLowestNose;
  if (getPositionX() < size.width) {
    startRotation = 0;
    startedOnScreen = true;
  }
  setRotation(startRotation);
  const engine::Size scaled = scaledSpriteSize();
  makeSensorBody(world, boxShape(0.5f * scaled.width, 0.5f * scaled.height), kGravityScale,
                 ZNContactListener::CATEGORY_ENEMY, kMaskBits);
  if (body) body->SetTransform(body->GetPosition(), startRotation * b2_pi / 180);
}

// Over the flight time t it covers 97.5 % of the way to the left edge. Launched from beyond the
// edge it is lobbed up by half the drop gravity would give it; released on screen it falls on its
// own gravity, pushed down only when that arc would pass above the base.
void ZNAirEnemy1::applyImpulse() {
  if (!body || speed == 0) return;
  const float t = std::max(std::fabs(0.975f * getPositionX() / speed), kShortestFlight);
  const float g = std::fabs(body->GetWorld()->GetGravity().y);
  const float b = body->GetPosition().y - 0.5f * g * t * t;
  const float baseY = baseArea().origin.y * ZNLevel::PIXELS_TO_METERS;
  float c = 0;
  if (startedOnScreen) {
    if (b > baseY) c = -(b - baseY) / t;
  } else {
    c = 0.5f * std::fabs(b) / t;
  }
  rotationStep = -(startRotation + kLowestNose) / t * (2 * engineFrameInterval());
  body->ApplyLinearImpulse(b2Vec2(speed * ZNLevel::PIXELS_TO_METERS, c), body->GetWorldCenter(), true);
}

void ZNAirEnemy1::start() {
  applyImpulse();
  mainSprite->runAction(engine::RepeatForever::create(engine::Animate::create(flyAnimation)));
}

void ZNAirEnemy1::update(float) {
  if (isLevelObjectPaused()) return;
  if (getRotation() + rotationStep < kLowestNose) setRotation(getRotation() + rotationStep);
}

void ZNAirEnemy1::onDeath(bool killed) { dieAtOnce(killed); }
