// A bitmap font file (.fnt text) as arbitrary bytes. The parser answers a usable font or null;
// a usable one has a line height, a page for every glyph, and lays out any text in a label.

#include "FuzzCheck.h"
#include "LabelCheck.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/resources/BMFontConfiguration.h"

#include <cstddef>
#include <cstdint>
#include <string>

using engine::BMFontConfiguration;

namespace {

// Every code point below 0x250 and a few beyond, as UTF-8, with blanks and line breaks among them.
std::string everyCharacter() {
  std::string text;
  auto append = [&text](uint32_t code) {
    if (code < 0x80) {
      text += static_cast<char>(code);
    } else if (code < 0x800) {
      text += static_cast<char>(0xC0 | (code >> 6));
      text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      text += static_cast<char>(0xE0 | (code >> 12));
      text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (code & 0x3F));
    }
  };
  for (uint32_t code = 1; code < 0x250; ++code) append(code);
  for (uint32_t code : {0x2026u, 0x20ACu, 0xFFFDu}) append(code);
  return text;
}

void checkFont(const BMFontConfiguration& font) {
  FUZZ_CHECK(font.lineHeight() > 0);
  FUZZ_CHECK(!font.pages().empty());
  for (uint32_t code = 0; code < 0x250; ++code) {
    if (const engine::BMFontGlyph* glyph = font.glyph(code)) {
      FUZZ_CHECK(font.pages().count(glyph->page) == 1);
      FUZZ_CHECK(glyph->width >= 0 && glyph->height >= 0);
    }
    font.kerning(code, 'A');
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  silenceEngineLog();
  static const std::string sample = everyCharacter();
  const std::string text(reinterpret_cast<const char*>(data), size);
  BMFontConfiguration* font = BMFontConfiguration::createWithText(text, "fuzz/font.fnt");
  if (font) {
    checkFont(*font);
    for (float width : {0.0f, 40.0f, 1e30f}) {
      engine::LabelBMFont* label = engine::LabelBMFont::createWithFont(sample, font, width);
      FUZZ_CHECK(label != nullptr);
      checkLabel(*label);
    }
  }
  engine::AutoreleasePool::current().drain();
  return 0;
}
