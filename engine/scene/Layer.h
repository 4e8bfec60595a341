#pragma once

#include "engine/core/KeypadDelegate.h"
#include "engine/core/StandardTouchDelegate.h"
#include "engine/core/TargetedTouchDelegate.h"
#include "engine/scene/Node.h"

namespace engine {

// A full-window node that can take touches and the back key. It registers with the dispatchers
// while it is running and the input is enabled, so only layers of the running scene hear input.
//
// Touch modes: AllAtOnce (the default) makes the layer a standard handler (onTouchesBegan... get
// every touch no menu claimed); OneByOne makes it a targeted handler (onTouchBegan decides whether
// the layer claims the touch). Override the callbacks of the mode you use.
class Layer : public Node,
              public TargetedTouchDelegate,
              public StandardTouchDelegate,
              public KeypadDelegate {
 public:
  enum class TouchMode { AllAtOnce, OneByOne };

  static Layer* create();
  bool init() override;
  ~Layer() override;

  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return _touchEnabled; }
  // Changing mode, priority or swallowing while enabled re-registers the layer.
  void setTouchMode(TouchMode mode);
  TouchMode getTouchMode() const { return _touchMode; }
  // Lower priorities hear touches first; 0 by default. Among equal priorities the layer registered
  // last (entered the running scene last) hears first.
  void setTouchPriority(int priority);
  int getTouchPriority() const { return _touchPriority; }
  // Targeted mode only: a claimed touch is hidden from every later handler (default true).
  void setSwallowsTouches(bool swallows);
  bool isSwallowsTouches() const { return _swallowsTouches; }

  void setKeypadEnabled(bool enabled);
  bool isKeypadEnabled() const { return _keypadEnabled; }

  // Targeted mode. The default claims nothing.
  bool onTouchBegan(Touch* touch) override;

  void onEnter() override;
  void onExit() override;

 protected:
  Layer() = default;

  // The layer has left the touch dispatcher (touch disabled, the layer exits, or it registers anew
  // for another mode, priority or swallowing): the touches it claimed will tell it nothing more.
  virtual void onTouchUnregistered() {}

 private:
  void registerTouch();
  void unregisterTouch();
  void registerKeypad();
  void unregisterKeypad();

  bool _touchEnabled = false;
  TouchMode _touchMode = TouchMode::AllAtOnce;
  int _touchPriority = 0;
  bool _swallowsTouches = true;
  bool _touchRegistered = false;
  bool _keypadEnabled = false;
  bool _keypadRegistered = false;
};

}  // namespace engine
