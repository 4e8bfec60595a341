#pragma once

// Actions built of actions: one after the other, side by side, a number of times, for ever.

#include "engine/actions/Action.h"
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
