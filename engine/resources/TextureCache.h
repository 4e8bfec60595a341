#pragma once

#include "engine/base/RefPtr.h"
#include "engine/resources/Texture2D.h"

#include <map>
#include <string>

namespace engine {

class RenderDevice;
struct Image;

// Decodes each picture once and keeps the texture until it is purged, so the game can preload a
// level's pictures and every later sprite of the same file shares one texture.
//
// Keys are the full paths the files were found at, so "pixel.png" and "assets/pixel.png" name the
// same texture when "assets" is a search path.
class TextureCache {
 public:
  static TextureCache* getInstance();
  static void destroyInstance();

  // The device new textures are made on. The backends bind their device when they open and unbind
  // it when they close; binding rebuilds every live texture on the new device, unbinding drops
  // their handles. Kept across destroyInstance().
  static void setRenderDevice(RenderDevice* device);
  static RenderDevice* renderDevice();

  // The texture of a PNG or JPEG file, decoded on the first call. Null, with a log line, when the
  // file is missing or is not a picture.
  Texture2D* addImage(const std::string& filename);
  // Keeps a picture made in code under `key` (replacing any texture of that key). Null for an
  // empty image.
  Texture2D* addImage(const Image& image, const std::string& key);
  // The cached texture of a file name or key, or null.
  Texture2D* textureForKey(const std::string& key) const;

  void removeTexture(Texture2D* texture);
  void removeTextureForKey(const std::string& key);
  // Drops the textures nothing but the cache holds.
  void removeUnusedTextures();
  void removeAllTextures();

  // Uploads every cached (and every other live) texture again; called when the graphics device was
  // reset and lost them.
  void reloadAllTextures();

  size_t textureCount() const { return _textures.size(); }

 private:
  TextureCache() = default;
  std::string keyFor(const std::string& name) const;

  std::map<std::string, RefPtr<Texture2D>> _textures;
  // Lookup name -> full path of the cached textures asked for by name, so that asking again
  // (every sprite of a preloaded picture) costs no search through the folders.
  std::map<std::string, std::string> _fullPathOfName;
};

}  // namespace engine
