#pragma once

#include "battle/ZNLevelObject.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <box2d/box2d.h>

// The fiery trail over a meteor. It has its own body with the meteor's start, gravity and impulse,
// so it falls beside its meteor, and keeps falling through the ground after the meteor has burst
// until it is below the bottom edge, where it removes itself.
class ZNMeteorTail : public engine::Node, public ZNLevelObject {
 public:
  static ZNMeteorTail* create();
  bool init() override;
  ~ZNMeteorTail() override;

  // The tail body at `point` (in points); it meets nothing of the game.
  virtual void createBody(b2World* world, engine::Vec2 point);
  void pause() override;
  void resume() override;

  void update(float dt) override;

  b2Body* getBody() const { return _body; }
  engine::Sprite* getSprite() const { return _sprite; }

 private:
  ZNMeteorTail() = default;
  void destroyBody();

  engine::RefPtr<engine::Sprite> _sprite;
  b2Body* _body = nullptr;
  // The world of the body, to tell at destruction whether the body still exists.
  b2World* _world = nullptr;
};
