#pragma once

#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/platform/Backend.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class ActionManager;
class Scene;

// Runs the scenes: owns the scheduler, the action manager, the touch and keypad dispatchers and the
// renderer, and draws one frame per drawFrame(). One instance per process.
//
// Teardown: destroyInstance() first purges (running scene exited and cleaned up, scenes released,
// autorelease pool drained, so the game's nodes are gone while its singletons still exist), then
// calls the before-shutdown hook once, then clears the engine services and deletes the director.
// Nodes that outlive the director find no instance and skip their unscheduling.
class Director {
 public:
  using ShutdownHook = std::function<void()>;
  // Hears the key events (InputEvent::KeyDown / KeyUp): the key's code and whether it went down.
  using KeyHandler = std::function<void(int keyCode, bool down)>;
  static constexpr double kDefaultAnimationInterval = 1.0 / 60.0;
  // Longest dt handed to the scheduler; a stall (debugger, slow load) must not launch objects
  // through walls.
  static constexpr float kMaxDeltaTime = 0.25f;

  // Created on first call.
  static Director* getInstance();
  // The instance if there is one; never creates.
  static Director* existingInstance();
  static void destroyInstance();

  // The platform the director draws into and reads events from (not owned).
  void setBackend(Backend* backend);
  Backend* getBackend() const { return _backend; }

  // --- scenes ---
  // Makes `scene` the running scene at once and enters it.
  void runWithScene(Scene* scene);
  // Replaces the running scene at the end of the current frame (the last request wins).
  void replaceScene(Scene* scene);
  // Pushes `scene` over the running one (which exits but is kept) at the end of the frame.
  void pushScene(Scene* scene);
  // Returns to the scene under the running one at the end of the frame; with only one scene, ends.
  void popScene();
  Scene* getRunningScene() const;

  // --- time ---
  // While paused the scheduler does not tick (no updates, timers or actions) but frames are drawn.
  void pause();
  void resume();
  bool isPaused() const { return _paused; }
  // While stopped, frames only process events (so the foreground event can restart them).
  void stopAnimation();
  void startAnimation();
  bool isAnimating() const { return _animating; }
  void setAnimationInterval(double seconds);
  double getAnimationInterval() const { return _animationInterval; }
  // dt of the last frame, seconds since the first frame (unpaused frames only), frames drawn.
  float getDeltaTime() const { return _deltaTime; }
  double getTotalTime() const { return _totalTime; }
  uint64_t getFrameCount() const { return _frameCount; }

  // --- screen ---
  // The frame size in points (device pixels); updated on Resized events. Visible size = win size.
  Size getWinSize() const { return _winSize; }
  Size getVisibleSize() const { return _winSize; }
  Vec2 getVisibleOrigin() const { return Vec2(); }
  void setClearColor(Color4B color) { _clearColor = color; }

  // One frame; see the numbered order in Director.cpp.
  void drawFrame();
  // Draws one frame in `frames` (1, the default: every frame). The frames between run everything
  // else (events, updates, actions, the pool, scene changes), so the game's state never depends
  // on it; long headless runs skip the software rasteriser that way. The first frame, a frame
  // asked for with drawNextFrame() and the frame in which end() is called are always drawn.
  void setDrawInterval(int frames);
  int getDrawInterval() const { return _drawInterval; }
  // The next frame is drawn whatever the interval (the one a screenshot is taken of).
  void drawNextFrame() { _drawNext = true; }
  // Frames drawn so far.
  uint64_t getDrawnFrameCount() const { return _drawnFrameCount; }

  // Asks the main loop to stop after this frame (Application::run watches hasEnded()).
  void end() { _ended = true; }
  bool hasEnded() const { return _ended; }
  // The hook called once on teardown, after the scenes are gone and before the engine services are
  // cleared (the app's singletons are released there).
  void setBeforeShutdownHook(ShutdownHook hook) { _shutdownHook = std::move(hook); }
  // Called when the GPU lost its textures (after the platform reloaded them).
  void setRenderDeviceResetHandler(std::function<void()> handler) { _deviceResetHandler = std::move(handler); }
  // The program's key shortcuts; without a handler key events are dropped.
  void setKeyHandler(KeyHandler handler) { _keyHandler = std::move(handler); }

  Scheduler& getScheduler() { return _scheduler; }
  ActionManager& getActionManager() { return _scheduler.getActionManager(); }
  TouchDispatcher& getTouchDispatcher() { return _touchDispatcher; }
  KeypadDispatcher& getKeypadDispatcher() { return _keypadDispatcher; }
  Renderer& getRenderer() { return _renderer; }

 private:
  Director();
  ~Director();

  void handleEvents();
  void handleEvent(const InputEvent& event);
  float nextDeltaTime();
  void drawScene();
  void performPendingSceneChange();
  void setRunningScene(Scene* scene);
  void purge();

  Backend* _backend = nullptr;
  std::vector<RefPtr<Scene>> _sceneStack;  // running scene last
  enum class SceneChange { None, Replace, Push, Pop };
  SceneChange _pendingChange = SceneChange::None;
  RefPtr<Scene> _pendingScene;

  bool _paused = false;
  bool _animating = true;
  bool _ended = false;
  bool _purged = false;
  bool _hasLastTime = false;
  double _lastTime = 0;
  double _animationInterval = kDefaultAnimationInterval;
  float _deltaTime = 0;
  double _totalTime = 0;
  uint64_t _frameCount = 0;
  uint64_t _drawnFrameCount = 0;
  int _drawInterval = 1;
  bool _drawNext = false;

  Size _winSize;
  Color4B _clearColor{0, 0, 0, 255};
  ShutdownHook _shutdownHook;
  std::function<void()> _deviceResetHandler;
  KeyHandler _keyHandler;
  std::vector<InputEvent> _events;

  Scheduler _scheduler;
  TouchDispatcher _touchDispatcher;
  KeypadDispatcher _keypadDispatcher;
  Renderer _renderer;
};

}  // namespace engine
