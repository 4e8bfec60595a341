/*
 * Holds an item's callback, its enabled flag and its pressed state, and supplies the rectangle
 * used for hit tests.
 */
#include "engine/scene/MenuItem.h"

#include "engine/base/RefPtr.h"

namespace engine {

MenuItem* MenuItem::create(Callback callback) {
  auto* item = new MenuItem();
  return autoreleaseIfInit(item, item->initWithCallback(std::move(callback)));
}

bool MenuItem::initWithCallback(Callback callback) {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  _callback = std::move(callback);
  return true;
}

void MenuItem::activate() {
  if (!_enabled || !_callback) return;
  RefPtr<MenuItem> keepAlive(this);
  Callback callback = _callback;  // the callback may replace itself
  callback(this);
}

void MenuItem::selected() { _selected = true; }

void MenuItem::unselected() { _selected = false; }

void MenuItem::setEnabled(bool enabled) { _enabled = enabled; }

Rect MenuItem::worldRect() const {
  // The transform is computed through all ancestors on each call, so the rectangle is right even
  // when something has moved since the last drawn frame.
  return nodeToWorldTransform().applyToRect(Rect(Vec2(), getContentSize()));
}

}  // namespace engine
