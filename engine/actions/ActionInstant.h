#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// An action that does its work in one go, on its first step (inside a Sequence: on the frame its
// turn comes). Subclasses implement update(t), which is called once with t = 1.
class ActionInstant : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return _done; }

 protected:
  ActionInstant() = default;

 private:
  bool _done = false;
};

}  // namespace engine
