#pragma once

#include "engine/base/Ref.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

namespace engine {

// One character of a bitmap font, in the page picture's pixels as the .fnt file gives them:
// (x, y) is the top-left corner of the glyph's rectangle with y counted DOWN from the page's top;
// the offsets place that rectangle relative to the pen (x right, y down from the line's top).
struct BMFontGlyph {
  uint32_t id = 0;  // Unicode code point
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int xOffset = 0;
  int yOffset = 0;
  int xAdvance = 0;
  int page = 0;
};

// A parsed bitmap font in the BMFont text format (.fnt): the lines "info", "common", "page",
// "chars", "char", "kernings" and "kerning". Unknown lines are ignored; a malformed line is skipped
// with a log line giving the file and line number.
class BMFontConfiguration : public Ref {
 public:
  // The font of `fntFile` (a name FileUtils resolves), parsed on first use and kept in a cache
  // until purgeCache(). Null, with a log line, when the file is missing or holds no usable font.
  static BMFontConfiguration* getOrLoad(const std::string& fntFile);
  static void purgeCache();

  // Parses `text` as the contents of `fntFile` (which locates the page pictures); not cached.
  // Returns an autoreleased font, or null with a log line when the text holds no usable font:
  // no "common" line with a positive lineHeight, or no "page" line.
  static BMFontConfiguration* createWithText(const std::string& text, const std::string& fntFile);

  const std::string& file() const { return _file; }
  const std::string& face() const { return _face; }
  int size() const { return _size; }
  // Distance between baselines of consecutive lines, in pixels.
  int lineHeight() const { return _lineHeight; }
  // From the top of a line to the baseline, in pixels.
  int base() const { return _base; }
  int scaleW() const { return _scaleW; }
  int scaleH() const { return _scaleH; }

  // Page id -> picture name resolved against the .fnt's folder ("fonts/impact32_0.png").
  const std::map<int, std::string>& pages() const { return _pages; }
  // Null when the font has no such character.
  const BMFontGlyph* glyph(uint32_t id) const;
  std::size_t glyphCount() const { return _glyphs.size(); }
  // Extra advance between `first` and the `second` that follows it (usually negative); 0 if none.
  int kerning(uint32_t first, uint32_t second) const;

 private:
  BMFontConfiguration() = default;
  bool parse(const std::string& text);
  bool parseLine(const std::string& tag, const std::map<std::string, std::string>& fields);

  std::string _file;
  std::string _face;
  int _size = 0;
  int _lineHeight = 0;
  int _base = 0;
  int _scaleW = 0;
  int _scaleH = 0;
  std::map<int, std::string> _pages;
  std::unordered_map<uint32_t, BMFontGlyph> _glyphs;
  std::unordered_map<uint64_t, int> _kernings;
};

}  // namespace engine
