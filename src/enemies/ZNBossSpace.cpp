/*
 * Drives the space boss by two means that take turns. While moving is set, update steers the body
 * along the current leg, an arc or a straight line; actions on the sprites time the entry, the
 * attacks and the eye. stopAtPosition ends a leg and calls either continueMove for the next one or
 * attack, and an attack has to finish with continueMove, or the boss would hover for good. Drones
 * are held in drones while they form the ring and in launchQueue while they wait to go down;
 * onDeath releases both.
 */
#include "enemies/ZNBossSpace.h"

#include "app/ZNSoundManager.h"
#include "battle/ZNContactListener.h"
#include "battle/ZNLevel.h"
#include "data/ZNAchievementManager.h"
#include "enemies/ZNBossSpaceDron.h"
#include "enemies/ZNEnemyManager.h"
#include "engine/actions/Actions.h"
#include "ui/ZNLevelGui.h"
#include "ui/ZNWaveProgressBar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
constexpr uint16 kMaskBits = 0x0276;
constexpr float kCheckSeconds = 0.1f;
constexpr float kEyeSeconds = 0.2f;
constexpr float kOrbitTurnSeconds = 0.1f;
constexpr float kOrbitTurnDegrees = 3;
constexpr float kMaxTime = 60;
const char* const kDir = "level/enemy/bosses/bossSpace/";

std::string picture(const char* name) { return std::string(kDir) + name; }
}  // namespace

ZNBossSpace::ZNBossSpace() : ZNEnemy(ZNEnemyInfo::BOSS_SPACE, 1, 3, Defaults{0, 45.0f, 3.0f, 1500}) {
  const float W = screen().width;
  // The balance value is a share of the screen width per second: 0.07 on a screen 1000 points wide
  // gives 70 points per second.
  moveSpeed = W * balanceValue("moveSpeed", 0.07f, MIN_SPEED, MAX_SPEED);
  angularStep = balanceValue("rotationSpeed", 2, 0.1f, MAX_TURN_DEGREES) * b2_pi / 180;
  shotsInterval = balanceValue("shotsInterval", 0.5f, 0.01f, kMaxTime);
  shotsNumber = static_cast<int>(balanceValue("shotsNum", 3, 1, MAX_SHOTS));
  summonsInterval = balanceValue("summonsInterval", 0.1f, 0.01f, kMaxTime);
  summonsNumber = static_cast<int>(balanceValue("summonsNum", 6, 1, MAX_SUMMONS));
  radius = balanceValue("radius", 0.075f, 0.01f, 0.5f);
  c1x = balanceValue("c1x", 0.45f, 0, 1);
  c1y = balanceValue("c1y", 0.3f, 0, 1);
  c2x = balanceValue("c2x", 0.85f, 0, 1);
  c2y = balanceValue("c2y", 0.8f, 0, 1);
  arcSpeed = std::sin(angularStep) * radius * W;

  // M lies halfway between the two circle centres. With the default ratios and a width of 1000,
  // the x values of A, B, M, C and D are 450, 525, 650, 775 and 850.
  const float mx = 0.5f * (c1x + c2x);
  const float my = 0.5f * (c1y + c2y);
  // The radius is taken from the width for both axes, so the circles stay round whatever the
  // screen's proportions.
  const float rW = radius * W;
  const engine::Vec2 points[POINT_COUNT] = {
      {c1x * W, freeY(c1y) + rW}, {(c1x + radius) * W, freeY(c1y)}, {mx * W, freeY(my)},
      {(c2x - radius) * W, freeY(c2y)}, {c2x * W, freeY(c2y) - rW}};
  for (int i = 0; i < POINT_COUNT; ++i) {
    wayPoints[i] = b2Vec2(points[i].x * ZNLevel::PIXELS_TO_METERS, points[i].y * ZNLevel::PIXELS_TO_METERS);
  }
}

ZNBossSpace* ZNBossSpace::create() {
  auto* enemy = new ZNBossSpace();
  return engine::autoreleaseIfInit(enemy, enemy->init());
}

ZNBossSpace::~ZNBossSpace() {
  if (loopSound) ZNSoundManager::instance()->stopSound(ZNSoundManager::SOUND_ANTIGRAV, loopSound);
  if (orbitSprite) orbitSprite->stopAllActions();
  if (eyeSprite) eyeSprite->stopAllActions();
  // Drones can outlive the boss and hold a plain pointer to it. Clearing it here also keeps a
  // drone that dies with these lists from calling droneDestroyed on a boss that is going.
  for (const auto& drone : drones) drone->forgetBoss();
  for (const auto& drone : launchQueue) drone->forgetBoss();
}

float ZNBossSpace::freeY(float ratio) const {
  if (ZNLevel* level = ZNLevel::_instance) return level->freeYByRatio(ratio);
  return screen().height * ratio;
}

// Entering at the height of D lets the boss fly level to the left and arrive at D, where
// checkDistanceOnStart puts it on the figure of eight.
float ZNBossSpace::getSpawnHeight() const { return wayPoints[POINT_D].y * ZNLevel::METERS_TO_PIXELS; }

float ZNBossSpace::getDroneAngle(int i) {
  static const float degrees[] = {90, 30, -30, -90, -150, 150};
  if (i < 0 || i >= 6) return 0;
  return degrees[i] * b2_pi / 180;
}

bool ZNBossSpace::init() {
  if (!ZNEnemy::init()) return false;
  orbitSprite = makeSprite(picture("bso_cosmo_orbite.png").c_str());
  addChild(orbitSprite);
  setMainSprite(picture("bso_cosmo_body.png").c_str());
  const engine::Size main = mainSprite->getContentSize();
  eyeSprite = makeSprite(picture("bso_cosmo_eye.png").c_str());
  eyeSprite->setAnchorPoint(engine::Vec2(0.43f, 0.28f));
  eyeRest = engine::Vec2(-0.17f * main.width, -0.12f * main.height);
  eyeSprite->setPosition(eyeRest);
  addChild(eyeSprite);
  orbitSprite->runAction(engine::RepeatForever::create(engine::RotateBy::create(kOrbitTurnSeconds, kOrbitTurnDegrees)));

  std::vector<std::string> glow = numberedPictures((std::string(kDir) + "bso_cosmo_eye_glow_%d.png").c_str(), 1, 4);
  glow.push_back(picture("bso_cosmo_eye.png"));
  glowAnimation = makeAnimation(glow);
  openAnimation = makeAnimation(numberedPictures((std::string(kDir) + "bso_cosmo_eye_open_%d.png").c_str(), 1, 4));
  // Closing plays the opening pictures backwards, from 4 to 1, and then shows the plain eye again.
  std::vector<std::string> close = numberedPictures((std::string(kDir) + "bso_cosmo_eye_open_%d.png").c_str(), 4, 1);
  close.push_back(picture("bso_cosmo_eye.png"));
  closeAnimation = makeAnimation(close);
  loopSound = ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_ANTIGRAV, true);
  return true;
}

void ZNBossSpace::createBody(b2World* world) {
  b2CircleShape circle;
  circle.m_radius = std::max(0.5f * scaledSpriteSize().width * ZNLevel::PIXELS_TO_METERS, b2_linearSlop);
  makeSensorBody(world, circle, 0, ZNContactListener::CATEGORY_ENEMY, kMaskBits);
}

void ZNBossSpace::applyImpulse() {
  if (body) body->ApplyLinearImpulse(b2Vec2(-moveSpeed * ZNLevel::PIXELS_TO_METERS, 0), body->GetWorldCenter(), true);
}

void ZNBossSpace::start() {
  addDrones();
  applyImpulse();
  // The entry is watched by this repeating action, not by update, which does nothing until
  // continueMove sets moving.
  mainSprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::DelayTime::create(kCheckSeconds), engine::CallFunc::create([this] { checkDistanceOnStart(); }))));
}

// The ring it brings along: six drones on their places round it, already turning.
void ZNBossSpace::addDrones() {
  ZNEnemyManager* enemies = manager();
  const float a = 0.5f * orbitSprite->getContentSize().height * getScaleY();
  const float s = 0.5f * std::sqrt(3.0f) * a;
  // These are the places of getDroneAngle in the same order, on a circle of radius a: with a =
  // 100, s is 86.6 and the second entry (86.6, 50) lies at 30 degrees. The two tables must be
  // changed together.
  const engine::Vec2 offsets[] = {{0, a}, {s, 0.5f * a}, {s, -0.5f * a}, {0, -a}, {-s, -0.5f * a}, {-s, 0.5f * a}};
  const engine::Vec2 centre = body ? engine::Vec2(body->GetPosition().x, body->GetPosition().y) * ZNLevel::METERS_TO_PIXELS
                                   : getPosition();
  for (int i = 0; i < summonsNumber; ++i) {
    ZNBossSpaceDron* drone = ZNBossSpaceDron::create(this, getDroneAngle(i), false);
    if (!drone) continue;
    // summonsNumber may be as high as MAX_SUMMONS, so the index has to be checked against the six
    // entries.
    if (i < 6) drone->setPosition(centre + offsets[i]);
    if (enemies) enemies->addBossSpaceDrone(drone);
    drones.emplace_back(drone);
  }
}

void ZNBossSpace::checkDistanceOnStart() {
  if (getPositionX() > c2x * screen().width) return;
  // Poses as a boss that has just flown the arc from C to D, so the first leg chosen is the
  // straight one from D to M.
  previousState = 3;
  currentState = 4;
  stopMoving();
  // Ends the repeating check that called this method; otherwise it would fire again and restart
  // the first leg every 0.1 s.
  mainSprite->stopAllActions();
  continueMove();
}

void ZNBossSpace::continueMove() {
  selectTrajectory();
  moving = true;
}

void ZNBossSpace::selectTrajectory() {
  // The states are legs: 0 is the arc from A to B, 1 goes from B to M, 2 leaves M, 3 is the arc
  // from C to D and 4 goes from D to M. From the entry they run 4, 2, 0, 1, 2, 3 and then 4 again.
  switch (currentState) {
    case 0:
      nextState = 1;
      // Three quarters of a turn with the angle growing, from the top of circle 1 over its left
      // side and bottom to its right side. At 2 degrees a step that is 135 steps.
      flyArc(0.5f * b2_pi, 2 * b2_pi, angularStep);
      break;
    case 1:
    case 4:
      nextState = 2;
      flyStraightTo(POINT_M);
      break;
    case 2:
      // Both circles lead through M, so the leg before decides the way out: coming from D it goes
      // on to A, coming from B to C.
      if (previousState == 4) {
        nextState = 0;
        flyStraightTo(POINT_A);
      } else {
        nextState = 3;
        flyStraightTo(POINT_C);
      }
      break;
    default:
      nextState = 4;
      // The mirror of the other arc: the angle falls from 180 to -90 degrees, from the left side
      // of circle 2 over its top and right side to its bottom. The negative step also tells
      // stepArc which way to head.
      flyArc(b2_pi, -0.5f * b2_pi, -angularStep);
      break;
  }
}

void ZNBossSpace::flyArc(float from, float to, float step) {
  arcMode = true;
  arcCurrent = from;
  arcTarget = to;
  arcStep = step;
}

// The body is at rest when a leg begins, so the impulse is its velocity.
void ZNBossSpace::flyStraightTo(Point point) {
  arcMode = false;
  targetPoint = wayPoints[point];
  if (!body) return;
  b2Vec2 way = targetPoint - body->GetPosition();
  // A body already on its way point has no direction to fly in, so left is used.
  if (way.Normalize() < b2_epsilon) way.Set(-1, 0);
  body->ApplyLinearImpulse(moveSpeed * ZNLevel::PIXELS_TO_METERS * way, body->GetWorldCenter(), true);
}

void ZNBossSpace::update(float) {
  if (isLevelObjectPaused() || !moving || !alive || !body) return;
  if (arcMode) {
    stepArc();
  } else {
    stepStraight();
  }
}

void ZNBossSpace::stepArc() {
  if (arcCurrent != arcTarget) {
    // The last, shorter step is set to the target exactly, which is what lets the plain
    // comparisons of floats in this method end the arc. angularStep is used because arcStep may be
    // negative.
    if (angularStep > std::fabs(arcTarget - arcCurrent)) {
      arcCurrent = arcTarget;
    } else {
      arcCurrent += arcStep;
    }
    // The heading is the tangent, a quarter turn from the radius on the side the boss turns to: at
    // 90 degrees with a growing angle it is 180 degrees, straight left.
    const float heading = arcCurrent + (arcStep > 0 ? 0.5f * b2_pi : -0.5f * b2_pi);
    body->SetLinearVelocity(b2Vec2(arcSpeed * std::cos(heading), arcSpeed * std::sin(heading)));
  }
  if (arcCurrent == arcTarget) stopAtPosition();
}

// The leg ends a second of travel short of its way point on both axes; the next leg starts from
// there. Reached on an axis it already lies on counts as within reach (the comparison is not
// strict), or a leg straight up or across would never end.
void ZNBossSpace::stepStraight() {
  const b2Vec2 position = body->GetPosition();
  const float theta = std::atan2(targetPoint.y - position.y, targetPoint.x - position.x);
  const float reach = moveSpeed * ZNLevel::PIXELS_TO_METERS;
  // With a reach of 70 points and a target 30 across and 40 up, the shares are 42 and 56, both
  // large enough, so the leg ends.
  if (std::fabs(reach * std::cos(theta)) >= std::fabs(targetPoint.x - position.x) &&
      std::fabs(reach * std::sin(theta)) >= std::fabs(targetPoint.y - position.y)) {
    stopAtPosition();
  }
}

void ZNBossSpace::stopAtPosition() {
  // Both states move on before continueMove can run, since selectTrajectory reads the pair. After
  // an attack the same pair is still there, so the flight resumes where it broke off.
  previousState = currentState;
  currentState = nextState;
  moving = false;
  stopMoving();
  ++legsEnded;
  // The remainders 4 to 9 fly on and 0 to 3 attack.
  if (lrand48() % 10 > 3) {
    continueMove();
  } else {
    attack();
  }
}

engine::FiniteTimeAction* ZNBossSpace::eyeToRest() { return engine::MoveTo::create(kEyeSeconds, eyeRest); }

// Four chances in ten of torpedoes; otherwise the ring goes down, or a new one comes out of the
// open eye when there is none.
void ZNBossSpace::attack() {
  engine::FiniteTimeAction* eyeToCentre = engine::MoveTo::create(kEyeSeconds, engine::Vec2(0, 0));
  // The remainders 6 to 9 bring torpedoes. Taken with the roll in stopAtPosition, about 16 in 100
  // leg ends drop torpedoes and 24 in 100 use the drones.
  if (lrand48() % 10 > 5) {
    shotCounter = 0;
    eyeSprite->runAction(engine::Sequence::create(eyeToCentre, engine::CallFunc::create([this] { makeShoot(); })));
  } else if (!drones.empty()) {
    eyeSprite->runAction(engine::Sequence::create(eyeToCentre, engine::CallFunc::create([this] { launchDrones(); })));
  } else {
    eyeSprite->runAction(engine::Sequence::create(eyeToCentre, engine::Animate::create(openAnimation),
                                                  engine::CallFunc::create([this] { summonDrones(); })));
  }
}

void ZNBossSpace::makeShoot() {
  ++shotCounter;
  addTorpedo();
  // Each shot schedules the next one through the eye's actions. With shotsNumber 3, the first two
  // calls wait for the glow and the interval and call this method again; the third falls through,
  // returns the eye to rest and resumes the flight.
  if (shotCounter < shotsNumber) {
    eyeSprite->runAction(engine::Sequence::create(engine::Animate::create(glowAnimation),
                                                  engine::DelayTime::create(shotsInterval),
                                                  engine::CallFunc::create([this] { makeShoot(); })));
    return;
  }
  eyeSprite->runAction(engine::Sequence::create(engine::Animate::create(glowAnimation), eyeToRest(),
                                                engine::CallFunc::create([this] { continueMove(); })));
}

// Wherever the boss is, the torpedo falls on the base from above the screen.
void ZNBossSpace::addTorpedo() {
  ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_BOSS_ATTACK);
  const engine::Rect base = baseArea();
  const engine::Vec2 point(base.origin.x + 0.5f * base.size.width, 1.1f * screen().height);
  if (ZNEnemyManager* enemies = manager()) enemies->summonEnemyWithModel(ZNEnemyInfo::SPACE1_TORPEDO, point);
  ++torpedoesDropped;
}

void ZNBossSpace::summonDrones() {
  ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_BOSS_3);
  summonCounter = 0;
  ++ringsSummoned;
  std::vector<engine::FiniteTimeAction*> steps;
  for (int i = 0; i < summonsNumber; ++i) {
    steps.push_back(engine::DelayTime::create(summonsInterval));
    steps.push_back(engine::CallFunc::create([this] { summonDrone(); }));
  }
  // One more interval after the last drone before the ring turns: with 6 drones and 0.1 s they
  // come out from 0.1 to 0.6 s and start to orbit at 0.7 s. Until then they fly to their places
  // and wait there.
  steps.push_back(engine::DelayTime::create(summonsInterval));
  steps.push_back(engine::CallFunc::create([this] {
    startDronesRotating();
    closeEye();
  }));
  mainSprite->runAction(engine::Sequence::create(steps));
}

void ZNBossSpace::summonDrone() {
  ZNBossSpaceDron* drone = ZNBossSpaceDron::create(this, getDroneAngle(summonCounter), true);
  // Counted even when no drone was made, so that a failure leaves its own place empty and doesn't
  // shift the later drones.
  ++summonCounter;
  if (!drone) return;
  drone->setPosition(getPosition());
  drones.emplace_back(drone);
  if (ZNEnemyManager* enemies = manager()) enemies->addBossSpaceDrone(drone);
}

void ZNBossSpace::startDronesRotating() {
  for (const auto& drone : drones) drone->setRotating(true);
}

void ZNBossSpace::closeEye() {
  eyeSprite->runAction(engine::Sequence::create(engine::Animate::create(closeAnimation), eyeToRest(),
                                                engine::CallFunc::create([this] { continueMove(); })));
}

// The ring leaves at once; its drones go down one every interval.
void ZNBossSpace::launchDrones() {
  ++launches;
  eyeSprite->runAction(engine::Sequence::create(engine::Animate::create(glowAnimation), eyeToRest()));
  std::vector<engine::FiniteTimeAction*> steps;
  // The steps have to be counted before drones is cleared below. A drone destroyed while it waits
  // leaves the queue, and the step left over finds the queue empty and does nothing.
  for (std::size_t i = 0; i < drones.size(); ++i) {
    steps.push_back(engine::DelayTime::create(summonsInterval));
    steps.push_back(engine::CallFunc::create([this] { launchNextDrone(); }));
  }
  steps.push_back(engine::CallFunc::create([this] { continueMove(); }));
  // Waiting drones are still attached and go on orbiting, but drones is now empty, so a later
  // attack that uses drones summons a new ring.
  launchQueue.insert(launchQueue.end(), drones.begin(), drones.end());
  drones.clear();
  mainSprite->runAction(engine::Sequence::create(steps));
}

void ZNBossSpace::launchNextDrone() {
  if (launchQueue.empty()) return;
  // This reference keeps the drone alive once its entry in the queue is erased.
  engine::RefPtr<ZNBossSpaceDron> drone = launchQueue.front();
  launchQueue.erase(launchQueue.begin());
  drone->moveToBase();
}

void ZNBossSpace::droneDestroyed(ZNBossSpaceDron* drone) {
  // The drone may be in either list; a drone found in neither changes nothing.
  for (auto* list : {&drones, &launchQueue}) {
    list->erase(std::remove_if(list->begin(), list->end(), [drone](const auto& d) { return d.get() == drone; }),
                list->end());
  }
}

void ZNBossSpace::releaseAllDrones() {
  std::vector<engine::RefPtr<ZNBossSpaceDron>> released;
  // Both lists are emptied into a local one first, which holds the drones while they are sent off.
  // moveToBase clears their pointer to the boss, so they need nothing from it afterwards.
  released.swap(drones);
  released.insert(released.end(), launchQueue.begin(), launchQueue.end());
  launchQueue.clear();
  for (const auto& drone : released) drone->moveToBase();
}

void ZNBossSpace::setDamage(float amount, ZNProjectile::Type type) {
  ZNEnemy::setDamage(amount, type);
  ZNLevel* level = ZNLevel::_instance;
  ZNLevelGui* gui = level ? level->levelGui() : nullptr;
  // Runs after the base class has taken the damage, so the bar shows the new value: 750 of 1500
  // hit points gives 0.5.
  if (gui && gui->getWaveBar() && maxHp > 0) gui->getWaveBar()->updateProgress(hp / maxHp);
}

void ZNBossSpace::pause() {
  ZNEnemy::pause();
  // The ring's turning and the eye's part of the attacks run as actions on these two sprites, so
  // they are halted along with the boss.
  orbitSprite->pause();
  eyeSprite->pause();
}

void ZNBossSpace::resume() {
  ZNEnemy::resume();
  orbitSprite->resume();
  eyeSprite->resume();
}

// Drones waiting for their turn to go down are released with the ring: with the boss gone no one
// would send them.
void ZNBossSpace::onDeath(bool killed) {
  killedByPlayer = killed;
  if (loopSound) ZNSoundManager::instance()->stopSound(ZNSoundManager::SOUND_ANTIGRAV, loopSound);
  // Zero means no sound is playing; it keeps the destructor from stopping the same sound again.
  loopSound = 0;
  releaseAllDrones();
  // Cancels the pending shots, summons and launches, whose callbacks would otherwise still act for
  // a dead boss.
  mainSprite->stopAllActions();
  orbitSprite->stopAllActions();
  eyeSprite->stopAllActions();
  if (ZNLevel* level = ZNLevel::_instance) {
    // The explosion is placed at the lower edge of the body picture, half its scaled height below
    // the centre.
    const float lowered = -0.5f * mainSprite->getContentSize().height * getScaleY();
    level->addExplosion(static_cast<ZNExplosion::Type>(explosionKind), getPosition() + engine::Vec2(0, lowered), true, 1);
  }
  shakeOnDeath();
  ZNEnemy::onDeath(killed);
  if (ZNEnemyManager* enemies = manager()) enemies->removeEnemy(this);
  ZNAchievementManager::instance()->reportAchievement(ACHIEVEMENT_SPACE_BOSS, 0);
}
