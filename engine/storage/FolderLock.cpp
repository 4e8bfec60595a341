#include "engine/storage/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace engine {

namespace {

// The process id the holder wrote, as text; empty when it cannot be read.
std::string holderOf(int fd) {
  char buffer[32] = {};
  const ssize_t got = ::pread(fd, buffer, sizeof buffer - 1, 0);
  if (got <= 0) return {};
  std::string text(buffer, static_cast<size_t>(got));
  return text.substr(0, text.find_first_not_of("0123456789"));
}

void writeOwnId(int fd) {
  const std::string id = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    // Only the message of a later program reads it; a failed write costs nothing more.
    [[maybe_unused]] ssize_t written = ::pwrite(fd, id.data(), id.size(), 0);
  }
}

}  // namespace

FolderLock::~FolderLock() { release(); }

bool FolderLock::acquire(const std::string& folder, std::string& error) {
  release();
  std::error_code ec;
  fs::create_directories(folder, ec);
  const std::string path = (fs::path(folder) / kFileName).string();
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot lock the profile folder " + folder + ": " + std::strerror(errno);
    return false;
  }
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const int failure = errno;
    if (failure == EWOULDBLOCK) {
      const std::string holder = holderOf(fd);
      error = "the profile folder " + folder + " is in use by another running copy of the game" +
              (holder.empty() ? "" : " (process " + holder + ")");
    } else {
      error = "cannot lock the profile folder " + folder + ": " + std::strerror(failure);
    }
    ::close(fd);
    return false;
  }
  writeOwnId(fd);
  _fd = fd;
  return true;
}

void FolderLock::release() {
  if (_fd < 0) return;
  ::close(_fd);  // closing the only descriptor drops the lock
  _fd = -1;
}

}  // namespace engine
