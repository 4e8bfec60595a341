/*
 * Keeps a reference to each texture under the full path of its file or under a key the caller
 * chose. A request for a file goes through the map of known names first, then reads the file, and
 * decodes it only when no texture is stored for that path. The device that textures upload to is
 * held outside the instance, and changing it drops or rebuilds the handles of the live textures.
 */
#include "engine/resources/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/platform/ImageCodec.h"
#include "engine/resources/FileUtils.h"

namespace engine {

namespace {

TextureCache* gInstance = nullptr;
RenderDevice* gDevice = nullptr;

}  // namespace

TextureCache* TextureCache::getInstance() {
  if (!gInstance) gInstance = new TextureCache();
  return gInstance;
}

void TextureCache::destroyInstance() {
  delete gInstance;
  gInstance = nullptr;
}

void TextureCache::setRenderDevice(RenderDevice* device) {
  if (device == gDevice) return;
  RenderDevice* previous = gDevice;
  // Set before the rebuild, because upload() asks renderDevice() where to go. The previous device
  // must still be alive here, since releasing the textures calls into it.
  gDevice = device;
  if (previous) Texture2D::releaseTexturesOf(previous);
  if (device) Texture2D::reloadAll();
}

RenderDevice* TextureCache::renderDevice() { return gDevice; }

std::string TextureCache::keyFor(const std::string& name) const {
  std::string fullPath = FileUtils::getInstance()->fullPathForFilename(name);
  return fullPath.empty() ? name : fullPath;
}

Texture2D* TextureCache::addImage(const std::string& filename) {
  auto known = _fullPathOfName.find(filename);
  if (known != _fullPathOfName.end()) {
    auto cached = _textures.find(known->second);
    if (cached != _textures.end()) return cached->second;
    _fullPathOfName.erase(known);  // purged since: search again
  }
  // Found and read in one go: each candidate file is opened once.
  bool found = false;
  std::string fullPath;
  std::vector<uint8_t> data = FileUtils::getInstance()->getDataFromFile(filename, &found, &fullPath);
  if (!found) {
    logWarning("TextureCache: file \"%s\" not found", filename.c_str());
    return nullptr;
  }
  // Another name may have led to the same file: after "pixel.png", a request for
  // "assets/pixel.png" reads the file again but finds its texture here and skips the decoding.
  auto cached = _textures.find(fullPath);
  if (cached == _textures.end()) {
    auto* texture = new Texture2D();
    // Owned from here on, so a failed decode frees the texture on return.
    RefPtr<Texture2D> owned = RefPtr<Texture2D>::adopt(texture);
    if (!texture->initWithFileData(filename, fullPath, data)) return nullptr;
    cached = _textures.emplace(fullPath, owned).first;
  }
  _fullPathOfName[filename] = fullPath;
  return cached->second;
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
  Texture2D* texture = Texture2D::createWithImage(image);
  if (!texture) return nullptr;
  _textures[key] = texture;
  return texture;
}

Texture2D* TextureCache::textureForKey(const std::string& key) const {
  auto found = _textures.find(key);
  // The key is tried as given first, which finds pictures made in code without a search on disk.
  if (found == _textures.end()) found = _textures.find(keyFor(key));
  return found == _textures.end() ? nullptr : found->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
  for (auto it = _textures.begin(); it != _textures.end(); ++it) {
    if (it->second.get() == texture) {
      _textures.erase(it);
      return;
    }
  }
}

void TextureCache::removeTextureForKey(const std::string& key) {
  if (_textures.erase(key) == 0) _textures.erase(keyFor(key));
}

void TextureCache::removeUnusedTextures() {
  for (auto it = _textures.begin(); it != _textures.end();) {
    // A count of 1 is the cache's own reference. The entry in _fullPathOfName stays behind, and
    // addImage() drops it when that name is next asked for.
    if (it->second->referenceCount() == 1) {
      it = _textures.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::removeAllTextures() {
  _textures.clear();
  _fullPathOfName.clear();
}

void TextureCache::reloadAllTextures() { Texture2D::reloadAll(); }

}  // namespace engine
