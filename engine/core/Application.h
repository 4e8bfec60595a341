#pragma once

#include <functional>

namespace engine {

class Backend;

// The game's application object: one per process, created by the host program before run().
// The Director calls the background and foreground hooks when the platform reports them.
class Application {
 public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The one application object, or null when none exists.
  static Application* getInstance();

  // Launching has finished: set up and run the first scene. False aborts the start.
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;

  // How run() runs.
  struct RunOptions {
    int maxFrames = -1;  // stop after this many frames; -1: until Quit or Director::end()
    int drawEvery = 1;   // Director::setDrawInterval(); the last of maxFrames frames is always drawn
    // Called once after the last frame, while the scene and the game still exist (an end-of-run
    // report); not called when launching failed.
    std::function<void()> afterLastFrame;
  };

  // The main loop for a host program: hands `backend` to the Director, launches, then runs frames
  // at the Director's animation interval until a Quit event, Director::end(), or `maxFrames` frames
  // (when >= 0). Ends with Director::destroyInstance(). Returns the process exit status: 0, or 1
  // when launching failed.
  int run(Backend& backend, int maxFrames = -1);
  int run(Backend& backend, const RunOptions& options);
};

}  // namespace engine
