/*
 * Asks SDL for the per-user folder and hands it back as a string.
 */
#include "engine/platform/DataPaths.h"

#include "engine/base/Log.h"

#include <SDL_filesystem.h>
#include <SDL_error.h>
#include <SDL_stdinc.h>

namespace engine {

std::string defaultUserDataDir() {
  char* path = SDL_GetPrefPath("gearfall", "GearfallSiege");
  if (!path) {
    logWarning("defaultUserDataDir: no per-user folder (%s); using the working directory", SDL_GetError());
    return ".";
  }
  std::string dir(path);
  // SDL allocated the path, so it is freed once copied.
  SDL_free(path);
  return dir;
}

}  // namespace engine
