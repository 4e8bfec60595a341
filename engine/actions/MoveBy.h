#pragma once

#include "engine/actions/MoveTo.h"

namespace engine {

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

}  // namespace engine
