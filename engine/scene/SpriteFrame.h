#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <string>

namespace engine {

class Texture2D;

// A rectangle of a texture that a sprite can show (one frame of an animation). The rectangle is in
// texture pixels with the origin at the picture's top-left corner.
class SpriteFrame : public Ref {
 public:
  static SpriteFrame* create(Texture2D* texture, const Rect& rect);
  // The whole texture.
  static SpriteFrame* create(Texture2D* texture);
  // The whole picture at `path`, loaded through the TextureCache; null (with a log line) when the
  // picture cannot be loaded.
  static SpriteFrame* createWithFile(const std::string& path);

  Texture2D* getTexture() const { return _texture; }
  const Rect& getRect() const { return _rect; }

 private:
  SpriteFrame() = default;
  bool initWithTexture(Texture2D* texture, const Rect& rect);

  RefPtr<Texture2D> _texture;
  Rect _rect;
};

}  // namespace engine
