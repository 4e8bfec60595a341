#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

#include <vector>

namespace engine {

// Runs actions one after the other. Time left over when one ends goes to the next, so chains do not
// drift; an instant action runs on the frame its turn comes; several short actions may all finish
// within one long frame. If an action stops the sequence from a callback, nothing after it runs.
class Sequence : public ActionInterval {
 public:
  // Null entries are skipped, so a list can be built with optional parts.
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  template <class... Actions>
  static Sequence* create(FiniteTimeAction* first, Actions*... rest) {
    return create(std::vector<FiniteTimeAction*>{first, rest...});
  }

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  Sequence() = default;
  bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
  // Starts child `index` and runs it to its end; false when the sequence was stopped meanwhile.
  bool finishChild(std::size_t index);

  std::vector<RefPtr<FiniteTimeAction>> _actions;
  std::vector<float> _startTimes;
  std::size_t _current = 0;   // the child that runs now
  bool _currentStarted = false;
};

}  // namespace engine
