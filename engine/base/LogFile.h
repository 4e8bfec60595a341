#pragma once

#include <cstddef>
#include <fstream>
#include <string>

namespace engine {

// An append-only text file that never grows without bound. When a line would take the file past
// `maxBytes`, the file is rotated: "name" becomes "name.1", "name.1" becomes "name.2" and so on up
// to `keptFiles` old files; the oldest is dropped. A file already too big is rotated when opened,
// so every run starts with room. At most (keptFiles + 1) * maxBytes bytes are kept in all (a
// single line longer than maxBytes is cut to fit).
class LogFile {
 public:
  static constexpr std::size_t kDefaultMaxBytes = 1024 * 1024;
  static constexpr int kDefaultKeptFiles = 2;

  LogFile() = default;
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Creates the file's folder when needed. False when the file cannot be opened for appending.
  bool open(const std::string& path, std::size_t maxBytes = kDefaultMaxBytes,
            int keptFiles = kDefaultKeptFiles);
  void close();
  bool isOpen() const { return _out.is_open(); }
  const std::string& path() const { return _path; }

  // Appends `line` and a line break, flushed at once so a crash loses nothing already logged.
  void write(const std::string& line);

 private:
  void rotate();
  std::string numbered(int index) const;

  std::string _path;
  std::size_t _maxBytes = kDefaultMaxBytes;
  int _keptFiles = kDefaultKeptFiles;
  std::size_t _size = 0;
  std::ofstream _out;
};

}  // namespace engine
