/*
 * Builds sprite frames from a texture, a texture with a rectangle, or a picture path; the three
 * routes meet in initWithTexture(), which refuses a null texture.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/base/Log.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
  auto* frame = new SpriteFrame();
  return autoreleaseIfInit(frame, frame->initWithTexture(texture, rect));
}

SpriteFrame* SpriteFrame::create(Texture2D* texture) {
  // Null is passed on with an empty rectangle, so contentSize() is not called on it and
  // initWithTexture() logs the refusal.
  if (!texture) return create(texture, Rect());
  return create(texture, Rect(Vec2(), texture->contentSize()));
}

SpriteFrame* SpriteFrame::createWithFile(const std::string& path) {
  Texture2D* texture = TextureCache::getInstance()->addImage(path);
  if (!texture) {
    log("SpriteFrame: no picture \"%s\"", path.c_str());
    return nullptr;
  }
  return create(texture);
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect) {
  if (!texture) {
    log("SpriteFrame: no texture");
    return false;
  }
  _texture = texture;
  _rect = rect;
  return true;
}

}  // namespace engine
