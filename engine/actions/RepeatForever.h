#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

class ActionInterval;

// Runs an interval action again and again until stopped; each round starts with the time the
// previous one overshot, so looping animations keep their rhythm.
class RepeatForever : public Action {
 public:
  static RepeatForever* create(ActionInterval* action);

  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  bool isDone() const override { return false; }

  ActionInterval* getInnerAction() const { return _inner; }

 private:
  RepeatForever() = default;
  bool initWithAction(ActionInterval* action);

  RefPtr<ActionInterval> _inner;
};

}  // namespace engine
