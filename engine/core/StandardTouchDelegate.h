#pragma once

#include <vector>

namespace engine {

class Touch;

// A touch handler that gets every touch no targeted handler swallowed (the aiming stick). Each call
// carries the touches of one event; with the platform's events that is one touch per call.
class StandardTouchDelegate {
 public:
  virtual ~StandardTouchDelegate() = default;

  virtual void onTouchesBegan(const std::vector<Touch*>&) {}
  virtual void onTouchesMoved(const std::vector<Touch*>&) {}
  virtual void onTouchesEnded(const std::vector<Touch*>&) {}
  virtual void onTouchesCancelled(const std::vector<Touch*>&) {}
};

}  // namespace engine
