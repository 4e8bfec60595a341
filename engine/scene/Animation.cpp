/*
 * Collects sprite frames, given directly or loaded from pictures, together with the timing for
 * playing them. Both factories add their frames through addSpriteFrame() and use the setters, so
 * the limits on delay and loops hold for them too.
 */
#include "engine/scene/Animation.h"

#include "engine/scene/SpriteFrame.h"

namespace engine {

Animation* Animation::create() { return autoreleaseIfInit(new Animation(), true); }

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
  Animation* animation = create();
  for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
  animation->setDelayPerUnit(delayPerUnit);
  animation->setLoops(loops);
  return animation;
}

Animation* Animation::createWithFiles(const std::vector<std::string>& paths, float delayPerUnit,
                                      unsigned loops) {
  Animation* animation = create();
  for (const std::string& path : paths) animation->addSpriteFrameWithFile(path);
  animation->setDelayPerUnit(delayPerUnit);
  animation->setLoops(loops);
  return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
  // Null is dropped here, so a picture that failed to load shortens the animation instead of
  // leaving an empty entry in the list.
  if (frame) _frames.emplace_back(frame);
}

bool Animation::addSpriteFrameWithFile(const std::string& path) {
  SpriteFrame* frame = SpriteFrame::createWithFile(path);
  addSpriteFrame(frame);
  return frame != nullptr;
}

float Animation::getDuration() const {
  // Four frames at 0.1 s with 2 loops last 0.8 s.
  return static_cast<float>(_frames.size()) * _delayPerUnit * static_cast<float>(_loops);
}

}  // namespace engine
