#pragma once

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

  // The main loop for a host program: hands `backend` to the Director, launches, then draws frames
  // at the Director's animation interval until a Quit event, Director::end(), or `maxFrames` frames
  // (when >= 0). Ends with Director::destroyInstance(). Returns the process exit status: 0, or 1
  // when launching failed.
  int run(Backend& backend, int maxFrames = -1);
};

}  // namespace engine
