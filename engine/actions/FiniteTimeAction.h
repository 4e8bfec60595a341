#pragma once

#include "engine/actions/Action.h"

namespace engine {

// An action with a known duration in seconds (0 for instant actions); the building block of
// Sequence, Spawn and Repeat.
class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return _duration; }

  // Sets the state for normalised time `t` (0 = start, 1 = end). Called by step() and by the
  // compound actions; subclasses that tween something override it.
  virtual void update(float t) = 0;

 protected:
  FiniteTimeAction() = default;

  float _duration = 0;
};

}  // namespace engine
