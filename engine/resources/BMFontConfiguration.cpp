/*
 * Turns the text form of a BMFont description into page, glyph and kerning tables, and caches
 * fonts that parsed under their file path. On a cache miss, getOrLoad reads the file and passes
 * its text to createWithText, whose parse cuts it into lines; splitLine breaks a line into a tag
 * and fields, and parseLine stores them. A malformed line costs only itself, while a binary file,
 * or one without a positive line height or a page, fails as a whole. The lookups afterwards read
 * the filled tables.
 */
#include "engine/resources/BMFontConfiguration.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/resources/FileUtils.h"

#include <cctype>
#include <charconv>

namespace engine {

namespace {

using Fields = std::map<std::string, std::string>;

// The map is built on the first call, so use during static initialisation elsewhere is fine. Its
// RefPtr entries keep fonts alive after their autorelease.
std::map<std::string, RefPtr<BMFontConfiguration>>& cache() {
  static std::map<std::string, RefPtr<BMFontConfiguration>> fonts;
  return fonts;
}

// Splits `tag key=value key="quoted value" ...`; false when a quote is not closed or a field has
// no '='.
bool splitLine(const std::string& line, std::string& tag, Fields& fields) {
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
  };
  // Reads up to a blank or, when `stop` is given, up to that character.
  auto readWord = [&](char stop) {
    size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) &&
           (stop == '\0' || line[i] != stop)) {
      ++i;
    }
    return line.substr(start, i - start);
  };
  skipBlanks();
  tag = readWord('\0');
  for (skipBlanks(); i < line.size(); skipBlanks()) {
    std::string key = readWord('=');
    // A blank also ends the key, so `id =65` is rejected just like a bare word.
    if (key.empty() || i >= line.size() || line[i] != '=') return false;
    ++i;
    if (i < line.size() && line[i] == '"') {
      size_t close = line.find('"', i + 1);
      if (close == std::string::npos) return false;
      // Quoted values may hold blanks and '=', and there is no escape for a quote: `face="My
      // Font"` yields My Font.
      fields[key] = line.substr(i + 1, close - i - 1);
      i = close + 1;
    } else {
      // Only a blank ends an unquoted value, so `file=a=b.png` yields a=b.png.
      fields[key] = readWord('\0');
    }
  }
  return true;
}

// An absent optional field succeeds and leaves `out` at its default, but one that is present must
// still be a whole number: "-3" passes, while "12px" and an empty value fail.
bool readInt(const Fields& fields, const char* key, int& out, bool required = true) {
  auto it = fields.find(key);
  if (it == fields.end()) return !required;
  const std::string& text = it->second;
  auto result = std::from_chars(text.data(), text.data() + text.size(), out);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

std::string folderOf(const std::string& file) {
  size_t slash = file.find_last_of('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// The pair is ordered: 65 then 86 gives 65 * 2^32 + 86, a different key from 86 then 65. The cast
// must come before the shift, which would be undefined on 32 bits.
uint64_t kerningKey(uint32_t first, uint32_t second) {
  return (static_cast<uint64_t>(first) << 32) | second;
}

}  // namespace

BMFontConfiguration* BMFontConfiguration::getOrLoad(const std::string& fntFile) {
  auto it = cache().find(fntFile);
  if (it != cache().end()) return it->second;
  bool ok = false;
  std::string text = FileUtils::getInstance()->getStringFromFile(fntFile, &ok);
  if (!ok) {
    log("BMFontConfiguration: cannot read font file \"%s\"", fntFile.c_str());
    return nullptr;
  }
  BMFontConfiguration* font = createWithText(text, fntFile);
  // Failures are not cached, so the next request reads the file again.
  if (font) cache()[fntFile] = font;
  return font;
}

void BMFontConfiguration::purgeCache() { cache().clear(); }

BMFontConfiguration* BMFontConfiguration::createWithText(const std::string& text,
                                                         const std::string& fntFile) {
  auto* font = new BMFontConfiguration();
  // Must be set before parse, which builds page paths and log messages from it.
  font->_file = fntFile;
  return autoreleaseIfInit(font, font->parse(text));
}

bool BMFontConfiguration::parse(const std::string& text) {
  if (text.compare(0, 3, "BMF") == 0) {
    log("BMFontConfiguration: \"%s\" is a binary BMFont; only the text format is read", _file.c_str());
    return false;
  }
  int lineNumber = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    // Files with CRLF line ends leave a '\r' here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string tag;
    Fields fields;
    if (!splitLine(line, tag, fields) || !parseLine(tag, fields)) {
      log("BMFontConfiguration: %s:%d: malformed line skipped: %s", _file.c_str(), lineNumber,
          line.c_str());
    }
  }
  if (_lineHeight <= 0 || _pages.empty()) {
    log("BMFontConfiguration: \"%s\" has no %s; not a usable font", _file.c_str(),
        _lineHeight <= 0 ? "\"common\" line with a lineHeight" : "\"page\" line");
    return false;
  }
  // Runs after all lines are read, since a "char" line may come before the "page" line it refers
  // to.
  for (auto it = _glyphs.begin(); it != _glyphs.end();) {
    if (_pages.count(it->second.page)) {
      ++it;
      continue;
    }
    log("BMFontConfiguration: %s: character %u is on page %d, which the font does not have; skipped",
        _file.c_str(), it->first, it->second.page);
    it = _glyphs.erase(it);
  }
  return true;
}

bool BMFontConfiguration::parseLine(const std::string& tag, const Fields& fields) {
  if (tag == "info") {
    auto face = fields.find("face");
    if (face != fields.end()) _face = face->second;
    return readInt(fields, "size", _size, false);
  }
  if (tag == "common") {
    return readInt(fields, "lineHeight", _lineHeight) && readInt(fields, "base", _base, false) &&
           readInt(fields, "scaleW", _scaleW, false) && readInt(fields, "scaleH", _scaleH, false);
  }
  if (tag == "page") {
    int id = 0;
    auto file = fields.find("file");
    if (!readInt(fields, "id", id) || id < 0 || file == fields.end() || file->second.empty()) {
      return false;
    }
    // Page files are named relative to the font: "fonts/a.fnt" with file "a.png" gives
    // "fonts/a.png". A repeated id replaces the earlier page.
    _pages[id] = folderOf(_file) + file->second;
    return true;
  }
  if (tag == "char") {
    BMFontGlyph g;
    int id = 0;
    bool ok = readInt(fields, "id", id) && id >= 0 && readInt(fields, "x", g.x) &&
              readInt(fields, "y", g.y) && readInt(fields, "width", g.width) &&
              readInt(fields, "height", g.height) && readInt(fields, "xadvance", g.xAdvance) &&
              readInt(fields, "xoffset", g.xOffset, false) &&
              readInt(fields, "yoffset", g.yOffset, false) && readInt(fields, "page", g.page, false);
    // Zero sizes are allowed, as a space may have no picture. The glyph is stored only once every
    // field has passed.
    if (!ok || g.width < 0 || g.height < 0) return false;
    g.id = static_cast<uint32_t>(id);
    _glyphs[g.id] = g;
    return true;
  }
  if (tag == "kerning") {
    int first = 0, second = 0, amount = 0;
    if (!readInt(fields, "first", first) || !readInt(fields, "second", second) ||
        !readInt(fields, "amount", amount) || first < 0 || second < 0) {
      return false;
    }
    _kernings[kerningKey(static_cast<uint32_t>(first), static_cast<uint32_t>(second))] = amount;
    return true;
  }
  return true;  // "chars", "kernings", blank lines and tags of newer tools carry nothing we need
}

const BMFontGlyph* BMFontConfiguration::glyph(uint32_t id) const {
  auto it = _glyphs.find(id);
  return it == _glyphs.end() ? nullptr : &it->second;
}

// A pair without an entry needs no adjustment, hence 0.
int BMFontConfiguration::kerning(uint32_t first, uint32_t second) const {
  auto it = _kernings.find(kerningKey(first, second));
  return it == _kernings.end() ? 0 : it->second;
}

}  // namespace engine
