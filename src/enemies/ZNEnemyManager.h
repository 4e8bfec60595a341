#pragma once

#include "battle/ZNEnemyInfo.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <box2d/box2d.h>

#include <vector>

namespace engine {
class Node;
}
class ZNEnemy;
class ZNMeteorProjectile;

// The single owner of a level's robots: builds them by model, places them at their entry point,
// gives them their bodies on the next update, steps them at a fixed rate and removes the dead ones.
// Bodies are made and destroyed only in update(), never inside the physics step: the contact
// callbacks and the robots' deaths only queue.
class ZNEnemyManager : public engine::Ref {
 public:
  using EnemyList = std::vector<engine::RefPtr<ZNEnemy>>;

  // fixedStep is twice the director's frame interval.
  static ZNEnemyManager* create(engine::Node* enemyLayer, b2World* world);
  bool init(engine::Node* enemyLayer, b2World* world);
  ~ZNEnemyManager() override;

  // A wave's robot of `model`, placed and queued; null for models no wave may name (the shells,
  // drones and bullets that come with their gun or boss).
  ZNEnemy* addEnemyWithModel(ZNEnemyInfo::Model model);
  // Scales and places an enemy built elsewhere, puts it in its layer and queues it.
  void addEnemy(ZNEnemy* enemy);
  // A robot a boss or a carrier releases at `point`; null for models that cannot be summoned.
  ZNEnemy* summonEnemyWithModel(ZNEnemyInfo::Model model, engine::Vec2 point);
  // A drone placed by its boss: attached to the enemy layer and queued.
  void addBossSpaceDrone(ZNEnemy* enemy);

  // Once per frame, from the level: new bodies, starts, removals, then the fixed-rate steps.
  void update(float dt);

  // The first active, living air or space robot, or null.
  ZNEnemy* getAnyAirEnemy() const;
  // A meteor's splash on the ground: ground robots strictly within half the splash width of its x.
  void onMeteorHit(ZNMeteorProjectile* meteor);
  // The splash itself, for a burst of `width` at `x`.
  void splashGround(float x, float width, float damage);
  // The armageddon: every active robot takes its own hit points as star damage.
  void kilAllEnemiesOnScreen();

  // Queue an enemy: body and node go at the next update / only the body goes.
  void removeEnemy(ZNEnemy* enemy);
  void removeEnemyBody(ZNEnemy* enemy);

  const EnemyList& getActiveEnemies() const { return activeEnemies; }
  const EnemyList& getPendingAdds() const { return pendingAdds; }
  const EnemyList& getPendingRemovals() const { return pendingRemovals; }
  const EnemyList& getPendingBodyRemovals() const { return pendingBodyRemovals; }
  float getFixedStep() const { return fixedStep; }
  float getStepAccumulator() const { return stepAccumulator; }

 private:
  ZNEnemyManager() = default;

  // Places by model (x beyond the right edge, y by kind of robot) and picks the layer.
  void place(ZNEnemy* enemy);
  void queue(ZNEnemy* enemy);
  engine::Node* projectileLayer() const;
  void addPendingEnemies();
  void startPendingEnemies();
  void removePendingEnemies();
  void removePendingBodies();
  void stepEnemies(float dt);

  b2World* world = nullptr;  // the level's, not owned
  engine::Node* enemyLayer = nullptr;  // the level's, not owned
  EnemyList pendingRemovals;
  EnemyList pendingBodyRemovals;
  EnemyList pendingAdds;
  EnemyList activeEnemies;
  EnemyList pendingStarts;
  float stepAccumulator = 0;
  float fixedStep = 1.0f / 30;
};
