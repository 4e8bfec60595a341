#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Animation;
class Sprite;
class SpriteFrame;

// Plays a frame Animation on a Sprite target: frame i shows from i × delay until (i + 1) × delay, the
// first frame as soon as the action starts; after the last loop the last frame stays, or the sprite's
// frame from before the start comes back when the animation restores it. A non-sprite target is
// ignored with a log line.
class Animate : public ActionInterval {
 public:
  static Animate* create(Animation* animation);

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

  Animation* getAnimation() const { return _animation; }

 private:
  Animate() = default;
  bool initWithAnimation(Animation* animation);
  void showFrame(int index);

  RefPtr<Animation> _animation;
  Sprite* _sprite = nullptr;  // the target, when it is a sprite
  RefPtr<SpriteFrame> _originalFrame;
  int _shownFrame = -1;
};

}  // namespace engine
