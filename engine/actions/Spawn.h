#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

#include <vector>

namespace engine {

// Runs actions together on the same target; lasts as long as the longest, the others end early.
// Wrapped in an ease, the longest children follow the eased time, overshoot included.
class Spawn : public ActionInterval {
 public:
  // Null entries are skipped.
  static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
  template <class... Actions>
  static Spawn* create(FiniteTimeAction* first, Actions*... rest) {
    return create(std::vector<FiniteTimeAction*>{first, rest...});
  }

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  Spawn() = default;
  bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

  std::vector<RefPtr<FiniteTimeAction>> _actions;
  std::vector<bool> _finished;
};

}  // namespace engine
