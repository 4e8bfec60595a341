#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Base of the easing wrappers: runs an inner interval action with the same duration, handing it the
// eased time ease(t) instead of t. ease(0) = 0 and ease(1) = 1; back eases overshoot in between.
class ActionEase : public ActionInterval {
 public:
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

  virtual float ease(float t) const = 0;
  ActionInterval* getInnerAction() const { return _inner; }

 protected:
  ActionEase() = default;
  bool initWithAction(ActionInterval* action);

 private:
  RefPtr<ActionInterval> _inner;
};

}  // namespace engine
