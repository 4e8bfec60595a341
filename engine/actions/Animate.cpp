/*
 * Turns an interval's normalised time into a frame index and sets that frame on the sprite.
 * Starting caches the sprite and, if the animation asks for it, its current frame; stopping puts
 * that frame back and drops both.
 */
#include "engine/actions/Animate.h"

#include "engine/base/Log.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

#include <cmath>

namespace engine {

Animate* Animate::create(Animation* animation) {
  auto* animate = new Animate();
  return autoreleaseIfInit(animate, animate->initWithAnimation(animation));
}

bool Animate::initWithAnimation(Animation* animation) {
  if (!animation) {
    log("Animate: no animation");
    return false;
  }
  _animation = animation;
  return initWithDuration(animation->getDuration());
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _sprite = dynamic_cast<Sprite*>(target);
  if (!_sprite) log("Animate: the target is not a sprite; nothing is shown");
  _originalFrame = (_sprite && _animation->getRestoreOriginalFrame()) ? _sprite->getSpriteFrame() : nullptr;
  // Forgets the last run's index, or showFrame(0) could skip the first frame.
  _shownFrame = -1;
  showFrame(0);
}

void Animate::stop() {
  if (_sprite && _originalFrame) _sprite->setSpriteFrame(_originalFrame);
  _originalFrame = nullptr;
  _sprite = nullptr;
  ActionInterval::stop();
}

void Animate::showFrame(int index) {
  const auto& frames = _animation->getFrames();
  if (!_sprite || index == _shownFrame || index < 0 || index >= static_cast<int>(frames.size())) return;
  _sprite->setSpriteFrame(frames[static_cast<std::size_t>(index)]);
  _shownFrame = index;
}

void Animate::update(float t) {
  int count = static_cast<int>(_animation->getFrames().size());
  float delay = _animation->getDelayPerUnit();
  if (count == 0) return;
  // At the end the modulo would wrap to frame 0, so the last frame is picked directly.
  if (t >= 1 || delay <= 0) {
    showFrame(count - 1);
    return;
  }
  // Four frames at 0.1 s over 0.8 s: t = 0.625 gives unit 5, which is frame 1 of the second loop.
  long unit = static_cast<long>(std::floor((t * getDuration() + kTimeEpsilon) / delay));
  showFrame(static_cast<int>(unit % count));
}

}  // namespace engine
