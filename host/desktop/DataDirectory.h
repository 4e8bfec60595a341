#pragma once

#include <string>
#include <vector>

// Finding the folder of the game's pictures, fonts and sounds from wherever the program starts.
// The folder is looked for beside the executable, not in the working directory, so a menu entry,
// a terminal in any folder and the test runner all find the same files:
//   1. the --data-dir flag, when given (only there: a wrong override must not silently pick
//      another copy);
//   2. else the GEARFALL_DATA_DIR environment variable, when set and not empty (likewise);
//   3. else "assets" beside the executable (a build tree links the repository's folder there);
//   4. else the installed folder, `installedFromBin` relative to the executable's folder
//      ("../share/gearfall" for an FHS install).
// A folder counts when it holds kDataMarker, the picture the game draws first.
struct DataDirectorySearch {
  static constexpr const char* kDataMarker = "pixel.png";

  struct Place {
    std::string folder;
    std::string source;  // "--data-dir", "GEARFALL_DATA_DIR", "beside the program", "installed"
  };

  std::string found;          // empty when no place holds the data
  std::vector<Place> tried;   // every place looked at, in order

  bool ok() const { return !found.empty(); }
  // For the player: what is missing, every place looked at, and how to point the game at it.
  std::string failureMessage() const;
};

// `executableDir` is the folder of the running program, with or without a trailing '/'
// (SDL_GetBasePath); `environmentValue` may be null.
DataDirectorySearch findDataDirectory(const std::string& flagValue, const char* environmentValue,
                                      const std::string& executableDir,
                                      const std::string& installedFromBin);
