#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <string>

namespace engine {

// A picture uploaded to the graphics device. Made by the TextureCache, which keeps it until purged.
class Texture2D : public Ref {
 public:
  ~Texture2D() override;

  int pixelsWide() const { return _pixelsWide; }
  int pixelsHigh() const { return _pixelsHigh; }
  // Size in points; points are device pixels, so this equals the pixel size.
  Size contentSize() const { return Size(static_cast<float>(_pixelsWide), static_cast<float>(_pixelsHigh)); }
  // The file the texture was read from (lookup name), empty for generated textures.
  const std::string& path() const { return _path; }

  // A white copy with the same alpha, made once on first use; drawn additively to add a colour
  // offset (hit flashes). Null if it cannot be made.
  Texture2D* silhouette();

  // Backend handle (an SDL_Texture* inside platform/); opaque everywhere else.
  void* handle() const { return _handle; }

 private:
  friend class TextureCache;
  friend class TextureFactory;
  Texture2D() = default;

  int _pixelsWide = 0;
  int _pixelsHigh = 0;
  std::string _path;
  void* _handle = nullptr;
  RefPtr<Texture2D> _silhouette;
};

}  // namespace engine
