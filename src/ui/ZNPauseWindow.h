#pragma once

#include "ui/ZNWindow.h"

namespace engine {
class Ref;
}

// The pause window: go on, leave for the main menu, and the sound and music switches, which keep
// working while the level is paused.
class ZNPauseWindow : public ZNWindow {
 public:
  static ZNPauseWindow* create();
  bool init() override;

  // Only the window with focus answers: tag 0 closes it, tag 3 leaves the level for the main menu.
  void btnOnPress(engine::Ref* sender);

 protected:
  ZNPauseWindow() : ZNWindow(KIND_PAUSE) {}
};
