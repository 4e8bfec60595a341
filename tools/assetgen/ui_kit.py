"""Drawing kit of the interface pictures: canvases, text, shapes and the one frame style.

Everything is drawn with pycairo; text is rasterised by Pillow from the Roboto TTFs of Debian's
fonts-roboto-unhinted and laid on the cairo canvas as a mask, so no font configuration is needed.
Colours are the 0-255 tuples of style.py.
"""

import math
import pathlib
import random

import cairo
from PIL import Image, ImageDraw, ImageFont

import style as S
from shapes import rounded_rect  # noqa: F401  (part of the kit)

FONT_DIR = pathlib.Path("/usr/share/fonts/truetype/roboto/unhinted")
FONTS = {
    "black": FONT_DIR / "RobotoTTF" / "Roboto-Black.ttf",        # titles, big words
    "bold": FONT_DIR / "RobotoCondensed-Bold.ttf",               # body text, small labels
}

# Picture-local colours that are not in the shared palette.
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
INK = S.FRAME_OUTER


# ----------------------------------------------------------------------------------------------
# Colours

def rgba(col, alpha=None):
    """A cairo colour (0-1 floats) from a palette tuple; alpha (0-1) overrides the tuple's own."""
    a = col[3] / 255.0 if len(col) > 3 else 1.0
    if alpha is not None:
        a = alpha
    return (col[0] / 255.0, col[1] / 255.0, col[2] / 255.0, a)


def mix(c1, c2, t):
    """Linear blend of two palette colours, t = 0 gives c1."""
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c1[:3], c2[:3]))


def shade(col, f):
    """Darken (f < 1) or lighten towards white (f > 1) a palette colour."""
    if f <= 1.0:
        return tuple(int(round(c * f)) for c in col[:3])
    return mix(col, WHITE, min(1.0, f - 1.0))


def grey(col):
    """The luminance of a colour as a grey."""
    y = int(round(0.3 * col[0] + 0.59 * col[1] + 0.11 * col[2]))
    return (y, y, y)


# ----------------------------------------------------------------------------------------------
# Canvas

class Canvas:
    """A transparent cairo canvas of w x h pixels; image() returns it as a Pillow RGBA picture."""

    def __init__(self, w, h):
        self.w, self.h = int(w), int(h)
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, self.w, self.h)
        self.ctx = cairo.Context(self.surface)
        self.ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        self.ctx.set_line_cap(cairo.LINE_CAP_ROUND)

    def image(self):
        self.surface.flush()
        return Image.frombuffer("RGBA", (self.w, self.h), bytes(self.surface.get_data()),
                                "raw", "BGRa", self.surface.get_stride(), 1).copy()

    def paste(self, picture, x, y, alpha=1.0):
        """Draws a Pillow RGBA picture with its top-left corner at (x, y)."""
        surf = surface_from_image(picture)
        self.ctx.save()
        self.ctx.set_source_surface(surf, x, y)
        self.ctx.paint_with_alpha(alpha)
        self.ctx.restore()


def surface_from_image(picture):
    """A cairo ARGB32 surface holding a Pillow RGBA picture (premultiplied as cairo wants)."""
    picture = picture.convert("RGBA")
    w, h = picture.size
    stride = cairo.ImageSurface.format_stride_for_width(cairo.FORMAT_ARGB32, w)
    data = bytearray(picture.tobytes("raw", "BGRa", stride))
    return cairo.ImageSurface.create_for_data(data, cairo.FORMAT_ARGB32, w, h, stride)


def surface_from_mask(mask):
    """A cairo A8 surface from a Pillow L picture."""
    w, h = mask.size
    stride = cairo.ImageSurface.format_stride_for_width(cairo.FORMAT_A8, w)
    raw = mask.tobytes()
    data = bytearray(stride * h)
    for row in range(h):
        data[row * stride:row * stride + w] = raw[row * w:(row + 1) * w]
    return cairo.ImageSurface.create_for_data(data, cairo.FORMAT_A8, w, h, stride)


# ----------------------------------------------------------------------------------------------
# Paths and fills

def circle(ctx, cx, cy, r):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.close_path()


def polygon(ctx, pts):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def star_points(cx, cy, r_out, r_in, n=5, rot=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def gear_path(ctx, cx, cy, r_tip, r_root, teeth, phase=0.0, tooth=0.34):
    """A gear outline: trapezoid teeth between r_root and r_tip, rotated by phase (radians)."""
    pitch = 2 * math.pi / teeth
    half_root = pitch * tooth * 1.25 / 2
    half_tip = pitch * tooth * 0.75 / 2
    ctx.new_sub_path()
    for i in range(teeth):
        a = phase + i * pitch
        ctx.arc(cx, cy, r_root, a - pitch + half_root, a - half_root)
        ctx.line_to(cx + r_tip * math.cos(a - half_tip), cy + r_tip * math.sin(a - half_tip))
        ctx.arc(cx, cy, r_tip, a - half_tip, a + half_tip)
        ctx.line_to(cx + r_root * math.cos(a + half_root), cy + r_root * math.sin(a + half_root))
    ctx.close_path()


def linear(x0, y0, x1, y1, stops):
    """A cairo linear gradient; stops are (offset, colour) or (offset, colour, alpha)."""
    g = cairo.LinearGradient(x0, y0, x1, y1)
    for s in stops:
        g.add_color_stop_rgba(s[0], *rgba(s[1], s[2] if len(s) > 2 else None))
    return g


def radial(cx0, cy0, r0, cx1, cy1, r1, stops):
    g = cairo.RadialGradient(cx0, cy0, r0, cx1, cy1, r1)
    for s in stops:
        g.add_color_stop_rgba(s[0], *rgba(s[1], s[2] if len(s) > 2 else None))
    return g


def fill(ctx, source, preserve=False):
    if isinstance(source, cairo.Pattern):
        ctx.set_source(source)
    else:
        set_colour(ctx, source)
    if preserve:
        ctx.fill_preserve()
    else:
        ctx.fill()


def set_colour(ctx, col, alpha=None):
    ctx.set_source_rgba(*rgba(col, alpha))


def stroke(ctx, col, width, alpha=None, preserve=False):
    set_colour(ctx, col, alpha)
    ctx.set_line_width(width)
    if preserve:
        ctx.stroke_preserve()
    else:
        ctx.stroke()


def paint_shape(ctx, build, fill_src, outline=INK, width=3.0):
    """Builds a path twice: an outline stroke under a fill, so the shape gets a crisp dark edge."""
    build(ctx)
    stroke(ctx, outline, width)
    build(ctx)
    fill(ctx, fill_src)


def paint_line(ctx, build, colour, width, outline=INK, outline_w=2.0, alpha=1.0):
    """Strokes an open path in colour over a wider dark stroke (for arcs, ticks, waves)."""
    build(ctx)
    stroke(ctx, outline, width + 2 * outline_w, alpha)
    build(ctx)
    stroke(ctx, colour, width, alpha)


def bolt(ctx, cx, cy, r, slot_angle=0.6):
    """A steel bolt head with a screw slot."""
    circle(ctx, cx, cy, r + 0.8)
    fill(ctx, INK)
    circle(ctx, cx, cy, r)
    fill(ctx, radial(cx - r * 0.4, cy - r * 0.4, 0, cx, cy, r,
                     [(0, S.STEEL_LIGHT), (0.7, S.STEEL), (1, S.STEEL_DARK)]))
    dx, dy = math.cos(slot_angle) * r * 0.7, math.sin(slot_angle) * r * 0.7
    ctx.move_to(cx - dx, cy - dy)
    ctx.line_to(cx + dx, cy + dy)
    stroke(ctx, S.STEEL_DARK, max(0.8, r * 0.3))


def soft_glow(ctx, cx, cy, r, col, alpha):
    circle(ctx, cx, cy, r)
    fill(ctx, radial(cx, cy, 0, cx, cy, r, [(0, col, alpha), (1, col, 0.0)]))


def speckle(ctx, x, y, w, h, seed, count, col, alpha, size=1.2):
    """Deterministic stone grain: small dots inside a rectangle."""
    rnd = random.Random(seed)
    set_colour(ctx, col, alpha)
    for _ in range(count):
        circle(ctx, x + rnd.random() * w, y + rnd.random() * h, size * (0.5 + rnd.random()))
        ctx.fill()


# ----------------------------------------------------------------------------------------------
# Text

_font_cache = {}


def font(kind, px):
    key = (kind, int(px))
    if key not in _font_cache:
        _font_cache[key] = ImageFont.truetype(str(FONTS[kind]), int(px))
    return _font_cache[key]


def text_width(text, kind, px):
    f = font(kind, px)
    return max(f.getlength(line) for line in text.split("\n"))


def fit_px(text, kind, px, max_width):
    """The largest size not above px at which every line of text fits max_width."""
    while px > 6 and text_width(text, kind, px) > max_width:
        px -= 1
    return px


def wrap(text, kind, px, width):
    """Greedy word wrap; explicit newlines are kept."""
    f = font(kind, px)
    lines = []
    for para in text.split("\n"):
        line = ""
        for word in para.split():
            trial = word if not line else line + " " + word
            if f.getlength(trial) <= width or not line:
                line = trial
            else:
                lines.append(line)
                line = word
        lines.append(line)
    return "\n".join(lines)


def cap_height(kind, px):
    """The height of a capital H, in pixels, at the given size."""
    box = font(kind, px).getbbox("H", anchor="ls")
    return box[3] - box[1]


def _text_mask(cv, text, x, y, kind, px, anchor, align, spacing, stroke_w, oversample=1):
    """The text's coverage on the canvas. At small sizes glyphs placed on whole pixels sit
    unevenly ("Shoo t"), so oversample > 1 lays the text out that many times larger and
    averages it down, which keeps each glyph's fractional position."""
    k = oversample
    mask = Image.new("L", (cv.w * k, cv.h * k), 0)
    ImageDraw.Draw(mask).multiline_text((x * k, y * k), text, font=font(kind, px * k), fill=255,
                                        anchor=anchor, align=align, spacing=spacing * k,
                                        stroke_width=stroke_w * k, stroke_fill=255)
    return mask if k == 1 else mask.resize((cv.w, cv.h), Image.BOX)


def draw_text(cv, text, x, y, px, kind="black", anchor="mm", align="center", spacing=None,
              fill_col=S.TEXT, gradient=None, outline=INK, outline_w=0, shadow=None,
              max_width=None, alpha=1.0, oversample=1):
    """Draws text on a canvas.

    anchor is Pillow's two-letter text anchor (for example "mm" centre, "la" top-left).
    gradient: list of (offset, colour) stops run from the top to the bottom of the letters;
    outline_w: width of a dark outline around the letters; shadow: (dx, dy, colour, alpha).
    max_width shrinks the size until every line fits; oversample > 1 places the glyphs more
    finely (see _text_mask). Returns the size used.
    """
    if max_width:
        px = fit_px(text, kind, px, max_width)
    if spacing is None:
        spacing = int(px * 0.18)
    ctx = cv.ctx
    if shadow:
        dx, dy, col, a = shadow
        m = _text_mask(cv, text, x + dx, y + dy, kind, px, anchor, align, spacing, outline_w, oversample)
        set_colour(ctx, col, a * alpha)
        ctx.mask_surface(surface_from_mask(m), 0, 0)
    if outline_w:
        m = _text_mask(cv, text, x, y, kind, px, anchor, align, spacing, outline_w, oversample)
        set_colour(ctx, outline, alpha)
        ctx.mask_surface(surface_from_mask(m), 0, 0)
    m = _text_mask(cv, text, x, y, kind, px, anchor, align, spacing, 0, oversample)
    box = m.getbbox()
    if gradient and box:
        g = cairo.LinearGradient(0, box[1], 0, box[3])
        for off, col in gradient:
            g.add_color_stop_rgba(off, *rgba(col, alpha))
        ctx.set_source(g)
    else:
        set_colour(ctx, fill_col, alpha)
    ctx.mask_surface(surface_from_mask(m), 0, 0)
    return px


BRASS_TEXT = [(0.0, S.BRASS_LIGHT), (0.5, S.BRASS), (1.0, S.BRASS_DARK)]


def title_text(cv, text, x, y, px, gradient=BRASS_TEXT, outline_w=None, max_width=None,
               kind="black", anchor="mm"):
    """Chunky outlined title lettering with a drop shadow."""
    ow = outline_w if outline_w is not None else max(2, int(px * 0.07))
    return draw_text(cv, text, x, y, px, kind=kind, anchor=anchor, gradient=gradient,
                     outline_w=ow, shadow=(0, max(2, px * 0.06), BLACK, 0.45),
                     max_width=max_width)


def engraved_text(cv, text, x, y, px, col=S.TEXT_SHADOW, kind="black", anchor="mm",
                  max_width=None):
    """Text cut into a light surface: dark letters over a light lower edge."""
    px = fit_px(text, kind, px, max_width) if max_width else px
    draw_text(cv, text, x, y + 1.5, px, kind=kind, anchor=anchor, fill_col=WHITE, alpha=0.45)
    draw_text(cv, text, x, y, px, kind=kind, anchor=anchor, fill_col=col)
    return px


# ----------------------------------------------------------------------------------------------
# The frame style: brass rim with steel bolts on a dark edge, stone or slate inside.

SAND_LIGHT = S.WINDOW_SAND_LIGHT
SAND = S.WINDOW_SAND
SAND_DARK = S.WINDOW_SAND_DARK
SLATE = S.WINDOW_SLATE
SLATE_LIGHT = S.WINDOW_SLATE_LIGHT
RIM = 17          # width of the outer edge + brass rim, in pixels


def brass_fill(y0, y1, dark=1.0):
    return linear(0, y0, 0, y1, [(0, shade(S.BRASS_LIGHT, dark)), (0.45, shade(S.BRASS, dark)),
                                 (1, shade(S.BRASS_DARK, dark))])


def stone_blocks(ctx, x, y, w, h, seed, line_col, alpha, block_w=92, block_h=38):
    """Faint mortar joints of a stone wall, rows offset by half a block."""
    rnd = random.Random(seed)
    ctx.save()
    ctx.rectangle(x, y, w, h)
    ctx.clip()
    row = 0
    yy = y + block_h
    while yy < y + h:
        ctx.move_to(x, yy)
        ctx.line_to(x + w, yy)
        row += 1
        yy += block_h
    stroke(ctx, line_col, 1.2, alpha)
    yy = y
    row = 0
    while yy < y + h:
        xx = x + (block_w / 2 if row % 2 else 0) + rnd.uniform(-8, 8)
        while xx < x + w:
            ctx.move_to(xx, yy)
            ctx.line_to(xx, min(yy + block_h, y + h))
            xx += block_w + rnd.uniform(-10, 10)
        yy += block_h
        row += 1
    stroke(ctx, line_col, 1.2, alpha)
    ctx.restore()


def inner_shadow(ctx, x, y, w, h, r, depth=10, alpha=0.35):
    """Darkens the top and left inside edges of a rounded area, as if it were sunk."""
    ctx.save()
    rounded_rect(ctx, x, y, w, h, r)
    ctx.clip()
    ctx.rectangle(x, y, w, depth)
    fill(ctx, linear(0, y, 0, y + depth, [(0, BLACK, alpha), (1, BLACK, 0)]))
    ctx.rectangle(x, y, depth, h)
    fill(ctx, linear(x, 0, x + depth, 0, [(0, BLACK, alpha * 0.7), (1, BLACK, 0)]))
    ctx.restore()


def window_frame(cv, interior="sand", seed=1, radius=26):
    """The background of every window: dark edge, riveted brass rim, stone (or slate) inside."""
    ctx, w, h = cv.ctx, cv.w, cv.h
    rounded_rect(ctx, 0.5, 0.5, w - 1, h - 1, radius)
    fill(ctx, INK)
    rounded_rect(ctx, 4, 4, w - 8, h - 8, radius - 4)
    fill(ctx, brass_fill(4, h - 4))
    rounded_rect(ctx, 5.5, 5.5, w - 11, h - 11, radius - 5)
    stroke(ctx, S.BRASS_LIGHT, 1.5, 0.7)
    rounded_rect(ctx, RIM - 3, RIM - 3, w - 2 * (RIM - 3), h - 2 * (RIM - 3), radius - 11)
    fill(ctx, INK)
    ix, iy, iw, ih = RIM, RIM, w - 2 * RIM, h - 2 * RIM
    rounded_rect(ctx, ix, iy, iw, ih, radius - 13)
    if interior == "sand":
        fill(ctx, linear(0, iy, 0, iy + ih, [(0, SAND_LIGHT), (1, SAND)]))
        stone_blocks(ctx, ix, iy, iw, ih, seed, SAND_DARK, 0.45)
        speckle(ctx, ix, iy, iw, ih, seed, int(iw * ih / 260), SAND_DARK, 0.25)
    else:
        fill(ctx, linear(0, iy, 0, iy + ih, [(0, SLATE_LIGHT), (1, SLATE)]))
        stone_blocks(ctx, ix, iy, iw, ih, seed, BLACK, 0.22, block_w=120, block_h=56)
        speckle(ctx, ix, iy, iw, ih, seed, int(iw * ih / 320), WHITE, 0.05)
    inner_shadow(ctx, ix, iy, iw, ih, radius - 13, depth=12, alpha=0.3)
    # bolts along the rim
    mid = (4 + RIM - 3) / 2.0
    n_x = max(2, int((w - 2 * radius) / 70))
    for i in range(n_x + 1):
        x = radius + (w - 2 * radius) * i / n_x
        bolt(ctx, x, mid, 2.6, 0.3 * i)
        bolt(ctx, x, h - mid, 2.6, 0.9 + 0.3 * i)
    n_y = max(1, int((h - 2 * radius) / 70))
    for i in range(1, n_y):
        y = radius + (h - 2 * radius) * i / n_y
        bolt(ctx, mid, y, 2.6, 0.5 * i)
        bolt(ctx, w - mid, y, 2.6, 1.2 + 0.5 * i)
    for cx, cy in ((mid + 4, mid + 4), (w - mid - 4, mid + 4), (mid + 4, h - mid - 4),
                   (w - mid - 4, h - mid - 4)):
        bolt(ctx, cx, cy, 4.2, 0.8)


def recess(cv, x, y, w, h, r=12, col=None, depth=8, alpha=0.35, rim_alpha=0.6):
    """A sunk panel inside a window: darker fill, shadowed top-left, lit bottom-right edge."""
    ctx = cv.ctx
    col = col or SAND_DARK
    rounded_rect(ctx, x, y, w, h, r)
    fill(ctx, linear(0, y, 0, y + h, [(0, shade(col, 0.92)), (1, col)]))
    inner_shadow(ctx, x, y, w, h, r, depth, alpha)
    rounded_rect(ctx, x + 0.5, y + 0.5, w - 1, h - 1, r)
    stroke(ctx, INK, 1.2, rim_alpha * 0.6)
    ctx.move_to(x + r, y + h + 1)
    ctx.line_to(x + w - r, y + h + 1)
    stroke(ctx, WHITE, 1.5, rim_alpha * 0.6)


def plaque(cv, x, y, w, h, text, px):
    """A riveted brass name plate with dark engraved text, centred on (x, y)."""
    ctx = cv.ctx
    x0, y0 = x - w / 2.0, y - h / 2.0
    rounded_rect(ctx, x0 - 2, y0 - 2, w + 4, h + 4, h / 2.6)
    fill(ctx, INK)
    rounded_rect(ctx, x0, y0, w, h, h / 3.0)
    fill(ctx, brass_fill(y0, y0 + h))
    rounded_rect(ctx, x0 + 1.5, y0 + 1.5, w - 3, h - 3, h / 3.0)
    stroke(ctx, S.BRASS_LIGHT, 1.2, 0.8)
    bolt(ctx, x0 + h * 0.35, y, 2.6)
    bolt(ctx, x0 + w - h * 0.35, y, 2.6)
    draw_text(cv, text, x, y + 1.5, px, fill_col=S.BRASS_LIGHT, alpha=0.9,
              max_width=w - 1.6 * h)
    draw_text(cv, text, x, y, px, fill_col=INK, max_width=w - 1.6 * h)


def callout(cv, x, y, w, h, title, body, title_px=34, body_px=24, title_col=S.WARNING_AMBER,
            body_col=S.TEXT):
    """The tutorial's instruction panel: dark slate card, brass border, title and wrapped text."""
    ctx = cv.ctx
    rounded_rect(ctx, x + 3, y + 5, w, h, 16)
    fill(ctx, BLACK + (90,))
    rounded_rect(ctx, x, y, w, h, 16)
    fill(ctx, INK)
    rounded_rect(ctx, x + 3, y + 3, w - 6, h - 6, 14)
    fill(ctx, brass_fill(y, y + h))
    rounded_rect(ctx, x + 7, y + 7, w - 14, h - 14, 11)
    fill(ctx, linear(0, y, 0, y + h, [(0, SLATE_LIGHT, 0.97), (1, SLATE, 0.97)]))
    for bx, by in ((x + 7, y + 7), (x + w - 7, y + 7), (x + 7, y + h - 7), (x + w - 7, y + h - 7)):
        bolt(ctx, bx, by, 3.0)
    pad = 20
    ty = y + pad
    if title:
        used = draw_text(cv, title, x + w / 2.0, ty, title_px, anchor="ma", fill_col=title_col,
                         outline_w=2, shadow=(0, 2, BLACK, 0.5), max_width=w - 2 * pad, oversample=4)
        _check_readable(title, "black", used)
        ty += used * 1.22
    if body:
        px = body_px
        while True:
            text = wrap(body, "bold", px, w - 2 * pad)
            lines = text.count("\n") + 1
            if ty + lines * px * 1.2 <= y + h - pad * 0.7 or px <= 12:
                break
            px -= 1
        _check_readable(body, "bold", px)
        rest = y + h - pad * 0.6 - ty
        cy = ty + max(0.0, (rest - lines * px * 1.2) / 2.0)
        draw_text(cv, text, x + w / 2.0, cy, px, kind="bold", anchor="ma", fill_col=body_col,
                  spacing=int(px * 0.2), shadow=(0, 1.5, BLACK, 0.6), oversample=4)


# Instruction text must read on a small phone at the design scale.
MIN_CAP_HEIGHT = 16


def _check_readable(text, kind, px):
    cap = cap_height(kind, px * 4) / 4.0
    if cap < MIN_CAP_HEIGHT:
        raise ValueError("%r would print with capitals %.1f px high (at least %d): give it a larger panel"
                         % (text, cap, MIN_CAP_HEIGHT))


def arrow(ctx, x0, y0, x1, y1, width=10, head=24, col=S.WARNING_AMBER, bend=0.0):
    """A thick outlined arrow from (x0, y0) to the tip (x1, y1); bend curves it sideways."""
    ang = math.atan2(y1 - y0, x1 - x0)
    bx, by = x1 - math.cos(ang) * head * 0.8, y1 - math.sin(ang) * head * 0.8
    mx, my = (x0 + bx) / 2.0, (y0 + by) / 2.0
    nx, ny = -math.sin(ang), math.cos(ang)
    cx, cy = mx + nx * bend, my + ny * bend

    def shaft(c):
        c.move_to(x0, y0)
        c.curve_to(cx, cy, cx, cy, bx, by)

    # the head points along the last part of the curve
    hang = math.atan2(by - cy, bx - cx) if bend else ang

    def head_path(c):
        polygon(c, [(x1, y1),
                    (x1 - math.cos(hang) * head + math.sin(hang) * head * 0.6,
                     y1 - math.sin(hang) * head - math.cos(hang) * head * 0.6),
                    (x1 - math.cos(hang) * head - math.sin(hang) * head * 0.6,
                     y1 - math.sin(hang) * head + math.cos(hang) * head * 0.6)])

    shaft(ctx)
    stroke(ctx, INK, width + 5)
    head_path(ctx)
    stroke(ctx, INK, 5)
    shaft(ctx)
    stroke(ctx, col, width)
    head_path(ctx)
    fill(ctx, col)


def target_ring(ctx, cx, cy, r, col=S.WARNING_AMBER, width=5):
    """A bold dashed ring that marks what the player should look at; its inside stays clear."""
    circle(ctx, cx, cy, r)
    stroke(ctx, INK, width + 4)
    ctx.save()
    ctx.set_dash([r * 0.42, r * 0.2])
    circle(ctx, cx, cy, r)
    stroke(ctx, col, width)
    ctx.restore()


def target_box(ctx, x, y, w, h, col=S.WARNING_AMBER, width=5, r=12):
    rounded_rect(ctx, x, y, w, h, r)
    stroke(ctx, INK, width + 4)
    ctx.save()
    ctx.set_dash([22, 10])
    rounded_rect(ctx, x, y, w, h, r)
    stroke(ctx, col, width)
    ctx.restore()
