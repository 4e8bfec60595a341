#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Raw file access for FileUtils. Goes through SDL's file streams, which on Android also reach the
// app's packaged assets, so the portable lookup code never needs to know where files live.

// True when `path` names a readable file (not a folder).
bool platformFileExists(const std::string& path);
// Reads the whole file; false when it cannot be opened or read.
bool platformReadFile(const std::string& path, std::vector<uint8_t>& out);

}  // namespace engine
