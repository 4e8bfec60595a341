#pragma once

#include "battle/ZNLevelObject.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <box2d/box2d.h>

// A piece of debris thrown out of an explosion: a physics body flies and falls under gravity while
// the picture spins and fades; after 1.2 s the fragment asks the level to remove it.
//
// The level makes it (ZNLevel::addExplosion), gives it its speed, creates its body at the end of
// the next update and, once asked, destroys the body and removes the node at the end of an update.
class ZNFragment : public engine::Node, public ZNLevelObject {
 public:
  // Seconds from creation to destroy().
  static constexpr float LIFETIME = 1.2f;
  static constexpr float FADE_DELAY = 0.5f;
  static constexpr float FADE_DURATION = 0.7f;

  // `towerDebris`: a piece of the base (one of four pictures at random) instead of a robot's.
  static ZNFragment* create(bool towerDebris);
  bool initWithTowerDebris(bool towerDebris);
  ~ZNFragment() override;

  // The initial velocity in metres per second; set before createBody().
  void setBodySpeed(b2Vec2 speed) { _speed = speed; }
  b2Vec2 getBodySpeed() const { return _speed; }

  // Makes the body at the node's position: a sensor box the size of the picture that meets no game
  // object. It has no density, so Box2D gives it unit mass and the speed, applied as an impulse,
  // becomes its velocity. The body's user data is the fragment as an engine::Node*. A second call,
  // or a null world, changes nothing.
  void createBody(b2World* world);
  // Null before createBody() and after destroyBody().
  b2Body* getBody() const { return _body; }
  // Destroys the body in its world (never during b2World::Step).
  void destroyBody();

  // Asks the running level to remove the fragment at the end of its next update. Without a level
  // the fragment goes at once.
  void destroy();

  // Freeze and restart the spin and the fade.
  void pause() override;
  void resume() override;

  engine::Sprite* getSprite() const { return _sprite; }

 private:
  ZNFragment() = default;

  engine::RefPtr<engine::Sprite> _sprite;
  b2Body* _body = nullptr;
  b2Vec2 _speed{0, 0};
};
