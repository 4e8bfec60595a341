#pragma once

#include "engine/core/Application.h"

// The application object of the program until the game's own takes its place: runs the test
// scene and pauses it while the window is in the background.
class TestApplication : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
};
