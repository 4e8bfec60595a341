// Compares a PNG written by the program with a reference picture under tests/golden/expected/.
// Usage: compare_with_golden ACTUAL.png NAME [PERCENT]
// Exit status 0 when they match within the usual tolerance (or with at most PERCENT of the pixels
// off, for pictures full of the small rotated edges that renderers draw differently); otherwise 1,
// with the actual and difference pictures written next to the other golden-test output. When
// SDL_RENDER_DRIVER is "software" (the program then drew with SDL's software renderer) the
// reference is NAME_software, where the scene keeps one; scenes both renderers draw alike keep
// only NAME.
#include "support/GoldenImage.h"

#include "engine/platform/ImageCodec.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A percentage from 0 to 100 as a fraction.
bool readPercent(const char* text, double& fraction) {
  char* end = nullptr;
  double percent = std::strtod(text, &end);
  if (end == text || *end != '\0' || !(percent >= 0 && percent <= 100)) return false;
  fraction = percent / 100;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  testing_support::ImageTolerance tolerance;
  bool understood = argc == 3 || (argc == 4 && readPercent(argv[3], tolerance.maxMismatchFraction));
  if (!understood) {
    std::fprintf(stderr, "usage: %s ACTUAL.png NAME [PERCENT]\n", argv[0]);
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
  ::testing::AssertionResult result = testing_support::matchesGolden(actual, name, tolerance);
  if (!result) {
    std::fprintf(stderr, "%s\n", result.message());
    return 1;
  }
  std::printf("%s matches the reference %s\n", argv[1], name.c_str());
  return 0;
}
