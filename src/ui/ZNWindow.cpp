/*
 * Gives windows their shared base: opening pauses an existing tutorial manager, closing goes
 * through the window manager, and children are placed from the background's lower-left corner.
 * setBackground() has to come before offset() and addAt(), because both work from the content size
 * it sets.
 */
#include "ui/ZNWindow.h"

#include "tutorial/ZNTutorialManager.h"
#include "ui/ZNWindowManager.h"

using engine::Sprite;
using engine::Vec2;

// A tutorial screen waiting to open waits until the last window has closed.
bool ZNWindow::init() {
  if (!Node::init()) return false;
  if (ZNTutorialManager::hasInstance()) ZNTutorialManager::instance()->pause();
  return true;
}

void ZNWindow::close() { ZNWindowManager::instance()->closeWindow(this); }

void ZNWindow::onLooseFocus() { _hasFocus = false; }

void ZNWindow::onGetFocus() { _hasFocus = true; }

void ZNWindow::setDisabled(bool disabled) { _disabled = disabled; }

Sprite* ZNWindow::setBackground(const char* picture) {
  // The former picture is taken off first, so a second call replaces it.
  if (_background) _background->removeFromParent();
  Sprite* background = Sprite::create(picture);
  _background = background ? background : Sprite::create();
  const engine::Size size = _background->getContentSize();
  _background->setAnchorPoint(Vec2(0, 0));
  _background->setPosition(-size.width / 2, -size.height / 2);
  addChild(_background);
  setContentSize(size);
  return _background;
}

Vec2 ZNWindow::offset(float dx, float dy) const {
  const engine::Size size = getContentSize();
  // In a 400 by 300 window, (10, 20) becomes (-190, -130).
  return Vec2(dx - size.width / 2, dy - size.height / 2);
}

void ZNWindow::addAt(engine::Node* child, float dx, float dy) {
  if (!child) return;
  child->setPosition(offset(dx, dy));
  addChild(child);
}
