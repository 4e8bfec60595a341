#pragma once

#include "arsenal/ZNProjectile.h"
#include "engine/resources/Texture2D.h"

// A falling star: a sensor box half the picture's size that flies at the star speed and falls
// under gravity, leaving a trace of small stars behind it every TRACE_INTERVAL seconds.
class ZNStarProjectile : public ZNProjectile {
 public:
  enum Size : uint32_t { SIZE_SMALL = 0, SIZE_MEDIUM = 1, SIZE_LARGE = 2 };
  static constexpr float TRACE_INTERVAL = 0.15f;
  static constexpr uint16 MASK_BITS = 0x000A;  // walls and enemies

  // The star keeps `damage` whatever happens to the tiers while it flies.
  static ZNStarProjectile* create(Size size, float damage);
  bool initWithSize(Size size, float damage);

  // The star body at `point` (in points).
  void createBody(b2World* world, engine::Vec2 point);
  // Leaves a small star where the star is now; it fades away on its own.
  void addTrace();

  void pause() override;
  void resume() override;

  Size getSize() const { return _size; }

 private:
  ZNStarProjectile();

  Size _size = SIZE_SMALL;
  // The small picture every trace shows, looked up once: a lookup by name probes the file system.
  engine::RefPtr<engine::Texture2D> _traceTexture;
};
