/*
 * Flies a helicopter in on a slanting line, then levels it out and has it shoot at the base again
 * and again. createBody() works out the sinking speed that start() applies through applyImpulse(),
 * so the body must be made first. From then on actions on the main sprite drive the behaviour:
 * check() ends the descent, and shoot() and flyOn() call each other in turn.
 */
#include "enemies/ZNAirEnemy2.h"

#include "app/ZNSoundManager.h"
#include "arsenal/ZNBase.h"
#include "battle/ZNContactListener.h"
#include "battle/ZNLevel.h"
#include "engine/actions/Actions.h"

namespace {
constexpr uint16 kMaskBits = 0x0076;
constexpr float kFrameSeconds = 0.07f;
constexpr float kMaxTime = 60;
// The sink is spread over (1 − shotDistance) of the screen; a line at the left edge would leave
// no way to spread it over.
constexpr float kMaxShotDistance = 0.95f;
}  // namespace

ZNAirEnemy2::ZNAirEnemy2() : ZNShootingEnemy(ZNEnemyInfo::AIR2, 1, 1, Defaults{0.12f, 2.0f, 3.0f, 200}, 0.5f) {
  shotInterval = balanceValue("shotInterval", 0.2f, 0.01f, kMaxTime);
  shotDistance = balanceValue("shotDistance", 0.4f, 0, kMaxShotDistance);
}

ZNAirEnemy2* ZNAirEnemy2::create() {
  auto* enemy = new ZNAirEnemy2();
  return engine::autoreleaseIfInit(enemy, enemy->init());
}

ZNAirEnemy2::~ZNAirEnemy2() {
  if (engineSound) ZNSoundManager::instance()->stopSound(ZNSoundManager::SOUND_HELICOPTER, engineSound);
}

bool ZNAirEnemy2::init() {
  if (!ZNEnemy::init()) return false;
  holder = engine::Node::create();
  addChild(holder);
  tintRoot = holder;
  setMainSprite("level/enemy/air/air_2_1.png", holder);
  flyAnimation = makeAnimation(numberedPictures("level/enemy/air/air_2_%d.png", 1, 2), kFrameSeconds);
  shotAnimation = makeAnimation({"level/enemy/air/air_2_shot.png"}, kFrameSeconds);
  engineSound = ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_HELICOPTER, true);
  return true;
}

// It sinks by its height above the hover line while it flies (1 − shotDistance) of the screen.
void ZNAirEnemy2::createBody(b2World* world) {
  const float h = getPositionY() - aircraftLowerHeight();
  // The flying time is the distance to the shooting line divided by the speed, and the height is
  // spread over it. With a width of 1000, shotDistance 0.4, h 120 and speed -100 this gives 120 *
  // -100 / 600 = -20 points per second: 6 seconds for both ways.
  verticalSpeed = h * speed / ((1 - shotDistance) * screen().width);
  const engine::Size scaled = scaledSpriteSize();
  makeSensorBody(world, boxShape(0.3f * scaled.width, 0.3f * scaled.height), 0, ZNContactListener::CATEGORY_ENEMY,
                 kMaskBits);
}

void ZNAirEnemy2::applyImpulse() {
  if (body) body->SetLinearVelocity(ZNLevel::PIXELS_TO_METERS * b2Vec2(speed, verticalSpeed));
}

void ZNAirEnemy2::start() {
  descending = true;
  applyImpulse();
  // check() runs once after each pass of the animation, so the craft can go a little past the line
  // before it levels out.
  mainSprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::Animate::create(flyAnimation), engine::CallFunc::create([this] { check(); }))));
}

// Both at once: down at the hover height and past the shooting line. Until then it keeps sinking.
void ZNAirEnemy2::check() {
  if (!descending) return;
  if (getPositionY() > aircraftLowerHeight() || getPositionX() >= screen().width * shotDistance) return;
  if (body) body->SetLinearVelocity(b2Vec2(speed * ZNLevel::PIXELS_TO_METERS, 0));
  descending = false;
  reached = true;
  shoot();
}

void ZNAirEnemy2::shoot() {
  ++shotsFired;
  // Ends the flight loop and, on the first shot, the repeating check(); without this each shot
  // would add another loop.
  mainSprite->stopAllActions();
  mainSprite->runAction(engine::Sequence::create(engine::Animate::create(shotAnimation),
                                                 engine::CallFunc::create([this] { flyOn(); })));
  ZNLevel* level = ZNLevel::_instance;
  if (level && level->base()) level->base()->shotByEnemy(this);
}

void ZNAirEnemy2::flyOn() {
  mainSprite->runAction(engine::RepeatForever::create(engine::Animate::create(flyAnimation)));
  // Runs beside the flight loop and starts counting after the shot animation, so two shots are
  // that animation plus shotInterval apart.
  mainSprite->runAction(engine::Sequence::create(engine::DelayTime::create(shotInterval),
                                                 engine::CallFunc::create([this] { shoot(); })));
}

void ZNAirEnemy2::onDeath(bool killed) { dieAtOnce(killed); }
