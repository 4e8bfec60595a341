/*
 * Gives each test process its own output folder and each test an empty folder inside it.
 */
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testing_support {

std::string outputDir() {
  // Worked out once per process, so later changes to the environment variable have no effect. The
  // process id keeps parallel runs apart.
  static const std::string dir = [] {
    const char* base = std::getenv("GEARFALL_TEST_OUTPUT");
    fs::path path = base ? fs::path(base) : fs::temp_directory_path() / "gearfall-tests";
    path /= "pid-" + std::to_string(::getpid());
    fs::create_directories(path);
    return path.string();
  }();
  return dir;
}

std::string freshDirForCurrentTest() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "no-test";
  for (char& c : name) {
    // Parameterised tests have slashes in their names, which would make nested folders: "A/B.c/0"
    // becomes "A_B.c_0".
    if (c == '/') c = '_';
  }
  fs::path path = fs::path(outputDir()) / name;
  // A second call in the same test also wipes what the first call's folder held.
  fs::remove_all(path);
  fs::create_directories(path);
  return path.string();
}

}  // namespace testing_support
