"""The three bitmap fonts, in the BMFont text format, each with one page picture beside it.

Glyphs are white so that labels can tint them; the stroked font is white with a dark outline.
The numbers in the names are line heights in pixels at scale 1.

    /usr/bin/python3 tools/assetgen/fonts.py assets
"""

import pathlib
import sys

from PIL import Image, ImageDraw, ImageFont

try:
    from . import style
except ImportError:
    import style

FACE_FILE = "/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Bold.ttf"
FACE_NAME = "Roboto Condensed Bold"
CHARS = [chr(c) for c in range(32, 127)]
PAD = 1          # transparent border kept around each glyph's ink
SPACING = 2      # gap between glyphs on the page

# file stem -> (line height, pixel size of the face, outline width)
FONTS = {
    "impact32": (32, 28, 0),
    "impact64": (64, 56, 0),
    "impact32_lightStroked": (32, 28, 2),
}


def glyph_image(font, ch, stroke):
    """The glyph's picture and the offset of its top-left corner from the pen on the baseline."""
    if ch.isspace():
        return None, (0, 0)
    box = font.getbbox(ch, anchor="ls", stroke_width=stroke)
    w, h = box[2] - box[0], box[3] - box[1]
    w, h = w + 2 * PAD, h + 2 * PAD
    origin = (PAD - box[0], PAD - box[1])
    ink = Image.new("L", (w, h), 0)
    ImageDraw.Draw(ink).text(origin, ch, font=font, fill=255, anchor="ls")
    img = Image.new("RGBA", (w, h), (255, 255, 255, 0))
    if stroke:
        outline = Image.new("L", (w, h), 0)
        ImageDraw.Draw(outline).text(origin, ch, font=font, fill=255, anchor="ls", stroke_width=stroke,
                                     stroke_fill=255)
        dark = Image.new("RGBA", (w, h), style.TEXT_SHADOW + (255,))
        dark.putalpha(outline)
        white = Image.new("RGBA", (w, h), (255, 255, 255, 255))
        white.putalpha(ink)
        img = Image.alpha_composite(dark, white)
    else:
        img.putalpha(ink)
    return img, (box[0] - PAD, box[1] - PAD)


def pack(sizes, width):
    """Shelf packing: top-left corner per glyph index, and the height used; None if too wide."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], i))
    spots = {}
    x = y = shelf = 0
    for i in order:
        w, h = sizes[i]
        if w + SPACING > width:
            return None, 0
        if x + w + SPACING > width:
            x, y, shelf = 0, y + shelf, 0
        spots[i] = (x + SPACING // 2, y + SPACING // 2)
        x += w + SPACING
        shelf = max(shelf, h + SPACING)
    return spots, y + shelf


def page_size(sizes):
    """The smallest power-of-two page (squarest first) that holds every glyph."""
    for area_log in range(12, 24):
        for wlog in range((area_log + 1) // 2, area_log + 1):
            w, h = 1 << wlog, 1 << (area_log - wlog)
            spots, used = pack(sizes, w)
            if spots is not None and used <= h:
                return w, h, spots
    raise ValueError("glyphs do not fit on one page")


def kernings(font, stroke):
    pairs = []
    width = {ch: font.getlength(ch) for ch in CHARS}
    for a in CHARS[1:]:
        for b in CHARS[1:]:
            amount = round(font.getlength(a + b) - width[a] - width[b])
            if amount:
                pairs.append((ord(a), ord(b), amount))
    return pairs


def build_font(stem, line_height, px, stroke):
    """The .fnt text and the page picture of one font."""
    font = ImageFont.truetype(FACE_FILE, px)
    ascent, _ = font.getmetrics()
    base = min(ascent, line_height - 4)
    glyphs = []
    for ch in CHARS:
        img, (dx, dy) = glyph_image(font, ch, stroke)
        advance = round(font.getlength(ch)) + stroke
        glyphs.append((ch, img, dx, base + dy, advance))
    sizes = [(g[1].width, g[1].height) if g[1] else (0, 0) for g in glyphs]
    pw, ph, spots = page_size(sizes)
    page = Image.new("RGBA", (pw, ph), (255, 255, 255, 0))
    lines = [
        'info face="%s" size=%d bold=1 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 '
        "padding=0,0,0,0 spacing=%d,%d outline=%d" % (FACE_NAME, line_height, SPACING, SPACING, stroke),
        "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0" % (line_height, base, pw, ph),
        'page id=0 file="%s.png"' % stem,
        "chars count=%d" % len(glyphs),
    ]
    for i, (ch, img, xoff, yoff, advance) in enumerate(glyphs):
        x, y = spots[i]
        w, h = sizes[i]
        if img is not None:
            page.alpha_composite(img, (x, y))
        else:
            xoff = yoff = 0
        lines.append("char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15"
                     % (ord(ch), x, y, w, h, xoff, yoff, advance))
    kerns = kernings(font, stroke)
    lines.append("kernings count=%d" % len(kerns))
    lines += ["kerning first=%d second=%d amount=%d" % k for k in kerns]
    return "\n".join(lines) + "\n", page


def generate(assets_dir: pathlib.Path) -> None:
    out = pathlib.Path(assets_dir) / "fonts"
    out.mkdir(parents=True, exist_ok=True)
    for stem, (line_height, px, stroke) in FONTS.items():
        text, page = build_font(stem, line_height, px, stroke)
        (out / (stem + ".fnt")).write_text(text, encoding="ascii")
        page.save(out / (stem + ".png"), "PNG", optimize=True)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: fonts.py ASSETS_DIR")
    generate(pathlib.Path(sys.argv[1]))
