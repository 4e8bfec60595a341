#pragma once

#include <string>

namespace testing_support {

// Folder for files a test writes (screenshots, stores, logs). It is created on first use and is
// unique to the running test program, so parallel CTest runs do not trample each other.
std::string outputDir();

// A fresh, empty folder below outputDir() named after the current test.
std::string freshDirForCurrentTest();

}  // namespace testing_support
