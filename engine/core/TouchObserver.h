#pragma once

namespace engine {

class Touch;

// Watches every touch without taking part in claiming: it is told about each event before any
// handler, whether a handler then claims or swallows the touch or not (sprite touch tracking).
class TouchObserver {
 public:
  enum class Phase { Began, Moved, Ended, Cancelled };

  virtual ~TouchObserver() = default;
  virtual void observeTouch(Touch* touch, Phase phase) = 0;
};

}  // namespace engine
