#include "engine/base/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

// Straight to stderr, not through the log: the log's sink may be what is broken.
void assertFailed(const char* condition, const char* message, const char* file, int line) {
  std::fprintf(stderr, "engine check failed: %s (%s) at %s:%d\n", message, condition, file, line);
  std::fflush(stderr);
  std::abort();
}

}  // namespace engine
