/*
 * Turns one tracked touch into pressed states and an activation. onTouchBegan claims a touch and
 * stores its id; the later handlers ignore other ids. The pressed item changes only through
 * select(), which pairs each selected() with an unselected(), and stopTracking() is the common way
 * out for lifting, cancelling, disabling and leaving.
 */
#include "engine/scene/Menu.h"

#include "engine/core/Touch.h"
#include "engine/scene/MenuItem.h"

namespace engine {

namespace {

bool isShownInTree(const Node* node) {
  // Hiding a parent leaves the flags of its descendants as they were, so the whole chain up to the
  // root has to be checked.
  for (; node; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

}  // namespace

Menu* Menu::create() { return createWithItems({}); }

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
  auto* menu = new Menu();
  return autoreleaseIfInit(menu, menu->initWithItems(items));
}

bool Menu::init() { return initWithItems({}); }

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
  if (!Layer::init()) return false;
  setPosition(Vec2(0, 0));
  setTouchMode(TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);
  setCascadeOpacityEnabled(true);
  setCascadeColorEnabled(true);
  for (MenuItem* item : items) {
    if (item) addChild(item);
  }
  return true;
}

void Menu::setEnabled(bool enabled) {
  _enabled = enabled;
  if (!enabled) stopTracking();
}

MenuItem* Menu::itemAt(Vec2 worldPoint) const {
  const auto& children = getChildren();
  // getChildren() is in drawing order, so the backward walk meets the item drawn on top first.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(it->get());
    if (item && item->isEnabled() && isShownInTree(item) && item->worldRect().containsPoint(worldPoint)) {
      return item;
    }
  }
  return nullptr;
}

void Menu::select(MenuItem* item) {
  if (item == _selectedItem) return;
  if (_selectedItem) _selectedItem->unselected();
  _selectedItem = item;
  if (item) item->selected();
}

void Menu::stopTracking() {
  select(nullptr);
  _tracking = false;
}

bool Menu::onTouchBegan(Touch* touch) {
  if (_tracking || !_enabled || !isShownInTree(this)) return false;
  MenuItem* item = itemAt(touch->getLocation());
  if (!item) return false;
  _tracking = true;
  _touchId = touch->getId();
  select(item);
  return true;
}

void Menu::onTouchMoved(Touch* touch) {
  if (_tracking && touch->getId() == _touchId) select(itemAt(touch->getLocation()));
}

void Menu::onTouchEnded(Touch* touch) {
  if (!_tracking || touch->getId() != _touchId) return;
  RefPtr<Menu> keepAlive(this);
  RefPtr<MenuItem> item = itemAt(touch->getLocation());
  // Tracking ends before the callback runs, so a callback that disables or removes the menu finds
  // no touch in progress. The item was looked up beforehand and is held by its own reference.
  stopTracking();
  if (item) item->activate();
}

void Menu::onTouchCancelled(Touch* touch) {
  if (_tracking && touch->getId() == _touchId) stopTracking();
}

void Menu::onTouchUnregistered() { stopTracking(); }

void Menu::onExit() {
  stopTracking();
  Layer::onExit();
}

}  // namespace engine
