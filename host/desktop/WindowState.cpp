/*
 * Reads and writes the window state as lines of a key and a number. load() changes only the fields
 * whose lines pass the range check, so defaults survive a damaged file, and save() writes the same
 * keys that load() looks for.
 */
#include "WindowState.h"

#include "engine/base/Log.h"
#include "engine/storage/DurableWrite.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

constexpr long kLargestSide = 16384;

bool readNumber(const std::string& text, long minimum, long maximum, long& out) {
  // strtol sets errno on overflow but does not clear it on success. The checks below also refuse
  // "720p", which stops before the end, and empty text, which would otherwise count as 0.
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || errno != 0 || *end != '\0' || value < minimum || value > maximum) return false;
  out = value;
  return true;
}

}  // namespace

bool WindowState::load(const std::string& path) {
  std::ifstream in(path);
  if (!in) return false;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string key, value;
    words >> key >> value;
    long number = 0;
    if (key == "width" && readNumber(value, 1, kLargestSide, number)) {
      width = static_cast<int>(number);
    } else if (key == "height" && readNumber(value, 1, kLargestSide, number)) {
      height = static_cast<int>(number);
    } else if (key == "fullscreen" && readNumber(value, 0, 1, number)) {
      fullscreen = number == 1;
    } else if (!key.empty()) {
      engine::logWarning("%s: line \"%s\" ignored", path.c_str(), line.c_str());
    }
  }
  return true;
}

bool WindowState::save(const std::string& path) const {
  std::string error;
  const std::string text = "width " + std::to_string(width) + "\nheight " + std::to_string(height) +
                           "\nfullscreen " + (fullscreen ? "1" : "0") + "\n";
  if (engine::writeFileDurably(path, text, error)) return true;
  engine::logWarning("the window's size is not kept for the next run: %s", error.c_str());
  return false;
}
