/*
 * Keeps a layer registered with the touch and keypad dispatchers while two things hold: the input
 * is enabled and the node is running. The setters store the wish and act at once only on a running
 * or registered layer; onEnter and onExit do the rest. The _touchRegistered and _keypadRegistered
 * flags record what was done, so the unregister methods may be called repeatedly and do nothing
 * the second time.
 */
#include "engine/scene/Layer.h"

#include "engine/core/Director.h"

namespace engine {

Layer* Layer::create() {
  auto* layer = new Layer();
  return autoreleaseIfInit(layer, layer->init());
}

bool Layer::init() {
  if (!Node::init()) return false;
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setContentSize(Director::getInstance()->getWinSize());
  return true;
}

// A layer normally leaves the dispatchers in onExit; this covers one that never exited.
Layer::~Layer() {
  // Inside a destructor the onTouchUnregistered call made here reaches Layer's own empty version,
  // not a subclass override.
  unregisterTouch();
  unregisterKeypad();
}

bool Layer::onTouchBegan(Touch*) { return false; }

void Layer::setTouchEnabled(bool enabled) {
  if (enabled == _touchEnabled) return;
  _touchEnabled = enabled;
  if (!isRunning()) return;
  if (enabled) {
    registerTouch();
  } else {
    unregisterTouch();
  }
}

void Layer::setTouchMode(TouchMode mode) {
  if (mode == _touchMode) return;
  _touchMode = mode;
  if (_touchRegistered) registerTouch();
}

void Layer::setTouchPriority(int priority) {
  if (priority == _touchPriority) return;
  _touchPriority = priority;
  if (_touchRegistered) registerTouch();
}

void Layer::setSwallowsTouches(bool swallows) {
  if (swallows == _swallowsTouches) return;
  _swallowsTouches = swallows;
  if (_touchRegistered) registerTouch();
}

void Layer::setKeypadEnabled(bool enabled) {
  if (enabled == _keypadEnabled) return;
  _keypadEnabled = enabled;
  if (!isRunning()) return;
  if (enabled) {
    registerKeypad();
  } else {
    unregisterKeypad();
  }
}

void Layer::registerTouch() {
  unregisterTouch();
  TouchDispatcher& dispatcher = Director::getInstance()->getTouchDispatcher();
  if (_touchMode == TouchMode::OneByOne) {
    dispatcher.addTargetedDelegate(this, _touchPriority, _swallowsTouches);
  } else {
    dispatcher.addStandardDelegate(this, _touchPriority);
  }
  _touchRegistered = true;
}

void Layer::unregisterTouch() {
  if (!_touchRegistered) return;
  // Cleared before the hook below runs, so a nested call returns at the check above.
  _touchRegistered = false;
  if (Director* director = Director::existingInstance()) {
    // Both kinds are removed because _touchMode may already hold the new mode: setTouchMode stores
    // it before registerTouch gets here.
    director->getTouchDispatcher().removeTargetedDelegate(this);
    director->getTouchDispatcher().removeStandardDelegate(this);
  }
  onTouchUnregistered();
}

void Layer::registerKeypad() {
  Director::getInstance()->getKeypadDispatcher().addDelegate(this);
  _keypadRegistered = true;
}

void Layer::unregisterKeypad() {
  if (!_keypadRegistered) return;
  _keypadRegistered = false;
  if (Director* director = Director::existingInstance()) director->getKeypadDispatcher().removeDelegate(this);
}

void Layer::onEnter() {
  // Child layers enter in this call and so register first. At equal priority the last to register
  // hears first, which puts a parent layer ahead of its children.
  Node::onEnter();
  if (_touchEnabled) registerTouch();
  if (_keypadEnabled) registerKeypad();
}

void Layer::onExit() {
  unregisterTouch();
  unregisterKeypad();
  Node::onExit();
}

}  // namespace engine
