#pragma once

#include "arsenal/ZNProjectile.h"
#include "battle/ZNEnemyInfo.h"
#include "battle/ZNLevelObject.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <box2d/box2d.h>

#include <string>
#include <vector>

class ZNAirTurretProjectile;
class ZNEnemyManager;

// Every robot that attacks the base: a node with one Box2D body, its balance values read when it is
// constructed, hit points that the player's weapons take away, and a death that pays the player and
// hands the robot back to the enemy manager for removal.
//
// Life: built and placed by ZNEnemyManager, which on its next update scales it, calls createBody()
// and start(), then steps it. The contact rules call setDamage(), hitBase() and hitWall(), only
// while `alive`. A subclass's onDeath() plays its own death, queues its removal with the manager
// (removeEnemy or removeEnemyBody) and runs ZNEnemy::onDeath once.
//
// The body's user data is the enemy as an engine::Node*, like every moving body of the level.
class ZNEnemy : public engine::Node, public ZNLevelObject {
 public:
  // The largest values a robot's balance attributes may take; beyond them (and for nan, inf and
  // negative numbers) the model's own default is used, with a log line.
  // A robot slower than this would never reach the base and its wave would never end.
  static constexpr float MIN_SPEED = 0.001f;  // screen widths per second
  static constexpr float MAX_SPEED = 2.0f;
  static constexpr float MAX_HP = 1.0e6f;
  static constexpr float MAX_DAMAGE = 1.0e6f;
  static constexpr float MAX_MONEY = 1.0e6f;
  // What the walkers' fixtures meet: walls, the base, stars, meteors and turret shots (0x017E
  // without the enemy bit). No rule acts when two robots touch, and with the enemy bit a crowd of
  // robots costs Box2D an overlap test for every pair in every step (bench/bench_battle).
  static constexpr uint16 GROUND_MASK_BITS = 0x0176;

  ~ZNEnemy() override;

  // Creates the tint root (the enemy itself). Subclasses call it first, then build their sprites.
  bool init() override;

  virtual void createBody(b2World* world) = 0;
  // Sets the body's velocity for the next stretch of movement.
  virtual void applyImpulse() = 0;
  // Begins the behaviour; called once by the manager, in the update that made the body.
  virtual void start() = 0;
  // One enemy step; the manager calls it at its fixed rate. Empty here.
  void update(float dt) override;

  // A hit by a weapon: flash, sound, resistances, hit points; at zero hit points (once the tutorial
  // allows kills) the enemy dies, killed by the player. Ignored once the enemy is dead.
  virtual void setDamage(float amount, ZNProjectile::Type type);
  // The enemy reached the base: it dies without paying.
  virtual void hitBase();
  // The level-object flag, the node's own actions (the death shake) and the main sprite's.
  void resume() override;
  void pause() override;
  // Ten short random moves of the node around where it is, 0.25 s in all.
  virtual void shakeOnDeath();
  // A 20 % white flash on every sprite child of the tint root, fading out in 0.15 s.
  virtual void onHitTint();
  // The enemy began touching the ground. Nothing here.
  virtual void hitWall();
  // The base part of dying: pays money, score and the kill count when the player killed it.
  // Subclasses override it, do their own death and call this once.
  virtual void onDeath(bool killedByPlayer);

  ZNEnemyInfo::Model getModel() const { return model; }
  b2Body* getBody() const { return body; }
  // The manager destroys the body; the enemy forgets it.
  void destroyBody();
  engine::Sprite* getMainSprite() const { return mainSprite; }
  float getSpeed() const { return speed; }
  float getHp() const { return hp; }
  float getMaxHp() const { return maxHp; }
  float getDamage() const { return damage; }
  int getMoney() const { return money; }
  int getBonusPoints() const { return bonusPoints; }
  int getFlightKind() const { return flightKind; }
  int getExplosionKind() const { return explosionKind; }
  bool wasKilledByPlayer() const { return killedByPlayer; }

  // The air turret's rockets that locked on to this enemy. It tells them to forget it when it dies
  // and when it goes, so that no rocket keeps steering towards a robot that is not there.
  void addTargetedRocket(ZNAirTurretProjectile* rocket);
  void removeTargetedRocket(ZNAirTurretProjectile* rocket);
  const std::vector<engine::RefPtr<ZNAirTurretProjectile>>& getTargetedRockets() const { return targetedRockets; }

  // Where the base stands: its lower-left corner and its scaled size; empty without a level, a
  // point on the ground at the left without a base.
  static engine::Rect baseArea();
  // The lowest height at which flyers hover: base y + 0.74 × the base's scaled height.
  static float aircraftLowerHeight();

  // True from construction until the enemy dies (by damage or at the base).
  bool alive = true;
  // Level-clock time of the last ray damage; kept by the projectile manager to space ray hits.
  float lastRayHitTime = 0;

 protected:
  // The model's documented values, used when the balance data holds a value out of range.
  struct Defaults {
    float speed;  // 0 for a model that reads no speed (it only falls)
    float hp;
    float damage;
    float money;
  };

  // Reads speed, hit points (grown by the wave manager's difficulty), damage, money and bonus
  // points of `model` from the balance data.
  ZNEnemy(ZNEnemyInfo::Model model, int flightKind, int explosionKind, const Defaults& defaults);

  // The model's attribute `name`, or `fallback` (with a log line) when it is nan, inf or outside
  // [low, high].
  float balanceValue(const char* name, float fallback, float low, float high) const;
  // The screen width and height the level was built for.
  static engine::Size screen();
  // The main sprite's content size times the node's scale.
  engine::Size scaledSpriteSize() const;
  // A sensor box on a new dynamic body at the node's position, with unit mass and the enemy as user
  // data; half-extents are `halfFraction` of the scaled main sprite.
  void makeBoxBody(b2World* world, float halfFraction, float gravityScale, uint16 maskBits);
  // Velocity (speed, 0) by impulse on a body at rest, and (0, 0).
  void pushForward();
  void stopMoving();

  // The running level's enemy manager, or null.
  static ZNEnemyManager* manager();
  // A frame animation of the pictures, 0.1 s a frame unless told, played `loops` times, leaving
  // its last frame.
  static engine::Animation* makeAnimation(const std::vector<std::string>& pictures, float frameSeconds = 0.1f,
                                          unsigned loops = 1);
  // The pictures printf(format, i) for i from `first` to `last`, counting down when last < first.
  static std::vector<std::string> numberedPictures(const char* format, int first, int last);
  // A sprite of `picture`, or an empty one when it cannot be loaded.
  static engine::Sprite* makeSprite(const char* picture);
  // Makes the main sprite from `picture`, adds it to `holder` (the enemy itself unless told) and
  // gives the enemy its content size.
  void setMainSprite(const char* picture, engine::Node* holder = nullptr);
  // The boss rule for hit points: in the first round of waves a boss met again at positions 12..23
  // (difficulty 0) has the hit points of difficulty 1. Sets hp and maxHp.
  void applyReturningBossHp(float defaultHp);
  // A new dynamic body at the node's position plus `offset` (points) with one sensor fixture of
  // `shape`, the enemy's filter, unit mass and the enemy as user data.
  void makeSensorBody(b2World* world, const b2Shape& shape, float gravityScale, uint16 categoryBits,
                      uint16 maskBits, engine::Vec2 offset = engine::Vec2(0, 0));
  // A box of half-extents `halfWidth` × `halfHeight` points, as a b2PolygonShape.
  static b2PolygonShape boxShape(float halfWidth, float halfHeight);
  // Sets the filter of every fixture of the body (the untouchable robots become targets).
  void setFilter(uint16 categoryBits, uint16 maskBits);
  // How the walkers die: the base part of onDeath, the body goes, the node shakes, the main sprite
  // stops and is tinted to `tint` in 0.25 s; then the level explosion of `kind` at the node's
  // position plus `offset` and the node's removal.
  void dieAsWalker(bool killedByPlayer, engine::Color3B tint, int kind, engine::Vec2 offset);
  // How the small robots die: the base part of onDeath, the level explosion of their kind at their
  // position, and node and body go together at the next manager update.
  void dieAtOnce(bool killedByPlayer);
  // Every rocket that locked on to this enemy forgets it; the list is emptied.
  void resetTargetedRockets();

  engine::RefPtr<engine::Sprite> mainSprite;
  // Owned by the physics world; destroyed by the manager.
  b2Body* body = nullptr;
  float speed = 0;  // points per second, negative: leftwards
  float hp = 0;
  float maxHp = 0;
  int explosionKind = 1;
  ZNEnemyInfo::Model model;
  float damage = 0;
  std::vector<engine::RefPtr<ZNAirTurretProjectile>> targetedRockets;
  int money = 0;
  int bonusPoints = 0;
  int flightKind = 0;
  // The node whose sprite children flash when hit: this enemy or one of its descendants (not
  // retained; it never outlives the enemy).
  engine::Node* tintRoot = nullptr;
  float starResist = 0;
  float rayResist = 0;
  float meteorResist = 0;
  bool killedByPlayer = true;
};
