#pragma once

#include "engine/base/Math.h"
#include "engine/platform/ImageCodec.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace testing_support {

// How far a picture may stray from its reference. Renderers differ a little at the edges of
// rotated or scaled quads (rasterisation rules, filtering), so a pixel matches when each of its
// channels is within `channelTolerance`, and the picture matches when at most
// `maxMismatchFraction` of its pixels do not.
struct ImageTolerance {
  int channelTolerance = 8;
  double maxMismatchFraction = 0.01;
};

// Compares `actual` with tests/golden/expected/<name>.png. On a mismatch it writes
// <output>/golden/actual/<name>.png and <output>/golden/difference/<name>.png (mismatching pixels
// in red over a dimmed copy of the reference) and names both in the failure message.
// With GEARFALL_UPDATE_GOLDEN=1 in the environment it (re)writes the reference instead and passes.
::testing::AssertionResult matchesGolden(const engine::Image& actual, const std::string& name,
                                         ImageTolerance tolerance = ImageTolerance());

// SDL's software renderer samples scaled pictures by the nearest pixel, the GPU renderer blends
// neighbours, so a scene full of scaled sprites keeps one reference per renderer: `name` for the
// GPU renderer, `name`_software for the software one (the 32-bit ARM runs draw with it).
std::string goldenNameFor(const std::string& name, bool softwareRenderer);

// The pixel at (x, y), top row first.
engine::Color4B pixelAt(const engine::Image& image, int x, int y);

// True when every channel of `actual` is within `tolerance` of `expected`; for EXPECT_PRED3.
bool colorNear(engine::Color4B actual, engine::Color4B expected, int tolerance);

}  // namespace testing_support

namespace engine {
// Lets GoogleTest print colours in failure messages.
void PrintTo(const Color4B& color, std::ostream* out);
}  // namespace engine
