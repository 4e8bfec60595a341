/*
 * Makes debris from two halves: a sprite whose actions spin it, fade it and time its life, and a
 * Box2D body that moves it. The body comes later than the node and takes the position and speed
 * set in between. ZNLevel copies the body's position to the node on each unpaused update, and when
 * the fade ends destroy() queues the fragment with the level, which destroys the body and removes
 * the node.
 */
#include "battle/ZNFragment.h"

#include "battle/ZNContactListener.h"
#include "battle/ZNLevel.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string picturePath(bool towerDebris) {
  if (!towerDebris) return "level/explosion/oblomok.png";
  // The remainder 0 to 3 plus 1 picks picture 1 to 4.
  return "level/explosion/tower_particle_" + std::to_string(lrand48() % 4 + 1) + ".png";
}

// Box2D refuses boxes that collapse to a point (a picture that failed to load has no size).
float halfExtentInMeters(float points) {
  // SetAsBox() takes half sizes, hence the 0.5; a size of 0 gives b2_linearSlop instead of 0.
  return std::max(0.5f * points * ZNLevel::PIXELS_TO_METERS, b2_linearSlop);
}

}  // namespace

ZNFragment* ZNFragment::create(bool towerDebris) {
  auto* fragment = new ZNFragment();
  return engine::autoreleaseIfInit(fragment, fragment->initWithTowerDebris(towerDebris));
}

bool ZNFragment::initWithTowerDebris(bool towerDebris) {
  if (!Node::init()) return false;
  _sprite = engine::Sprite::create(picturePath(towerDebris));
  if (!_sprite) _sprite = engine::Sprite::create();
  addChild(_sprite);

  // A whole number of degrees from -180 to 179, so pieces turn either way; the turn is spread over
  // the whole lifetime.
  const float spin = static_cast<float>(lrand48() % 360 - 180);
  // The two branches must last equally long: 0.5 s delay plus 0.7 s fade equals the 1.2 s spin.
  // Changing one constant means changing the others, or destroy() no longer comes at LIFETIME.
  _sprite->runAction(engine::Spawn::create(
      engine::RotateBy::create(LIFETIME, spin),
      engine::Sequence::create(engine::DelayTime::create(FADE_DELAY), engine::FadeOut::create(FADE_DURATION),
                               engine::CallFunc::create([this] { destroy(); }))));
  return true;
}

ZNFragment::~ZNFragment() {
  // The sprite may outlive the fragment in the action manager; its callback must not fire then.
  if (_sprite) _sprite->stopAllActions();
}

void ZNFragment::createBody(b2World* world) {
  if (!world || _body) {
    engine::log("ZNFragment: createBody %s ignored", world ? "for a fragment that has a body" : "without a world");
    return;
  }
  b2BodyDef bodyDef;
  bodyDef.type = b2_dynamicBody;
  bodyDef.position.Set(getPositionX() * ZNLevel::PIXELS_TO_METERS, getPositionY() * ZNLevel::PIXELS_TO_METERS);
  bodyDef.allowSleep = true;
  bodyDef.awake = true;
  bodyDef.enabled = true;
  bodyDef.gravityScale = 1;
  // The class has two bases, so the pointer is converted to engine::Node* first;
  // ZNLevel::moveNodesToBodies() and the contact listener read it back as that type.
  bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<engine::Node*>(this));
  _body = world->CreateBody(&bodyDef);

  const engine::Size size = _sprite->getContentSize();
  b2PolygonShape box;
  box.SetAsBox(halfExtentInMeters(size.width * _sprite->getScaleX()),
               halfExtentInMeters(size.height * _sprite->getScaleY()));
  b2FixtureDef fixtureDef;
  fixtureDef.shape = &box;
  fixtureDef.density = 0;
  fixtureDef.friction = 0.2f;
  fixtureDef.restitution = 0;
  fixtureDef.isSensor = true;
  // The walls' masks, 0x0076 and 0x007E, lack this category's bit 0x0001, so debris falls past the
  // ground without a contact, even though its own mask accepts everything.
  fixtureDef.filter.categoryBits = ZNContactListener::CATEGORY_DEFAULT;
  fixtureDef.filter.maskBits = 0xFFFF;
  _body->CreateFixture(&fixtureDef);
  ZNLevel::giveUnitMass(_body);

  // An impulse changes velocity by impulse divided by mass, so the mass of 1 must be set first: a
  // speed of (3, 4) then starts the body at 3 m/s across and 4 m/s up.
  _body->ApplyLinearImpulse(_speed, _body->GetWorldCenter(), true);
}

// The destructor does not do this, so call it before letting a fragment go while the world lives
// on: the body's user data would otherwise point to a dead node.
void ZNFragment::destroyBody() {
  if (!_body) return;
  _body->GetWorld()->DestroyBody(_body);
  _body = nullptr;
}

void ZNFragment::destroy() {
  if (ZNLevel::_instance) {
    ZNLevel::_instance->removeFragment(this);
    return;
  }
  destroyBody();
  // This may drop the last reference, so it comes last.
  removeFromParent();
}

void ZNFragment::pause() {
  ZNLevelObject::pause();
  // Pausing the sprite also stops the countdown to destroy(). The body needs nothing here, because
  // a paused level skips the physics step.
  _sprite->pause();
}

void ZNFragment::resume() {
  ZNLevelObject::resume();
  _sprite->resume();
}
