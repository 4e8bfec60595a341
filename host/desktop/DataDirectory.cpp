/*
 * Lists the candidate folders first, then probes them in order and keeps the first that holds the
 * marker file. The list stays in the result, so failureMessage can show the player where the
 * search went.
 */
#include "DataDirectory.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The error_code overload makes a missing or unreadable folder answer false instead of throwing.
bool holdsData(const std::string& folder) {
  std::error_code ignored;
  return fs::is_regular_file(fs::path(folder) / DataDirectorySearch::kDataMarker, ignored);
}

// "/opt/game/bin/../share/gearfall" reads better as "/opt/game/share/gearfall" in a message.
std::string tidy(const fs::path& path) { return path.lexically_normal().string(); }

}  // namespace

DataDirectorySearch findDataDirectory(const std::string& flagValue, const char* environmentValue,
                                      const std::string& executableDir,
                                      const std::string& installedFromBin) {
  DataDirectorySearch search;
  if (!flagValue.empty()) {
    search.tried.push_back({flagValue, "--data-dir"});
  } else if (environmentValue && *environmentValue) {
    search.tried.push_back({environmentValue, "GEARFALL_DATA_DIR"});
  } else if (!executableDir.empty()) {
    search.tried.push_back({tidy(fs::path(executableDir) / "assets"), "beside the program"});
    // fs::path's '/' lets an absolute installedFromBin replace the executable's folder altogether.
    search.tried.push_back({tidy(fs::path(executableDir) / installedFromBin), "installed"});
  }
  for (const DataDirectorySearch::Place& place : search.tried) {
    if (holdsData(place.folder)) {
      // Stopping here means `tried` may still hold a later place that was not probed.
      search.found = place.folder;
      break;
    }
  }
  return search;
}

std::string DataDirectorySearch::failureMessage() const {
  std::string text = "Gearfall Siege cannot find its pictures, fonts and sounds (no ";
  text += kDataMarker;
  text += " in any of these folders):\n";
  for (const Place& place : tried) text += "  " + place.folder + " (" + place.source + ")\n";
  // Reached only with no flag, no variable and an empty executableDir.
  if (tried.empty()) text += "  (none: the program's own folder is unknown)\n";
  text += "Reinstall the game, or name the folder with --data-dir DIR or GEARFALL_DATA_DIR=DIR.";
  return text;
}
