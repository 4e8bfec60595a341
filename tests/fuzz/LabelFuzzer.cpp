// A label on a shipped font given arbitrary bytes as text (UTF-8 or not) and odd wrap widths:
// it always lays out and draws, whatever the text.

#include "FuzzCheck.h"
#include "LabelCheck.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/resources/BMFontConfiguration.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

using engine::LabelBMFont;
using engine::TextAlignment;

namespace {

// One input is split into a wrap width, an alignment and two texts, which drive a single label
// through three layouts. The label is created with the first text, given the second, then set to
// width 0 and right alignment, with checkLabel after each stage. Changing the same label also
// tests that no stale layout survives an update.
constexpr const char* kFont = "assets/fonts/impact32.fnt";

float wrapWidth(FuzzedDataProvider& input) {
  static const float kWidths[] = {0.0f,
                                  -10.0f,
                                  1e-30f,
                                  1.0f,
                                  17.0f,
                                  120.0f,
                                  1e30f,
                                  std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::quiet_NaN()};
  // ConsumeFloatingPoint yields only finite values, so infinity and NaN can come only from the
  // table.
  if (input.ConsumeBool()) return input.ConsumeFloatingPoint<float>();
  return input.PickValueInArray(kWidths);
}

TextAlignment alignment(FuzzedDataProvider& input) {
  return input.PickValueInArray({TextAlignment::Left, TextAlignment::Center, TextAlignment::Right});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  silenceEngineLog();
  // Loaded on the first input only; the static reference keeps the font alive across the drain
  // that ends each run.
  static engine::RefPtr<engine::BMFontConfiguration> font = [] {
    engine::BMFontConfiguration* loaded = engine::BMFontConfiguration::getOrLoad(kFont);
    FUZZ_CHECK(loaded != nullptr);  // run from the repository root
    return engine::RefPtr<engine::BMFontConfiguration>(loaded);
  }();

  FuzzedDataProvider input(data, size);
  const float width = wrapWidth(input);
  const TextAlignment align = alignment(input);
  // A backslash followed by another character ends the first text, so "ab\ncd" with a literal
  // backslash and n gives "ab" and "cd". Without such an ending the second text is empty, which
  // tests clearing a label.
  const std::string first = input.ConsumeRandomLengthString(input.remaining_bytes());
  const std::string second = input.ConsumeRemainingBytesAsString();

  LabelBMFont* label = LabelBMFont::createWithFont(first, font, width, align);
  FUZZ_CHECK(label != nullptr);
  checkLabel(*label);
  label->setString(second);
  checkLabel(*label);
  label->setWidth(0);
  label->setAlignment(TextAlignment::Right);
  checkLabel(*label);
  // Drained only after the last use of label, so that autoreleased objects don't pile up over many
  // inputs.
  engine::AutoreleasePool::current().drain();
  return 0;
}
