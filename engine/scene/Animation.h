#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <string>
#include <vector>

namespace engine {

class SpriteFrame;

// The frames of a frame animation, played by the Animate action: each frame shows for
// `delayPerUnit` seconds, the whole list `loops` times.
class Animation : public Ref {
 public:
  static Animation* create();
  // Null entries are skipped.
  static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                           unsigned loops = 1);
  // One frame per picture, loaded through the TextureCache; pictures that fail to load are left out
  // with a log line.
  static Animation* createWithFiles(const std::vector<std::string>& paths, float delayPerUnit,
                                    unsigned loops = 1);

  void addSpriteFrame(SpriteFrame* frame);
  // False (with a log line) when the picture cannot be loaded.
  bool addSpriteFrameWithFile(const std::string& path);
  const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return _frames; }

  void setDelayPerUnit(float seconds) { _delayPerUnit = seconds < 0 ? 0 : seconds; }
  float getDelayPerUnit() const { return _delayPerUnit; }
  // At least 1.
  void setLoops(unsigned loops) { _loops = loops == 0 ? 1 : loops; }
  unsigned getLoops() const { return _loops; }
  // Whether the sprite shows its frame from before the animation once the animation ends.
  void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
  bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }

  // Frames × delay × loops, in seconds.
  float getDuration() const;

 private:
  Animation() = default;

  std::vector<RefPtr<SpriteFrame>> _frames;
  float _delayPerUnit = 0;
  unsigned _loops = 1;
  bool _restoreOriginalFrame = false;
};

}  // namespace engine
