#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Math.h"

namespace engine {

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

}  // namespace engine
