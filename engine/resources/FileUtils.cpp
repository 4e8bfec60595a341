/*
 * Turns a file name into contents or a path by trying it under each search path in turn and then
 * as given. Existence checks and whole-file reads build the same order of candidates, but a read
 * also moves past a file that exists and cannot be read. Text is read through the byte reader. The
 * search list belongs to one instance made on first use, and lookups leave it unchanged.
 */
#include "engine/resources/FileUtils.h"

#include "engine/platform/PlatformFiles.h"

namespace engine {

namespace {

FileUtils* gInstance = nullptr;

bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// Adds a slash only where the folder lacks one: "assets" and "assets/" both give "assets/a.png".
std::string joinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
  if (!gInstance) gInstance = new FileUtils();
  return gInstance;
}

void FileUtils::destroyInstance() {
  delete gInstance;
  gInstance = nullptr;
}

void FileUtils::addSearchPath(const std::string& path) {
  for (const std::string& existing : _searchPaths) {
    if (existing == path) return;
  }
  _searchPaths.push_back(path);
}

void FileUtils::clearSearchPaths() { _searchPaths.clear(); }

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
  if (filename.empty()) return std::string();
  if (!isAbsolute(filename)) {
    for (const std::string& folder : _searchPaths) {
      std::string candidate = joinPath(folder, filename);
      if (platformFileExists(candidate)) return candidate;
    }
  }
  return platformFileExists(filename) ? filename : std::string();
}

bool FileUtils::isFileExist(const std::string& filename) const {
  return !fullPathForFilename(filename).empty();
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename, bool* ok,
                                                std::string* fullPath) const {
  std::vector<uint8_t> data;
  std::vector<std::string> candidates;
  if (!filename.empty() && !isAbsolute(filename)) {
    for (const std::string& folder : _searchPaths) candidates.push_back(joinPath(folder, filename));
  }
  if (!filename.empty()) candidates.push_back(filename);
  for (const std::string& candidate : candidates) {
    // A failed read passes the turn to the next candidate, so an unreadable file in an early
    // folder does not hide a readable one further on.
    if (!platformReadFile(candidate, data)) continue;
    if (ok) *ok = true;
    if (fullPath) *fullPath = candidate;
    return data;
  }
  if (ok) *ok = false;
  if (fullPath) fullPath->clear();
  return data;
}

std::vector<uint8_t> FileUtils::getDataAtFullPath(const std::string& fullPath, bool* ok) const {
  std::vector<uint8_t> data;
  // An empty path counts as a failed read without the platform being asked.
  bool read = !fullPath.empty() && platformReadFile(fullPath, data);
  if (ok) *ok = read;
  return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename, bool* ok) const {
  std::vector<uint8_t> data = getDataFromFile(filename, ok);
  return std::string(data.begin(), data.end());
}

}  // namespace engine
