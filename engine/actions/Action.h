#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Something that changes a node over time. Run it with Node::runAction(); the ActionManager then
// retains the action and its target and steps it once per frame while the target is running and not
// paused. One action object runs on one target at a time: build a new action for each run.
class Action : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  // Called by the manager when the action starts on `target` (not retained by the action).
  virtual void startWithTarget(Node* target);
  // Ends the action at once; after this the target is null and the action does no further work,
  // even when stop() is called from inside one of its own callbacks.
  virtual void stop();
  // Advances by `dt` seconds of frame time.
  virtual void step(float dt) = 0;
  virtual bool isDone() const = 0;

  Node* getTarget() const { return _target; }
  bool isRunning() const { return _target != nullptr; }
  int getTag() const { return _tag; }
  void setTag(int tag) { _tag = tag; }

 protected:
  Action() = default;

  Node* _target = nullptr;

 private:
  int _tag = kInvalidTag;
};

}  // namespace engine
