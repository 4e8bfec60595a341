/*
 * Turns a model or a ready-made robot into an active enemy: it is positioned, hung in a layer and
 * put on waiting lists, and the next update gives it a body and starts it. update empties the
 * lists in a fixed order, adds, starts, removals, body removals, and then steps what is left in
 * activeEnemies. Removals are queued requests too, so a robot told to leave still shows up in
 * queries until the next update. ZNLevel::_instance supplies scale, screen, ground and turret;
 * without it robots are still queued and stepped, at scale 1 and where they already stand.
 */
#include "enemies/ZNEnemyManager.h"

#include "app/ZNSoundManager.h"
#include "arsenal/ZNMeteorProjectile.h"
#include "battle/ZNLevel.h"
#include "enemies/ZNAirEnemy1.h"
#include "enemies/ZNAirEnemy2.h"
#include "enemies/ZNBossAir.h"
#include "enemies/ZNBossAir2.h"
#include "enemies/ZNBossAir2Bullet.h"
#include "enemies/ZNBossAirDron.h"
#include "enemies/ZNBossGround.h"
#include "enemies/ZNBossGround2.h"
#include "enemies/ZNBossGround2CrawlingDron.h"
#include "enemies/ZNBossGround2FlyingDron.h"
#include "enemies/ZNBossSpace.h"
#include "enemies/ZNCuttlefish.h"
#include "enemies/ZNEnemy.h"
#include "enemies/ZNGroundEnemy1.h"
#include "enemies/ZNGroundEnemy2.h"
#include "enemies/ZNGroundEnemy3.h"
#include "enemies/ZNGroundEnemy4.h"
#include "enemies/ZNSpaceEnemy1.h"
#include "enemies/ZNSpaceTorpedo.h"
#include "enemies/ZNTriangle.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

bool contains(const ZNEnemyManager::EnemyList& list, const ZNEnemy* enemy) {
  return std::any_of(list.begin(), list.end(), [enemy](const auto& e) { return e.get() == enemy; });
}

// Keeps a list free of duplicates, so a robot reported twice before an update is handled once by
// it.
void appendOnce(ZNEnemyManager::EnemyList& list, ZNEnemy* enemy) {
  if (!contains(list, enemy)) list.emplace_back(enemy);
}

// Matches by pointer and keeps the order of the others; a robot that is not in the list changes
// nothing.
void erase(ZNEnemyManager::EnemyList& list, ZNEnemy* enemy) {
  list.erase(std::remove_if(list.begin(), list.end(), [enemy](const auto& e) { return e.get() == enemy; }),
             list.end());
}

// 0..9, drawn the game's way.
float randomTenth() { return static_cast<float>(lrand48() % 10) / 10; }
// [0, 1): a 31-bit draw over 2^31.
float randomFraction() { return static_cast<float>(static_cast<double>(lrand48()) / 2147483648.0); }

}  // namespace

ZNEnemyManager* ZNEnemyManager::create(engine::Node* enemyLayer, b2World* world) {
  auto* manager = new ZNEnemyManager();
  // Without a director the header's default of 1/30 s stays. A frame interval of 1/60 s gives
  // 2/60, the same 1/30 s.
  if (engine::Director* director = engine::Director::existingInstance()) {
    manager->fixedStep = static_cast<float>(2 * director->getAnimationInterval());
  }
  return engine::autoreleaseIfInit(manager, manager->init(enemyLayer, world));
}

bool ZNEnemyManager::init(engine::Node* enemyLayer_, b2World* world_) {
  enemyLayer = enemyLayer_;
  world = world_;
  // Written as a negated comparison so that NaN fails it too. stepEnemies divides by this value,
  // so zero, negative and infinite steps have to be replaced here.
  if (!(fixedStep > 0) || !std::isfinite(fixedStep)) {
    engine::log("ZNEnemyManager: frame interval gives a step of %g s, using 1/30 s", static_cast<double>(fixedStep));
    fixedStep = 1.0f / 30;
  }
  return true;
}

// Defined here because the header only forward-declares ZNEnemy, and destroying the lists of
// references needs the complete type.
ZNEnemyManager::~ZNEnemyManager() = default;

// --- building ------------------------------------------------------------------------------------

ZNEnemy* ZNEnemyManager::addEnemyWithModel(ZNEnemyInfo::Model model) {
  ZNEnemy* enemy = nullptr;
  switch (model) {
    case ZNEnemyInfo::GROUND1: enemy = ZNGroundEnemy1::create(); break;
    case ZNEnemyInfo::GROUND2: enemy = ZNGroundEnemy2::create(); break;
    case ZNEnemyInfo::GROUND3: enemy = ZNGroundEnemy3::create(); break;
    case ZNEnemyInfo::GROUND4: enemy = ZNGroundEnemy4::create(false); break;
    case ZNEnemyInfo::AIR1: enemy = ZNAirEnemy1::create(); break;
    case ZNEnemyInfo::AIR2: enemy = ZNAirEnemy2::create(); break;
    case ZNEnemyInfo::SPACE1: enemy = ZNSpaceEnemy1::create(); break;
    case ZNEnemyInfo::SPACE1_TORPEDO: enemy = ZNSpaceTorpedo::create(); break;
    case ZNEnemyInfo::BOSS_GROUND: enemy = ZNBossGround::create(); break;
    case ZNEnemyInfo::BOSS_AIR: enemy = ZNBossAir::create(); break;
    case ZNEnemyInfo::BOSS_SPACE: enemy = ZNBossSpace::create(); break;
    case ZNEnemyInfo::BOSS_GROUND2: enemy = ZNBossGround2::create(); break;
    case ZNEnemyInfo::BOSS_GROUND2_FLYING_DRON: enemy = ZNBossGround2FlyingDron::create(); break;
    case ZNEnemyInfo::TRIANGLE: enemy = ZNTriangle::create(); break;
    case ZNEnemyInfo::CUTTLEFISH: enemy = ZNCuttlefish::create(); break;
    case ZNEnemyInfo::BOSS_AIR2: enemy = ZNBossAir2::create(); break;
    default: break;
  }
  if (enemy) addEnemy(enemy);
  return enemy;
}

// Unlike addEnemy, this does not scale the robot or call place: the caller's point counts, apart
// from the two height corrections below, and the level scale follows in addPendingEnemies.
ZNEnemy* ZNEnemyManager::summonEnemyWithModel(ZNEnemyInfo::Model model, engine::Vec2 point) {
  ZNEnemy* enemy = nullptr;
  switch (model) {
    case ZNEnemyInfo::GROUND4: enemy = ZNGroundEnemy4::create(true); break;
    case ZNEnemyInfo::AIR1: enemy = ZNAirEnemy1::create(); break;
    case ZNEnemyInfo::SPACE1_TORPEDO: enemy = ZNSpaceTorpedo::create(); break;
    case ZNEnemyInfo::BOSS_AIR_DRON: enemy = ZNBossAirDron::create(); break;
    case ZNEnemyInfo::BOSS_GROUND2_FLYING_DRON: enemy = ZNBossGround2FlyingDron::create(); break;
    case ZNEnemyInfo::BOSS_GROUND2_CRAWLING_DRON: enemy = ZNBossGround2CrawlingDron::create(); break;
    case ZNEnemyInfo::BOSS_AIR2_BULLET: enemy = ZNBossAir2Bullet::create(); break;
    default: break;
  }
  if (!enemy) return nullptr;
  engine::Node* layer = enemyLayer;
  switch (model) {
    case ZNEnemyInfo::AIR1:
      ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_ROCKET_LAUNCH);
      layer = projectileLayer();
      break;
    case ZNEnemyInfo::SPACE1_TORPEDO:
      ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_ROCKET_LAUNCH);
      // The raise uses the unscaled picture height: a torpedo 40 high summoned at y 200 starts at
      // 240.
      point.y += enemy->getContentSize().height;
      layer = projectileLayer();
      break;
    case ZNEnemyInfo::BOSS_AIR_DRON:
    case ZNEnemyInfo::BOSS_GROUND2_FLYING_DRON: layer = projectileLayer(); break;
    case ZNEnemyInfo::BOSS_GROUND2_CRAWLING_DRON:
      // The crawler's height is taken from the ground, whatever y the caller gave; only without a
      // level does the caller's y stand.
      if (ZNLevel::_instance) point.y = ZNLevel::_instance->groundTop();
      break;
    default: break;
  }
  enemy->setPosition(point);
  if (layer && !enemy->getParent()) layer->addChild(enemy);
  queue(enemy);
  return enemy;
}

// Flyers that are launched (rather than walking in) fly in front of the robots, in the
// projectile layer; without a level they stay with the robots.
engine::Node* ZNEnemyManager::projectileLayer() const {
  ZNLevel* level = ZNLevel::_instance;
  return level && level->projectileLayer() ? level->projectileLayer() : enemyLayer;
}

// Position is the caller's business here; the scale is set when the next update takes the drone
// from the queue.
void ZNEnemyManager::addBossSpaceDrone(ZNEnemy* enemy) {
  if (!enemy) return;
  if (enemyLayer && !enemy->getParent()) enemyLayer->addChild(enemy);
  queue(enemy);
}

void ZNEnemyManager::addEnemy(ZNEnemy* enemy) {
  if (!enemy) return;
  // Has to come before place, which reads the scale to work out the robot's height.
  if (ZNLevel::_instance) enemy->setScale(ZNLevel::_instance->levelScale());
  place(enemy);
  engine::Node* layer = enemy->getModel() == ZNEnemyInfo::SPACE1_TORPEDO ? projectileLayer() : enemyLayer;
  if (layer && !enemy->getParent()) layer->addChild(enemy);
  queue(enemy);
}

// Helicopters and wave torpedoes are placed by the base; the space boss enters level with the
// lowest point of its figure of eight.
void ZNEnemyManager::place(ZNEnemy* enemy) {
  ZNLevel* level = ZNLevel::_instance;
  if (!level) return;
  const engine::Size screen = level->screenSize();
  const float W = screen.width;
  const float H = screen.height;
  const float G = level->groundTop();
  // Height as drawn. A picture 200 high at scale 0.5 gives h = 100, so a walker is positioned 50
  // above the ground line.
  const float h = enemy->getContentSize().height * enemy->getScaleY();
  switch (enemy->getModel()) {
    case ZNEnemyInfo::GROUND1:
    case ZNEnemyInfo::GROUND2:
    case ZNEnemyInfo::GROUND3:
    case ZNEnemyInfo::GROUND4:
    case ZNEnemyInfo::BOSS_GROUND:
    case ZNEnemyInfo::BOSS_GROUND2:
    case ZNEnemyInfo::CUTTLEFISH:
      enemy->setPosition(1.1f * W, G + h / 2);
      break;
    case ZNEnemyInfo::AIR1:
      // The draw runs from 0 to 0.9 in tenths, so with H = 640 and G = 100 the height lies between
      // 200 and 200 + 0.9 * 0.6 * 540 = 491.6, on one of ten levels.
      enemy->setPosition(1.1f * W, 2 * G + randomTenth() * 0.6f * (H - G));
      ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_ROCKET_LAUNCH);
      break;
    case ZNEnemyInfo::AIR2: {
      const float lowest = ZNEnemy::aircraftLowerHeight();
      // At the highest draw, 0.9 * 0.9 = 0.81, the aircraft enters 81% of the way from its lowest
      // height to the top of the screen.
      enemy->setPosition(1.1f * W, lowest + randomTenth() * 0.9f * (H - lowest));
      break;
    }
    case ZNEnemyInfo::SPACE1:
      enemy->setPosition(1.1f * W, H - h);
      break;
    case ZNEnemyInfo::SPACE1_TORPEDO: {
      const engine::Rect base = ZNEnemy::baseArea();
      // Comes from above the screen, over the middle of the base, and not from the right edge like
      // the others.
      enemy->setPosition(base.origin.x + 0.5f * base.size.width, 1.1f * H);
      ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_ROCKET_LAUNCH);
      break;
    }
    case ZNEnemyInfo::BOSS_AIR:
    case ZNEnemyInfo::BOSS_AIR2:
      enemy->setPosition(1.1f * W, G + 0.5f * (H - G));
      break;
    case ZNEnemyInfo::BOSS_SPACE: {
      auto* boss = dynamic_cast<ZNBossSpace*>(enemy);
      enemy->setPosition(1.1f * W, boss ? boss->getSpawnHeight() : G + 0.5f * (H - G));
      break;
    }
    case ZNEnemyInfo::BOSS_GROUND2_FLYING_DRON:
      enemy->setPosition(1.1f * W, G + 2 * h);
      break;
    case ZNEnemyInfo::TRIANGLE: {
      const float line = ZNLevel::ENEMY_SHOOT_LINE;
      // Two separate statements fix the order of the draws; as arguments of one call their order
      // would be unspecified.
      const float u = randomFraction();
      const float v = randomFraction();
      // Appears inside the screen: x from the shoot line up to 0.9 W, y from 10% to 90% of the
      // space above the ground. With a line of 0.4 and u = 0.5, x is (0.4 + 0.5 * 0.5) W = 0.65 W.
      enemy->setPosition(W * (line + u * (1 - line - 0.1f)), G + (H - G) * (0.1f + 0.8f * v));
      break;
    }
    default:
      break;  // left where the caller put it
  }
}

// A robot waits in two lists because its body must exist before start() sets it moving. The lists
// are emptied at different moments of the update, so each is checked for duplicates by itself.
void ZNEnemyManager::queue(ZNEnemy* enemy) {
  if (contains(pendingAdds, enemy)) return;
  pendingAdds.emplace_back(enemy);
  appendOnce(pendingStarts, enemy);
}

// --- the update ----------------------------------------------------------------------------------

void ZNEnemyManager::update(float dt) {
  addPendingEnemies();
  startPendingEnemies();
  removePendingEnemies();
  removePendingBodies();
  // With nobody active the frame's dt is not added to the accumulator, so an empty field does not
  // save up steps for the next robot.
  if (activeEnemies.empty()) return;
  stepEnemies(dt);
}

void ZNEnemyManager::addPendingEnemies() {
  EnemyList adds;
  // Swapping first leaves pendingAdds empty: whatever is queued while this loop runs lands there
  // for the next update and cannot disturb the iteration.
  adds.swap(pendingAdds);
  const float scale = ZNLevel::_instance ? ZNLevel::_instance->levelScale() : 1;
  for (const auto& enemy : adds) {
    // Summoned robots and boss drones have not been scaled by the manager yet, and the scale has
    // to be in place before the body is made.
    enemy->setScale(scale);
    enemy->createBody(world);
    appendOnce(activeEnemies, enemy);
  }
}

void ZNEnemyManager::startPendingEnemies() {
  EnemyList starts;
  starts.swap(pendingStarts);
  for (const auto& enemy : starts) enemy->start();
}

void ZNEnemyManager::removePendingEnemies() {
  // Leaving early also means the level is asked about the end of the wave only in updates that
  // took somebody out.
  if (pendingRemovals.empty()) return;
  EnemyList removals;
  // The local list holds a reference to each robot, so leaving activeEnemies and its parent cannot
  // free it in the middle of the loop.
  removals.swap(pendingRemovals);
  for (const auto& enemy : removals) {
    erase(activeEnemies, enemy);
    enemy->destroyBody();
    enemy->removeFromParent();
  }
  // Asked once, after the whole batch, when activeEnemies no longer holds any of the removed
  // robots.
  if (ZNLevel::_instance) ZNLevel::_instance->checkWaveComplete();
}

// Takes the robot out of the active list and out of the physics world but leaves its node in the
// layer. If removeEnemy follows later, erase finds nothing and the node goes then.
void ZNEnemyManager::removePendingBodies() {
  if (pendingBodyRemovals.empty()) return;
  EnemyList removals;
  removals.swap(pendingBodyRemovals);
  for (const auto& enemy : removals) {
    erase(activeEnemies, enemy);
    enemy->destroyBody();
  }
  if (ZNLevel::_instance) ZNLevel::_instance->checkWaveComplete();
}

// Each enemy's update gets the frame's dt, n times, n the number of whole fixed steps the
// accumulator holds. The list only grows during the walk (a robot's update may add its shell).
// After each enemy's steps the turret hears of it, also in frames without steps; its busy flags
// make one shot per interval of that stream of requests.
void ZNEnemyManager::stepEnemies(float dt) {
  stepAccumulator += dt;
  // Truncation keeps the unfinished part of a step. With a step of 1/30 s and frames of 0.02 s,
  // the first frame gives 0 steps; the second holds 0.04, gives 1 and carries about 0.0067 over.
  const int steps = static_cast<int>(stepAccumulator / fixedStep);
  ZNTurret* turret = ZNLevel::_instance ? ZNLevel::_instance->turret() : nullptr;
  for (std::size_t i = 0; i < activeEnemies.size(); ++i) {
    // A reference of its own keeps the robot alive through its update and does not depend on the
    // list's storage, which may move when the list grows.
    engine::RefPtr<ZNEnemy> enemy = activeEnemies[i];
    for (int k = 0; k < steps; ++k) enemy->update(dt);
    if (!turret) continue;
    if (enemy->getFlightKind() == 1) {
      turret->shootAirStart();
    } else {
      turret->shootLandStart();
    }
  }
  // Only whole steps are paid off, and after the walk, so every robot of this frame got the same
  // number of them.
  stepAccumulator -= static_cast<float>(steps) * fixedStep;
}

// --- queries and blows ---------------------------------------------------------------------------

ZNEnemy* ZNEnemyManager::getAnyAirEnemy() const {
  for (const auto& enemy : activeEnemies) {
    // Oldest active robot first. A dead one can stay in the list until its queued removal is
    // carried out, hence the check of alive.
    if (enemy->getFlightKind() == 1 && enemy->alive) return enemy;
  }
  return nullptr;
}

// The splash is as wide as the meteor's burst picture at the meteor's burst scale.
void ZNEnemyManager::onMeteorHit(ZNMeteorProjectile* meteor) {
  if (!meteor) return;
  engine::Texture2D* burst = engine::TextureCache::getInstance()->addImage("level/explosion/meteor_explosion_0.png");
  const float L = ZNLevel::_instance ? ZNLevel::_instance->levelScale() : 1;
  // A picture 200 wide at level scale 0.5 and burst scale 1.5 gives 150. If the picture is missing
  // the width is 0 and splashGround hits nobody.
  const float width = (burst ? burst->contentSize().width : 0) * L * meteor->burstScale();
  splashGround(meteor->getPositionX(), width, meteor->damage());
}

void ZNEnemyManager::splashGround(float x, float width, float damage) {
  const float left = x - width / 2;
  const float right = x + width / 2;
  // Works on a copy, so the set of targets stays fixed and referenced whatever setDamage sets off.
  EnemyList targets = activeEnemies;
  for (const auto& enemy : targets) {
    if (enemy->getFlightKind() != 0) continue;
    const float ex = enemy->getPositionX();
    // The robot's position decides, not its width. A burst of 150 at x 400 covers 325 to 475, and
    // a robot at exactly 325 is spared.
    if (ex > left && ex < right) enemy->setDamage(damage, ZNProjectile::TYPE_METEOR);
  }
}

void ZNEnemyManager::kilAllEnemiesOnScreen() {
  EnemyList targets = activeEnemies;
  // Each robot's own current hit points are read at its turn, and there is no test of flight kind
  // or position.
  for (const auto& enemy : targets) enemy->setDamage(enemy->getHp(), ZNProjectile::TYPE_STAR);
}

void ZNEnemyManager::removeEnemy(ZNEnemy* enemy) {
  if (enemy) appendOnce(pendingRemovals, enemy);
}

void ZNEnemyManager::removeEnemyBody(ZNEnemy* enemy) {
  if (enemy) appendOnce(pendingBodyRemovals, enemy);
}
