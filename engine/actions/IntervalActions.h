#pragma once

// Tweens: actions that change one property of the target over a duration (position, scale,
// rotation, opacity, colour), and the plain wait.

#include "engine/actions/Action.h"
#include "engine/base/Math.h"

#include <cstdint>

namespace engine {

// Waits `duration` seconds; used inside sequences.
class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float duration);

  void update(float t) override;

 private:
  DelayTime() = default;
};

// Moves the target's position to a point (parent space) over `duration` seconds.
class MoveTo : public ActionInterval {
 public:
  static MoveTo* create(float duration, Vec2 position);

  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  MoveTo() = default;
  bool initWithDuration(float duration, Vec2 position);

  Vec2 _start;
  Vec2 _delta;

 private:
  Vec2 _end;
};

// Moves the target by an offset (parent space) over `duration` seconds, from where it is when the
// action starts.
class MoveBy : public MoveTo {
 public:
  static MoveBy* create(float duration, Vec2 offset);

  void startWithTarget(Node* target) override;

 private:
  MoveBy() = default;
  Vec2 _offset;
};

// Scales the target to a uniform or per-axis scale over `duration` seconds.
class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float duration, float scale);
  static ScaleTo* create(float duration, float scaleX, float scaleY);

  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  ScaleTo() = default;
  bool initWithScale(float duration, float scaleX, float scaleY);

  float _startX = 1, _startY = 1;
  float _endX = 1, _endY = 1;
};

// Multiplies the target's scale by a factor (uniform or per axis) over `duration` seconds.
class ScaleBy : public ScaleTo {
 public:
  static ScaleBy* create(float duration, float factor);
  static ScaleBy* create(float duration, float factorX, float factorY);

  void startWithTarget(Node* target) override;

 private:
  ScaleBy() = default;
  float _factorX = 1, _factorY = 1;
};

// Turns the target to an angle (degrees, clockwise) the short way round over `duration` seconds.
class RotateTo : public ActionInterval {
 public:
  static RotateTo* create(float duration, float degrees);

  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  RotateTo() = default;
  bool initWithAngle(float duration, float degrees);

  float _start = 0;
  float _delta = 0;

 private:
  float _end = 0;
};

// Turns the target by an angle (degrees, clockwise; may exceed 360) over `duration` seconds.
class RotateBy : public RotateTo {
 public:
  static RotateBy* create(float duration, float degrees);

  void startWithTarget(Node* target) override;

 private:
  RotateBy() = default;
  float _angle = 0;
};

// Changes the target's opacity (0-255) from its current value to `opacity` over `duration` seconds.
class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, uint8_t opacity);

  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  FadeTo() = default;
  bool initWithOpacity(float duration, uint8_t opacity);

 private:
  float _start = 0;
  float _end = 0;
};

// Fades the target to full opacity (255) from its current opacity.
class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);

 private:
  FadeIn() = default;
};

// Fades the target to opacity 0 from its current opacity.
class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);

 private:
  FadeOut() = default;
};

// Changes the target's colour to `color` over `duration` seconds.
class TintTo : public ActionInterval {
 public:
  static TintTo* create(float duration, Color3B color);
  static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return create(duration, Color3B(r, g, b));
  }

  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  TintTo() = default;
  bool initWithColor(float duration, Color3B color);

  Color3B _start;
  Color3B _end;
};

}  // namespace engine
