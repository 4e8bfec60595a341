#include "arsenal/ZNProjectile.h"

#include "battle/ZNLevel.h"

#include <algorithm>

ZNProjectile::~ZNProjectile() {
  // The sprite may outlive the projectile in the action manager; nothing of it may call back.
  if (_sprite) _sprite->stopAllActions();
}

bool ZNProjectile::init() { return Node::init(); }

void ZNProjectile::destroyBody() {
  if (!_body) return;
  _body->GetWorld()->DestroyBody(_body);
  _body = nullptr;
}

b2Body* ZNProjectile::createSensorBody(b2World* world, engine::Node* owner, engine::Vec2 pointInPoints,
                                       engine::Size halfExtentsInPoints, float gravityScale,
                                       uint16 categoryBits, uint16 maskBits) {
  b2BodyDef bodyDef;
  bodyDef.type = b2_dynamicBody;
  bodyDef.position.Set(pointInPoints.x * ZNLevel::PIXELS_TO_METERS, pointInPoints.y * ZNLevel::PIXELS_TO_METERS);
  bodyDef.gravityScale = gravityScale;
  bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(owner);
  b2Body* body = world->CreateBody(&bodyDef);

  // Box2D refuses boxes that collapse to a point (a picture that failed to load has no size).
  b2PolygonShape box;
  box.SetAsBox(std::max(halfExtentsInPoints.width * ZNLevel::PIXELS_TO_METERS, b2_linearSlop),
               std::max(halfExtentsInPoints.height * ZNLevel::PIXELS_TO_METERS, b2_linearSlop));
  box.m_radius = 0.01f;
  b2FixtureDef fixtureDef;
  fixtureDef.shape = &box;
  fixtureDef.density = 0;
  fixtureDef.friction = 0.2f;
  fixtureDef.restitution = 0;
  fixtureDef.isSensor = true;
  fixtureDef.filter.categoryBits = categoryBits;
  fixtureDef.filter.maskBits = maskBits;
  fixtureDef.filter.groupIndex = 0;
  body->CreateFixture(&fixtureDef);
  ZNLevel::giveUnitMass(body);
  return body;
}
