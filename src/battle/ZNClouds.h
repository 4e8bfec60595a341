#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <vector>

// The band of clouds hanging from the top edge of the screen, sliding to the right by a fixed
// distance every frame (the level scale L, in points) and wrapping round to the left.
//
// The level places the node at (0, H) and calls update() from its own update, which it skips while
// paused; the clouds have no pause of their own. Sizes come from ZNAppSettings and the running level
// (scale 1 without one).
class ZNClouds : public engine::Node {
 public:
  static constexpr const char* CLOUDS_PICTURE = "level/clouds.png";

  static ZNClouds* create();
  // Cloud pictures side by side, the first one's left edge at the last whole cloud width inside the
  // screen (x = 0 when a cloud is wider than the screen), the others to its left: enough to cover
  // the screen at every moment.
  bool init() override;

  // Moves every cloud right by cloudsSpeed(); a cloud that has left the screen on the right goes to
  // the left of the leftmost one. `dt` is ignored.
  void update(float dt) override;
  // Points per frame: the level scale.
  float cloudsSpeed() const;
  // Where a cloud joins the band on the left: the leftmost cloud's x minus its width; 0 without
  // clouds.
  float getLastCloudPosition() const;
  // Where a cloud's left edge must pass to wrap: beyond 1.1 × its width and beyond the screen's
  // right edge.
  float wrapX(const engine::Sprite& cloud) const;

  const std::vector<engine::RefPtr<engine::Sprite>>& getClouds() const { return _clouds; }

 private:
  ZNClouds() = default;

  std::vector<engine::RefPtr<engine::Sprite>> _clouds;
};
