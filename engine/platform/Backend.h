#pragma once

#include "engine/base/Math.h"

#include <memory>
#include <vector>

namespace engine {

class RenderDevice;

// An input or lifecycle event from the platform, already in engine coordinates
// (points = device pixels, origin bottom-left, y up).
struct InputEvent {
  enum class Type {
    TouchBegan,
    TouchMoved,
    TouchEnded,
    TouchCancelled,
    BackKey,              // Escape on desktop, the back key on Android
    KeyDown,              // a key the game knows went down; `keyCode` says which
    KeyUp,                // ... and came up again
    Quit,                 // the window was closed / the app is ending
    WillEnterBackground,  // focus lost, minimised, app paused
    DidEnterForeground,   // focus regained
    Resized,              // `size` holds the new frame size
    RenderDeviceReset,    // the GPU lost its textures; they must be reloaded
  };
  Type type = Type::Quit;
  int touchId = 0;  // the mouse is touch 0; fingers get their own ids
  int keyCode = 0;  // the desktop's keys 1, 2, 3 and 4 are codes 0, 1, 2 and 3
  Vec2 location;
  Size size;
};

// What the engine needs from the platform: a frame to draw into, events, and frame pacing.
// Two implementations live in platform/: a desktop window and a headless offscreen one.
class Backend {
 public:
  virtual ~Backend() = default;

  // Size of the frame in points (device pixels).
  virtual Size frameSize() const = 0;
  virtual RenderDevice& renderDevice() = 0;
  // Appends every event that arrived since the last call.
  virtual void pollEvents(std::vector<InputEvent>& out) = 0;
  // Seconds since an arbitrary start. The headless backend returns a clock that advances by exactly
  // one frame interval per waitForNextFrame(), so runs are reproducible frame by frame.
  virtual double nowSeconds() = 0;
  // Paces the loop to the frame interval (a no-op beyond advancing the clock when headless).
  virtual void waitForNextFrame(double frameInterval) = 0;
  virtual bool isHeadless() const = 0;
};

}  // namespace engine
