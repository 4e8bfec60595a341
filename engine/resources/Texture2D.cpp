/*
 * Holds a picture's size and its handle on the graphics device, and can make that handle again.
 * Both ways of creating a texture end in upload(), which takes the bound device from the
 * TextureCache. reload() gets the pixels back from the file or from the kept copy and goes through
 * upload() once more. Each texture is in one static set while it lives, and the calls that act on
 * all textures walk that set.
 */
#include "engine/resources/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/platform/ImageCodec.h"
#include "engine/platform/RenderDevice.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"

#include <unordered_set>

namespace engine {

namespace {

// Every texture alive, so a device change or reset can rebuild them all, cached or not.
std::unordered_set<Texture2D*>& liveTextures() {
  // Built on first use, so it exists before the first texture registers, whatever the order of
  // static initialisation.
  static std::unordered_set<Texture2D*> textures;
  return textures;
}

}  // namespace

Texture2D::Texture2D() { liveTextures().insert(this); }

Texture2D::~Texture2D() {
  releaseHandle();
  liveTextures().erase(this);
}

Texture2D* Texture2D::createWithImage(const Image& image) {
  auto* texture = new Texture2D();
  return autoreleaseIfInit(texture, texture->initWithImage(image));
}

Texture2D* Texture2D::createWithPixels(const uint8_t* rgba, int width, int height) {
  Image image;
  if (rgba && width > 0 && height > 0) {
    image.width = width;
    image.height = height;
    // Four bytes per pixel, multiplied as size_t rather than int: 2 x 3 pixels copy 24 bytes.
    image.rgba.assign(rgba, rgba + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  }
  return createWithImage(image);
}

bool Texture2D::initWithFileData(const std::string& name, const std::string& fullPath,
                                 const std::vector<uint8_t>& data) {
  _path = name;
  _fullPath = fullPath;
  Image image;
  if (!decodeFileData(data, image) || !upload(image)) return false;
  makeSilhouette(image);
  return true;
}

bool Texture2D::initWithImage(const Image& image) {
  if (image.empty()) {
    log("Texture2D: cannot make a texture from an empty image");
    return false;
  }
  _pixels = image.rgba;
  return upload(image);
}

bool Texture2D::readImage(Image& out) const {
  if (_path.empty()) {
    out.width = _pixelsWide;
    out.height = _pixelsHigh;
    out.rgba = _pixels;
    return !out.empty();
  }
  bool found = false;
  std::vector<uint8_t> data = FileUtils::getInstance()->getDataAtFullPath(_fullPath, &found);
  if (!found) {
    log("Texture2D: cannot read \"%s\"", _path.c_str());
    return false;
  }
  return decodeFileData(data, out);
}

bool Texture2D::decodeFileData(const std::vector<uint8_t>& data, Image& out) const {
  std::string error;
  if (!decodeImage(data, out, error)) {
    log("Texture2D: cannot decode \"%s\": %s", _path.c_str(), error.c_str());
    return false;
  }
  return true;
}

bool Texture2D::upload(const Image& image) {
  // Must come first: it destroys the old handle through the device that made it, and _device is
  // replaced below.
  releaseHandle();
  _pixelsWide = image.width;
  _pixelsHigh = image.height;
  _device = TextureCache::renderDevice();
  if (_device) _handle = _device->createTexture(image.rgba.data(), image.width, image.height);
  return true;
}

void Texture2D::releaseHandle() {
  if (_device && _handle) _device->destroyTexture(_handle);
  _handle = nullptr;
  _device = nullptr;
}

bool Texture2D::reload() {
  // reloadAll() reaches silhouettes as well; reporting success here leaves them to their owner,
  // whichever of the two the set yields first.
  if (_isSilhouette) return true;
  Image image;
  if (!readImage(image)) {
    releaseHandle();
    if (_silhouette) _silhouette->releaseHandle();
    return false;
  }
  if (!upload(image)) return false;
  // Only an existing silhouette is refreshed. reloadAll() may be walking the live set at this
  // point, and a new texture would insert itself into that set during the walk.
  if (_silhouette) makeSilhouette(image);
  return true;
}

// Keeps the alpha and whitens the colour channels.
void Texture2D::makeSilhouette(const Image& image) {
  Image white = image;
  for (size_t i = 0; i + 3 < white.rgba.size(); i += 4) {
    white.rgba[i] = white.rgba[i + 1] = white.rgba[i + 2] = 255;
  }
  if (!_silhouette) {
    _silhouette = RefPtr<Texture2D>::adopt(new Texture2D());
    _silhouette->_isSilhouette = true;
  }
  _silhouette->upload(white);
}

Texture2D* Texture2D::silhouette() {
  // Only a texture with kept pixels can make its silhouette this late. A silhouette has neither
  // pixels nor a silhouette of its own, so asking it for one gives null.
  if (!_silhouette && !_pixels.empty()) {
    Image image;
    if (readImage(image)) makeSilhouette(image);
  }
  return _silhouette;
}

void Texture2D::reloadAll() {
  for (Texture2D* texture : liveTextures()) texture->reload();
}

void Texture2D::releaseTexturesOf(RenderDevice* device) {
  for (Texture2D* texture : liveTextures()) {
    if (texture->_device == device) texture->releaseHandle();
  }
}

}  // namespace engine
