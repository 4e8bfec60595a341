/*
 * Small value types for 2-D geometry and colour, used by copy and holding no shared state. Vec2
 * and Size combine into Rect, and AffineTransform maps points and rectangles between coordinate
 * spaces, with concat() chaining the steps from child to parent. The colour types hold byte
 * channels, while ColorTransform works on fractions and can be blended over time. Equality is
 * exact throughout, so floats that went through different arithmetic may compare unequal.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
inline float degreesToRadians(float degrees) { return degrees * kPi / 180.0f; }
inline float radiansToDegrees(float radians) { return radians * 180.0f / kPi; }

// A point or vector in screen points (device pixels), x right, y up.
struct Vec2 {
  float x = 0;
  float y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator-() const { return {-x, -y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  bool operator==(Vec2 o) const { return x == o.x && y == o.y; }
  bool operator!=(Vec2 o) const { return !(*this == o); }

  float length() const { return std::sqrt(x * x + y * y); }
  // Spares the square root when only comparing distances; the limit must then be squared too, for
  // example 25 for a radius of 5.
  float lengthSquared() const { return x * x + y * y; }
  float distance(Vec2 o) const { return (*this - o).length(); }
  float dot(Vec2 o) const { return x * o.x + y * o.y; }
  // Positive when `o` lies counter-clockwise from this vector, negative when clockwise, 0 when
  // parallel: (1, 0) cross (0, 1) is 1.
  float cross(Vec2 o) const { return x * o.y - y * o.x; }
  // Math angle in radians, counter-clockwise from +x.
  float angle() const { return std::atan2(y, x); }
  // Keeps the direction and makes the length 1: (3, 4) has length 5 and becomes (0.6, 0.8). The
  // zero vector has no direction and stays zero, which avoids a division by 0.
  Vec2 normalized() const {
    float len = length();
    return len > 0 ? Vec2(x / len, y / len) : Vec2();
  }
  // Rotated counter-clockwise by `radians`.
  Vec2 rotated(float radians) const {
    float c = std::cos(radians), s = std::sin(radians);
    return {x * c - y * s, x * s + y * c};
  }
  static Vec2 forAngle(float radians) { return {std::cos(radians), std::sin(radians)}; }
  // `t` is not clamped: from x 0 to x 10, 0.5 gives 5 and 1.5 gives 15, past the end.
  static Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

inline Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Size {
  float width = 0;
  float height = 0;

  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  Size operator*(float s) const { return {width * s, height * s}; }
  bool operator==(Size o) const { return width == o.width && height == o.height; }
  bool operator!=(Size o) const { return !(*this == o); }
};

// An axis-aligned rectangle whose origin is its corner with the smallest x and y. Width and height
// are expected to be 0 or more; nothing normalises them, and with a negative width maxX() falls
// below minX() and containsPoint() is false everywhere.
struct Rect {
  Vec2 origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

  float minX() const { return origin.x; }
  float midX() const { return origin.x + size.width * 0.5f; }
  float maxX() const { return origin.x + size.width; }
  float minY() const { return origin.y; }
  float midY() const { return origin.y + size.height * 0.5f; }
  float maxY() const { return origin.y + size.height; }
  // All four edges belong to the rectangle, so a point on the border shared by two neighbours is
  // inside both.
  bool containsPoint(Vec2 p) const {
    return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
  }
  // Tests for a gap on either axis and negates it. Touching edges count as an intersection: x
  // ranges 0..10 and 10..15 meet at 10 because 10 < 10 is false.
  bool intersectsRect(const Rect& r) const {
    return !(maxX() < r.minX() || r.maxX() < minX() || maxY() < r.minY() || r.maxY() < minY());
  }
  bool operator==(const Rect& r) const { return origin == r.origin && size == r.size; }
  bool operator!=(const Rect& r) const { return !(*this == r); }
};

// 2-D affine transform: [x' y'] = [a c; b d] [x y] + [tx ty].
struct AffineTransform {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static AffineTransform identity() { return {}; }
  static AffineTransform make(float a, float b, float c, float d, float tx, float ty) {
    AffineTransform t;
    t.a = a; t.b = b; t.c = c; t.d = d; t.tx = tx; t.ty = ty;
    return t;
  }
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // This transform applied after `first` (first maps child->parent, this maps parent->world).
  AffineTransform concat(const AffineTransform& first) const {
    // The order matters. If this moves by (10, 0) and `first` scales by 2, the point (1, 0) goes
    // to (2, 0) and then (12, 0); the other way round it would land on (22, 0).
    return make(a * first.a + c * first.b, b * first.a + d * first.b,
                a * first.c + c * first.d, b * first.c + d * first.d,
                a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty);
  }
  // Undoes apply(). For scale 2 with tx 10, det is 4 and the result has scale 0.5 and tx -5, so x
  // 3 maps to 16 and back to 3. A transform that flattens the plane (det 0) has no inverse and
  // yields the identity, with no other sign to the caller.
  AffineTransform inverse() const {
    float det = a * d - b * c;
    if (det == 0) return identity();
    float inv = 1.0f / det;
    return make(d * inv, -b * inv, -c * inv, a * inv,
                (c * ty - d * tx) * inv, (b * tx - a * ty) * inv);
  }
  // Axis-aligned bounds of a rectangle after the transform.
  Rect applyToRect(const Rect& r) const {
    // All four corners are needed, since a rotation can make any of them the extreme. A 4 by 2
    // rectangle at the origin turned 90 degrees counter-clockwise gets bounds from (-2, 0), 2 wide
    // and 4 high.
    Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                 apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
    // Starts from a real corner; starting from 0 would stretch the bounds to include the origin.
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
      x0 = std::fmin(x0, q.x); x1 = std::fmax(x1, q.x);
      y0 = std::fmin(y0, q.y); y1 = std::fmax(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
};

struct Color3B {
  uint8_t r = 255, g = 255, b = 255;
  constexpr Color3B() = default;
  constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
  bool operator==(Color3B o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(Color3B o) const { return !(*this == o); }
  static constexpr Color3B white() { return {255, 255, 255}; }
  static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr Color4B() = default;
  constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(Color4B o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  bool operator!=(Color4B o) const { return !(*this == o); }
};

// Per-channel colour transform applied to a sprite's pixels: out = in * multiplier + offset, with
// channels as fractions 0..1 (so an offset of 0.3 adds 30% of full brightness). Used for hit flashes.
struct ColorTransform {
  // The defaults leave a pixel unchanged. With multiplier 0.5 and offset 0.3, a channel of 0.8
  // becomes 0.7.
  float redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
  float redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

  static ColorTransform identity() { return {}; }
  static ColorTransform make(float rm, float gm, float bm, float am,
                             float ro, float go, float bo, float ao) {
    ColorTransform t;
    t.redMultiplier = rm; t.greenMultiplier = gm; t.blueMultiplier = bm; t.alphaMultiplier = am;
    t.redOffset = ro; t.greenOffset = go; t.blueOffset = bo; t.alphaOffset = ao;
    return t;
  }
  bool hasOffset() const {
    return redOffset != 0 || greenOffset != 0 || blueOffset != 0 || alphaOffset != 0;
  }
  bool operator==(const ColorTransform& o) const {
    return redMultiplier == o.redMultiplier && greenMultiplier == o.greenMultiplier &&
           blueMultiplier == o.blueMultiplier && alphaMultiplier == o.alphaMultiplier &&
           redOffset == o.redOffset && greenOffset == o.greenOffset &&
           blueOffset == o.blueOffset && alphaOffset == o.alphaOffset;
  }
  bool operator!=(const ColorTransform& o) const { return !(*this == o); }
  // Blends all eight values separately, without clamping `t`: an offset going from 0 to 0.4 is 0.1
  // at t 0.25. The arguments must follow the order of make(), multipliers before offsets.
  static ColorTransform lerp(const ColorTransform& from, const ColorTransform& to, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    return make(mix(from.redMultiplier, to.redMultiplier), mix(from.greenMultiplier, to.greenMultiplier),
                mix(from.blueMultiplier, to.blueMultiplier), mix(from.alphaMultiplier, to.alphaMultiplier),
                mix(from.redOffset, to.redOffset), mix(from.greenOffset, to.greenOffset),
                mix(from.blueOffset, to.blueOffset), mix(from.alphaOffset, to.alphaOffset));
  }
};

}  // namespace engine
