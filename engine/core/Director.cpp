#include "engine/core/Director.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/platform/RenderDevice.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

namespace {
Director* gInstance = nullptr;
}

Director* Director::getInstance() {
  if (!gInstance) gInstance = new Director();
  return gInstance;
}

Director* Director::existingInstance() { return gInstance; }

void Director::destroyInstance() {
  if (!gInstance) return;
  gInstance->purge();
  Director* director = gInstance;
  // Cleared before the services die, so nodes released by them find no director to call back.
  gInstance = nullptr;
  delete director;
  AutoreleasePool::current().drain();
}

Director::Director() = default;
Director::~Director() = default;

void Director::setBackend(Backend* backend) {
  _backend = backend;
  _hasLastTime = false;
  if (backend) _winSize = backend->frameSize();
}

// --- scenes ---

Scene* Director::getRunningScene() const { return _sceneStack.empty() ? nullptr : _sceneStack.back().get(); }

void Director::runWithScene(Scene* scene) {
  if (!scene) {
    log("Director: runWithScene with a null scene ignored");
    return;
  }
  if (getRunningScene()) {
    log("Director: runWithScene while a scene runs; replacing it at the end of the frame");
    replaceScene(scene);
    return;
  }
  _sceneStack.emplace_back(scene);
  scene->onEnter();
  scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
  if (!scene) {
    log("Director: replaceScene with a null scene ignored");
    return;
  }
  _pendingChange = SceneChange::Replace;
  _pendingScene = scene;
}

void Director::pushScene(Scene* scene) {
  if (!scene) {
    log("Director: pushScene with a null scene ignored");
    return;
  }
  _pendingChange = SceneChange::Push;
  _pendingScene = scene;
}

void Director::popScene() {
  _pendingChange = SceneChange::Pop;
  _pendingScene = nullptr;
}

// A change requested while this one runs (by an onEnter) waits for the end of the next frame.
void Director::performPendingSceneChange() {
  SceneChange change = _pendingChange;
  RefPtr<Scene> next = std::move(_pendingScene);
  _pendingChange = SceneChange::None;
  _pendingScene = nullptr;
  if (change == SceneChange::None) return;
  if (change == SceneChange::Pop && _sceneStack.size() <= 1) {
    end();
    return;
  }

  _touchDispatcher.cancelAllTouches();
  RefPtr<Scene> old = _sceneStack.empty() ? nullptr : _sceneStack.back();
  if (old) {
    old->onExit();
    if (change != SceneChange::Push) {
      old->cleanup();
      _sceneStack.pop_back();
    }
  }
  if (next) _sceneStack.push_back(next);
  Scene* running = getRunningScene();
  if (!running) return;
  running->setContentSize(_winSize);
  running->onEnter();
  running->onEnterTransitionDidFinish();
}

// --- time ---

void Director::pause() { _paused = true; }

void Director::resume() {
  if (!_paused) return;
  _paused = false;
  _hasLastTime = false;
}

void Director::stopAnimation() { _animating = false; }

void Director::startAnimation() {
  if (_animating) return;
  _animating = true;
  _hasLastTime = false;
}

void Director::setAnimationInterval(double seconds) {
  if (seconds <= 0) {
    log("Director: animation interval %f ignored", seconds);
    return;
  }
  _animationInterval = seconds;
}

// Without a backend (logic tests) every frame lasts exactly one animation interval. After a start,
// a resume or a new backend the first frame gets dt 0, so a long pause is not replayed at once.
float Director::nextDeltaTime() {
  if (!_backend) return static_cast<float>(_animationInterval);
  double now = _backend->nowSeconds();
  double dt = _hasLastTime ? now - _lastTime : 0.0;
  _lastTime = now;
  _hasLastTime = true;
  return static_cast<float>(std::clamp(dt, 0.0, static_cast<double>(kMaxDeltaTime)));
}

// --- the frame ---

// One frame, in this order:
//  1. feed the backend's events: touches to the touch dispatcher, the back key to the keypad
//     dispatcher, other keys to the key handler, background/foreground to the Application's
//     hooks, resize, quit;
//  2. Scheduler::update(dt): scheduled updates by priority, interval timers, then the actions
//     (skipped while paused or while the animation is stopped);
//  3. draw the running scene through the Renderer into the RenderDevice (skipped while stopped,
//     and on the frames the draw interval leaves out);
//  4. drain the autorelease pool;
//  5. perform a pending scene replacement (push, pop).
void Director::drawFrame() {
  handleEvents();
  _deltaTime = nextDeltaTime();
  if (_animating && !_paused) {
    _scheduler.update(_deltaTime);
    _totalTime += _deltaTime;
  }
  bool due = _drawNext || _ended || _frameCount % static_cast<uint64_t>(_drawInterval) == 0;
  if (_animating && due) {
    drawScene();
    _drawNext = false;
    ++_drawnFrameCount;
  }
  AutoreleasePool::current().drain();
  performPendingSceneChange();
  ++_frameCount;
}

void Director::setDrawInterval(int frames) {
  if (frames < 1) {
    log("Director: draw interval %d ignored", frames);
    return;
  }
  _drawInterval = frames;
}

void Director::handleEvents() {
  if (!_backend) return;
  _events.clear();
  _backend->pollEvents(_events);
  for (const InputEvent& event : _events) handleEvent(event);
}

void Director::handleEvent(const InputEvent& event) {
  Application* app = Application::getInstance();
  switch (event.type) {
    case InputEvent::Type::TouchBegan: _touchDispatcher.touchBegan(event.touchId, event.location); break;
    case InputEvent::Type::TouchMoved: _touchDispatcher.touchMoved(event.touchId, event.location); break;
    case InputEvent::Type::TouchEnded: _touchDispatcher.touchEnded(event.touchId, event.location); break;
    case InputEvent::Type::TouchCancelled: _touchDispatcher.touchCancelled(event.touchId, event.location); break;
    case InputEvent::Type::BackKey: _keypadDispatcher.dispatchBackKey(); break;
    case InputEvent::Type::KeyDown:
    case InputEvent::Type::KeyUp:
      if (_keyHandler) _keyHandler(event.keyCode, event.type == InputEvent::Type::KeyDown);
      break;
    case InputEvent::Type::Quit: end(); break;
    case InputEvent::Type::WillEnterBackground:
      _touchDispatcher.cancelAllTouches();
      if (app) app->applicationDidEnterBackground();
      break;
    case InputEvent::Type::DidEnterForeground:
      if (app) app->applicationWillEnterForeground();
      break;
    case InputEvent::Type::Resized:
      _winSize = event.size;
      if (Scene* scene = getRunningScene()) scene->setContentSize(_winSize);
      break;
    case InputEvent::Type::RenderDeviceReset:
      if (_deviceResetHandler) _deviceResetHandler();
      break;
  }
}

void Director::drawScene() {
  if (!_backend) return;
  RenderDevice& device = _backend->renderDevice();
  device.beginFrame(_clearColor);
  _renderer.beginFrame(device, _winSize);
  if (Scene* scene = getRunningScene()) scene->visit(_renderer, AffineTransform::identity(), false);
  _renderer.endFrame();
  device.endFrame();
}

// --- teardown ---

void Director::purge() {
  if (_purged) return;
  _purged = true;
  _touchDispatcher.cancelAllTouches();
  if (Scene* running = getRunningScene()) running->onExit();
  for (const RefPtr<Scene>& scene : _sceneStack) scene->cleanup();
  _sceneStack.clear();
  _pendingScene = nullptr;
  _pendingChange = SceneChange::None;
  AutoreleasePool::current().drain();

  if (_shutdownHook) {
    ShutdownHook hook = std::move(_shutdownHook);
    _shutdownHook = nullptr;
    hook();
  }

  getActionManager().removeAllActions();
  _scheduler.unscheduleAll();
  AutoreleasePool::current().drain();
}

}  // namespace engine
