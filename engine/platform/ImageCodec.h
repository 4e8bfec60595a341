#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Pixels in memory: RGBA, 8 bits a channel, top row first, rows packed without padding.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  bool empty() const { return width <= 0 || height <= 0; }
};

// Decodes the contents of a PNG or JPEG file. False, with the reason in `error`, for anything that
// is not a readable picture.
bool decodeImage(const std::vector<uint8_t>& fileData, Image& out, std::string& error);

// Writes `image` as a PNG file. False, with the reason in `error`, when it cannot be written.
bool savePng(const Image& image, const std::string& path, std::string& error);

}  // namespace engine
