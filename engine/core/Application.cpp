/*
 * Registers the process's application object and drives the main loop. run() connects the backend
 * to the Director before launching, alternates drawing with waiting, and destroys the Director on
 * both exits.
 */
#include "engine/core/Application.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/Backend.h"

namespace engine {

namespace {
Application* gApplication = nullptr;
}

Application::Application() {
  if (gApplication) log("Application: a second application object replaces the first");
  gApplication = this;
}

Application::~Application() {
  // An object that was already replaced must not unregister its successor.
  if (gApplication == this) gApplication = nullptr;
}

Application* Application::getInstance() { return gApplication; }

int Application::run(Backend& backend, int maxFrames) {
  RunOptions options;
  options.maxFrames = maxFrames;
  return run(backend, options);
}

int Application::run(Backend& backend, const RunOptions& options) {
  Director* director = Director::getInstance();
  director->setBackend(&backend);
  director->setDrawInterval(options.drawEvery);
  if (!applicationDidFinishLaunching()) {
    log("Application: launching failed");
    Director::destroyInstance();
    return 1;
  }
  const int maxFrames = options.maxFrames;
  for (int frame = 0; !director->hasEnded() && (maxFrames < 0 || frame < maxFrames); ++frame) {
    // With 10 frames and drawEvery 4, frames 0, 4 and 8 are due; this adds frame 9. Without a
    // limit it never matches.
    if (frame == maxFrames - 1) director->drawNextFrame();
    director->drawFrame();
    if (director->hasEnded()) break;
    backend.waitForNextFrame(director->getAnimationInterval());
  }
  if (options.afterLastFrame) options.afterLastFrame();
  Director::destroyInstance();
  return 0;
}

}  // namespace engine
