/*
 * Checks that a folder lock shuts out a second process and is freed by release() or by the
 * holder's death: a forked child takes the lock and sleeps, while the parent tries to get it
 * before and after killing the child.
 */
#include "engine/storage/FolderLock.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// A second process is the case that matters: the lock must keep it out, and must go away with
// the holder however it ends.
TEST(FolderLockTest, ASecondProcessIsKeptOutUntilTheHolderDies) {
  const std::string folder = testing_support::freshDirForCurrentTest() + "/profile";
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    engine::FolderLock lock;
    std::string error;
    const char state = lock.acquire(folder, error) ? 'y' : 'n';
    // The child reports only after its attempt, so the parent, waiting in read(), cannot try the
    // lock too early.
    if (::write(ready[1], &state, 1) != 1) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  ::close(ready[1]);
  char state = 0;
  ASSERT_EQ(::read(ready[0], &state, 1), 1);
  ::close(ready[0]);
  ASSERT_EQ(state, 'y');

  engine::FolderLock lock;
  std::string error;
  EXPECT_FALSE(lock.acquire(folder, error));
  EXPECT_FALSE(lock.held());
  EXPECT_NE(error.find("in use"), std::string::npos) << error;
  // The refusal must name the holder's process id.
  EXPECT_NE(error.find("process " + std::to_string(holder)), std::string::npos) << error;

  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  error.clear();
  EXPECT_TRUE(lock.acquire(folder, error)) << error;
  EXPECT_TRUE(lock.held());
  lock.release();
  engine::FolderLock again;
  EXPECT_TRUE(again.acquire(folder, error)) << "released on request too: " << error;
}

}  // namespace
