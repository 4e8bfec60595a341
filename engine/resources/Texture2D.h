#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class RenderDevice;
struct Image;

// A picture uploaded to the graphics device. Made by the TextureCache, which keeps it until purged,
// or made in code from pixels.
//
// A texture is made on the device the TextureCache is bound to. Without a bound device (logic tests
// that only measure sprites) it has its size but no device handle and draws nothing. When the
// bound device changes or is reset, every live texture is rebuilt: from its file, or from the pixels
// it was made from, which a code-made texture keeps for that purpose.
class Texture2D : public Ref {
 public:
  ~Texture2D() override;

  // A texture from RGBA pixels (top row first); autoreleased, null for an empty image.
  static Texture2D* createWithImage(const Image& image);
  static Texture2D* createWithPixels(const uint8_t* rgba, int width, int height);

  int pixelsWide() const { return _pixelsWide; }
  int pixelsHigh() const { return _pixelsHigh; }
  // Size in points; points are device pixels, so this equals the pixel size.
  Size contentSize() const { return Size(static_cast<float>(_pixelsWide), static_cast<float>(_pixelsHigh)); }
  // The file the texture was read from (lookup name), empty for generated textures.
  const std::string& path() const { return _path; }
  // Where that file was found when the texture was made; reloads read this file.
  const std::string& fullPath() const { return _fullPath; }

  // A white copy with the same alpha, drawn additively to add a colour offset (hit flashes). A
  // file's texture makes it as it loads, from the pixels already decoded; a texture made in code
  // makes it from its own pixels on first use. The file is never read for it. Null if it cannot
  // be made.
  Texture2D* silhouette();

  // Backend handle (an SDL_Texture* inside platform/); opaque everywhere else. Null without a device.
  void* handle() const { return _handle; }

  // Uploads the texture again on the bound device (after a device reset). False, with a log line,
  // when its file can no longer be read; the texture then draws nothing.
  bool reload();

  // Rebuilds every live texture on the bound device (see the class comment).
  static void reloadAll();
  // Drops every handle made on `device`; a device calls this as it closes, so that no texture
  // outlives the renderer it points into.
  static void releaseTexturesOf(RenderDevice* device);

 private:
  friend class TextureCache;
  Texture2D();

  // `data`: the file's contents, read from `fullPath` by the cache.
  bool initWithFileData(const std::string& name, const std::string& fullPath, const std::vector<uint8_t>& data);
  bool initWithImage(const Image& image);
  bool upload(const Image& image);
  void makeSilhouette(const Image& image);
  void releaseHandle();
  bool readImage(Image& out) const;
  bool decodeFileData(const std::vector<uint8_t>& data, Image& out) const;

  int _pixelsWide = 0;
  int _pixelsHigh = 0;
  std::string _path;
  std::string _fullPath;
  void* _handle = nullptr;
  RenderDevice* _device = nullptr;  // the device that made _handle
  std::vector<uint8_t> _pixels;     // code-made textures only
  RefPtr<Texture2D> _silhouette;
  // A silhouette keeps no pixels of its own: the texture it belongs to uploads it again on reload.
  bool _isSilhouette = false;
};

}  // namespace engine
