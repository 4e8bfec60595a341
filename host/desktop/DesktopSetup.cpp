/*
 * Settles where a run keeps its profile and log, where its data comes from and how its window
 * opens. The caller works out the profile folder first and passes it on, as the log and the window
 * state both live inside it. Logging starts before the data search so that the search's outcome
 * reaches the log file.
 */
#include "DesktopSetup.h"

#include "DataDirectory.h"

#include "engine/base/Log.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/resources/FileUtils.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <cstdlib>
#include <filesystem>

namespace {

constexpr const char* kLogFileName = "gearfall.log";

std::string executableDirectory() {
  // SDL gives the caller ownership of this string, so it is copied and then released with
  // SDL_free. Null becomes an empty string, because building a std::string from null is undefined.
  char* base = SDL_GetBasePath();
  if (!base) return std::string();
  std::string dir(base);
  SDL_free(base);
  return dir;
}

std::string windowStatePath(const std::string& profileDir) {
  return (std::filesystem::path(profileDir) / WindowState::kFileName).string();
}

}  // namespace

std::string profileDirectory(const CommandLineOptions& options) {
  return options.profileDir.empty() ? engine::defaultUserDataDir() : options.profileDir;
}

void startLogging(const CommandLineOptions& options, const std::string& profileDir) {
  engine::setTerminalLogLevel(options.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
  engine::openLogFile((std::filesystem::path(profileDir) / kLogFileName).string());
  // Marks where each run begins in a file that holds several.
  engine::log("gearfall %s started", GEARFALL_VERSION);
}

void stopLogging() { engine::closeLogFile(); }

bool useDataDirectory(const CommandLineOptions& options) {
  const DataDirectorySearch search = findDataDirectory(options.dataDir, std::getenv("GEARFALL_DATA_DIR"),
                                                       executableDirectory(), GEARFALL_INSTALLED_DATA_FROM_BIN);
  if (!search.ok()) {
    const std::string message = search.failureMessage();
    engine::logError("%s", message.c_str());
    if (!options.headless) engine::showMessageBox("Gearfall Siege", message);
    return false;
  }
  engine::log("data folder: %s", search.found.c_str());
  engine::FileUtils::getInstance()->addSearchPath(search.found);
  return true;
}

WindowState windowToOpen(const CommandLineOptions& options, const std::string& profileDir) {
  WindowState window;
  if (!options.headless) window.load(windowStatePath(profileDir));
  // The flags are laid over the saved state. With 1600x900 fullscreen saved, --window 1024x768
  // gives a plain 1024x768 window; adding --fullscreen makes it fullscreen again, because that
  // test comes last.
  if (options.hasWindowSize || options.headless) {
    window.width = options.windowWidth;
    window.height = options.windowHeight;
    // A size asked for is a window of that size.
    window.fullscreen = false;
  }
  if (options.fullscreen) window.fullscreen = true;
  return window;
}

void rememberWindow(engine::Backend& backend, const std::string& profileDir) {
  // Only an SdlBackend has a placement to store. For another backend the cast gives null and the
  // saved file stays untouched.
  auto* window = dynamic_cast<engine::SdlBackend*>(&backend);
  if (!window) return;
  const engine::WindowPlacement placement = window->placement();
  WindowState state;
  state.width = placement.width;
  state.height = placement.height;
  state.fullscreen = placement.fullscreen;
  state.save(windowStatePath(profileDir));
}
