#pragma once

#include "battle/ZNLevelObject.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <box2d/box2d.h>

#include <cstdint>

// Everything the moon and the turrets shoot: a scene node with a picture and, except for the ray,
// one Box2D body whose user data is the projectile as an engine::Node*. The projectile manager
// makes, launches and removes them; the contact rules decide what a touch does.
class ZNProjectile : public engine::Node, public ZNLevelObject {
 public:
  // The source of a hit, passed along with its damage so that enemies can resist some of them.
  enum Type : uint32_t {
    TYPE_NONE = 0,  // turret shells and rockets carry no type of their own
    TYPE_TURRET = 1,
    TYPE_STAR = 4,
    TYPE_METEOR = 5,
    TYPE_RAY = 6,
  };

  ~ZNProjectile() override;
  bool init() override;

  virtual b2Body* body() const { return _body; }
  virtual float speed() const { return _speed; }
  virtual float damage() const { return _damage; }
  virtual Type type() const { return _type; }

  // Set by the contact rules on a star's first enemy hit: a second enemy touched in the same step
  // must not be hurt too.
  bool isSpent() const { return _spent; }
  void setSpent(bool spent) { _spent = spent; }

  // Destroys the body in its world (never during b2World::Step). Safe to call twice.
  void destroyBody();

  engine::Sprite* getSprite() const { return _sprite; }

  // A dynamic body at `pointInPoints` whose one fixture is a sensor box of `halfExtentsInPoints`,
  // with unit mass and `owner` as its user data. Every moving weapon body is made this way.
  static b2Body* createSensorBody(b2World* world, engine::Node* owner, engine::Vec2 pointInPoints,
                                  engine::Size halfExtentsInPoints, float gravityScale, uint16 categoryBits,
                                  uint16 maskBits);

 protected:
  ZNProjectile() = default;

  engine::RefPtr<engine::Sprite> _sprite;
  b2Body* _body = nullptr;
  float _speed = 0;
  float _damage = 0;
  Type _type = TYPE_NONE;
  bool _spent = false;
};
