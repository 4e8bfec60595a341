/*
 * Compares rendered pictures with stored references, pixel by pixel, and leaves evidence on disk
 * when they differ. matchesGolden() either rewrites the reference or loads it, checks the size,
 * counts the pixels out of tolerance and judges their share of the picture. While counting it also
 * paints the difference picture, which is saved only on failure. colorNear() applies the same
 * channel test to single colours.
 */
#include "support/GoldenImage.h"

#include "support/TestPaths.h"

#include "engine/platform/PlatformFiles.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>

namespace fs = std::filesystem;

namespace testing_support {

namespace {

std::string expectedPath(const std::string& name) {
  return std::string(GEARFALL_SOURCE_DIR) + "/tests/golden/expected/" + name + ".png";
}

bool loadPng(const std::string& path, engine::Image& image, std::string& error) {
  std::vector<uint8_t> data;
  if (!engine::platformReadFile(path, data)) {
    error = "cannot read " + path;
    return false;
  }
  return engine::decodeImage(data, image, error);
}

// Returns text for a failure message: the path written, or the reason in brackets when saving
// fails, so a failed save does not hide the mismatch itself.
std::string writeOutput(const engine::Image& image, const std::string& kind, const std::string& name) {
  fs::path folder = fs::path(outputDir()) / "golden" / kind;
  fs::create_directories(folder);
  std::string path = (folder / (name + ".png")).string();
  std::string error;
  return engine::savePng(image, path, error) ? path : "(not written: " + error + ")";
}

// Alpha counts like the colour channels. With tolerance 8, values 100 and 108 match, while 100 and
// 109 do not.
bool channelsNear(const uint8_t* a, const uint8_t* b, int tolerance) {
  for (int c = 0; c < 4; ++c) {
    if (std::abs(int(a[c]) - int(b[c])) > tolerance) return false;
  }
  return true;
}

}  // namespace

std::string goldenNameFor(const std::string& name, bool softwareRenderer) {
  return softwareRenderer ? name + "_software" : name;
}

engine::Color4B pixelAt(const engine::Image& image, int x, int y) {
  // A point outside the picture reads as transparent black, which a caller cannot tell from a real
  // pixel of that colour.
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return engine::Color4B(0, 0, 0, 0);
  // Rows are packed without padding, four bytes per pixel: in a picture 480 wide, (2, 1) starts at
  // byte (480 + 2) * 4 = 1928.
  const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4];
  return engine::Color4B(p[0], p[1], p[2], p[3]);
}

bool colorNear(engine::Color4B actual, engine::Color4B expected, int tolerance) {
  const uint8_t a[4] = {actual.r, actual.g, actual.b, actual.a};
  const uint8_t e[4] = {expected.r, expected.g, expected.b, expected.a};
  return channelsNear(a, e, tolerance);
}

::testing::AssertionResult matchesGolden(const engine::Image& actual, const std::string& name,
                                         ImageTolerance tolerance) {
  std::string error;
  const char* update = std::getenv("GEARFALL_UPDATE_GOLDEN");
  // Only the exact value "1" rewrites references; any other value, or none, compares as usual.
  if (update && std::string(update) == "1") {
    fs::create_directories(fs::path(expectedPath(name)).parent_path());
    if (!engine::savePng(actual, expectedPath(name), error)) {
      return ::testing::AssertionFailure() << "cannot write the reference: " << error;
    }
    return ::testing::AssertionSuccess() << "reference rewritten";
  }
  engine::Image expected;
  if (!loadPng(expectedPath(name), expected, error)) {
    return ::testing::AssertionFailure() << "no reference picture (" << error << "); actual written to "
                                         << writeOutput(actual, "actual", name);
  }
  // Sizes must agree before the loop, which uses one index for both pixel buffers.
  if (expected.width != actual.width || expected.height != actual.height) {
    return ::testing::AssertionFailure() << "size " << actual.width << "x" << actual.height << ", reference "
                                         << expected.width << "x" << expected.height << "; actual written to "
                                         << writeOutput(actual, "actual", name);
  }
  // Starting from the reference gives the difference picture its size and the colours to be
  // dimmed.
  engine::Image difference = expected;
  size_t mismatches = 0;
  for (size_t i = 0; i < actual.rgba.size(); i += 4) {
    uint8_t* d = &difference.rgba[i];
    if (channelsNear(&actual.rgba[i], &expected.rgba[i], tolerance.channelTolerance)) {
      // Matching pixels keep a quarter of their brightness, so 200 becomes 50 and the red ones
      // stand out.
      d[0] = static_cast<uint8_t>(d[0] / 4);
      d[1] = static_cast<uint8_t>(d[1] / 4);
      d[2] = static_cast<uint8_t>(d[2] / 4);
    } else {
      ++mismatches;
      d[0] = 255;
      d[1] = d[2] = 0;
    }
    // Made opaque so that marks show even where the reference is transparent.
    d[3] = 255;
  }
  size_t pixels = actual.rgba.size() / 4;
  // The limit is inclusive: at 480x320 there are 153600 pixels, and a fraction of 0.01 lets 1536
  // of them differ.
  if (static_cast<double>(mismatches) <= tolerance.maxMismatchFraction * static_cast<double>(pixels)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << mismatches << " of " << pixels << " pixels differ by more than "
                                       << tolerance.channelTolerance << "; actual: " << writeOutput(actual, "actual", name)
                                       << ", difference: " << writeOutput(difference, "difference", name);
}

}  // namespace testing_support

namespace engine {

// The channels are cast to int because a stream would print bytes as characters.
void PrintTo(const Color4B& color, std::ostream* out) {
  *out << "(" << int(color.r) << ", " << int(color.g) << ", " << int(color.b) << ", " << int(color.a) << ")";
}

}  // namespace engine
