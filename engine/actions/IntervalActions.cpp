/*
 * Tweens one property of a target. Creation stores the goal, startWithTarget reads the target's
 * current value, and update sets the start value plus a share t of the difference. Since update
 * works from the start value and not from the last frame, rounding does not build up, but
 * startWithTarget has to run first. The relative variants inherit update and change only what is
 * worked out at the start.
 */
#include "engine/actions/IntervalActions.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

uint8_t mix(uint8_t from, uint8_t to, float t) {
  return static_cast<uint8_t>(std::lround(from + (static_cast<float>(to) - from) * t));
}

}  // namespace

DelayTime* DelayTime::create(float duration) {
  auto* action = new DelayTime();
  return autoreleaseIfInit(action, action->initWithDuration(duration));
}

void DelayTime::update(float) {}

MoveTo* MoveTo::create(float duration, Vec2 position) {
  auto* action = new MoveTo();
  return autoreleaseIfInit(action, action->initWithDuration(duration, position));
}

bool MoveTo::initWithDuration(float duration, Vec2 position) {
  _end = position;
  // Qualified because the two-argument overload hides the base version of the same name.
  return ActionInterval::initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _start = target->getPosition();
  _delta = _end - _start;
}

void MoveTo::update(float t) {
  if (_target) _target->setPosition(_start + _delta * t);
}

MoveBy* MoveBy::create(float duration, Vec2 offset) {
  auto* action = new MoveBy();
  action->_offset = offset;
  // MoveTo's two-argument initWithDuration hides the base one, so the base is named in full.
  // MoveTo's _end is left unset, as nothing in a MoveBy reads it.
  return autoreleaseIfInit(action, action->ActionInterval::initWithDuration(duration));
}

void MoveBy::startWithTarget(Node* target) {
  // Skips MoveTo's version, which would work out _delta from the unset _end.
  ActionInterval::startWithTarget(target);
  _start = target->getPosition();
  _delta = _offset;
}

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
  auto* action = new ScaleTo();
  return autoreleaseIfInit(action, action->initWithScale(duration, scaleX, scaleY));
}

bool ScaleTo::initWithScale(float duration, float scaleX, float scaleY) {
  _endX = scaleX;
  _endY = scaleY;
  return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _startX = target->getScaleX();
  _startY = target->getScaleY();
}

void ScaleTo::update(float t) {
  if (_target) _target->setScale(_startX + (_endX - _startX) * t, _startY + (_endY - _startY) * t);
}

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
  auto* action = new ScaleBy();
  action->_factorX = factorX;
  action->_factorY = factorY;
  return autoreleaseIfInit(action, action->initWithDuration(duration));
}

void ScaleBy::startWithTarget(Node* target) {
  // Has to come first, since it reads the start scale that the end is built from. Scale 2 with
  // factor 1.5 ends at 3; started again from there, it ends at 4.5.
  ScaleTo::startWithTarget(target);
  _endX = _startX * _factorX;
  _endY = _startY * _factorY;
}

RotateTo* RotateTo::create(float duration, float degrees) {
  auto* action = new RotateTo();
  return autoreleaseIfInit(action, action->initWithAngle(duration, degrees));
}

bool RotateTo::initWithAngle(float duration, float degrees) {
  _end = degrees;
  return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Drops whole turns, so a target at 730 degrees starts from 10.
  _start = std::fmod(target->getRotation(), 360.0f);
  // The remainder lies between -360 and 360, so one correction by a full turn is enough to bring
  // it within -180 to 180. From 350 to 10 the difference is -340, which becomes 20: the target
  // turns on through 360 instead of going back. A difference of exactly 180 or -180 keeps its
  // sign.
  _delta = std::fmod(_end - _start, 360.0f);
  if (_delta > 180) _delta -= 360;
  if (_delta < -180) _delta += 360;
}

void RotateTo::update(float t) {
  if (_target) _target->setRotation(_start + _delta * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
  auto* action = new RotateBy();
  action->_angle = degrees;
  return autoreleaseIfInit(action, action->initWithDuration(duration));
}

void RotateBy::startWithTarget(Node* target) {
  // Skips RotateTo's version, whose shortening would lose whole turns: an angle of 720 has to stay
  // two full turns.
  ActionInterval::startWithTarget(target);
  _start = target->getRotation();
  _delta = _angle;
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
  auto* action = new FadeTo();
  return autoreleaseIfInit(action, action->initWithOpacity(duration, opacity));
}

bool FadeTo::initWithOpacity(float duration, uint8_t opacity) {
  _end = opacity;
  return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _start = target->getOpacity();
}

void FadeTo::update(float t) {
  if (!_target) return;
  // An overshooting ease can push the value outside 0 to 255, which uint8_t cannot hold, so it is
  // clamped before the conversion.
  float value = std::clamp(_start + (_end - _start) * t, 0.0f, 255.0f);
  _target->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

FadeIn* FadeIn::create(float duration) {
  auto* action = new FadeIn();
  return autoreleaseIfInit(action, action->initWithOpacity(duration, 255));
}

FadeOut* FadeOut::create(float duration) {
  auto* action = new FadeOut();
  return autoreleaseIfInit(action, action->initWithOpacity(duration, 0));
}

TintTo* TintTo::create(float duration, Color3B color) {
  auto* action = new TintTo();
  return autoreleaseIfInit(action, action->initWithColor(duration, color));
}

bool TintTo::initWithColor(float duration, Color3B color) {
  _end = color;
  return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Read at the start, so in a sequence the tint begins from the colour that earlier actions left.
  _start = target->getColor();
}

void TintTo::update(float t) {
  if (_target) _target->setColor(Color3B(mix(_start.r, _end.r, t), mix(_start.g, _end.g, t), mix(_start.b, _end.b, t)));
}

}  // namespace engine
