#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Renderer.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

class BMFontConfiguration;
class Texture2D;

enum class TextAlignment { Left, Center, Right };

// Text drawn with a bitmap font (.fnt): one textured quad per glyph from the font's page pictures,
// in text order, so consecutive glyphs of one page batch into one draw call.
//
// Layout happens in create() and setString(), so the content size is right before the label is ever
// drawn: the width of the widest line (pen advances and kerning, trailing blanks included, or the
// right edge of the last glyph if that reaches further) by the number of lines × the font's line
// height. An empty text measures (0, 0). Lines are aligned against that widest line; the anchor
// point (the centre by default) then places the block.
//
// Text is UTF-8. "\n" starts a new line. With a line width above 0 the text also wraps: greedily at
// blanks, blanks at a break are dropped, and a word wider than the line is cut between characters.
// The line width is in the label's own, unscaled points. Characters the font lacks are skipped
// (logged once per font and character).
class LabelBMFont : public Node {
 public:
  // Null, with a log line, when the font file is missing or unusable. A page picture that cannot be
  // loaded is logged; its glyphs still take their room but are not drawn.
  static LabelBMFont* create(const std::string& text, const std::string& fntFile, float width = 0,
                             TextAlignment alignment = TextAlignment::Left);
  // A label on a font that is already parsed (fonts made in code, test fixtures).
  static LabelBMFont* createWithFont(const std::string& text, BMFontConfiguration* font,
                                     float width = 0, TextAlignment alignment = TextAlignment::Left);

  bool initWithFont(const std::string& text, BMFontConfiguration* font, float width,
                    TextAlignment alignment);
  ~LabelBMFont() override;

  void setString(const std::string& text);
  const std::string& getString() const { return _text; }
  // 0: no wrapping.
  void setWidth(float width);
  float getWidth() const { return _width; }
  void setAlignment(TextAlignment alignment);
  TextAlignment getAlignment() const { return _alignment; }

  BMFontConfiguration* getFont() const { return _font; }
  std::size_t getLineCount() const { return _lineCount; }
  // Glyph quads the label draws (characters with pixels on a loaded page).
  std::size_t getQuadCount() const { return _glyphs.size(); }

  void draw(Renderer& renderer, const AffineTransform& nodeToWorld, bool transformChanged) override;

 protected:
  LabelBMFont() = default;

 private:
  // A laid-out glyph in node space (origin lower-left, y up) with its texture coordinates.
  struct PlacedGlyph {
    Rect rect;
    float u0, v0, u1, v1;
    Texture2D* texture;
  };
  struct GlyphQuad {
    Renderer::Quad vertices;
  };

  void loadPages();
  void relayout();
  void placeLine(const std::vector<uint32_t>& line, float left, float top);
  void rebuildQuads(const AffineTransform& nodeToWorld);

  std::string _text;
  RefPtr<BMFontConfiguration> _font;
  std::map<int, RefPtr<Texture2D>> _pageTextures;
  float _width = 0;
  TextAlignment _alignment = TextAlignment::Left;
  std::size_t _lineCount = 0;
  std::vector<PlacedGlyph> _glyphs;
  std::vector<GlyphQuad> _quads;
  bool _quadsDirty = true;
};

}  // namespace engine
