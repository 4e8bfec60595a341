/*
 * Appends lines to a size-limited file and shifts full files to numbered names. open() picks up
 * the size already on disk, write() keeps _size in step with each byte written, and rotate()
 * starts an empty file whenever the next line would not fit. After a failed open or rotation the
 * stream stays closed and write() does nothing.
 */
#include "engine/base/LogFile.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace engine {

bool LogFile::open(const std::string& path, std::size_t maxBytes, int keptFiles) {
  close();
  _path = path;
  // At least 1, so that _maxBytes - 1 in write() cannot wrap around.
  _maxBytes = maxBytes > 0 ? maxBytes : 1;
  _keptFiles = keptFiles > 0 ? keptFiles : 0;
  std::error_code ignored;
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ignored);
  const std::uintmax_t existing = fs::file_size(path, ignored);
  // A file that does not exist yet reports an error here and counts as empty.
  _size = ignored ? 0 : static_cast<std::size_t>(existing);
  if (_size >= _maxBytes) {
    rotate();
  } else {
    _out.open(path, std::ios::app | std::ios::binary);
  }
  return _out.is_open();
}

void LogFile::close() {
  if (_out.is_open()) _out.close();
  _size = 0;
}

void LogFile::write(const std::string& line) {
  if (!_out.is_open()) return;
  // A line is never split between two files; one that alone is too long is cut.
  const std::string text = line.size() + 1 > _maxBytes ? line.substr(0, _maxBytes - 1) : line;
  // The 1 is the line break. With a limit of 10 and _size 4, five characters still fit exactly;
  // six rotate first.
  if (_size + text.size() + 1 > _maxBytes) {
    rotate();
    if (!_out.is_open()) return;
  }
  _out << text << '\n';
  _out.flush();
  _size += text.size() + 1;
}

std::string LogFile::numbered(int index) const {
  return index == 0 ? _path : _path + "." + std::to_string(index);
}

void LogFile::rotate() {
  if (_out.is_open()) _out.close();
  std::error_code ignored;
  if (_keptFiles == 0) {
    fs::remove(_path, ignored);
  } else {
    fs::remove(numbered(_keptFiles), ignored);
    // Runs from the oldest down so each target name is already free: with 2 kept files, name.1
    // moves to name.2, then name to name.1. Going upwards would overwrite name.1 before it was
    // moved.
    for (int index = _keptFiles - 1; index >= 0; --index) {
      fs::rename(numbered(index), numbered(index + 1), ignored);
    }
  }
  // Truncating covers a rename that failed: the file still starts empty.
  _out.open(_path, std::ios::trunc | std::ios::binary);
  _size = 0;
}

}  // namespace engine
