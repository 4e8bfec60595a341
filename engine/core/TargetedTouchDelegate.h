#pragma once

namespace engine {

class Touch;

// A touch handler that sees touches one at a time and claims the ones it wants (menus, buttons).
// A claimed touch's moved/ended/cancelled events go to the claimer alone (and, unless the claimer
// swallows, also to the other handlers that saw it).
class TargetedTouchDelegate {
 public:
  virtual ~TargetedTouchDelegate() = default;

  // Return true to claim the touch.
  virtual bool onTouchBegan(Touch* touch) = 0;
  virtual void onTouchMoved(Touch*) {}
  virtual void onTouchEnded(Touch*) {}
  virtual void onTouchCancelled(Touch*) {}
};

}  // namespace engine
