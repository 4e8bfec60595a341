#include "ui/ZNWindowManager.h"

#include "app/ZNAppSettings.h"
#include "app/ZNSoundManager.h"
#include "battle/ZNLevel.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "tutorial/ZNTutorialManager.h"
#include "ui/ZNLevelGui.h"
#include "ui/ZNWindow.h"

#include <algorithm>

using engine::EaseIn;
using engine::EaseOut;
using engine::FadeTo;
using engine::MoveTo;
using engine::RemoveSelf;
using engine::Sequence;
using engine::Sprite;
using engine::Vec2;

ZNWindowManager* ZNWindowManager::_instance = nullptr;

namespace {

float ratio(float length, float size) { return size > 0 ? length / size : 1; }

float levelScale() { return ZNLevel::_instance ? ZNLevel::_instance->levelScale() : 1; }

engine::Size screen() { return ZNAppSettings::instance()->visibleSize; }

}  // namespace

ZNWindowManager* ZNWindowManager::instance() {
  if (!_instance) _instance = new ZNWindowManager();
  return _instance;
}

void ZNWindowManager::releaseInstance() {
  if (!_instance) return;
  _instance->reset();
  _instance->release();
  _instance = nullptr;
}

// The shade reaches down over the banner strip, so it covers the full screen height.
ZNWindowManager::ZNWindowManager() {
  ZNAppSettings* settings = ZNAppSettings::instance();
  Sprite* pixel = Sprite::create("pixel.png");
  _shade = pixel ? pixel : Sprite::create();
  const engine::Size size = _shade->getContentSize();
  _shade->setScale(ratio(settings->visibleSize.width, size.width),
                   ratio(settings->fullVisibleSize.height, size.height));
  _shade->setColor(engine::Color3B(0, 0, 0));
  _shade->setOpacity(SHADE_OPACITY);
  _shade->setPosition(settings->visibleSize.width / 2, settings->visibleSize.height / 2);
}

void ZNWindowManager::setLayer(engine::Node* layer) { _windowLayer = layer; }

void ZNWindowManager::showWindow(ZNWindow* window) {
  if (!window) return;
  const bool sameKindHasFocus = _currentWindow && _currentWindow->windowKind() != ZNWindow::KIND_ANY &&
                                _currentWindow->windowKind() == window->windowKind();
  if (sameKindHasFocus || !_windowLayer) {
    if (!_windowLayer) engine::log("ZNWindowManager: no window layer, the window is not shown");
    // The window never enters a scene; without this its running actions would keep it alive.
    window->cleanup();
    return;
  }

  if (ZNLevel::_instance) ZNLevel::_instance->pause();
  ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_WINDOW);

  if (_windows.empty()) {
    if (ZNLevelGui* hud = ZNLevel::_instance ? ZNLevel::_instance->levelGui() : nullptr) hud->hide();
    _shade->removeFromParent();
    _shade->setOpacity(0);
    _windowLayer->addChild(_shade);
    _shade->runAction(FadeTo::create(SHADE_SECONDS, SHADE_OPACITY));
  } else {
    _currentWindow->onLooseFocus();
    // Reordering counts as a newer arrival, so the shade now draws above the window it dims.
    _shade->setZOrder(_currentWindow->getZOrder());
  }

  const engine::Size W = screen();
  const float L = levelScale();
  _windows.push_back(window);
  window->setScale(L);
  window->setPosition(W.width / 2, W.height + window->getContentSize().width * L / 2);
  _windowLayer->addChild(window);
  window->runAction(EaseOut::create(MoveTo::create(SLIDE_SECONDS, Vec2(W.width / 2, W.height / 2)), 3.5f));

  window->onGetFocus();
  _currentWindow = window;
  engine::log("ZNWindowManager: a window of kind %d opened, %zu open", window->windowKind(), _windows.size());
}

// A closed window loses focus at once, so its buttons answer no press while it slides away. A
// window below the top leaves without touching focus or the pause: the top window is still open.
// One that is not on the stack at all (closed twice) only leaves the screen; resuming the level
// then could undo a pause that is not the windows' (the tutorial's).
void ZNWindowManager::closeWindow(ZNWindow* window) {
  if (!window) return;
  engine::RefPtr<ZNWindow> keep(window);
  ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_WINDOW_CLOSE);
  if (window->hasFocus()) window->onLooseFocus();
  if (ZNTutorialManager::hasInstance()) ZNTutorialManager::instance()->windowClosed(window);

  if (window == _currentWindow) {
    _windows.pop_back();
    slideOut(window);
    checkFocus();
    return;
  }
  auto found = std::find(_windows.begin(), _windows.end(), window);
  if (found != _windows.end()) _windows.erase(found);
  slideOut(window);
}

// Stops what the window ran on itself (the slide in, a countdown), so nothing of it fires while
// it leaves. A window that was never put on screen has nowhere to slide from.
void ZNWindowManager::slideOut(ZNWindow* window) {
  if (!window->getParent()) {
    window->cleanup();
    return;
  }
  window->stopAllActions();
  const engine::Size W = screen();
  const float height = window->getContentSize().height * window->getScaleY();
  window->runAction(Sequence::create(
      EaseIn::create(MoveTo::create(SLIDE_SECONDS, Vec2(W.width / 2, W.height + height / 2)), 3),
      RemoveSelf::create()));
}

void ZNWindowManager::checkFocus() {
  if (_windows.empty()) {
    endModalState();
    return;
  }
  _currentWindow = _windows.back();
  _currentWindow->setZOrder(_shade->getZOrder());
  _currentWindow->onGetFocus();
}

void ZNWindowManager::endModalState() {
  _currentWindow = nullptr;
  if (_shade->getParent()) {
    _shade->stopAllActions();
    _shade->runAction(Sequence::create(FadeTo::create(SHADE_SECONDS, 0), RemoveSelf::create()));
  }
  if (!ZNLevel::_instance) return;
  ZNLevel::_instance->resume();
  if (ZNLevelGui* hud = ZNLevel::_instance->levelGui()) hud->show();
  if (ZNTutorialManager::hasInstance()) ZNTutorialManager::instance()->resume();
}

void ZNWindowManager::reset() {
  _windowLayer = nullptr;
  _shade->stopAllActions();
  _shade->removeFromParent();
  _windows.clear();
  _currentWindow = nullptr;
}
