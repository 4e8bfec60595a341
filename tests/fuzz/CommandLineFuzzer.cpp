// The program's arguments as arbitrary bytes, split at NUL as argv arrives: the parser answers
// options or a complaint, and options it accepts stay within the ranges the program relies on.

#include "FuzzCheck.h"

#include "CommandLine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args;
  std::string arg;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] != '\0') {
      arg += static_cast<char>(data[i]);
      continue;
    }
    args.push_back(arg);
    arg.clear();
  }
  if (size > 0) args.push_back(arg);
  const CommandLineResult result = parseCommandLine(args);
  if (!result.ok()) return 0;
  const CommandLineOptions& options = result.options;
  FUZZ_CHECK(options.frames == -1 || options.frames >= 1);
  FUZZ_CHECK(options.windowWidth >= 1 && options.windowWidth <= 16384);
  FUZZ_CHECK(options.windowHeight >= 1 && options.windowHeight <= 16384);
  FUZZ_CHECK(options.bannerHeight >= 0 && options.bannerHeight <= 16384);
  return 0;
}
