/*
 * Converts between picture files and tightly packed RGBA pixels by way of SDL surfaces. Each
 * function frees the surfaces it makes on the paths that leave it, and reports failure through
 * `error`.
 */
#include "engine/platform/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {

bool decodeImage(const std::vector<uint8_t>& fileData, Image& out, std::string& error) {
  if (fileData.empty()) {
    error = "no data";
    return false;
  }
  SDL_RWops* stream = SDL_RWFromConstMem(fileData.data(), static_cast<int>(fileData.size()));
  // The 1 makes SDL_image close the stream, even when decoding fails.
  SDL_Surface* decoded = stream ? IMG_Load_RW(stream, 1) : nullptr;
  if (!decoded) {
    error = IMG_GetError();
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (!rgba) {
    error = SDL_GetError();
    return false;
  }
  out.width = rgba->w;
  out.height = rgba->h;
  size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
  out.rgba.resize(rowBytes * static_cast<size_t>(rgba->h));
  SDL_LockSurface(rgba);
  // Copied row by row because a surface may pad its rows: 3 pixels take 12 bytes, but the pitch
  // can be larger.
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(out.rgba.data() + rowBytes * static_cast<size_t>(y),
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y),
                rowBytes);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

bool savePng(const Image& image, const std::string& path, std::string& error) {
  // The surface below reads width * height * 4 bytes straight from the vector, so a shorter buffer
  // (under 16 bytes for 2x2) has to be refused first.
  if (image.empty() || image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    error = "empty image";
    return false;
  }
  // The surface only borrows the pixels; IMG_SavePNG reads them and nothing writes.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(image.rgba.data()), image.width, image.height, 32, image.width * 4,
      SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = SDL_GetError();
    return false;
  }
  bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!saved) error = IMG_GetError();
  SDL_FreeSurface(surface);
  return saved;
}

}  // namespace engine
