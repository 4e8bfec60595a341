#pragma once

#include <string>

namespace engine {

// Keeps a second program off a folder, so two programs never write the same store (they would
// share its temporary file and lose each other's writes). The lock is the operating system's
// lock on a small file in the folder: it goes away with the process that holds it, however that
// process ends, so a crash never leaves the folder locked. The file holds the holder's process id
// for the message the next program gives.
class FolderLock {
 public:
  static constexpr const char* kFileName = "gearfall.lock";

  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the lock on `folder`, creating the folder when needed. False when another process holds
  // it or the lock file cannot be made; `error` then says so in words for the player.
  bool acquire(const std::string& folder, std::string& error);
  bool held() const { return _fd >= 0; }
  void release();

 private:
  int _fd = -1;
};

}  // namespace engine
