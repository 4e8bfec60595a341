#pragma once

#include "engine/core/Application.h"

// The application object of `gearfall --test-scene`: runs the engine's test scene instead of the
// game and pauses it while the window is in the background.
class TestApplication : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
};
