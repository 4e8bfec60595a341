// Compares a PNG written by the program with a reference picture under tests/golden/expected/.
// Usage: compare_with_golden ACTUAL.png NAME
// Exit status 0 when they match within the usual tolerance; otherwise 1, with the actual and
// difference pictures written next to the other golden-test output. When SDL_RENDER_DRIVER is
// "software" (the program then drew with SDL's software renderer) the reference is NAME_software,
// where the scene keeps one; scenes both renderers draw alike keep only NAME.
#include "support/GoldenImage.h"

#include "engine/platform/ImageCodec.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ACTUAL.png NAME\n", argv[0]);
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  engine::Image actual;
  std::string error;
  if (!engine::decodeImage(bytes, actual, error)) {
    std::fprintf(stderr, "cannot read %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  const char* driver = std::getenv("SDL_RENDER_DRIVER");
  const bool software = driver && std::string(driver) == "software";
  const std::string softwareName = testing_support::goldenNameFor(argv[2], true);
  const bool hasSoftwareReference = std::filesystem::exists(std::string(GEARFALL_SOURCE_DIR) +
                                                            "/tests/golden/expected/" + softwareName + ".png");
  const std::string name = software && hasSoftwareReference ? softwareName : std::string(argv[2]);
  ::testing::AssertionResult result = testing_support::matchesGolden(actual, name);
  if (!result) {
    std::fprintf(stderr, "%s\n", result.message());
    return 1;
  }
  std::printf("%s matches the reference %s\n", argv[1], name.c_str());
  return 0;
}
