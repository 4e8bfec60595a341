#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

// Removes the target from its parent. With cleanup (the default) the target's actions and timers
// stop, the sequence that holds this action included: put it last and any callback before it.
class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create(bool cleanup = true);

  void update(float t) override;

 private:
  RemoveSelf() = default;
  bool _cleanup = true;
};

}  // namespace engine
