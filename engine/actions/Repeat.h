#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Runs an action `times` times in a row, restarting it with the time left over each round.
class Repeat : public ActionInterval {
 public:
  static Repeat* create(FiniteTimeAction* action, unsigned times);

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  Repeat() = default;
  bool initWithAction(FiniteTimeAction* action, unsigned times);

  RefPtr<FiniteTimeAction> _inner;
  unsigned _times = 0;
  unsigned _completed = 0;
};

}  // namespace engine
