#include "engine/platform/PlatformFiles.h"

#include <SDL_rwops.h>

namespace engine {

bool platformFileExists(const std::string& path) {
  SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
  if (!stream) return false;
  // A folder opens like a file on Linux; it is told apart by failing its first read.
  char first = 0;
  bool readable = SDL_RWsize(stream) == 0 || SDL_RWread(stream, &first, 1, 1) == 1;
  SDL_RWclose(stream);
  return readable;
}

bool platformReadFile(const std::string& path, std::vector<uint8_t>& out) {
  out.clear();
  SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
  if (!stream) return false;
  // Read in chunks rather than trusting the reported size: a folder reports an absurd one.
  Sint64 reported = SDL_RWsize(stream);
  uint8_t chunk[64 * 1024];
  size_t got = 0;
  while ((got = SDL_RWread(stream, chunk, 1, sizeof chunk)) > 0) {
    out.insert(out.end(), chunk, chunk + got);
  }
  SDL_RWclose(stream);
  bool complete = reported >= 0 && static_cast<Sint64>(out.size()) == reported;
  if (!complete) out.clear();
  return complete;
}

}  // namespace engine
