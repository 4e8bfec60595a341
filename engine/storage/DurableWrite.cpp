#include "engine/storage/DurableWrite.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace engine {

namespace {

// Call first thing after the failing system call, before anything can overwrite errno.
std::string describe(const char* step, const std::string& path) {
  const int failure = errno;
  return std::string(step) + " " + path + ": " + std::strerror(failure);
}

bool writeAll(int fd, const std::string& contents) {
  const char* data = contents.data();
  size_t left = contents.size();
  while (left > 0) {
    ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  return true;
}

// Writes and syncs the whole temporary file; the descriptor is closed in every case.
bool writeSyncedFile(const std::string& path, const std::string& contents, std::string& error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = describe("cannot create", path);
    return false;
  }
  bool ok = writeAll(fd, contents);
  if (!ok) error = describe("cannot write", path);
  if (ok && ::fsync(fd) != 0) {
    error = describe("cannot sync", path);
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    error = describe("cannot close", path);
    ok = false;
  }
  return ok;
}

// Makes a completed rename durable. Some file systems cannot sync a folder (EINVAL); the rename
// is then as durable as that file system allows, which is not an error of ours.
bool syncFolder(const std::string& folder, std::string& error) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = describe("cannot open folder", folder);
    return false;
  }
  bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  if (!ok) error = describe("cannot sync folder", folder);
  ::close(fd);
  return ok;
}

}  // namespace

std::string temporaryPathFor(const std::string& path) { return path + ".tmp"; }

bool writeFileDurably(const std::string& path, const std::string& contents, std::string& error) {
  fs::path folder = fs::path(path).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = "cannot create folder " + folder.string() + ": " + ec.message();
    return false;
  }
  const std::string temporary = temporaryPathFor(path);
  if (!writeSyncedFile(temporary, contents, error)) {
    ::unlink(temporary.c_str());
    return false;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    error = describe("cannot rename the new contents onto", path);
    ::unlink(temporary.c_str());
    return false;
  }
  return syncFolder(folder.string(), error);
}

}  // namespace engine
