/*
 * Turns touches into a direction: the angle in degrees from the stick's centre to the finger, with
 * the knob drawn on that side. A touch makes the stick active, moves update the angle, and the
 * stick goes idle once the last tracked finger lifts. _fingers holds the ids of the touches that
 * began here.
 */
#include "ui/ZNJoystick.h"

#include "engine/core/Touch.h"

#include <algorithm>
#include <cmath>

namespace {

engine::Sprite* spriteOf(const char* picture) {
  engine::Sprite* sprite = engine::Sprite::create(picture);
  return sprite ? sprite : engine::Sprite::create();
}

}  // namespace

ZNJoystick* ZNJoystick::create() {
  auto* joystick = new ZNJoystick();
  return engine::autoreleaseIfInit(joystick, joystick->init());
}

bool ZNJoystick::init() {
  if (!Layer::init()) return false;
  // A layer places its lower-left corner; the stick's position is its centre.
  setIgnoreAnchorPointForPosition(false);
  // With no size of its own, the layer's origin is the stick's centre, where base and knob sit.
  setContentSize(engine::Size());
  setTouchEnabled(true);
  _base = spriteOf("gui/joystick/bg.png");
  _knob = spriteOf("gui/joystick/stick.png");
  addChild(_base);
  addChild(_knob);
  reset();
  return true;
}

void ZNJoystick::setSize(float size) {
  const float width = _base->getContentSize().width;
  // A base 200 wide and a size of 100 give 0.5. A base without width keeps scale 1 instead of
  // dividing by zero.
  const float scale = width > 0 ? size / width : 1;
  _base->setScale(scale);
  _knob->setScale(scale);
}

void ZNJoystick::reset() {
  angle = 0;
  _knob->setPosition(0, 0);
  _base->setOpacity(IDLE_OPACITY);
  _knob->setOpacity(IDLE_OPACITY);
}

void ZNJoystick::updatePosition(engine::Touch* touch) {
  _touchPoint = convertTouchToNodeSpaceAR(touch);
  // Only the direction counts: touches at (30, 40) and (300, 400) both give about 53 degrees and
  // the same knob place.
  const float radians = std::atan2(_touchPoint.y, _touchPoint.x);
  angle = engine::radiansToDegrees(radians);
  const engine::Size base = _base->getContentSize();
  _knob->setPosition(KNOB_REACH * base.width * std::cos(radians), KNOB_REACH * base.height * std::sin(radians));
}

void ZNJoystick::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
  if (touches.empty()) return;
  for (engine::Touch* touch : touches) {
    if (std::find(_fingers.begin(), _fingers.end(), touch->getId()) == _fingers.end()) {
      _fingers.push_back(touch->getId());
    }
  }
  active = true;
  _base->setOpacity(255);
  _knob->setOpacity(255);
  updatePosition(touches.front());
}

void ZNJoystick::onTouchesMoved(const std::vector<engine::Touch*>& touches) {
  for (engine::Touch* touch : touches) {
    if (std::find(_fingers.begin(), _fingers.end(), touch->getId()) != _fingers.end()) {
      // The first tracked finger in the event steers; the rest of the event is ignored.
      updatePosition(touch);
      return;
    }
  }
}

void ZNJoystick::onTouchesEnded(const std::vector<engine::Touch*>& touches) {
  for (engine::Touch* touch : touches) {
    _fingers.erase(std::remove(_fingers.begin(), _fingers.end(), touch->getId()), _fingers.end());
  }
  if (!_fingers.empty()) return;
  active = false;
  reset();
}

void ZNJoystick::onTouchesCancelled(const std::vector<engine::Touch*>& touches) { onTouchesEnded(touches); }

void ZNJoystick::onTouchUnregistered() {
  // An id left behind would keep _fingers from emptying, and onTouchesEnded() would then never
  // release the stick.
  _fingers.clear();
  active = false;
  reset();
}
