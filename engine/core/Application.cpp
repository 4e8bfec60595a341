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
  if (gApplication == this) gApplication = nullptr;
}

Application* Application::getInstance() { return gApplication; }

int Application::run(Backend& backend, int maxFrames) {
  Director* director = Director::getInstance();
  director->setBackend(&backend);
  if (!applicationDidFinishLaunching()) {
    log("Application: launching failed");
    Director::destroyInstance();
    return 1;
  }
  for (int frame = 0; !director->hasEnded() && (maxFrames < 0 || frame < maxFrames); ++frame) {
    director->drawFrame();
    if (director->hasEnded()) break;
    backend.waitForNextFrame(director->getAnimationInterval());
  }
  Director::destroyInstance();
  return 0;
}

}  // namespace engine
