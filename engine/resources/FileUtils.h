#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Finds the files the game reads by relative name ("level/ground.png") through an ordered list of
// search paths, and reads them whole. On desktop the paths are folders relative to the working
// directory; on Android the same names resolve inside the app's assets.
class FileUtils {
 public:
  static FileUtils* getInstance();
  static void destroyInstance();

  // Appends a search path (e.g. "assets"); lookups try the paths in the order they were added,
  // then the name as given. A path already in the list is not added again. An absolute name is
  // only tried as given.
  void addSearchPath(const std::string& path);
  const std::vector<std::string>& searchPaths() const { return _searchPaths; }
  void clearSearchPaths();

  // The path at which `filename` exists, or empty when it is found nowhere.
  std::string fullPathForFilename(const std::string& filename) const;
  bool isFileExist(const std::string& filename) const;
  // Whole file contents; empty (and `ok` false when given) when the file is missing or unreadable.
  std::string getStringFromFile(const std::string& filename, bool* ok = nullptr) const;
  // Reads the first file of the lookup order that can be read, opening each candidate once
  // (no separate existence check); `fullPath`, when given, receives where it was found.
  std::vector<uint8_t> getDataFromFile(const std::string& filename, bool* ok = nullptr,
                                       std::string* fullPath = nullptr) const;
  // Whole contents of the file at `fullPath` exactly (a path fullPathForFilename() gave), without
  // searching again.
  std::vector<uint8_t> getDataAtFullPath(const std::string& fullPath, bool* ok = nullptr) const;

 private:
  std::vector<std::string> _searchPaths;
};

}  // namespace engine
