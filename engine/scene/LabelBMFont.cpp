/*
 * Lays out text in a bitmap font and draws it as one textured quad per visible glyph. relayout()
 * decodes the text to code points, breaks it into lines, measures them and places the glyphs in
 * the node's own space, where y grows upward. draw() turns the placed glyphs into vertices and
 * reuses those until the layout, the transform or the displayed colour changes. Measuring and
 * placing move the pen by the same rules, so lines are drawn as wide as they were measured.
 */
#include "engine/scene/LabelBMFont.h"

#include "engine/base/Log.h"
#include "engine/resources/BMFontConfiguration.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace engine {

namespace {

using Line = std::vector<uint32_t>;
constexpr uint32_t kReplacement = 0xFFFD;

// Length of the UTF-8 sequence a lead byte starts, 0 for a byte that cannot start one.
int sequenceLength(unsigned char lead) {
  // The leading one bits give the length: 0xC3 (11000011) starts two bytes and 0xE2 (11100010)
  // three. 0x80 to 0xBF only continue a sequence, so they give 0.
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 0;
}

// Code points of UTF-8 text; a malformed sequence becomes one U+FFFD per bad byte.
Line decodeUtf8(const std::string& text) {
  // The bits of the lead byte that carry the code, by sequence length. For 0xC3 0xA9, 0xC3 & 0x1F
  // is 3, and (3 << 6) | 0x29 is U+00E9.
  static const unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  Line out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const size_t length = static_cast<size_t>(sequenceLength(lead));
    // The length test keeps the loop below inside the text when it ends in the middle of a
    // sequence.
    bool ok = length > 0 && i + length <= text.size();
    uint32_t code = ok ? lead & kLeadBits[length] : 0;
    for (size_t k = 1; ok && k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      ok = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3Fu);
    }
    out.push_back(ok ? code : kReplacement);
    // Moving on by one byte after an error keeps the good text behind it: 0xC3 followed by "a"
    // gives U+FFFD and then "a".
    i += ok ? length : 1;
  }
  return out;
}

void reportMissingGlyphOnce(const BMFontConfiguration& font, uint32_t code) {
  // Shared by all labels, since the same text is laid out again at every change and would
  // otherwise log each time.
  static std::set<std::pair<std::string, uint32_t>> reported;
  if (reported.insert({font.file(), code}).second) {
    log("LabelBMFont: font \"%s\" has no character U+%04X; it is skipped", font.file().c_str(), code);
  }
}

// The width of a line as its glyphs are appended: pen advances with kerning, or the right edge of
// a glyph that reaches beyond the pen. Kept as it grows, so wrapping costs one step per glyph.
class LineWidth {
 public:
  explicit LineWidth(const BMFontConfiguration& font) : _font(&font) {}

  void add(uint32_t code) {
    const BMFontGlyph* glyph = _font->glyph(code);
    // A missing character does not become _previous either, so its neighbours are kerned as a
    // pair. placeLine() skips it in the same way.
    if (!glyph) return;
    if (_previous) _pen += static_cast<float>(_font->kerning(_previous, code));
    // In float: a font file's numbers are unchecked, and their int sum may not fit.
    _right = std::max(_right, _pen + static_cast<float>(glyph->xOffset) + static_cast<float>(glyph->width));
    _pen += static_cast<float>(glyph->xAdvance);
    _previous = code;
  }
  // With the pen at 10, a glyph of xOffset 1, width 8 and xAdvance 7 reaches 19 and leaves the pen
  // at 17, so the line is 19 wide.
  float value() const { return std::max(_pen, _right); }

 private:
  const BMFontConfiguration* _font;
  float _pen = 0;
  float _right = 0;
  uint32_t _previous = 0;
};

float measure(const BMFontConfiguration& font, const Line& line) {
  LineWidth width(font);
  for (uint32_t code : line) width.add(code);
  return width.value();
}

// Greedy word wrap of one paragraph (no '\n' in it) into lines no wider than `width`.
class LineBreaker {
 public:
  LineBreaker(const BMFontConfiguration& font, float width, std::vector<Line>& lines)
      : _font(font), _width(width), _lines(lines) {}

  void wrap(const Line& paragraph) {
    Line line;
    LineWidth lineWidth(_font);
    for (size_t i = 0; i < paragraph.size();) {
      const auto blanks = paragraph.begin() + static_cast<long>(i);
      while (i < paragraph.size() && paragraph[i] == ' ') ++i;
      const auto word = paragraph.begin() + static_cast<long>(i);
      while (i < paragraph.size() && paragraph[i] != ' ') ++i;
      const auto wordEnd = paragraph.begin() + static_cast<long>(i);

      // Measured on a copy that carries the pen and the previous character, so kerning into the
      // new word counts, and a word that does not fit leaves lineWidth untouched.
      LineWidth candidate = lineWidth;
      for (auto code = blanks; code != wordEnd; ++code) candidate.add(*code);
      if (fits(candidate)) {
        line.insert(line.end(), blanks, wordEnd);
        lineWidth = candidate;
      } else if (word == wordEnd) {
        continue;  // blanks that overflow the last line are dropped
      } else if (line.empty()) {
        appendCutting(line, lineWidth, blanks, wordEnd);  // the paragraph's first word is too wide
      } else {
        // The blanks at the break go; the word starts the next line.
        _lines.push_back(std::move(line));
        // A moved-from vector has no promised contents, so it is emptied before reuse.
        line.clear();
        lineWidth = LineWidth(_font);
        appendCutting(line, lineWidth, word, wordEnd);
      }
    }
    // Pushed even when empty, so an empty paragraph still takes up the height of a line.
    _lines.push_back(std::move(line));
  }

 private:
  // The small leeway lets a line exactly as wide as the limit fit despite float rounding.
  bool fits(const LineWidth& width) const { return width.value() <= _width + 0.001f; }

  // Adds the characters one by one, starting new lines where they overflow; a glyph wider than the
  // whole line still gets a line of its own.
  void appendCutting(Line& line, LineWidth& lineWidth, Line::const_iterator from, Line::const_iterator to) {
    for (; from != to; ++from) {
      // For glyphs 10 wide that advance by 10 and a limit of 25, "abcde" becomes "ab", "cd" and
      // "e". The last piece stays in `line`, so following words can join it.
      LineWidth longer = lineWidth;
      longer.add(*from);
      if (!line.empty() && !fits(longer)) {
        _lines.push_back(std::move(line));
        line.clear();
        longer = LineWidth(_font);
        longer.add(*from);
      }
      line.push_back(*from);
      lineWidth = longer;
    }
  }

  const BMFontConfiguration& _font;
  float _width;
  std::vector<Line>& _lines;
};

std::vector<Line> breakLines(const BMFontConfiguration& font, const Line& text, float width) {
  std::vector<Line> lines;
  if (text.empty()) return lines;
  LineBreaker breaker(font, width, lines);
  Line paragraph;
  // Runs one step past the end so that the last paragraph is closed like the others: "a\nb" gives
  // two lines, and "a\n" gives "a" and an empty line.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\n') {
      paragraph.push_back(text[i]);
      continue;
    }
    // A width of zero or less turns wrapping off, and only '\n' breaks lines.
    if (width > 0) {
      breaker.wrap(paragraph);
    } else {
      lines.push_back(paragraph);
    }
    paragraph.clear();
  }
  return lines;
}

float alignmentFactor(TextAlignment alignment) {
  // The share of a line's free space that goes to its left: with 30 pixels spare, centred text
  // moves by 15 and right-aligned text by 30.
  switch (alignment) {
    case TextAlignment::Center: return 0.5f;
    case TextAlignment::Right: return 1.0f;
    default: return 0.0f;
  }
}

}  // namespace

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 TextAlignment alignment) {
  BMFontConfiguration* font = BMFontConfiguration::getOrLoad(fntFile);
  if (!font) {
    log("LabelBMFont: no label for \"%s\": font \"%s\" is unusable", text.c_str(), fntFile.c_str());
    return nullptr;
  }
  return createWithFont(text, font, width, alignment);
}

LabelBMFont* LabelBMFont::createWithFont(const std::string& text, BMFontConfiguration* font,
                                         float width, TextAlignment alignment) {
  auto* label = new LabelBMFont();
  return autoreleaseIfInit(label, label->initWithFont(text, font, width, alignment));
}

bool LabelBMFont::initWithFont(const std::string& text, BMFontConfiguration* font, float width,
                               TextAlignment alignment) {
  if (!font || !Node::init()) return false;
  _font = font;
  _text = text;
  _width = width;
  _alignment = alignment;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  // Must run before relayout(), which makes no quad for a glyph whose page has no texture yet.
  loadPages();
  relayout();
  return true;
}

LabelBMFont::~LabelBMFont() = default;

void LabelBMFont::setString(const std::string& text) {
  // Setting the same text again keeps the layout and its vertices, so it costs just a comparison.
  if (text == _text) return;
  _text = text;
  relayout();
}

void LabelBMFont::setWidth(float width) {
  _width = width;
  relayout();
}

void LabelBMFont::setAlignment(TextAlignment alignment) {
  _alignment = alignment;
  relayout();
}

void LabelBMFont::loadPages() {
  static std::set<std::string> reported;
  for (const auto& [id, picture] : _font->pages()) {
    Texture2D* texture = TextureCache::getInstance()->addImage(picture);
    if (texture) {
      _pageTextures[id] = texture;
    } else if (reported.insert(picture).second) {
      log("LabelBMFont: page picture \"%s\" of font \"%s\" cannot be loaded; its glyphs are not drawn",
          picture.c_str(), _font->file().c_str());
    }
  }
}

void LabelBMFont::relayout() {
  Line text = decodeUtf8(_text);
  for (uint32_t code : text) {
    // A line break is handled by breakLines() and needs no glyph, so it is not reported as
    // missing.
    if (code != '\n' && !_font->glyph(code)) reportMissingGlyphOnce(*_font, code);
  }
  std::vector<Line> lines = breakLines(*_font, text, _width);
  float widest = 0;
  // The label is as wide as its widest line, not as _width, so alignment shifts the shorter lines
  // against that one and leaves a single line where it is.
  for (const Line& line : lines) widest = std::max(widest, measure(*_font, line));
  const float lineHeight = static_cast<float>(_font->lineHeight());
  const float height = lineHeight * static_cast<float>(lines.size());

  _glyphs.clear();
  for (size_t k = 0; k < lines.size(); ++k) {
    // Rounded so that centring adds no half pixels: a line of 90 in a label of 101 starts at 6,
    // not 5.5.
    float left = std::round((widest - measure(*_font, lines[k])) * alignmentFactor(_alignment));
    // Tops run downward from the label's height: three lines of 20 have theirs at 60, 40 and 20.
    placeLine(lines[k], left, height - lineHeight * static_cast<float>(k));
  }
  _lineCount = lines.size();
  // draw() indexes _quads by the positions in _glyphs, whose count may just have changed, so the
  // quads must be rebuilt before the next use.
  _quadsDirty = true;
  setContentSize(Size(widest, height));
}

void LabelBMFont::placeLine(const Line& line, float left, float top) {
  float pen = left;
  uint32_t previous = 0;
  for (uint32_t code : line) {
    const BMFontGlyph* glyph = _font->glyph(code);
    if (!glyph) continue;
    if (previous) pen += static_cast<float>(_font->kerning(previous, code));
    previous = code;
    auto page = _pageTextures.find(glyph->page);
    // A glyph without area, or one whose page did not load, gets no quad but still advances the
    // pen below.
    if (glyph->width > 0 && glyph->height > 0 && page != _pageTextures.end()) {
      Texture2D* texture = page->second;
      const float w = static_cast<float>(glyph->width), h = static_cast<float>(glyph->height);
      const float texW = static_cast<float>(texture->pixelsWide());
      const float texH = static_cast<float>(texture->pixelsHigh());
      PlacedGlyph placed;
      // yOffset counts down from the line's top while y grows upward here, so the rectangle's
      // lower edge is top - yOffset - h: 60 - 5 - 12 = 43.
      placed.rect = Rect(pen + static_cast<float>(glyph->xOffset),
                         top - static_cast<float>(glyph->yOffset) - h, w, h);
      // Texture coordinates are fractions of the loaded picture's real size, not of the font's
      // scaleW and scaleH: x 64 in a picture 256 wide gives 0.25.
      placed.u0 = static_cast<float>(glyph->x) / texW;
      placed.v0 = static_cast<float>(glyph->y) / texH;
      // In float: a font file's numbers are unchecked, and their int sum may not fit.
      placed.u1 = (static_cast<float>(glyph->x) + w) / texW;
      placed.v1 = (static_cast<float>(glyph->y) + h) / texH;
      placed.texture = texture;
      _glyphs.push_back(placed);
    }
    pen += static_cast<float>(glyph->xAdvance);
  }
}

void LabelBMFont::rebuildQuads(const AffineTransform& nodeToWorld) {
  const Color3B color = displayedColorInVisit();
  const Color4B vertexColor(color.r, color.g, color.b, displayedOpacityInVisit());
  _quads.resize(_glyphs.size());
  for (size_t i = 0; i < _glyphs.size(); ++i) {
    const PlacedGlyph& g = _glyphs[i];
    Renderer::makeQuad(_quads[i].vertices, nodeToWorld, g.rect, g.u0, g.v0, g.u1, g.v1, vertexColor);
  }
  _quadsDirty = false;
}

void LabelBMFont::draw(Renderer& renderer, const AffineTransform& nodeToWorld, bool transformChanged) {
  // Position, colour and opacity are all baked into the vertices, so a change in the transform or
  // the displayed colour calls for new ones, even if the layout is the same.
  if (_quadsDirty || transformChanged || displayedColorChangedInVisit()) rebuildQuads(nodeToWorld);
  for (size_t i = 0; i < _glyphs.size(); ++i) {
    renderer.addQuad(_glyphs[i].texture, BlendMode::Alpha, _quads[i].vertices);
  }
}

}  // namespace engine
