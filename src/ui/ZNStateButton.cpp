/*
 * Turns the touch state of the first picture into a toggle by polling it in update(). The step
 * that first sees the finger records the press, and the step that finds it gone calls
 * setIsActive(), which swaps the pictures and then tells the subclass through onStateChange().
 */
#include "ui/ZNStateButton.h"

#include "app/ZNSoundManager.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Animation.h"

namespace {
constexpr float kFrameSeconds = 0.1f;
}

bool ZNStateButton::init(engine::Sprite* firstPicture, engine::Sprite* secondPicture) {
  if (!Node::init() || !firstPicture || !secondPicture) return false;
  _firstPicture = firstPicture;
  _secondPicture = secondPicture;
  _firstPicture->setTouchTrackingEnabled(true);
  _secondPicture->setOpacity(0);
  addChild(_firstPicture);
  addChild(_secondPicture);
  setContentSize(_firstPicture->getContentSize());
  return true;
}

void ZNStateButton::setIsActive(bool active) {
  // Cleared even when the state stays the same: a press left standing after the finger lifts would
  // make update() toggle again on each step.
  _pressed = false;
  if (active == _active) return;
  // Stored before onStateChange() runs, because overrides read isActive() to learn the new state.
  _active = active;
  showPictures(active);
  onStateChange();
}

void ZNStateButton::showPictures(bool active) {
  // The pictures are swapped by opacity, so the first one stays in place for update() to read
  // touches from in both states.
  _firstPicture->setOpacity(active ? 0 : 255);
  _secondPicture->setOpacity(active ? 255 : 0);
}

// An inactive button shows its active picture while held, as feedback; an active one shows no
// change until it toggles.
void ZNStateButton::update(float) {
  if (paused || !_firstPicture) return;
  const bool touched = _firstPicture->isTouched();
  if (touched && !_pressed) {
    _pressed = true;
    if (!_active) showPictures(true);
  } else if (!touched && _pressed) {
    setIsActive(!_active);
    ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_CLICK);
  }
}

void ZNStateButton::onStateChange() {}

void ZNStateButton::pause() { ZNLevelObject::pause(); }

void ZNStateButton::resume() { ZNLevelObject::resume(); }

engine::Sprite* ZNStateButton::pictureOf(const std::string& picture) {
  engine::Sprite* sprite = engine::Sprite::create(picture);
  return sprite ? sprite : engine::Sprite::create();
}

engine::Sprite* ZNStateButton::loopOf(const std::vector<std::string>& pictures) {
  engine::Sprite* sprite = pictureOf(pictures.empty() ? std::string() : pictures.front());
  engine::Animation* animation = engine::Animation::createWithFiles(pictures, kFrameSeconds);
  // Three pictures at 0.1 s each make a loop of 0.3 s.
  sprite->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
  return sprite;
}
