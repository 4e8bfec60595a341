#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <deque>

class ZNWindow;

// Shows the level's modal windows as a stack. The top window has focus; while any window is open
// the level is paused and a half-transparent black shade lies right behind the top window. Windows
// slide in from above the screen and slide back up when they close.
//
// One instance for the whole run, made on first use; the level lends it its window layer while it
// runs and takes it back with destroy().
class ZNWindowManager : public engine::Ref {
 public:
  static constexpr float SLIDE_SECONDS = 0.25f;
  static constexpr float SHADE_SECONDS = 0.2f;
  static constexpr uint8_t SHADE_OPACITY = 128;

  // Made with its shade on first call.
  static ZNWindowManager* instance();
  // Drops the manager and its shade at shutdown; nothing happens when there is none.
  static void releaseInstance();
  static bool hasInstance() { return _instance != nullptr; }

  // The node windows and the shade are added to.
  void setLayer(engine::Node* layer);
  engine::Node* windowLayer() const { return _windowLayer; }

  // Shows a new window on top and gives it focus. Refused (the window is discarded) when the
  // window with focus is of the same non-zero kind, or when no level lent a layer.
  void showWindow(ZNWindow* window);
  // Slides `window` out and removes it. Closing the top window gives focus to the one below, or
  // ends the modal state when it was the last.
  void closeWindow(ZNWindow* window);
  // Gives focus to the top window, or resumes the level when the stack is empty.
  void checkFocus();

  // Forget the layer and every window at once, without animation; the windows go with the scene.
  void reset();
  void destroy() { reset(); }

  ZNWindow* currentWindow() const { return _currentWindow; }
  // Bottom first.
  const std::deque<engine::RefPtr<ZNWindow>>& windows() const { return _windows; }
  engine::Sprite* shade() const { return _shade; }

 private:
  ZNWindowManager();
  void slideOut(ZNWindow* window);
  void endModalState();

  engine::RefPtr<engine::Node> _windowLayer;
  std::deque<engine::RefPtr<ZNWindow>> _windows;
  engine::RefPtr<ZNWindow> _currentWindow;
  engine::RefPtr<engine::Sprite> _shade;

  static ZNWindowManager* _instance;
};
