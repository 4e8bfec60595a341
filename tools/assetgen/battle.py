"""Battle pictures: landscape, skies, moon, base, turrets, weapons, explosions and pixel.png.

Every picture is drawn at the size it has on the 1024 x 600 design screen, where the level scale
is 1 (level/ground.png is 1024 x 90). Frames of one animation share one canvas and one registration
point, chosen for the anchor point the game gives the sprite. Randomness is seeded per picture, so
the output is the same on every run.

    /usr/bin/python3 tools/assetgen/battle.py assets
"""

import math
import pathlib
import random
import sys
import zlib

import cairo
from PIL import Image, ImageDraw, ImageFilter, ImageFont

try:
    from . import style
    from .shapes import poly, rounded_rect as rrect
except ImportError:
    import style
    from shapes import poly, rounded_rect as rrect

BOLD_FONT = "/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Bold.ttf"
OUTLINE = style.FRAME_OUTER
TAU = 2 * math.pi


# ---------------------------------------------------------------------------------------------
# Colour and canvas helpers


def rgba(c, a=1.0):
    """Cairo source from a palette colour; a 4-tuple colour keeps its own alpha times a."""
    if len(c) == 4:
        a *= c[3] / 255.0
    return (c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, a)


def mix(c1, c2, t):
    t = min(1.0, max(0.0, t))
    return tuple(int(round(c1[i] + (c2[i] - c1[i]) * t)) for i in range(3))


def lighter(c, t):
    return mix(c, (255, 255, 255), t)


def darker(c, t):
    return mix(c, (0, 0, 0), t)


def ramp(stops, t):
    """Colour at t along [(t0, colour), (t1, colour), ...] sorted by t."""
    if t <= stops[0][0]:
        return stops[0][1]
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            return mix(c0, c1, (t - t0) / (t1 - t0))
    return stops[-1][1]


def smoothstep(a, b, x):
    if b == a:
        return 1.0 if x >= b else 0.0
    t = min(1.0, max(0.0, (x - a) / (b - a)))
    return t * t * (3 - 2 * t)


def rng_for(name):
    """A random generator seeded by the picture's name, independent of drawing order."""
    return random.Random(zlib.crc32(name.encode("utf-8")))


class Canvas:
    """A cairo surface; y_up puts the origin at the bottom-left corner, as the game places sprites."""

    def __init__(self, w, h, y_up=False):
        self.w, self.h = w, h
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
        self.ctx = cairo.Context(self.surface)
        self.ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        self.ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        if y_up:
            self.ctx.translate(0, h)
            self.ctx.scale(1, -1)

    def image(self):
        self.surface.flush()
        return Image.frombuffer("RGBA", (self.w, self.h), bytes(self.surface.get_data()),
                                "raw", "BGRa", self.surface.get_stride(), 1).copy()


def draw(w, h, fn, y_up=False):
    """Run fn(ctx) on a fresh canvas and return the PIL image."""
    cv = Canvas(w, h, y_up)
    fn(cv.ctx)
    return cv.image()


def paste_image(ctx, img, x=0, y=0, alpha=1.0):
    """Draw a PIL RGBA image on a cairo context with its top-left corner at (x, y)."""
    data = bytearray(img.tobytes("raw", "BGRa"))
    surf = cairo.ImageSurface.create_for_data(data, cairo.FORMAT_ARGB32, img.width, img.height,
                                              img.width * 4)
    ctx.save()
    ctx.set_source_surface(surf, x, y)
    ctx.paint_with_alpha(alpha)
    ctx.restore()


def blurred(img, radius, alpha=1.0):
    """A soft glow copy of img (its alpha scaled by `alpha`)."""
    out = img.filter(ImageFilter.GaussianBlur(radius))
    if alpha != 1.0:
        r, g, b, a = out.split()
        a = a.point(lambda v: min(255, int(v * alpha)))
        out = Image.merge("RGBA", (r, g, b, a))
    return out


def stack(*imgs):
    """Alpha-composite images of one size, first at the bottom."""
    out = imgs[0].copy()
    for im in imgs[1:]:
        out = Image.alpha_composite(out, im)
    return out


def fade(img, alpha):
    r, g, b, a = img.split()
    return Image.merge("RGBA", (r, g, b, a.point(lambda v: int(v * alpha))))


def with_glow(img, radius, alpha=1.0, tint=None):
    """img over a blurred copy of itself (optionally recoloured): a soft light around shapes."""
    src = img
    if tint is not None:
        solid = Image.new("RGBA", img.size, tuple(tint) + (255,))
        solid.putalpha(img.getchannel("A"))
        src = solid
    return stack(blurred(src, radius, alpha), img)


# ---------------------------------------------------------------------------------------------
# Path helpers


def circle(ctx, x, y, r):
    ctx.new_sub_path()
    ctx.arc(x, y, r, 0, TAU)
    ctx.close_path()


def ellipse(ctx, x, y, rx, ry, rot=0.0):
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(rot)
    ctx.scale(rx, ry)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, TAU)
    ctx.close_path()
    ctx.restore()


def smooth_closed(ctx, pts, tension=1.0):
    """A closed Catmull-Rom curve through pts."""
    n = len(pts)
    ctx.move_to(*pts[0])
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 6, p1[1] + (p2[1] - p0[1]) * tension / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 6, p2[1] - (p3[1] - p1[1]) * tension / 6)
        ctx.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
    ctx.close_path()


def blob_points(cx, cy, r, rng, n=9, jitter=0.25, rot=0.0, squash=1.0):
    pts = []
    for i in range(n):
        a = rot + TAU * i / n + rng.uniform(-0.25, 0.25) * TAU / n
        rr = r * (1 + rng.uniform(-jitter, jitter))
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr * squash))
    return pts


def star_points(cx, cy, r_out, r_in, n=5, rot=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rot + math.pi * i / n
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    return pts


def gear(ctx, cx, cy, r_out, r_in, teeth, rot=0.0, hole=0.0):
    """A toothed wheel; with hole > 0 the centre is cut out (even-odd fill)."""
    step = TAU / teeth
    ctx.new_sub_path()
    for i in range(teeth):
        a = rot + i * step
        for da, r in ((-0.30, r_in), (-0.18, r_out), (0.18, r_out), (0.30, r_in)):
            ang = a + da * step
            ctx.line_to(cx + math.cos(ang) * r, cy + math.sin(ang) * r)
    ctx.close_path()
    if hole > 0:
        ctx.new_sub_path()
        ctx.arc_negative(cx, cy, hole, TAU, 0)
        ctx.close_path()


def fill_stroke(ctx, fill, stroke=OUTLINE, lw=2.0, alpha=1.0):
    """Fill the current path with a colour or pattern, then outline it."""
    if isinstance(fill, cairo.Pattern):
        ctx.set_source(fill)
    else:
        ctx.set_source_rgba(*rgba(fill, alpha))
    if stroke is None:
        ctx.fill()
        return
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgba(stroke, alpha))
    ctx.set_line_width(lw)
    ctx.stroke()


def lin(x0, y0, x1, y1, stops, alpha=1.0):
    g = cairo.LinearGradient(x0, y0, x1, y1)
    for t, c in stops:
        g.add_color_stop_rgba(t, *rgba(c, alpha))
    return g


def rad(cx, cy, r0, r1, stops, fx=None, fy=None, alpha=1.0):
    g = cairo.RadialGradient(cx if fx is None else fx, cy if fy is None else fy, r0, cx, cy, r1)
    for t, c in stops:
        g.add_color_stop_rgba(t, *rgba(c, alpha))
    return g


def periodic_noise(w, h, gx, gy, rng):
    """Smooth value noise that tiles: its right edge meets its left and its bottom meets its top."""
    small = Image.new("L", (gx, gy))
    small.putdata([rng.randrange(256) for _ in range(gx * gy)])
    tiled = Image.new("L", (gx * 3, gy * 3))
    for i in range(3):
        for j in range(3):
            tiled.paste(small, (i * gx, j * gy))
    big = tiled.resize((w * 3, h * 3), Image.BICUBIC)
    return big.crop((w, h, 2 * w, 2 * h))


def colourize(mask, c0, c1):
    """Map a grey image to a gradient from c0 (black) to c1 (white)."""
    bands = [mask.point([int(c0[i] + (c1[i] - c0[i]) * v / 255) for v in range(256)])
             for i in range(3)]
    return Image.merge("RGB", bands)


def text_mask(text, size, stroke=0):
    """Grey mask of text in the bold condensed face, tight to its ink."""
    font = ImageFont.truetype(BOLD_FONT, size)
    box = font.getbbox(text, anchor="ls", stroke_width=stroke)
    w, h = box[2] - box[0] + 4, box[3] - box[1] + 4
    im = Image.new("L", (w, h), 0)
    ImageDraw.Draw(im).text((2 - box[0], 2 - box[1]), text, font=font, fill=255, anchor="ls",
                            stroke_width=stroke, stroke_fill=255)
    return im


# ---------------------------------------------------------------------------------------------
# Landscape: sky tile, back landscape, ground strip, health bar, clouds, boss skies, aim marker


def sky_tile():
    """level/sky.jpg: deep dusk with drifting haze and stars; tiles seamlessly top to bottom."""
    w, h = 1024, 1024
    rng = rng_for("sky")
    haze = Image.blend(periodic_noise(w, h, 4, 10, rng), periodic_noise(w, h, 8, 24, rng), 0.35)
    haze = haze.point(lambda v: int(255 * smoothstep(70, 215, v)))
    base = colourize(haze, mix(style.SKY_TOP, (18, 16, 44), 0.35), mix(style.SKY_MID, style.SKY_TOP, 0.35))
    glow = periodic_noise(w, h, 3, 6, rng).point(lambda v: int(140 * smoothstep(150, 240, v)))
    warm = Image.new("RGB", (w, h), mix(style.SKY_MID, style.SKY_HORIZON, 0.35))
    base = Image.composite(warm, base, glow).convert("RGBA")

    cv = Canvas(w, h)
    ctx = cv.ctx
    for _ in range(260):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        r = rng.choice((0.6, 0.7, 0.8, 1.0, 1.0, 1.3, 1.6))
        a = rng.uniform(0.35, 0.95)
        tint = rng.choice(((255, 255, 255), (255, 236, 200), (210, 225, 255)))
        for dy in (-h, 0, h):
            for dx in (-w, 0, w):
                circle(ctx, x + dx, y + dy, r)
                ctx.set_source_rgba(*rgba(tint, a))
                ctx.fill()
                if r >= 1.3:
                    ctx.set_line_width(0.8)
                    ctx.set_source_rgba(*rgba(tint, a * 0.5))
                    for ang in (0, math.pi / 2):
                        ctx.move_to(x + dx - math.cos(ang) * r * 4, y + dy - math.sin(ang) * r * 4)
                        ctx.line_to(x + dx + math.cos(ang) * r * 4, y + dy + math.sin(ang) * r * 4)
                        ctx.stroke()
    stars = cv.image()
    return stack(base, blurred(stars, 2.0, 0.8), stars).convert("RGB")


def ridge(rng, w, base, amp, step, roughness=0.55):
    """Heights (pixels above the bottom) of a rough ridge line, one per step."""
    n = w // step + 2
    hs = [base + amp * math.sin(i * 0.21 + rng.uniform(0, TAU)) * 0.3 for i in range(n)]
    scale = amp
    seg = n
    while seg > 1:
        for i in range(0, n, seg):
            j = min(n - 1, i + seg)
            m = (i + j) // 2
            if i < m < j:
                hs[m] = (hs[i] + hs[j]) / 2 + rng.uniform(-scale, scale)
        seg //= 2
        scale *= roughness
    return [(i * step, v) for i, v in enumerate(hs)]


def back_landscape():
    """level/back.png: horizon glow and three layers of mesas and crags above the ground."""
    w, h = 1024, 250
    rng = rng_for("back")

    def ridge_path(ctx, pts):
        poly(ctx, [(0, h)] + pts + [(w, h)])

    def paint(ctx):
        ctx.rectangle(0, 0, w, h)
        ctx.set_source(lin(0, 0, 0, h, [(0, style.SKY_MID + (0,)), (0.3, style.SKY_MID + (50,)),
                                         (0.55, mix(style.SKY_MID, style.SKY_HORIZON, 0.6) + (170,)),
                                         (0.75, style.SKY_HORIZON + (235,)), (1, style.SKY_HORIZON + (255,))]))
        ctx.fill()
        # Far layer: flat-topped mesas, hazy violet with a warm rim.
        far = mix(style.SKY_MID, style.SKY_HORIZON, 0.18)
        rough = ridge(rng, w, 70, 60, 8, 0.6)
        plateaus = []
        x = -20
        while x < w + 20:
            span = rng.uniform(70, 190)
            plateaus.append((x, x + span, rng.uniform(100, 150) if rng.random() < 0.7 else rng.uniform(40, 70)))
            x += span
        pts = []
        for px, py in rough:
            top = next(p for a, b, p in plateaus if a <= px < b) if px < plateaus[-1][1] else 80
            pts.append((px, h - min(py + 60, top)))
        ridge_path(ctx, pts)
        ctx.set_source_rgba(*rgba(far))
        ctx.fill()
        poly(ctx, pts, close=False)
        ctx.set_source_rgba(*rgba(lighter(style.SKY_HORIZON, 0.2), 0.7))
        ctx.set_line_width(1.6)
        ctx.stroke()
        # Middle layer: rolling rock hills with outcrops.
        mid = mix(style.ROCK_DARK, style.SKY_MID, 0.45)
        ph = [rng.uniform(0, TAU) for _ in range(3)]
        pts = [(x, h - (62 + 16 * math.sin(x / 97.0 + ph[0]) + 10 * math.sin(x / 41.0 + ph[1])
                        + 5 * math.sin(x / 17.0 + ph[2]))) for x in range(0, w + 9, 8)]
        for _ in range(5):
            i = rng.randrange(4, len(pts) - 6)
            x0, y0 = pts[i]
            tall = rng.uniform(16, 30)
            lean = rng.uniform(-3, 3)
            pts[i + 1] = (pts[i + 1][0] + 1 + lean, y0 - tall)
            pts[i + 2] = (pts[i + 2][0] - 3 + lean, y0 - tall * 0.8)
        ridge_path(ctx, pts)
        ctx.set_source(lin(0, h - 110, 0, h, [(0, mid), (1, darker(mid, 0.35))]))
        ctx.fill_preserve()
        ctx.set_source_rgba(*rgba(OUTLINE, 0.65))
        ctx.set_line_width(1.6)
        ctx.stroke()
        ctx.save()
        ctx.translate(0, 2)
        poly(ctx, pts, close=False)
        ctx.set_source_rgba(*rgba(style.SKY_HORIZON, 0.5))
        ctx.set_line_width(1.3)
        ctx.stroke()
        ctx.restore()
        # Near layer: jagged crags that meet the ground strip.
        near = mix(style.ROCK_DARK, (30, 22, 30), 0.35)
        spikes = []
        for x, y in ridge(rng, w, 26, 18, 8, 0.6):
            spikes.append((x, h - y))
            if rng.random() < 0.12:
                spikes.append((x + 3, h - y - rng.uniform(12, 26)))
        ridge_path(ctx, spikes)
        ctx.set_source(lin(0, h - 50, 0, h, [(0, near), (1, darker(near, 0.25))]))
        ctx.fill_preserve()
        ctx.set_source_rgba(*rgba(OUTLINE))
        ctx.set_line_width(2)
        ctx.stroke()
        ctx.save()
        ctx.translate(0, 2)
        poly(ctx, spikes, close=False)
        ctx.set_source_rgba(*rgba(style.SKY_HORIZON, 0.35))
        ctx.set_line_width(1)
        ctx.stroke()
        ctx.restore()

    return draw(w, h, paint)


def ground_strip():
    """level/ground.png: rock strata under a stone trough that holds the base health bar."""
    w, h = 1024, 90
    rng = rng_for("ground")

    def paint(ctx):
        ctx.rectangle(0, 0, w, h)
        ctx.set_source(lin(0, 0, 0, h, [(0, style.ROCK), (1, darker(style.ROCK_DARK, 0.25))]))
        ctx.fill()
        # Strata: wavy bands, alternately lighter and darker.
        for k, y0 in enumerate((34, 50, 64, 78)):
            pts = [(x, y0 + 3 * math.sin(x / 57.0 + k) + 2 * math.sin(x / 23.0 + 2 * k)) for x in range(0, w + 9, 8)]
            poly(ctx, pts + [(w, h), (0, h)])
            shade = darker(style.ROCK, 0.12 + 0.08 * k) if k % 2 else mix(style.ROCK, style.ROCK_DARK, 0.3 + 0.15 * k)
            ctx.set_source_rgba(*rgba(shade))
            ctx.fill()
            poly(ctx, pts, close=False)
            ctx.set_source_rgba(*rgba(darker(style.ROCK_DARK, 0.3), 0.8))
            ctx.set_line_width(1.4)
            ctx.stroke()
        # Pebbles and embedded rocks.
        for _ in range(150):
            x, y = rng.uniform(0, w), rng.uniform(28, h - 4)
            r = rng.uniform(2, 6) if rng.random() < 0.85 else rng.uniform(7, 11)
            smooth_closed(ctx, blob_points(x, y, r, rng, 7, 0.3, squash=0.7))
            tone = mix(style.ROCK_LIGHT, style.ROCK_DARK, rng.uniform(0.1, 0.7))
            ctx.set_source(lin(0, y - r, 0, y + r, [(0, lighter(tone, 0.2)), (1, darker(tone, 0.25))]))
            ctx.fill_preserve()
            ctx.set_source_rgba(*rgba(OUTLINE, 0.75))
            ctx.set_line_width(1.1)
            ctx.stroke()
        # Cracks.
        ctx.set_source_rgba(*rgba(darker(style.ROCK_DARK, 0.45), 0.7))
        ctx.set_line_width(1.0)
        for _ in range(30):
            x, y = rng.uniform(0, w), rng.uniform(30, h)
            ctx.move_to(x, y)
            for _ in range(3):
                x += rng.uniform(-8, 8)
                y += rng.uniform(2, 7)
                ctx.line_to(x, y)
            ctx.stroke()
        # Top soil lip with dry grass.
        ctx.rectangle(0, 0, w, 27)
        ctx.set_source(lin(0, 0, 0, 27, [(0, mix(style.ROCK_LIGHT, style.GRASS_DRY, 0.5)), (1, style.ROCK)]))
        ctx.fill()
        lip = [(x, 26 + 2.5 * math.sin(x / 31.0) + 1.5 * math.sin(x / 11.0)) for x in range(0, w + 9, 8)]
        poly(ctx, lip + [(w, 27), (w, 32), (0, 32)])
        ctx.set_source_rgba(*rgba(darker(style.ROCK, 0.15)))
        ctx.fill()
        poly(ctx, lip, close=False)
        ctx.set_source_rgba(*rgba(OUTLINE, 0.8))
        ctx.set_line_width(1.5)
        ctx.stroke()
        # The trough: a dark channel where the health bar lies, with a brass rail under it.
        rrect(ctx, -4, 2, w + 8, 18, 6)
        ctx.set_source(lin(0, 2, 0, 20, [(0, (18, 12, 14)), (1, (48, 34, 32))]))
        ctx.fill_preserve()
        ctx.set_source_rgba(*rgba(OUTLINE))
        ctx.set_line_width(2)
        ctx.stroke()
        ctx.rectangle(0, 20.5, w, 4)
        ctx.set_source(lin(0, 20.5, 0, 24.5, [(0, style.BRASS_LIGHT), (0.5, style.BRASS), (1, style.BRASS_DARK)]))
        ctx.fill()
        ctx.set_source_rgba(*rgba(OUTLINE, 0.9))
        ctx.set_line_width(1)
        ctx.move_to(0, 25)
        ctx.line_to(w, 25)
        ctx.stroke()
        for x in range(16, w, 64):
            circle(ctx, x, 22.5, 1.5)
            ctx.set_source_rgba(*rgba(style.BRASS_DARK))
            ctx.fill()
        ctx.rectangle(0, 0, w, 1.5)
        ctx.set_source_rgba(*rgba(style.ROCK_LIGHT))
        ctx.fill()
        # Grass tufts along the lip.
        ctx.set_line_width(1.2)
        for _ in range(220):
            x = rng.uniform(0, w)
            y = 25 + 2.5 * math.sin(x / 31.0)
            ctx.set_source_rgba(*rgba(mix(style.GRASS_DRY, style.ROCK_LIGHT, rng.random() * 0.5), 0.9))
            for _ in range(3):
                ctx.move_to(x, y)
                ctx.line_to(x + rng.uniform(-3, 3), y + rng.uniform(3, 7))
                ctx.stroke()
        hud_band(ctx, w)

    return draw(w, h, paint).convert("RGB").convert("RGBA")


# The HUD's counters sit at 0.4 of the strip's height in dark brown; this sandstone band is what
# lies behind them at every screen shape (the strip is stretched to the screen's width).
HUD_BAND = (34, 80)
HUD_BAND_TOP = (248, 238, 210)
HUD_BAND_BOTTOM = (236, 222, 188)


def hud_band(ctx, w):
    y0, y1 = HUD_BAND
    ctx.rectangle(0, y0, w, y1 - y0)
    ctx.set_source(lin(0, y0, 0, y1, [(0, HUD_BAND_TOP), (1, HUD_BAND_BOTTOM)]))
    ctx.fill()
    # Faint grain, kept pale enough that the counters stay readable over it.
    rng = rng_for("hud band")
    for _ in range(260):
        x, y = rng.uniform(0, w), rng.uniform(y0 + 2, y1 - 2)
        ellipse(ctx, x, y, rng.uniform(2, 7), rng.uniform(1, 2.5))
        ctx.set_source_rgba(*rgba(style.WINDOW_SAND_DARK, 0.12))
        ctx.fill()
    # Brass rails above and below, outside the rows the counters use.
    for y in (y0 - 3, y1):
        ctx.rectangle(0, y, w, 3)
        ctx.set_source(lin(0, y, 0, y + 3, [(0, style.BRASS_LIGHT), (0.5, style.BRASS), (1, style.BRASS_DARK)]))
        ctx.fill()
        for x in range(24, w, 96):
            circle(ctx, x, y + 1.5, 1.2)
            ctx.set_source_rgba(*rgba(style.BRASS_DARK))
            ctx.fill()
    ctx.set_source_rgba(*rgba(OUTLINE, 0.9))
    ctx.set_line_width(1)
    for y in (y0 - 3.5, y1 + 3.5):
        ctx.move_to(0, y)
        ctx.line_to(w, y)
        ctx.stroke()


def health_bar():
    """level/base_healthbar.png: a glowing green bar; stretched across the trough by hit points."""
    w, h = 1024, 16

    def paint(ctx):
        rrect(ctx, 0, 0.5, w - 0.5, h - 1, 7)
        ctx.set_source(lin(0, 0, 0, h, [(0, lighter(style.GOOD, 0.55)), (0.35, style.GOOD),
                                         (1, darker(style.GOOD, 0.45))]))
        ctx.fill_preserve()
        ctx.set_source_rgba(*rgba(darker(style.GOOD, 0.7)))
        ctx.set_line_width(1.2)
        ctx.stroke()
        rrect(ctx, 4, 3, w - 12, 3, 1.5)
        ctx.set_source_rgba(1, 1, 1, 0.55)
        ctx.fill()

    return draw(w, h, paint)


def cloud_puffs(rng, w, count, y_range, r_range):
    puffs = []
    for i in range(count):
        x = (i + rng.uniform(-0.3, 0.3)) * w / count
        puffs.append((x, rng.uniform(*y_range), rng.uniform(*r_range)))
    return puffs


def cloud_layer(ctx, puffs, body, rim, outline_a=0.8, wrap=0, lw=3.5, flat=1.45):
    """Cartoon clouds: one outline around the union of the puffs, then each puff (top ones first)
    with a lit crescent along its lower edge. wrap > 0 repeats every puff one period left and right."""
    shifts = (-wrap, 0, wrap) if wrap else (0,)
    ordered = sorted(puffs, key=lambda p: p[1])
    for x, y, r in ordered:
        for dx in shifts:
            ellipse(ctx, x + dx, y, r * flat, r)
            ctx.set_source_rgba(*rgba(OUTLINE, outline_a))
            ctx.set_line_width(lw)
            ctx.stroke()
    for x, y, r in ordered:
        for dx in shifts:
            ellipse(ctx, x + dx, y, r * flat, r)
            ctx.set_source_rgba(*rgba(rim))
            ctx.fill()
            ellipse(ctx, x + dx, y - r * 0.2, r * flat * 0.96, r * 0.92)
            ctx.set_source(lin(0, y - r, 0, y + r, [(0, darker(body, 0.12)), (1, body)]))
            ctx.fill()


def clouds_band():
    """level/clouds.png: a band of dusk clouds hanging from the top edge; tiles left to right."""
    w, h = 512, 84
    rng = rng_for("clouds")
    back = cloud_puffs(rng, w, 9, (8, 26), (22, 30))
    front = cloud_puffs(rng, w, 11, (32, 50), (16, 24))
    dark = mix(style.SKY_TOP, style.SKY_MID, 0.5)
    lit = mix(style.SKY_MID, style.SKY_HORIZON, 0.6)

    def paint(ctx):
        ctx.rectangle(0, 0, w, 20)
        ctx.set_source_rgba(*rgba(darker(dark, 0.25)))
        ctx.fill()
        cloud_layer(ctx, back, darker(dark, 0.18), mix(dark, lit, 0.55), 0.6, wrap=w)
        cloud_layer(ctx, front, dark, lit, 0.85, wrap=w)

    return fade(draw(w, h, paint), 0.97)


def boss_sky(lower):
    """level/bso_sky_up.png and bso_sky_down.png: a crimson storm closing in for boss waves.

    The upper sheet is opaque down to a ragged lower fringe; the lower sheet is opaque below a
    ragged upper fringe. Where they meet in play, the lower sheet's fringe lies over the upper one.
    """
    w = 1024
    h = 420 if lower else 320
    rng = rng_for("boss_sky_down" if lower else "boss_sky_up")
    deep = (22, 8, 20)
    storm = (84, 20, 36)
    ember = (214, 64, 40)

    def paint(ctx):
        if lower:
            ctx.rectangle(0, 70, w, h - 70)
            ctx.set_source(lin(0, 70, 0, h, [(0, storm), (0.5, darker(storm, 0.4)), (1, mix(ember, storm, 0.45))]))
            ctx.fill()
            for _ in range(26):
                x, y = rng.uniform(0, w), rng.uniform(170, h)
                r = rng.uniform(40, 90)
                circle(ctx, x, y, r)
                ctx.set_source(rad(x, y, 0, r, [(0, ember + (80,)), (1, ember + (0,))]))
                ctx.fill()
            cloud_layer(ctx, cloud_puffs(rng, w, 20, (60, 100), (24, 40)), darker(storm, 0.1),
                        mix(storm, ember, 0.55))
            cloud_layer(ctx, cloud_puffs(rng, w, 16, (120, 170), (20, 34)), darker(storm, 0.3),
                        mix(storm, ember, 0.35), 0.6)
        else:
            ctx.rectangle(0, 0, w, 240)
            ctx.set_source(lin(0, 0, 0, 240, [(0, deep), (1, storm)]))
            ctx.fill()
            cloud_layer(ctx, cloud_puffs(rng, w, 18, (150, 190), (24, 38)), darker(storm, 0.35),
                        mix(storm, ember, 0.35), 0.6)
            cloud_layer(ctx, cloud_puffs(rng, w, 20, (240, 275), (26, 40)), storm,
                        mix(storm, ember, 0.6))
        # Swirling streaks and a few forks of lightning.
        ctx.set_line_width(2)
        for _ in range(12):
            y = rng.uniform(200 if lower else 30, h - 30 if lower else 130)
            x = rng.uniform(-100, w)
            ctx.move_to(x, y)
            ctx.curve_to(x + 80, y - 14, x + 160, y + 14, x + 260, y - 4)
            ctx.set_source_rgba(*rgba(mix(storm, ember, 0.5), 0.45))
            ctx.stroke()
        for _ in range(2 if lower else 3):
            x = rng.uniform(80, w - 80)
            y = rng.uniform(200, 240) if lower else rng.uniform(20, 60)
            pts = [(x, y)]
            for _ in range(7):
                x += rng.uniform(-18, 18)
                y += rng.uniform(10, 22)
                pts.append((x, y))
            for width, colour, a in ((9, ember, 0.3), (5, OUTLINE, 0.6), (2.5, (255, 226, 200), 1.0)):
                poly(ctx, pts, close=False)
                ctx.set_source_rgba(*rgba(colour, a))
                ctx.set_line_width(width)
                ctx.stroke()

    return draw(w, h, paint)


def meteor_aim_marker():
    """level/meteor_pricel.png: a target on the ground; the ring's centre sits at 32 % of the height."""
    w, h = 110, 72
    cy = h * (1 - 0.32)

    def paint(ctx):
        for rx, ry, lw in ((50, 16, 4), (30, 9.5, 3)):
            ellipse(ctx, w / 2, cy, rx, ry)
            ctx.set_source_rgba(*rgba(OUTLINE, 0.8))
            ctx.set_line_width(lw + 3)
            ctx.stroke_preserve()
            ctx.set_source_rgba(*rgba(style.WARNING_RED))
            ctx.set_line_width(lw)
            ctx.stroke()
        ellipse(ctx, w / 2, cy, 9, 3)
        fill_stroke(ctx, style.WARNING_AMBER, OUTLINE, 2)
        for x0 in (w / 2 - 50, w / 2 + 50):
            ctx.move_to(x0 - 6 if x0 < w / 2 else x0 + 6, cy)
            ctx.line_to(x0 + 8 if x0 < w / 2 else x0 - 8, cy)
        ctx.set_source_rgba(*rgba(style.WARNING_AMBER))
        ctx.set_line_width(2.5)
        ctx.stroke()
        for k, y in enumerate((4, 17)):
            poly(ctx, [(w / 2 - 13, y), (w / 2, y + 10), (w / 2 + 13, y), (w / 2 + 13, y + 5),
                       (w / 2, y + 15), (w / 2 - 13, y + 5)])
            fill_stroke(ctx, style.WARNING_AMBER if k else style.WARNING_RED, OUTLINE, 2)

    return draw(w, h, paint)


# ---------------------------------------------------------------------------------------------
# The moon: face, eye, shot effects, aiming ray and satellite rings

EYE_CANVAS = 72      # moon_eye.png and every shot effect frame share this square canvas
EYE_R = 24           # radius of the eyeball; the eye looks along +x (the pivot turns it)


def moon_face():
    """level/moon/moon.png: a pale, cratered moon with a cool rim light."""
    size, r = 156, 70
    c = size / 2
    rng = rng_for("moon")

    def paint(ctx):
        circle(ctx, c, c, r + 5)
        ctx.set_source(rad(c, c, r, r + 6, [(0, style.ORBIT + (120,)), (1, style.ORBIT + (0,))]))
        ctx.fill()
        circle(ctx, c, c, r)
        ctx.set_source(rad(c, c, r * 0.2, r, [(0, lighter(style.MOON, 0.4)), (0.6, style.MOON),
                                              (1, style.MOON_SHADE)], fx=c - 22, fy=c - 24))
        ctx.fill()
        ctx.save()
        circle(ctx, c, c, r)
        ctx.clip()
        # Maria: soft darker patches.
        for _ in range(5):
            a, d = rng.uniform(0, TAU), rng.uniform(10, 50)
            smooth_closed(ctx, blob_points(c + math.cos(a) * d, c + math.sin(a) * d, rng.uniform(12, 22), rng, 8, 0.3))
            ctx.set_source_rgba(*rgba(style.MOON_SHADE, 0.45))
            ctx.fill()
        # Craters: a shaded bowl with a lit lower-right rim.
        placed = []
        while len(placed) < 11:
            a, d = rng.uniform(0, TAU), rng.uniform(0, 58)
            x, y, cr = c + math.cos(a) * d, c + math.sin(a) * d, rng.uniform(4, 12)
            if any(math.hypot(x - px, y - py) < cr + pr + 2 for px, py, pr in placed):
                continue
            placed.append((x, y, cr))
            circle(ctx, x, y, cr)
            ctx.set_source(rad(x, y, 0, cr, [(0, style.MOON_CRATER), (1, darker(style.MOON_CRATER, 0.12))],
                               fx=x + cr * 0.3, fy=y + cr * 0.3))
            ctx.fill_preserve()
            ctx.set_source_rgba(*rgba(darker(style.MOON_CRATER, 0.35), 0.8))
            ctx.set_line_width(1.2)
            ctx.stroke()
            ctx.new_sub_path()
            ctx.arc(x, y, cr - 1.2, math.radians(-10), math.radians(110))
            ctx.set_source_rgba(*rgba(lighter(style.MOON, 0.5), 0.9))
            ctx.set_line_width(1.5)
            ctx.stroke()
        # Night side: a soft shadow towards the lower right.
        circle(ctx, c, c, r)
        ctx.set_source(rad(c - 30, c - 30, r * 0.9, r * 2.0, [(0, (40, 40, 80, 0)), (1, (40, 40, 80, 150))]))
        ctx.fill()
        ctx.restore()
        circle(ctx, c, c, r)
        ctx.set_source_rgba(*rgba(darker(style.MOON_SHADE, 0.55)))
        ctx.set_line_width(3)
        ctx.stroke()

    return draw(size, size, paint)


def paint_eye(ctx, iris_glow=0.0):
    """The eyeball in its brass socket, looking right; iris_glow 0..1 heats the iris."""
    c = EYE_CANVAS / 2
    circle(ctx, c, c, EYE_R + 5)
    ctx.set_source(lin(0, c - EYE_R, 0, c + EYE_R, [(0, style.BRASS_LIGHT), (0.5, style.BRASS), (1, style.BRASS_DARK)]))
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgba(OUTLINE))
    ctx.set_line_width(2.5)
    ctx.stroke()
    for k in range(8):
        a = TAU * k / 8 + math.pi / 8
        circle(ctx, c + math.cos(a) * (EYE_R + 2.6), c + math.sin(a) * (EYE_R + 2.6), 1.1)
        ctx.set_source_rgba(*rgba(style.BRASS_DARK))
        ctx.fill()
    circle(ctx, c, c, EYE_R)
    ctx.set_source(rad(c, c, 0, EYE_R, [(0, style.EYE_WHITE), (0.75, style.EYE_WHITE), (1, (196, 196, 190))],
                       fx=c + 6, fy=c - 6))
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgba(OUTLINE))
    ctx.set_line_width(2)
    ctx.stroke()
    ix = c + 9
    iris = mix(style.EYE_IRIS, (230, 250, 255), iris_glow)
    ellipse(ctx, ix, c, 10.5, 12.5)
    ctx.set_source(rad(ix, c, 2, 12.5, [(0, lighter(iris, 0.5)), (0.6, iris), (1, darker(style.EYE_IRIS, 0.35))]))
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgba(OUTLINE))
    ctx.set_line_width(1.6)
    ctx.stroke()
    ellipse(ctx, ix + 2.5, c, 4.5 * (1 - 0.5 * iris_glow), 5.5 * (1 - 0.5 * iris_glow))
    ctx.set_source_rgba(*rgba(mix(style.EYE_PUPIL, (255, 255, 255), iris_glow)))
    ctx.fill()
    ellipse(ctx, ix - 2, c - 5, 3, 2.2, -0.5)
    ctx.set_source_rgba(1, 1, 1, 0.9)
    ctx.fill()


def moon_eye():
    return draw(EYE_CANVAS, EYE_CANVAS, paint_eye)


def shot_effect(frame):
    """level/moon/shot_effect_1..6.png: charge (1, 2) and release (3 to 6) over the eye."""
    c = EYE_CANVAS / 2
    ix = c + 11
    heat = {1: 0.45, 2: 1.0, 3: 1.0, 4: 0.8, 5: 0.5, 6: 0.2}[frame]
    base = draw(EYE_CANVAS, EYE_CANVAS, lambda ctx: paint_eye(ctx, heat))
    rng = rng_for("shot_effect_%d" % frame)

    def light(ctx):
        if frame in (1, 2):
            # Energy gathering: sparks drawn in towards the iris.
            n = 6 if frame == 1 else 10
            for k in range(n):
                a = TAU * k / n + rng.uniform(-0.2, 0.2)
                d0 = (21 if frame == 1 else 15) + rng.uniform(-2, 2)
                ctx.move_to(ix + math.cos(a) * d0, c + math.sin(a) * d0)
                ctx.line_to(ix + math.cos(a) * (d0 - 6), c + math.sin(a) * (d0 - 6))
                ctx.set_source_rgba(*rgba(style.LASER_LOW, 0.9))
                ctx.set_line_width(2)
                ctx.stroke()
            r = 9 if frame == 1 else 15
            circle(ctx, ix, c, r)
            ctx.set_source(rad(ix, c, 0, r, [(0, (255, 255, 255, 230)), (0.5, style.LASER_LOW + (150,)),
                                             (1, style.LASER_LOW + (0,))]))
            ctx.fill()
        else:
            # Release: a flash with rays, then a ring that spreads and fades.
            t = (frame - 3) / 3.0
            if frame == 3:
                poly(ctx, star_points(ix, c, 34, 9, 8, 0.0))
                ctx.set_source(rad(ix, c, 0, 34, [(0, (255, 255, 255, 255)), (0.4, style.STAR_CORE + (220,)),
                                                  (1, style.LASER_LOW + (0,))]))
                ctx.fill()
            ring = 12 + 20 * t
            circle(ctx, ix, c, ring)
            ctx.set_source_rgba(*rgba(style.LASER_LOW, 0.9 * (1 - t)))
            ctx.set_line_width(4 * (1 - t) + 1)
            ctx.stroke()
            r = 16 * (1 - t) + 4
            circle(ctx, ix, c, r)
            ctx.set_source(rad(ix, c, 0, r, [(0, (255, 255, 255, int(255 * (1 - t * 0.7)))),
                                             (1, style.LASER_LOW + (0,))]))
            ctx.fill()

    glow = draw(EYE_CANVAS, EYE_CANVAS, light)
    return stack(base, blurred(glow, 3, 0.9), glow)


def aiming_ray():
    """level/moon/star_laser_pricel.png: a dotted aiming line from the eye's centre outwards."""
    w, h = 440, 12

    def paint(ctx):
        x = 34.0
        while x < w - 8:
            a = 0.95 * (1 - (x - 34) / (w - 34)) ** 0.8
            rrect(ctx, x, h / 2 - 2, 10, 4, 2)
            ctx.set_source_rgba(*rgba(style.STAR_CORE, a))
            ctx.fill()
            x += 18

    line = draw(w, h, paint)
    return stack(blurred(line, 2.5, 1.0), line)


def satellite(ctx, x, y, ang, size, lit):
    """A small brass probe with two solar wings, its wings along the orbit."""
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(ang)
    for side in (-1, 1):
        ctx.rectangle(side * size * 0.55 - (size * 1.1 if side < 0 else 0), -size * 0.32, size * 1.1, size * 0.64)
        fill_stroke(ctx, lin(0, -size * 0.3, 0, size * 0.3, [(0, (90, 140, 210)), (1, (40, 60, 120))]), OUTLINE, 1.3)
        ctx.move_to(side * size * 0.55, 0)
        ctx.line_to(side * size * 1.65, 0)
        ctx.set_source_rgba(*rgba((170, 200, 240), 0.8))
        ctx.set_line_width(0.8)
        ctx.stroke()
    circle(ctx, 0, 0, size * 0.55)
    fill_stroke(ctx, rad(0, 0, 0, size * 0.55, [(0, style.BRASS_LIGHT), (1, style.BRASS_DARK)], fx=-size * 0.2, fy=-size * 0.2),
                OUTLINE, 1.5)
    circle(ctx, 0, 0, size * 0.2)
    ctx.set_source_rgba(*rgba(lit))
    ctx.fill()
    ctx.restore()


def satellite_ring(tier):
    """level/moon/moon_satelite_1..3.png: the orbit ring of moon tiers 0, 1 and 2 (drawn over the moon)."""
    size = 244
    c = size / 2
    count = (2, 3, 4)[tier]
    probe = (7, 8.5, 10)[tier]
    lamp = (style.SIGNAL_GREEN, style.WARNING_AMBER, style.LASER_HIGH)[tier]

    def paint(ctx):
        radii = (100,) if tier == 0 else ((98, 106) if tier == 1 else (94, 102, 110))
        for k, r in enumerate(radii):
            circle(ctx, c, c, r)
            ctx.set_source_rgba(*rgba(OUTLINE, 0.35))
            ctx.set_line_width(4)
            ctx.stroke_preserve()
            ctx.set_source_rgba(*rgba(style.ORBIT, 0.75 if k == 0 else 0.45))
            ctx.set_line_width(1.8)
            if k > 0:
                ctx.set_dash([6, 6])
            ctx.stroke()
            ctx.set_dash([])
        rmain = radii[len(radii) // 2]
        for k in range(count):
            a = TAU * k / count + 0.4
            satellite(ctx, c + math.cos(a) * rmain, c + math.sin(a) * rmain, a + math.pi / 2, probe, lamp)
        if tier == 2:
            for k in range(4):
                a = TAU * k / 4 + 0.4 + math.pi / 4
                poly(ctx, star_points(c + math.cos(a) * rmain, c + math.sin(a) * rmain, 6, 2, 4, 0))
                ctx.set_source_rgba(*rgba(style.STAR_CORE, 0.9))
                ctx.fill()

    ring = draw(size, size, paint)
    return stack(blurred(ring, 3, 0.6 + 0.2 * tier), ring)


# ---------------------------------------------------------------------------------------------
# The base: main tower, antenna, mini tower, rubble and shield (drawn with y up, origin at the
# sprite's bottom-left corner, which is where the game anchors them)

TOWER_W, TOWER_H = 157, 200      # main tower canvas; the base scales it to 0.9 x 0.17 of the screen width
ANTENNA_W, ANTENNA_H = 72, 84
MINI_W, MINI_H = 64, 124
SHIELD_CANVAS = 380              # shield bubble; its centre is the shield node's origin
BADGE_W, BADGE_H = 64, 60


def stone_wall(ctx, x0, y0, x1, y1, rng, tone=style.STONE, row_h=12, block=(14, 24)):
    """Running-bond stone blocks filling the rectangle (clip to a shape first to cut it)."""
    ctx.rectangle(x0, y0, x1 - x0, y1 - y0)
    ctx.set_source_rgba(*rgba(darker(tone, 0.35)))
    ctx.fill()
    y = y0
    row = 0
    while y < y1:
        x = x0 - (block[0] * 0.5 if row % 2 else 0)
        while x < x1:
            bw = rng.uniform(*block)
            t = mix(tone, rng.choice((lighter(tone, 0.12), darker(tone, 0.12), tone)), rng.random())
            rrect(ctx, x + 0.8, y + 0.8, bw - 1.6, row_h - 1.6, 2)
            ctx.set_source(lin(0, y + row_h, 0, y, [(0, lighter(t, 0.1)), (1, darker(t, 0.15))]))
            ctx.fill()
            x += bw
        y += row_h
        row += 1


def rivet(ctx, x, y, r=1.4):
    circle(ctx, x, y, r)
    ctx.set_source_rgba(*rgba(style.BRASS_LIGHT))
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgba(style.BRASS_DARK))
    ctx.set_line_width(0.8)
    ctx.stroke()


def brass(y0, y1):
    return lin(0, y1, 0, y0, [(0, style.BRASS_LIGHT), (0.45, style.BRASS), (1, style.BRASS_DARK)])


ROOF = [(0, 113), (67, 187), (111, 129)]
KEEP = [(6, 10), (6, 117), (67, 183), (104, 134), (104, 10)]


def paint_tower(ctx, frame):
    """Main tower frame 0..5: gear turning, lamp pulsing, windows flickering, steam rising."""
    rng = rng_for("tower")
    phase = TAU * frame / 6
    # Right rampart with merlons.
    ctx.save()
    poly(ctx, [(98, 10), (98, 50), (154, 50), (154, 10)])
    ctx.clip()
    stone_wall(ctx, 98, 10, 154, 50, rng, style.STONE, 10, (10, 16))
    ctx.restore()
    poly(ctx, [(98, 10), (98, 50), (154, 50), (154, 10)])
    ctx.set_source_rgba(*rgba(OUTLINE))
    ctx.set_line_width(2)
    ctx.stroke()
    for x in (108, 126, 144):
        rrect(ctx, x - 5, 48, 11, 10, 1.5)
        fill_stroke(ctx, lin(0, 58, 0, 48, [(0, lighter(style.STONE, 0.15)), (1, style.STONE_DARK)]), OUTLINE, 2)
    # Steam pipe on the rampart.
    ctx.rectangle(145, 56, 5, 12)
    fill_stroke(ctx, brass(56, 68), OUTLINE, 1.5)
    # Keep body.
    ctx.save()
    poly(ctx, KEEP)
    ctx.clip()
    stone_wall(ctx, 0, 10, 110, 190, rng, style.STONE, 12, (14, 22))
    ctx.rectangle(0, 10, 110, 180)
    ctx.set_source(lin(0, 0, 110, 0, [(0, (0, 0, 0, 0)), (0.75, (0, 0, 0, 0)), (1, (0, 0, 0, 70))]))
    ctx.fill()
    ctx.restore()
    poly(ctx, KEEP)
    ctx.set_source_rgba(*rgba(OUTLINE))
    ctx.set_line_width(2.5)
    ctx.stroke()
    # Brass pipe along the keep's right edge.
    ctx.rectangle(94, 12, 6, 115)
    fill_stroke(ctx, lin(94, 0, 100, 0, [(0, style.BRASS_DARK), (0.4, style.BRASS_LIGHT), (1, style.BRASS_DARK)]), OUTLINE, 1.5)
    for y in (30, 60, 90, 118):
        ctx.rectangle(92.5, y, 9, 4)
        fill_stroke(ctx, style.BRASS_DARK, OUTLINE, 1)
    # Windows with warm, flickering light.
    for k, x in enumerate((16, 62)):
        flick = 0.75 + 0.25 * math.sin(phase * (1 + k) + k * 2.0)
        ctx.move_to(x, 62)
        ctx.line_to(x, 86)
        ctx.arc_negative(x + 10, 86, 10, math.pi, 0)
        ctx.line_to(x + 20, 62)
        ctx.close_path()
        fill_stroke(ctx, lin(0, 62, 0, 96, [(0, mix(style.FIRE_ORANGE, style.FIRE_YELLOW, flick)),
                                            (1, darker(style.FIRE_ORANGE, 0.4 - 0.2 * flick))]), OUTLINE, 2.5)
        for bx in (x + 7, x + 13):
            ctx.move_to(bx, 62)
            ctx.line_to(bx, 94)
        ctx.move_to(x, 78)
        ctx.line_to(x + 20, 78)
        ctx.set_source_rgba(*rgba(OUTLINE))
        ctx.set_line_width(1.8)
        ctx.stroke()
        ctx.rectangle(x - 3, 59, 26, 4)
        fill_stroke(ctx, style.STONE_DARK, OUTLINE, 1.5)
    # Gable gear window.
    circle(ctx, 58, 140, 18)
    fill_stroke(ctx, (34, 26, 30), OUTLINE, 2.5)
    gear(ctx, 58, 140, 15.5, 12, 8, frame * (TAU / 8) / 6, hole=4)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    fill_stroke(ctx, rad(58, 140, 3, 16, [(0, style.BRASS_LIGHT), (1, style.BRASS_DARK)], fx=54, fy=144), OUTLINE, 1.5)
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    circle(ctx, 58, 140, 18)
    ctx.set_source_rgba(*rgba(style.BRASS_DARK))
    ctx.set_line_width(3)
    ctx.stroke()
    # Roof: a riveted brass band along the gables.
    for lw, col in ((16, OUTLINE), (11.5, None)):
        poly(ctx, ROOF, close=False)
        ctx.set_line_width(lw)
        ctx.set_line_cap(cairo.LINE_CAP_BUTT)
        if col is None:
            ctx.set_source(lin(0, 120, 40, 190, [(0, style.BRASS_DARK), (0.5, style.BRASS), (1, style.BRASS_LIGHT)]))
        else:
            ctx.set_source_rgba(*rgba(col))
        ctx.stroke()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for (x0, y0), (x1, y1) in zip(ROOF, ROOF[1:]):
        for k in range(1, 6):
            t = k / 6
            rivet(ctx, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)
    # Cupola, spire and lamp.
    ctx.new_sub_path()
    ctx.arc(67, 184, 10, 0, math.pi)
    ctx.close_path()
    fill_stroke(ctx, rad(67, 184, 1, 10, [(0, style.BRASS_LIGHT), (1, style.BRASS_DARK)], fx=63, fy=189), OUTLINE, 2)
    ctx.move_to(67, 193)
    ctx.line_to(67, 199)
    ctx.set_source_rgba(*rgba(OUTLINE))
    ctx.set_line_width(2)
    ctx.stroke()
    lamp = 0.55 + 0.45 * math.cos(phase)
    circle(ctx, 67, 192, 4.5)
    fill_stroke(ctx, mix(style.WARNING_AMBER, style.FIRE_WHITE, lamp), OUTLINE, 1.5)
    # Hit-point plate (the label is drawn on it in dark brown).
    rrect(ctx, 33, 2, 54, 25, 4)
    fill_stroke(ctx, lin(0, 27, 0, 2, [(0, lighter(style.BRASS_LIGHT, 0.35)), (0.5, style.BRASS_LIGHT), (1, style.BRASS)]), OUTLINE, 2.5)
    for x, y in ((37, 6), (83, 6), (37, 23), (83, 23)):
        rivet(ctx, x, y, 1.3)
    # Plinth.
    ctx.save()
    ctx.rectangle(0, 0, 156, 12)
    ctx.clip()
    stone_wall(ctx, 0, 0, 156, 12, rng, style.STONE_DARK, 12, (20, 30))
    ctx.restore()
    ctx.rectangle(0.5, 0.5, 155, 11.5)
    ctx.set_source_rgba(*rgba(OUTLINE))
    ctx.set_line_width(2)
    ctx.stroke()
    rrect(ctx, 33, 2, 54, 25, 4)
    fill_stroke(ctx, lin(0, 27, 0, 2, [(0, lighter(style.BRASS_LIGHT, 0.35)), (0.5, style.BRASS_LIGHT), (1, style.BRASS)]), OUTLINE, 2.5)
    for x, y in ((37, 6), (83, 6), (37, 23), (83, 23)):
        rivet(ctx, x, y, 1.3)


def tower_steam(ctx, frame):
    for k in range(3):
        t = (frame / 6.0 + k / 3.0) % 1.0
        r = 3 + 7 * t
        circle(ctx, 147.5 + 4 * math.sin(t * 5), 70 + 42 * t, r)
        ctx.set_source_rgba(*rgba((235, 230, 240), 0.7 * (1 - t)))
        ctx.fill()


def tower_frame(frame):
    """level/base/new_tower_anim_1..6.png."""
    body = draw(TOWER_W, TOWER_H, lambda ctx: paint_tower(ctx, frame), y_up=True)
    steam = draw(TOWER_W, TOWER_H, lambda ctx: tower_steam(ctx, frame), y_up=True)
    lamp = draw(TOWER_W, TOWER_H, lambda ctx: (circle(ctx, 67, 192, 7), ctx.set_source_rgba(
        *rgba(style.WARNING_AMBER, 0.5 + 0.5 * math.cos(TAU * frame / 6))), ctx.fill()), y_up=True)
    return stack(blurred(lamp, 4), body, blurred(steam, 1.2))


def flame(ctx, x, y, height, width, sway, alpha=1.0):
    """A small cartoon flame standing at (x, y) in y-up coordinates."""
    for scale, colour in ((1.0, style.FIRE_RED), (0.7, style.FIRE_ORANGE), (0.42, style.FIRE_YELLOW)):
        hh, ww = height * scale, width * scale
        ctx.move_to(x - ww / 2, y)
        ctx.curve_to(x - ww * 0.7, y + hh * 0.45, x + sway * scale - ww * 0.1, y + hh * 0.7, x + sway * scale, y + hh)
        ctx.curve_to(x + sway * scale * 0.4 + ww * 0.3, y + hh * 0.6, x + ww * 0.7, y + hh * 0.4, x + ww / 2, y)
        ctx.close_path()
        if scale == 1.0:
            fill_stroke(ctx, colour, OUTLINE, 1.5, alpha)
        else:
            ctx.set_source_rgba(*rgba(colour, alpha))
            ctx.fill()


def rubble_frame(frame):
    """level/base/base_rubble.png and base_rubble_2.png: the fallen tower, burning and smoking."""
    rng = rng_for("rubble")

    def paint(ctx):
        # A heap profile: highest at the keep, lower towards the rampart.
        blocks = []
        for _ in range(70):
            x = rng.uniform(4, 150)
            top = 62 * math.exp(-((x - 55) / 42.0) ** 2) + 18 * math.exp(-((x - 128) / 20.0) ** 2) + 8
            y = rng.uniform(6, top)
            blocks.append((x, y, rng.uniform(9, 18), rng.uniform(6, 11), rng.uniform(-0.6, 0.6)))
        blocks.sort(key=lambda b: -b[1])
        # Broken spire leaning out of the heap.
        ctx.save()
        ctx.translate(70, 50)
        ctx.rotate(-0.5)
        ctx.rectangle(-3, 0, 6, 48)
        fill_stroke(ctx, brass(0, 48), OUTLINE, 2)
        ctx.new_sub_path()
        ctx.arc(0, 48, 9, 0, math.pi)
        ctx.close_path()
        fill_stroke(ctx, style.BRASS_DARK, OUTLINE, 2)
        ctx.restore()
        for x, y, bw, bh, rot in blocks:
            ctx.save()
            ctx.translate(x, y)
            ctx.rotate(rot)
            rrect(ctx, -bw / 2, -bh / 2, bw, bh, 2)
            t = mix(style.STONE, rng.choice((style.STONE_DARK, lighter(style.STONE, 0.15))), rng.random())
            fill_stroke(ctx, lin(0, bh / 2, 0, -bh / 2, [(0, lighter(t, 0.1)), (1, darker(t, 0.25))]), OUTLINE, 1.6)
            ctx.restore()
        # Bent roof plates and a half-buried gear.
        for x, y, rot in ((30, 44, 0.5), (96, 30, -0.3), (118, 20, 0.2)):
            ctx.save()
            ctx.translate(x, y)
            ctx.rotate(rot)
            poly(ctx, [(-14, -3), (12, -5), (15, 3), (-12, 5)])
            fill_stroke(ctx, brass(-5, 5), OUTLINE, 1.6)
            rivet(ctx, -8, 0)
            rivet(ctx, 8, 0)
            ctx.restore()
        gear(ctx, 48, 30, 14, 11, 8, 0.3, hole=4)
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        fill_stroke(ctx, brass(16, 44), OUTLINE, 1.5)
        ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
        # Plinth remains.
        ctx.rectangle(0.5, 0.5, 155, 9)
        fill_stroke(ctx, style.STONE_DARK, OUTLINE, 2)
        # Flames.
        sway = (1, -1)[frame]
        for x, y, fh in ((36, 52, 26), (76, 58, 34), (118, 26, 22)):
            flame(ctx, x, y, fh * (1.0 if frame == 0 else 0.85), fh * 0.55, sway * fh * 0.2)

    def smoke(ctx):
        for k in range(5):
            t = (k / 5.0 + frame * 0.1)
            circle(ctx, 70 + 12 * math.sin(k * 1.7 + frame), 90 + 80 * t, 10 + 14 * t)
            ctx.set_source_rgba(*rgba(style.SMOKE, 0.55 * (1 - t * 0.8)))
            ctx.fill()

    body = draw(TOWER_W, TOWER_H, paint, y_up=True)
    return stack(blurred(draw(TOWER_W, TOWER_H, smoke, y_up=True), 3), body)


def paint_antenna(ctx, mast, dish, frame):
    """Radio dish on its mast; mast 0..1 of its length, dish 0..1 unfolded, frame turns it."""
    poly(ctx, [(4, 0), (28, 0), (26, 11), (6, 11)])
    fill_stroke(ctx, brass(0, 11), OUTLINE, 2)
    rivet(ctx, 10, 5)
    rivet(ctx, 22, 5)
    top = 10 + 36 * mast
    ctx.rectangle(13, 9, 5, top - 9)
    fill_stroke(ctx, lin(13, 0, 18, 0, [(0, style.STEEL_DARK), (0.5, style.STEEL_LIGHT), (1, style.STEEL_DARK)]), OUTLINE, 1.6)
    if dish <= 0:
        return
    yaw = math.radians(55 + 25 * math.sin(TAU * frame / 6))
    r = 24 * dish
    ctx.save()
    ctx.translate(15.5, top)
    ctx.rotate(math.radians(-35))
    # The arm from the mast to the dish, then the dish (a bowl seen at an angle) and its feed.
    cx = 6 + r * 0.9
    ctx.move_to(0, 0)
    ctx.line_to(cx - 4, 0)
    ctx.set_source_rgba(*rgba(OUTLINE))
    ctx.set_line_width(4)
    ctx.stroke()
    ctx.move_to(0, 0)
    ctx.line_to(cx - 4, 0)
    ctx.set_source_rgba(*rgba(style.STEEL))
    ctx.set_line_width(2)
    ctx.stroke()
    rx = max(1.5, r * math.sin(yaw) * 0.55)
    ellipse(ctx, cx, 0, rx + 3 * dish, r)
    fill_stroke(ctx, lin(cx - rx, 0, cx + rx, 0, [(0, style.STEEL_DARK), (1, style.STEEL)]), OUTLINE, 2)
    ellipse(ctx, cx + 2 * dish, 0, rx, r * 0.9)
    fill_stroke(ctx, rad(cx + 2, 0, 1, r, [(0, style.STEEL_LIGHT), (1, style.STEEL)], fx=cx + rx * 0.4, fy=r * 0.3), OUTLINE, 1.2)
    feed = 16 * dish * math.cos(yaw) + 4
    ctx.move_to(cx + 2, 0)
    ctx.line_to(cx + 2 + feed, 0)
    ctx.set_source_rgba(*rgba(OUTLINE))
    ctx.set_line_width(2)
    ctx.stroke()
    blink = frame % 3 == 0
    circle(ctx, cx + 2 + feed, 0, 2.8)
    fill_stroke(ctx, style.WARNING_RED if blink else darker(style.WARNING_RED, 0.45), OUTLINE, 1.2)
    ctx.restore()


def antenna_frame(mast, dish, frame):
    """level/base/new_tower_tarelka_build_1..5 and _anim_1..6.png."""
    img = draw(ANTENNA_W, ANTENNA_H, lambda ctx: paint_antenna(ctx, mast, dish, frame), y_up=True)
    return with_glow(img, 1.5, 0.35, style.ORBIT) if dish >= 1 and frame % 3 == 0 else img


def paint_mini_tower(ctx, body, cap, lamp, light, frame, scaffold):
    """The mini tower: body/cap/lamp 0..1 built, light 0..1 lit; frame turns the beacon."""
    rng = rng_for("mini")
    top = 78 * body
    if body > 0:
        ctx.save()
        ctx.rectangle(8, 0, 48, top)
        ctx.clip()
        stone_wall(ctx, 8, 0, 56, 78, rng, style.STONE, 11, (10, 16))
        ctx.rectangle(8, 0, 48, 78)
        ctx.set_source(lin(8, 0, 56, 0, [(0, (0, 0, 0, 60)), (0.35, (255, 255, 255, 30)), (1, (0, 0, 0, 90))]))
        ctx.fill()
        if top > 60:
            rrect(ctx, 27, 38, 10, 20, 5)
            fill_stroke(ctx, lin(0, 38, 0, 58, [(0, darker(style.FIRE_ORANGE, 0.3)), (1, style.FIRE_YELLOW)]), OUTLINE, 2)
        ctx.restore()
        ctx.rectangle(8, 0, 48, top)
        ctx.set_source_rgba(*rgba(OUTLINE))
        ctx.set_line_width(2.2)
        ctx.stroke()
    if cap > 0:
        ctx.rectangle(4, 76, 56, 9)
        fill_stroke(ctx, brass(76, 85), OUTLINE, 2)
        for x in (10, 22, 34, 46, 54):
            rivet(ctx, x, 80.5)
        peak = 85 + 26 * cap
        poly(ctx, [(8, 85), (32, peak), (56, 85)])
        fill_stroke(ctx, lin(8, 0, 56, 0, [(0, style.BRASS_LIGHT), (0.5, style.BRASS), (1, style.BRASS_DARK)]), OUTLINE, 2)
        for x in (20, 32, 44):
            ctx.move_to(x, 85)
            ctx.line_to(32 + (x - 32) * 0.2, 85 + 24 * cap)
            ctx.set_source_rgba(*rgba(style.BRASS_DARK))
            ctx.set_line_width(1)
            ctx.stroke()
    if lamp > 0:
        ctx.rectangle(29, 108, 6, 6)
        fill_stroke(ctx, style.STEEL_DARK, OUTLINE, 1.5)
        lit = mix(darker(style.WARNING_AMBER, 0.5), style.FIRE_WHITE, light)
        circle(ctx, 32, 117, 5.5 * lamp)
        fill_stroke(ctx, lit, OUTLINE, 1.6)
        for a in (-0.8, 0.8):
            ctx.move_to(32, 117)
            ctx.line_to(32 + math.sin(a) * 6, 117 + math.cos(a) * 6)
            ctx.set_source_rgba(*rgba(OUTLINE, 0.7))
            ctx.set_line_width(1)
            ctx.stroke()
    if scaffold:
        ctx.set_source_rgba(*rgba((150, 108, 62)))
        for x in (3, 61):
            ctx.rectangle(x - 2, 0, 4, 92)
            fill_stroke(ctx, (150, 108, 62), OUTLINE, 1.3)
        for y in (22, 46, 70):
            ctx.move_to(1, y)
            ctx.line_to(63, y + 6)
            ctx.set_source_rgba(*rgba(OUTLINE))
            ctx.set_line_width(3.5)
            ctx.stroke()
            ctx.move_to(1, y)
            ctx.line_to(63, y + 6)
            ctx.set_source_rgba(*rgba((176, 132, 80)))
            ctx.set_line_width(2)
            ctx.stroke()


def mini_beam(ctx, frame, light):
    """The beacon's sweeping light: a wedge that turns once over the six idle frames."""
    a = TAU * frame / 6
    reach = 26 * math.cos(a)
    width = 8 + 5 * abs(math.sin(a))
    poly(ctx, [(32, 117), (32 + reach, 117 + width / 2), (32 + reach, 117 - width / 2)])
    ctx.set_source_rgba(*rgba(style.FIRE_YELLOW, 0.55 * light))
    ctx.fill()
    circle(ctx, 32, 117, 9)
    ctx.set_source_rgba(*rgba(style.WARNING_AMBER, 0.6 * light))
    ctx.fill()


def mini_tower_frame(body, cap, lamp, light, frame, scaffold=False):
    """level/base/new_mini_tower_build_1..15 and _anim_1..6.png."""
    img = draw(MINI_W, MINI_H, lambda ctx: paint_mini_tower(ctx, body, cap, lamp, light, frame, scaffold), y_up=True)
    if light <= 0:
        return img
    beam = draw(MINI_W, MINI_H, lambda ctx: mini_beam(ctx, frame, light), y_up=True)
    return stack(blurred(beam, 3), img, blurred(beam, 1.5, 0.6))


MINI_BUILD = [  # (body, cap, lamp, light, scaffold) for the 15 build frames
    (0.12, 0, 0, 0, True), (0.25, 0, 0, 0, True), (0.4, 0, 0, 0, True), (0.55, 0, 0, 0, True),
    (0.7, 0, 0, 0, True), (0.85, 0, 0, 0, True), (1, 0, 0, 0, True), (1, 0.3, 0, 0, True),
    (1, 0.65, 0, 0, True), (1, 1, 0, 0, False), (1, 1, 0.5, 0, False), (1, 1, 1, 0, False),
    (1, 1, 1, 0.4, False), (1, 1, 1, 1.6, False), (1, 1, 1, 1, False),
]


def shield_badge():
    """level/base/shild.png: the plate behind the shield label, drawn above the node's centre."""
    c = BADGE_W / 2

    def paint(ctx):
        # The node's origin is the canvas centre (row 30); the shield count's digits fill rows
        # 12..32 and the base's hit-point digits begin at row 35, so the plate spans rows 5..33:
        # its lower rim is the count's baseline and stays clear of the hit points.
        poly(ctx, [(c - 29, 11), (c - 22, 5), (c + 22, 5), (c + 29, 11), (c + 29, 27), (c + 23, 33),
                   (c - 23, 33), (c - 29, 27)])
        fill_stroke(ctx, lin(0, 5, 0, 33, [(0, (236, 250, 255)), (0.6, (180, 226, 246)), (1, (120, 186, 220))]),
                    OUTLINE, 2.0)
        poly(ctx, [(c - 25, 12), (c - 20, 8), (c + 20, 8), (c + 25, 12), (c + 25, 26), (c + 20, 30.5),
                   (c - 20, 30.5), (c - 25, 26)])
        ctx.set_source_rgba(*rgba(style.BRASS))
        ctx.set_line_width(1.5)
        ctx.stroke()
        for x in (c - 26.5, c + 26.5):
            rivet(ctx, x, 19, 1.5)

    return draw(BADGE_W, BADGE_H, paint)


def shield_bubble(frame):
    """level/base/shild_anim_1..6.png: the energy dome; frames 2..6 ripple from a hit on the right."""
    size = SHIELD_CANVAS
    c = size / 2
    r = 176
    hit_t = (frame - 1) / 5.0 if frame > 1 else None
    impact = (c + r * math.cos(-0.35), c + r * math.sin(-0.35))

    def cells(ctx):
        side = 13
        hx = side * 1.5
        hy = side * math.sqrt(3)
        col = 0
        x = c - r - hx
        while x < c + r + hx:
            y = c - r - hy + (hy / 2 if col % 2 else 0)
            while y < c + r + hy:
                d = math.hypot(x - c, y - c)
                if d < r - 4:
                    edge = smoothstep(r * 0.55, r, d)
                    a = 0.05 + 0.22 * edge
                    if hit_t is not None:
                        front = hit_t * r * 1.6
                        di = math.hypot(x - impact[0], y - impact[1])
                        a += 0.9 * (1 - hit_t) * math.exp(-((di - front) / 22.0) ** 2)
                    pts = [(x + side * 0.86 * math.cos(TAU * k / 6), y + side * 0.86 * math.sin(TAU * k / 6)) for k in range(6)]
                    poly(ctx, pts)
                    ctx.set_source_rgba(*rgba((200, 245, 255), min(1.0, a)))
                    ctx.set_line_width(1.3)
                    ctx.stroke()
                y += hy
            x += hx
            col += 1

    def body(ctx):
        circle(ctx, c, c, r)
        ctx.set_source(rad(c, c, r * 0.4, r, [(0, style.ORBIT + (18,)), (0.8, style.ORBIT + (50,)), (1, style.ORBIT + (130,))]))
        ctx.fill()
        circle(ctx, c, c, r - 1.5)
        ctx.set_source_rgba(*rgba((220, 250, 255), 0.9))
        ctx.set_line_width(3)
        ctx.stroke()
        ctx.new_sub_path()
        ctx.arc(c, c, r - 16, math.radians(200), math.radians(250))
        ctx.set_source_rgba(1, 1, 1, 0.55)
        ctx.set_line_width(7)
        ctx.stroke()
        if hit_t is not None:
            ctx.save()
            circle(ctx, c, c, r + 2)
            ctx.clip()
            ir = 24 + 50 * hit_t
            circle(ctx, impact[0], impact[1], ir)
            ctx.set_source(rad(impact[0], impact[1], 0, ir, [(0, (255, 255, 255, int(250 * (1 - hit_t)))),
                                                             (0.4, (200, 245, 255, int(160 * (1 - hit_t)))),
                                                             (1, style.ORBIT + (0,))]))
            ctx.fill()
            ctx.restore()

    dome = stack(draw(size, size, body), draw(size, size, cells))
    return with_glow(dome, 3, 0.5)


# ---------------------------------------------------------------------------------------------
# Turrets: the ground gun and the rocket stand on top of it (y up, anchored bottom-left)

GUN_W, GUN_H = 96, 64          # the shell leaves at (0.8, 0.38) of this canvas
MUZZLE = (GUN_W * 0.8, GUN_H * 0.38)
STAND_W, STAND_H = 80, 64      # placed at 0.55 of the gun's height; the rocket leaves at 0.7 of its width
STAND_Y = GUN_H * 0.55
ROCKET_SPAWN = (STAND_W * 0.7, GUN_H - STAND_Y)   # in stand coordinates
ROCKET_W, ROCKET_H = 48, 16
ROCKET_BODY = (12, 46)         # the rocket body spans these x in its own canvas


def paint_rocket(ctx, x0, yc, flame_len=0.0, flame_seed=0):
    """A homing rocket pointing right, its body from x0 to x0 + 34, centred on yc (y up)."""
    if flame_len > 0:
        rng = random.Random(flame_seed)
        for scale, colour in ((1.0, style.FIRE_ORANGE), (0.6, style.FIRE_YELLOW), (0.3, style.FIRE_WHITE)):
            ln = flame_len * scale
            wob = rng.uniform(-1, 1)
            ctx.move_to(x0 + 1, yc + 3.5 * scale + 0.5)
            ctx.curve_to(x0 - ln * 0.5, yc + 3 * scale + wob, x0 - ln * 0.8, yc + wob, x0 - ln, yc + wob * 0.5)
            ctx.curve_to(x0 - ln * 0.8, yc - wob, x0 - ln * 0.5, yc - 3 * scale + wob, x0 + 1, yc - 3.5 * scale - 0.5)
            ctx.close_path()
            ctx.set_source_rgba(*rgba(colour, 0.95))
            ctx.fill()
    for sgn in (1, -1):
        poly(ctx, [(x0, yc), (x0 + 1, yc + sgn * 7), (x0 + 6, yc + sgn * 7), (x0 + 10, yc)])
        fill_stroke(ctx, style.WARNING_RED, OUTLINE, 1.4)
    rrect(ctx, x0 + 2, yc - 4, 26, 8, 2)
    fill_stroke(ctx, lin(0, yc + 4, 0, yc - 4, [(0, style.STEEL_LIGHT), (0.5, style.STEEL), (1, style.STEEL_DARK)]), OUTLINE, 1.6)
    ctx.rectangle(x0 + 14, yc - 4, 4, 8)
    ctx.set_source_rgba(*rgba(style.WARNING_RED))
    ctx.fill()
    ctx.move_to(x0 + 27, yc + 4)
    ctx.curve_to(x0 + 31, yc + 4, x0 + 34, yc + 1.5, x0 + 34, yc)
    ctx.curve_to(x0 + 34, yc - 1.5, x0 + 31, yc - 4, x0 + 27, yc - 4)
    ctx.close_path()
    fill_stroke(ctx, lin(0, yc + 4, 0, yc - 4, [(0, style.BRASS_LIGHT), (1, style.BRASS_DARK)]), OUTLINE, 1.6)


def rocket_frame(frame):
    """level/turret/roket_1..3.png: the air turret's rocket with a flickering exhaust."""
    flames = (12, 8.5, 10.5)
    img = draw(ROCKET_W, ROCKET_H, lambda ctx: paint_rocket(ctx, ROCKET_BODY[0], ROCKET_H / 2, flames[frame], frame),
               y_up=True)
    return img


def shell():
    """level/turret/bulet.png: the ground gun's brass shell with a short streak, flying right."""
    def paint(ctx):
        ctx.move_to(0, 5)
        ctx.line_to(8, 2.5)
        ctx.line_to(8, 7.5)
        ctx.close_path()
        ctx.set_source(lin(0, 0, 8, 0, [(0, style.FIRE_YELLOW + (0,)), (1, style.FIRE_YELLOW + (200,))]))
        ctx.fill()
        ctx.move_to(6, 2)
        ctx.line_to(13, 2)
        ctx.curve_to(17, 2, 19, 4, 19, 5)
        ctx.curve_to(19, 6, 17, 8, 13, 8)
        ctx.line_to(6, 8)
        ctx.close_path()
        fill_stroke(ctx, lin(0, 2, 0, 8, [(0, style.BRASS_LIGHT), (0.5, style.BRASS), (1, style.BRASS_DARK)]), OUTLINE, 1.5)
        ctx.move_to(9, 2.5)
        ctx.line_to(9, 7.5)
        ctx.set_source_rgba(*rgba(style.BRASS_DARK))
        ctx.set_line_width(1)
        ctx.stroke()

    return draw(20, 10, paint)


def paint_gun(ctx, recoil=0.0, heat=0.0, lamp=False):
    mx, my = MUZZLE
    # Tracks and wheels.
    rrect(ctx, 3, 0.5, 62, 14, 7)
    fill_stroke(ctx, style.STEEL_DARK, OUTLINE, 2)
    for x in (11, 23, 35, 47, 57):
        circle(ctx, x, 7.5, 4.6)
        fill_stroke(ctx, rad(x, 7.5, 0.5, 4.6, [(0, style.STEEL_LIGHT), (1, style.STEEL)]), OUTLINE, 1.4)
        circle(ctx, x, 7.5, 1.3)
        ctx.set_source_rgba(*rgba(OUTLINE))
        ctx.fill()
    # Barrel behind its mantlet: steel tube with a muzzle brake; it slides back on recoil.
    bx0, bx1 = 44 - recoil, mx - recoil
    barrel_col = mix(style.STEEL, style.FIRE_ORANGE, heat * 0.6)
    ctx.rectangle(bx0, my - 4.5, bx1 - bx0 - 6, 9)
    fill_stroke(ctx, lin(0, my + 4.5, 0, my - 4.5, [(0, lighter(barrel_col, 0.4)), (0.5, barrel_col), (1, darker(barrel_col, 0.4))]), OUTLINE, 1.8)
    rrect(ctx, bx1 - 8, my - 6.5, 8, 13, 2)
    fill_stroke(ctx, lin(0, my + 6.5, 0, my - 6.5, [(0, style.STEEL_LIGHT), (1, style.STEEL_DARK)]), OUTLINE, 1.8)
    ctx.rectangle(bx1 - 5.5, my - 6.5, 1.6, 13)
    ctx.set_source_rgba(*rgba(OUTLINE))
    ctx.fill()
    # Hull: riveted brass armour.
    hull = [(8, 13), (8, 38), (17, 49), (50, 49), (60, 38), (62, 13)]
    poly(ctx, hull)
    fill_stroke(ctx, lin(0, 49, 0, 13, [(0, style.BRASS_LIGHT), (0.45, style.BRASS), (1, style.BRASS_DARK)]), OUTLINE, 2.2)
    poly(ctx, [(12, 16), (12, 36), (19, 45), (48, 45), (56, 36), (58, 16)])
    ctx.set_source_rgba(*rgba(style.BRASS_DARK, 0.7))
    ctx.set_line_width(1.2)
    ctx.stroke()
    for x, y in ((12, 18), (12, 34), (56, 18), (56, 34), (24, 45), (44, 45)):
        rivet(ctx, x, y)
    rrect(ctx, 20, 34, 20, 6, 3)
    fill_stroke(ctx, (30, 24, 28), OUTLINE, 1.5)
    rrect(ctx, 23, 35.5, 8, 3, 1.5)
    ctx.set_source_rgba(*rgba(style.WARNING_AMBER, 0.9))
    ctx.fill()
    # Mantlet: the round housing the barrel turns in.
    circle(ctx, 48 - recoil * 0.3, my, 10)
    fill_stroke(ctx, rad(48, my, 1, 10, [(0, style.STEEL_LIGHT), (1, style.STEEL_DARK)], fx=45, fy=my + 3), OUTLINE, 2)
    circle(ctx, 48 - recoil * 0.3, my, 3)
    ctx.set_source_rgba(*rgba(OUTLINE))
    ctx.fill()
    # Hatch and warning lamp on top.
    rrect(ctx, 24, 48, 14, 5, 2)
    fill_stroke(ctx, style.STEEL, OUTLINE, 1.5)
    circle(ctx, 45, 51.5, 2.6)
    fill_stroke(ctx, style.WARNING_RED if lamp else darker(style.WARNING_RED, 0.5), OUTLINE, 1.2)


def gun_frame(recoil=0.0, heat=0.0, flash=0.0, smoke=(), lamp=False, charge=0):
    """level/turret/tower_down*.png: one frame of the ground gun."""
    mx, my = MUZZLE
    body = draw(GUN_W, GUN_H, lambda ctx: paint_gun(ctx, recoil, heat, lamp), y_up=True)

    def light(ctx):
        if heat > 0:
            r = 4 + 8 * heat
            circle(ctx, mx - recoil, my, r)
            ctx.set_source(rad(mx - recoil, my, 0, r, [(0, style.FIRE_WHITE + (int(255 * heat),)), (0.5, style.FIRE_ORANGE + (int(170 * heat),)),
                                                       (1, style.FIRE_ORANGE + (0,))]))
            ctx.fill()
        for k in range(charge):
            a = TAU * k / max(1, charge) + 0.3
            d = 14 - 3 * charge
            ctx.move_to(mx + math.cos(a) * (d + 5), my + math.sin(a) * (d + 5))
            ctx.line_to(mx + math.cos(a) * d, my + math.sin(a) * d)
            ctx.set_source_rgba(*rgba(style.FIRE_YELLOW, 0.9))
            ctx.set_line_width(1.6)
            ctx.stroke()
        if flash > 0:
            poly(ctx, star_points(mx + 6, my, 16 * flash + 2, 5 * flash + 1, 6, 0.0))
            fill_stroke(ctx, style.FIRE_YELLOW, style.FIRE_ORANGE, 1.5)
            circle(ctx, mx + 3, my, 5 * flash + 1)
            ctx.set_source_rgba(*rgba(style.FIRE_WHITE))
            ctx.fill()

    def puffs(ctx):
        for x, y, r, a in smoke:
            circle(ctx, x, y, r)
            fill_stroke(ctx, (200, 196, 200), darker(style.SMOKE, 0.2), 1.2, a)

    return stack(draw(GUN_W, GUN_H, puffs, y_up=True), body, blurred(draw(GUN_W, GUN_H, light, y_up=True), 1.5, 0.9),
                 draw(GUN_W, GUN_H, light, y_up=True))


GUN_CHARGE = [dict(heat=0.3, lamp=True, charge=3), dict(heat=0.65, lamp=False, charge=4),
              dict(heat=1.0, lamp=True, charge=5)]
GUN_RECOIL = [
    dict(recoil=7, heat=0.8, flash=1.0, smoke=((84, 28, 5, 0.7),)),
    dict(recoil=5, heat=0.55, flash=0.5, smoke=((86, 29, 6, 0.8), (80, 33, 4, 0.6))),
    dict(recoil=3, heat=0.35, smoke=((88, 32, 6.5, 0.7), (81, 37, 5, 0.6), (90, 40, 4, 0.4))),
    dict(recoil=1.5, heat=0.18, smoke=((89, 38, 6, 0.5), (82, 44, 5, 0.4), (88, 49, 4, 0.3))),
    dict(recoil=0.5, heat=0.06, smoke=((86, 48, 5, 0.3), (90, 56, 3.5, 0.2))),
]


def paint_stand(ctx, rocket_shift=None, lamp=None, exhaust=0.0, front=0.0, smoke=()):
    """The rocket pod on its swivel. rocket_shift: None for an empty pod, else how far the loaded
    rocket still sits back from its launch place."""
    sx, sy = ROCKET_SPAWN
    ctx.save()
    ctx.rectangle(0, 0, STAND_W, STAND_H)
    ctx.clip()
    rrect(ctx, 16, 11, 30, 7, 3)
    fill_stroke(ctx, style.STEEL_DARK, OUTLINE, 1.8)
    ctx.rectangle(27, 16, 8, 6)
    fill_stroke(ctx, style.STEEL, OUTLINE, 1.5)
    if rocket_shift is not None:
        paint_rocket(ctx, sx - (ROCKET_W / 2 - ROCKET_BODY[0]) - rocket_shift, sy)
    # Pod: a riveted box open at the front, hazard stripes along its side.
    ctx.rectangle(10, sy - 10, 42, 20)
    fill_stroke(ctx, lin(0, sy + 10, 0, sy - 10, [(0, style.STEEL_LIGHT), (0.5, style.STEEL), (1, style.STEEL_DARK)]), OUTLINE, 2)
    ctx.save()
    ctx.rectangle(14, sy - 7, 22, 5)
    ctx.clip()
    for k in range(-2, 8):
        poly(ctx, [(14 + k * 6, sy - 7), (17 + k * 6, sy - 7), (22 + k * 6, sy - 2), (19 + k * 6, sy - 2)])
        ctx.set_source_rgba(*rgba(style.WARNING_AMBER))
        ctx.fill()
    ctx.restore()
    ctx.rectangle(14, sy - 7, 22, 5)
    ctx.set_source_rgba(*rgba(OUTLINE))
    ctx.set_line_width(1)
    ctx.stroke()
    rrect(ctx, 49, sy - 11, 6, 22, 2)
    fill_stroke(ctx, style.BRASS, OUTLINE, 1.8)
    rrect(ctx, 7, sy - 11, 6, 22, 2)
    fill_stroke(ctx, style.BRASS, OUTLINE, 1.8)
    for x in (17, 29, 41):
        rivet(ctx, x, sy + 6)
    colour = {None: darker(style.SIGNAL_GREEN, 0.5), "green": style.SIGNAL_GREEN, "amber": style.WARNING_AMBER,
              "red": style.WARNING_RED}[lamp]
    circle(ctx, 44, sy + 13, 2.8)
    fill_stroke(ctx, colour, OUTLINE, 1.2)
    ctx.move_to(44, sy + 10)
    ctx.line_to(44, sy + 11)
    ctx.stroke()
    ctx.restore()


def stand_frame(rocket_shift=0.0, lamp=None, exhaust=0.0, front=0.0, smoke=()):
    """level/turret/new_rocket_stand.png, new_rocket_prepare_1..4 and new_rocket_shot_1..10."""
    sx, sy = ROCKET_SPAWN
    body = draw(STAND_W, STAND_H, lambda ctx: paint_stand(ctx, rocket_shift, lamp), y_up=True)

    def light(ctx):
        if exhaust > 0:
            ln = 14 * exhaust
            for scale, colour in ((1.0, style.FIRE_ORANGE), (0.6, style.FIRE_YELLOW), (0.3, style.FIRE_WHITE)):
                ctx.move_to(8, sy + 7 * scale)
                ctx.curve_to(6 - ln * 0.4 * scale, sy + 8 * scale, 8 - ln * scale, sy + 3, 8 - ln * scale, sy)
                ctx.curve_to(8 - ln * scale, sy - 3, 6 - ln * 0.4 * scale, sy - 8 * scale, 8, sy - 7 * scale)
                ctx.close_path()
                ctx.set_source_rgba(*rgba(colour, 0.95))
                ctx.fill()
        if front > 0:
            poly(ctx, star_points(58, sy, 12 * front + 2, 4 * front + 1, 5, 0.0))
            fill_stroke(ctx, style.FIRE_YELLOW, style.FIRE_ORANGE, 1.2)

    def puffs(ctx):
        for x, y, r, a in smoke:
            circle(ctx, x, y, r)
            fill_stroke(ctx, (206, 200, 204), darker(style.SMOKE, 0.2), 1.2, a)

    glow = draw(STAND_W, STAND_H, light, y_up=True)
    return stack(draw(STAND_W, STAND_H, puffs, y_up=True), body, blurred(glow, 2, 0.8), glow)


STAND_PREPARE = [dict(lamp="amber"), dict(lamp="red", exhaust=0.25),
                 dict(lamp="amber", exhaust=0.5, smoke=((5, 30, 4, 0.5),)),
                 dict(lamp="red", exhaust=0.9, smoke=((4, 32, 5, 0.6), (8, 38, 3.5, 0.5)))]
STAND_SHOT = [
    dict(rocket_shift=None, lamp="red", exhaust=1.2, front=1.0, smoke=((4, 30, 6, 0.8), (10, 38, 5, 0.7))),
    dict(rocket_shift=None, lamp="red", exhaust=0.5, front=0.4, smoke=((3, 31, 7, 0.8), (9, 40, 6, 0.7), (62, 32, 5, 0.6))),
    dict(rocket_shift=None, smoke=((4, 35, 7.5, 0.7), (10, 44, 6, 0.6), (64, 35, 6, 0.5))),
    dict(rocket_shift=None, smoke=((6, 40, 7, 0.55), (12, 50, 5.5, 0.45), (66, 40, 6, 0.35))),
    dict(rocket_shift=None, smoke=((8, 47, 6, 0.4), (14, 56, 4.5, 0.3), (68, 46, 5, 0.2))),
    dict(rocket_shift=None, smoke=((10, 54, 4.5, 0.2),)),
    dict(rocket_shift=30, lamp="amber"),
    dict(rocket_shift=20, lamp="amber"),
    dict(rocket_shift=10, lamp="amber"),
    dict(rocket_shift=3, lamp="green"),
]


# ---------------------------------------------------------------------------------------------
# The moon's weapons: stars, laser rays, meteors with tails, warning lights

LASER_LEN = 1280     # long enough to cross the screen from the eye at any aim


def star_picture(size, points_r, frame=0, sparkle=False):
    """A bright five-pointed star with a golden outline and a soft halo."""
    c = size / 2
    rot = -math.pi / 2 + frame * math.pi / 5

    def paint(ctx):
        pts = star_points(c, c, points_r, points_r * 0.48, 5, rot)
        smooth = [(x, y) for x, y in pts]
        poly(ctx, smooth)
        fill_stroke(ctx, rad(c, c, 0, points_r, [(0, style.FIRE_WHITE), (0.35, style.STAR_CORE), (1, style.STAR_GLOW)]),
                    style.BRASS_DARK, max(1.5, size / 22))
        poly(ctx, star_points(c, c, points_r * 0.5, points_r * 0.24, 5, rot))
        ctx.set_source_rgba(1, 1, 1, 0.85)
        ctx.fill()
        if sparkle:
            for k in range(4):
                a = k * math.pi / 2 + (math.pi / 4 if frame else 0)
                ln = c * (0.95 if k % 2 == frame % 2 else 0.75)
                ctx.move_to(c + math.cos(a) * points_r * 0.6, c + math.sin(a) * points_r * 0.6)
                ctx.line_to(c + math.cos(a) * ln, c + math.sin(a) * ln)
                ctx.set_source_rgba(*rgba(style.STAR_CORE, 0.9))
                ctx.set_line_width(1.8)
                ctx.stroke()

    def halo(ctx):
        circle(ctx, c, c, c)
        ctx.set_source(rad(c, c, 0, c, [(0, style.STAR_GLOW + (170,)), (0.55, style.STAR_GLOW + (70,)), (1, style.STAR_GLOW + (0,))]))
        ctx.fill()

    return stack(draw(size, size, halo), draw(size, size, paint))


def laser_frame(level, frame):
    """level/weapons/weapon_laser_lvl1..3_1..4.png: the beam from the eye (left edge, centred)."""
    # One colour for every tier, the pink the buttons and icons show; the beam widens and its
    # glow grows with the tier.
    h = (24, 36, 52)[level]
    colour = style.LASER_HIGH
    glow_radius, glow_alpha = (2.0, 4.0, 6.5)[level], (0.45, 0.7, 0.95)[level]
    w = LASER_LEN
    c = h / 2
    period = 64.0
    shift = period * frame / 4.0

    def beam(ctx):
        ctx.rectangle(0, 0, w, h)
        ctx.set_source(lin(0, 0, 0, h, [(0, colour + (0,)), (0.18, colour + (90,)), (0.32, colour + (230,)),
                                         (0.42, lighter(colour, 0.6) + (255,)), (0.5, (255, 255, 255, 255)),
                                         (0.58, lighter(colour, 0.6) + (255,)), (0.68, colour + (230,)),
                                         (0.82, colour + (90,)), (1, colour + (0,))]))
        ctx.fill()
        # Energy pulses running outwards along the beam.
        ctx.set_operator(cairo.OPERATOR_DEST_OUT)
        pat = cairo.LinearGradient(shift, 0, shift + period, 0)
        pat.set_extend(cairo.EXTEND_REPEAT)
        pat.add_color_stop_rgba(0, 0, 0, 0, 0.0)
        pat.add_color_stop_rgba(0.5, 0, 0, 0, 0.35)
        pat.add_color_stop_rgba(1, 0, 0, 0, 0.0)
        ctx.rectangle(0, 0, w, h)
        ctx.set_source(pat)
        ctx.fill()
        # The far end fades out.
        ctx.rectangle(0, 0, w, h)
        ctx.set_source(lin(w - 140, 0, w, 0, [(0, (0, 0, 0, 0)), (1, (0, 0, 0, 255))]))
        ctx.fill()
        ctx.set_operator(cairo.OPERATOR_OVER)

    def strands(ctx):
        n = level + 1
        amp = c * (0.35 + 0.12 * level)
        for k in range(n):
            ph = TAU * k / n
            ctx.move_to(0, c)
            x = 0.0
            while x <= w - 100:
                env = min(1.0, x / 40.0)
                ctx.line_to(x, c + env * amp * math.sin(TAU * (x - shift * 2) / (period * 2) + ph))
                x += 3
            ctx.set_source_rgba(*rgba(lighter(colour, 0.6), 0.8))
            ctx.set_line_width(1.4 + 0.4 * level)
            ctx.stroke()
        # Muzzle flare at the eye.
        r = c * 1.0
        circle(ctx, c * 0.6, c, r)
        ctx.set_source(rad(c * 0.6, c, 0, r, [(0, (255, 255, 255, 255)), (0.5, colour + (200,)), (1, colour + (0,))]))
        ctx.fill()
        if level == 2:
            rng = rng_for("laser3_%d" % frame)
            for _ in range(40):
                x = rng.uniform(30, w - 150)
                y = c + rng.uniform(-c * 0.7, c * 0.7)
                poly(ctx, star_points(x, y, 3.2, 1.0, 4, rng.uniform(0, 1)))
                ctx.set_source_rgba(1, 1, 1, 0.9)
                ctx.fill()

    return stack(with_glow(draw(w, h, beam), glow_radius, glow_alpha, lighter(colour, 0.2)), draw(w, h, strands))


def meteor_picture(level, frame):
    """level/weapons/weapon_meteor_lvl1..3_1..2.png: a burning rock falling down."""
    size = (40, 56, 76)[level]
    rng = rng_for("meteor%d" % level)
    c = size / 2
    r = size * 0.36
    pts = blob_points(c, c, r, rng, 10, 0.16, rot=frame * 0.35)
    cracks = []
    for _ in range(3 + level):
        a = rng.uniform(0, TAU)
        x, y = c + math.cos(a) * r * 0.2, c + math.sin(a) * r * 0.2
        line = [(x, y)]
        for _ in range(3):
            a += rng.uniform(-0.6, 0.6)
            x += math.cos(a) * r * 0.3
            y += math.sin(a) * r * 0.3
            line.append((x, y))
        cracks.append(line)
    craters = [(c + rng.uniform(-r, r) * 0.5, c + rng.uniform(-r, r) * 0.5, rng.uniform(0.12, 0.22) * r) for _ in range(2 + level)]
    hot = (1.0, 0.75)[frame]

    def glow(ctx):
        circle(ctx, c, c, c)
        ctx.set_source(rad(c, c, 0, c, [(0, style.METEOR_CORE + (255,)), (0.62, style.FIRE_ORANGE + (int(200 * hot),)),
                                         (1, style.FIRE_RED + (0,))]))
        ctx.fill()

    def rock(ctx):
        smooth_closed(ctx, pts)
        fill_stroke(ctx, rad(c, c, r * 0.1, r * 1.2, [(0, lighter(style.METEOR_ROCK, 0.25)), (1, darker(style.METEOR_ROCK, 0.3))],
                             fx=c - r * 0.3, fy=c - r * 0.3), OUTLINE, max(1.5, size / 28))
        ctx.save()
        smooth_closed(ctx, pts)
        ctx.clip()
        for x, y, cr in craters:
            circle(ctx, x, y, cr)
            ctx.set_source_rgba(*rgba(darker(style.METEOR_ROCK, 0.35)))
            ctx.fill()
        # Molten underside: the leading edge glows.
        ctx.rectangle(0, 0, size, size)
        ctx.set_source(lin(0, c - r, 0, c + r, [(0, style.FIRE_ORANGE + (0,)), (0.65, style.FIRE_ORANGE + (0,)),
                                                 (1, style.METEOR_CORE + (int(170 * hot),))]))
        ctx.fill()
        for line in cracks:
            poly(ctx, line, close=False)
            ctx.set_source_rgba(*rgba(style.FIRE_YELLOW if frame == 0 else style.METEOR_CORE))
            ctx.set_line_width(1.2 + size / 40)
            ctx.stroke()
        ctx.restore()
    return stack(draw(size, size, glow), draw(size, size, rock))


def warning_light(level):
    """level/weapons/weapon_meteor_lvl1..3_light.png: a column of warning light from the top edge."""
    w = (48, 72, 104)[level]
    h = 600
    colour = (style.WARNING_AMBER, mix(style.WARNING_AMBER, style.WARNING_RED, 0.6), style.WARNING_RED)[level]

    def paint(ctx):
        ctx.rectangle(0, 0, w, h)
        ctx.set_source(lin(0, 0, w, 0, [(0, colour + (0,)), (0.25, colour + (60,)), (0.45, colour + (140,)),
                                         (0.5, lighter(colour, 0.5) + (190,)), (0.55, colour + (140,)),
                                         (0.75, colour + (60,)), (1, colour + (0,))]))
        ctx.fill()
        ctx.set_operator(cairo.OPERATOR_DEST_OUT)
        ctx.rectangle(0, 0, w, h)
        ctx.set_source(lin(0, 0, 0, h, [(0, (0, 0, 0, 160)), (0.6, (0, 0, 0, 40)), (1, (0, 0, 0, 0))]))
        ctx.fill()
        ctx.set_operator(cairo.OPERATOR_OVER)
        # Downward chevrons, faint, pointing at the target.
        ctx.set_line_width(3 + level)
        for y in range(40, h, 70):
            ctx.move_to(w * 0.22, y)
            ctx.line_to(w * 0.5, y + w * 0.22)
            ctx.line_to(w * 0.78, y)
            ctx.set_source_rgba(*rgba(lighter(colour, 0.6), 0.12 + 0.25 * y / h))
            ctx.stroke()

    return draw(w, h, paint)


TAIL_W, TAIL_H = 72, 240     # anchored at the bottom centre, which follows the meteor's centre


def tail_frame(frame):
    """level/weapons/sled_1..12.png: fire and smoke streaming up from the falling meteor."""
    w, h = TAIL_W, TAIL_H
    c = w / 2
    phase = TAU * frame / 12
    rng = rng_for("tail")
    sparks = [(rng.uniform(-0.8, 0.8), rng.random(), rng.uniform(1.2, 2.4)) for _ in range(16)]
    smokes = [(rng.uniform(-0.5, 0.5), k / 8.0, rng.uniform(0.7, 1.0)) for k in range(8)]

    def tongue(ctx, half, length, waves, colour, alpha):
        ctx.move_to(c - half, h)
        steps = 40
        for i in range(steps + 1):
            t = i / steps
            y = h - t * length
            wob = math.sin(TAU * t * waves - phase * waves) * 0.18
            hw = half * (1 - t) ** 0.75 * (1 + wob)
            ctx.line_to(c - hw + 3 * math.sin(TAU * t * 1.5 - phase), y)
        for i in range(steps, -1, -1):
            t = i / steps
            y = h - t * length
            wob = math.sin(TAU * t * waves - phase * waves + 1.7) * 0.18
            hw = half * (1 - t) ** 0.75 * (1 + wob)
            ctx.line_to(c + hw + 3 * math.sin(TAU * t * 1.5 - phase), y)
        ctx.close_path()
        ctx.set_source_rgba(*rgba(colour, alpha))
        ctx.fill()

    def smoke(ctx):
        for dx, t0, s in smokes:
            t = (t0 + frame / 12.0) % 1.0
            y = h - 110 - t * 130
            r = (10 + 12 * t) * s
            circle(ctx, c + dx * 20 * (0.5 + t), y, r)
            ctx.set_source_rgba(*rgba(style.SMOKE, 0.5 * (1 - t) * smoothstep(0, 0.15, t)))
            ctx.fill()

    def fire(ctx):
        tongue(ctx, 28, 190, 2, style.FIRE_RED, 0.8)
        tongue(ctx, 22, 130, 3, style.FIRE_ORANGE, 0.9)
        tongue(ctx, 15, 80, 3, style.FIRE_YELLOW, 0.95)
        tongue(ctx, 8, 42, 2, style.FIRE_WHITE, 1.0)
        for dx, t0, r in sparks:
            t = (t0 + frame / 12.0) % 1.0
            x = c + dx * 26 * (0.4 + t)
            y = h - 20 - t * 190
            circle(ctx, x, y, r * (1 - t * 0.5))
            ctx.set_source_rgba(*rgba(style.FIRE_YELLOW, 1 - t))
            ctx.fill()

    fire_img = draw(w, h, fire)
    ramp_a = Image.linear_gradient("L").resize((w, h)).point(lambda v: int(255 * (0.15 + 0.85 * (v / 255) ** 0.6)))
    faded = fire_img.copy()
    faded.putalpha(Image.composite(fire_img.getchannel("A"), Image.new("L", (w, h), 0), ramp_a))
    return stack(blurred(draw(w, h, smoke), 3), blurred(faded, 4, 0.8), faded)


def meteor_trail(variant):
    """level/weapons/weapon_meteor_sled_1..2.png: a thin smoky streak (kept for the preload list)."""
    w, h = 40, 160
    rng = rng_for("meteor_trail_%d" % variant)

    def paint(ctx):
        for k in range(14):
            t = k / 13.0
            y = h - 8 - t * (h - 20)
            r = 5 + 9 * t
            circle(ctx, w / 2 + rng.uniform(-3, 3) * t, y, r)
            ctx.set_source_rgba(*rgba(mix(style.FIRE_ORANGE, style.SMOKE, min(1, t * 1.6)), 0.75 * (1 - t * 0.8)))
            ctx.fill()

    return blurred(draw(w, h, paint), 1.5)


# ---------------------------------------------------------------------------------------------
# Explosions, words and debris

HEAT = [(0.0, (118, 110, 114)), (0.18, (86, 54, 50)), (0.36, style.FIRE_RED), (0.56, style.FIRE_ORANGE),
        (0.8, style.FIRE_YELLOW), (1.0, style.FIRE_WHITE)]


def ease_out(t):
    t = min(1.0, max(0.0, t))
    return 1 - (1 - t) ** 2.4


class Blast:
    """A cartoon explosion laid out once and drawn at any time t in 0..1, so that its frames move
    coherently: fire puffs swell and cool into smoke, sparks and debris fly out, a ring spreads.

    kind "air" bursts in every direction; "ground" rises from a point on the ground (the bottom
    edge); "meteor" throws up a dome, dirt and a dust ring along the ground line."""

    def __init__(self, name, w, h, origin, radius, kind="air", puffs=9, sparks=8, debris=0):
        rng = rng_for(name)
        self.w, self.h, self.o, self.R, self.kind = w, h, origin, radius, kind
        self.puffs = []
        for k in range(puffs):
            if kind == "air":
                a = TAU * k / puffs + rng.uniform(-0.3, 0.3)
                d = rng.uniform(0.25, 0.6)
            elif kind == "ground":
                a = -math.pi / 2 + rng.uniform(-0.9, 0.9)
                d = rng.uniform(0.2, 0.75)
            else:
                a = -math.pi / 2 + rng.uniform(-1.25, 1.25)
                d = rng.uniform(0.25, 0.7)
            self.puffs.append((a, d, rng.uniform(0.32, 0.5), rng.uniform(-0.12, 0.12)))
        self.smoke = [(rng.uniform(-0.5, 0.5), rng.uniform(0.3, 0.8), rng.uniform(0.22, 0.34)) for _ in range(max(3, puffs // 2))]
        self.sparks = [(TAU * k / sparks + rng.uniform(-0.25, 0.25), rng.uniform(0.8, 1.15)) for k in range(sparks)]
        if kind != "air":
            self.sparks = [(-math.pi / 2 + (a - math.pi) * 0.42, s) for a, s in self.sparks]
        self.debris = [(rng.uniform(-2.6, -0.55) if kind != "air" else rng.uniform(0, TAU), rng.uniform(0.8, 1.3),
                        rng.uniform(0, TAU), rng.uniform(3, 6) * radius / 60) for _ in range(debris)]

    def puff_circles(self, t):
        ox, oy = self.o
        grow = ease_out(t / 0.5)
        shrink = 1 - 0.5 * smoothstep(0.55, 1.0, t)
        rise = -self.R * 0.35 * t * t if self.kind == "air" else -self.R * 0.5 * t
        out = []
        for a, d, s, hoff in self.puffs:
            dist = self.R * d * (0.3 + 0.7 * grow)
            x = ox + math.cos(a) * dist
            y = oy + math.sin(a) * dist + rise
            if self.kind == "ground":
                y -= self.R * 0.35 * grow
            r = self.R * s * (0.45 + 0.55 * grow) * shrink
            out.append((x, y, r, hoff))
        return out

    def draw(self, t):
        w, h = self.w, self.h
        ox, oy = self.o
        fade_all = 1 - 0.8 * smoothstep(0.7, 1.0, t)
        heat0 = 1.05 - 1.1 * t

        def smoke(ctx):
            if t < 0.3:
                return
            st = (t - 0.3) / 0.7
            for dx, d, s in self.smoke:
                x = ox + dx * self.R * (0.6 + 0.4 * st)
                y = oy - self.R * (d * 0.6 + 0.7 * st) - (self.R * 0.3 if self.kind == "ground" else 0)
                r = self.R * s * (0.7 + 0.6 * st)
                circle(ctx, x, y, r)
                fill_stroke(ctx, mix((150, 142, 146), style.SMOKE, st), darker(style.SMOKE, 0.4), 2, 0.85 * (1 - st * 0.8))

        def fire(ctx):
            circles = self.puff_circles(t)
            if self.kind == "meteor":
                # Dust ring rolling out along the ground line.
                spread = ease_out(t / 0.7)
                for side in (-1, 1):
                    for k in range(4):
                        x = ox + side * self.R * (0.25 + 0.6 * spread) * (0.45 + 0.18 * k)
                        r = self.R * (0.13 + 0.07 * k) * (0.6 + 0.6 * spread) * (1 - 0.4 * smoothstep(0.6, 1, t))
                        dust = mix((214, 190, 160), (150, 134, 124), t)
                        circle(ctx, x, oy - r * 0.2, r)
                        fill_stroke(ctx, rad(x, oy - r * 0.2, r * 0.2, r, [(0, dust), (1, darker(dust, 0.2))],
                                             fx=x - r * 0.3, fy=oy - r * 0.6), darker(style.ROCK, 0.2), 1.8, 0.85 * fade_all)
            lw = max(2.0, self.R * 0.06)
            layers = ((1.0, -0.25, lw), (0.7, 0.0, 0), (0.42, 0.3, 0))
            for scale, dh, stroke in layers:
                if stroke:
                    for x, y, r, _ in circles:
                        circle(ctx, x, y, r * scale)
                        ctx.set_source_rgba(*rgba(OUTLINE, fade_all))
                        ctx.set_line_width(stroke * 2)
                        ctx.stroke()
                for x, y, r, hoff in circles:
                    heat = heat0 + dh + hoff
                    if heat < 0.1 and scale < 1:
                        continue
                    cx = x + (ox - x) * (1 - scale) * 0.5
                    cy = y + (oy - y) * (1 - scale) * 0.5 - r * (1 - scale) * 0.3
                    circle(ctx, cx, cy, r * scale)
                    ctx.set_source_rgba(*rgba(ramp(HEAT, heat), fade_all))
                    ctx.fill()
            # Flash: a spiky burst in the first moments.
            if t < 0.3:
                k = 1 - t / 0.3
                poly(ctx, star_points(ox, oy - (self.R * 0.3 if self.kind != "air" else 0), self.R * (0.75 + 0.35 * (1 - k)),
                                      self.R * 0.35, 10, 0.2))
                ctx.set_source_rgba(*rgba(style.FIRE_WHITE, 0.9 * k))
                ctx.fill()
            # Sparks: tapered streaks flying outward.
            if t < 0.7:
                st = t / 0.7
                for a, s in self.sparks:
                    r0 = self.R * (0.55 + 0.65 * ease_out(st)) * s
                    ln = self.R * 0.35 * (1 - st)
                    x0, y0 = ox + math.cos(a) * r0, oy + math.sin(a) * r0
                    x1, y1 = ox + math.cos(a) * (r0 - ln), oy + math.sin(a) * (r0 - ln)
                    px, py = -math.sin(a), math.cos(a)
                    wd = max(1.2, self.R * 0.05) * (1 - st * 0.6)
                    poly(ctx, [(x0, y0), (x1 + px * wd, y1 + py * wd), (x1 - px * wd, y1 - py * wd)])
                    fill_stroke(ctx, style.FIRE_YELLOW, OUTLINE, 1.2, 1 - st * 0.5)
            # Debris: dark chunks on ballistic arcs.
            for a, s, spin, size in self.debris if t > 0.1 else ():
                d = self.R * (0.4 + 0.9 * ease_out(t / 0.8)) * s
                x = ox + math.cos(a) * d
                y = oy + math.sin(a) * d + self.R * 0.9 * t * t
                ctx.save()
                ctx.translate(x, y)
                ctx.rotate(spin + t * 6)
                poly(ctx, [(-size, -size * 0.6), (size * 0.8, -size), (size, size * 0.7), (-size * 0.5, size)])
                colour = style.ROCK if self.kind == "meteor" else style.STEEL_DARK
                fill_stroke(ctx, colour, OUTLINE, 1.3, fade_all)
                ctx.restore()
            # Shock ring.
            if 0.05 < t < 0.55:
                rt = (t - 0.05) / 0.5
                if self.kind == "air":
                    circle(ctx, ox, oy, self.R * (0.5 + 0.6 * rt))
                else:
                    ellipse(ctx, ox, oy, self.R * (0.5 + 0.7 * rt), self.R * (0.12 + 0.12 * rt))
                ctx.set_source_rgba(1, 1, 1, 0.8 * (1 - rt))
                ctx.set_line_width(max(1.5, self.R * 0.07) * (1 - rt) + 1)
                ctx.stroke()

        fire_img = draw(w, h, fire)
        glow_a = max(0.0, 1 - t * 1.4)
        layers = [draw(w, h, smoke), fire_img]
        if glow_a > 0:
            layers.insert(1, blurred(fire_img, max(2, self.R * 0.12), glow_a * 0.9))
        out = stack(*layers)
        if self.kind == "ground":
            # Nothing below the ground point: the bottom edge is the ground.
            out = out.crop((0, 0, w, h))
        return out


def blast_frames(name, count, **layout):
    blast = Blast(name, **layout)
    return [blast.draw(i / (count - 1)) for i in range(count)]


def star_death(frame):
    """level/explosion/weapon_star_death_1..3.png: a star bursting into sparkles."""
    size = 64
    c = size / 2
    t = frame / 2.0

    def paint(ctx):
        if frame == 0:
            poly(ctx, star_points(c, c, 26, 7, 8, 0.0))
            ctx.set_source(rad(c, c, 0, 26, [(0, style.FIRE_WHITE + (255,)), (0.5, style.STAR_CORE + (230,)),
                                             (1, style.STAR_GLOW + (60,))]))
            ctx.fill()
        circle(ctx, c, c, 10 + 16 * t)
        ctx.set_source_rgba(*rgba(style.STAR_GLOW, 0.9 * (1 - t * 0.8)))
        ctx.set_line_width(3 * (1 - t) + 1)
        ctx.stroke()
        for k in range(6):
            a = TAU * k / 6 + 0.3
            d = 8 + 18 * ease_out(t + 0.3)
            r = (6.5, 5.5, 3.5)[frame]
            poly(ctx, star_points(c + math.cos(a) * d, c + math.sin(a) * d, r, r * 0.45, 5, a))
            fill_stroke(ctx, style.STAR_CORE, style.BRASS_DARK, 1.2, 1 - t * 0.6)

    img = draw(size, size, paint)
    return stack(blurred(img, 3, 0.8), img)


def laser_touch(frame):
    """level/explosion/weapon_laser_touch_1..4.png: molten sparks where the ray meets something."""
    size = 72
    c = size / 2
    rng = rng_for("laser_touch_%d" % frame)
    pulse = (1.0, 0.8, 0.9, 0.7)[frame]

    def paint(ctx):
        r = 12 * pulse + 6
        circle(ctx, c, c, r + 6)
        ctx.set_source(rad(c, c, 0, r + 6, [(0, style.FIRE_WHITE + (255,)), (0.35, style.FIRE_YELLOW + (230,)),
                                             (0.7, style.FIRE_ORANGE + (140,)), (1, style.FIRE_RED + (0,))]))
        ctx.fill()
        for _ in range(9):
            a = -math.pi / 2 + rng.uniform(-1.5, 1.5) if rng.random() < 0.8 else rng.uniform(0, TAU)
            d0 = rng.uniform(6, 12)
            d1 = d0 + rng.uniform(10, 24)
            ctx.move_to(c + math.cos(a) * d0, c + math.sin(a) * d0)
            ctx.line_to(c + math.cos(a) * d1, c + math.sin(a) * d1)
            ctx.set_source_rgba(*rgba(style.FIRE_YELLOW, 0.95))
            ctx.set_line_width(rng.uniform(1.4, 2.6))
            ctx.stroke()
            circle(ctx, c + math.cos(a) * d1, c + math.sin(a) * d1, 1.6)
            ctx.set_source_rgba(*rgba(style.FIRE_WHITE))
            ctx.fill()
        poly(ctx, star_points(c, c, 14 * pulse + 4, 4, 4, frame * 0.4))
        ctx.set_source_rgba(1, 1, 1, 0.95)
        ctx.fill()

    img = draw(size, size, paint)
    return stack(blurred(img, 3, 0.9), img)


WORDS = {  # file -> (text, fill top, fill bottom, size, tilt)
    "word_boom": ("BOOM!", style.FIRE_YELLOW, style.FIRE_ORANGE, 44, -0.06),
    "crack": ("CRACK!", (255, 250, 236), style.LASER_LOW, 40, 0.05),
    "smash": ("SMASH!", style.FIRE_YELLOW, style.FIRE_RED, 40, -0.04),
    "word_badabum": ("BADABUM!", style.FIRE_WHITE, style.FIRE_ORANGE, 42, -0.05),
}


def comic_word(key):
    """level/explosion/<word>.png: bouncy comic lettering with a thick outline and drop shadow."""
    text, top, bottom, size, tilt = WORDS[key]
    rng = rng_for(key)
    stroke = max(4, size // 10)
    letters = []
    for ch in text:
        s = int(size * rng.uniform(0.9, 1.08))
        fill = text_mask(ch, s)
        outline = text_mask(ch, s, stroke)
        # Centre the fill mask inside the outline mask.
        fm = Image.new("L", outline.size, 0)
        fm.paste(fill, ((outline.width - fill.width) // 2, (outline.height - fill.height) // 2))
        letters.append((fm, outline, rng.uniform(-0.16, 0.16) + tilt, rng.uniform(-0.1, 0.1) * size))
    pad = stroke * 3
    total_w = sum(o.width for _, o, _, _ in letters) - stroke * (len(letters) - 1) + 2 * pad
    total_h = max(o.height for _, o, _, _ in letters) + int(size * 0.3) + 2 * pad
    canvas = Image.new("RGBA", (total_w, total_h), (0, 0, 0, 0))
    x = pad
    for fm, om, rot, dy in letters:
        deg = -math.degrees(rot)
        fm_r = fm.rotate(deg, resample=Image.BICUBIC, expand=True)
        om_r = om.rotate(deg, resample=Image.BICUBIC, expand=True)
        y = int(pad + size * 0.15 + dy - (om_r.height - om.height) / 2)
        xx = x - (om_r.width - om.width) // 2
        grad = Image.new("RGBA", om_r.size)
        gd = ImageDraw.Draw(grad)
        for row in range(om_r.height):
            gd.line([(0, row), (om_r.width, row)], fill=mix(top, bottom, row / max(1, om_r.height - 1)) + (255,))
        shadow = Image.new("RGBA", om_r.size, OUTLINE + (255,))
        shadow.putalpha(om_r.point(lambda v: int(v * 0.6)))
        canvas.alpha_composite(shadow, (xx + stroke // 2 + 2, y + stroke // 2 + 3))
        dark = Image.new("RGBA", om_r.size, OUTLINE + (255,))
        dark.putalpha(om_r)
        canvas.alpha_composite(dark, (xx, y))
        grad.putalpha(fm_r)
        canvas.alpha_composite(grad, (xx, y))
        shine = Image.new("RGBA", om_r.size, (255, 255, 255, 0))
        hl = fm_r.crop((0, 0, fm_r.width, fm_r.height)).point(lambda v: int(v * 0.45))
        hl_mask = Image.new("L", fm_r.size, 0)
        hl_mask.paste(hl.crop((0, 0, fm_r.width, fm_r.height // 3)), (0, 0))
        shine.putalpha(hl_mask)
        canvas.alpha_composite(shine, (xx, y))
        x += om.width - stroke
    box = canvas.getbbox()
    canvas = canvas.crop((box[0] - 4, box[1] - 4, box[2] + 4, box[3] + 4))
    if key == "word_badabum":
        # A jagged burst behind the big word.
        w, h = canvas.size
        bw, bh = w + 30, h + 40

        def burst(ctx):
            pts = []
            n = 22
            for i in range(2 * n):
                r = 1.0 if i % 2 == 0 else 0.78
                a = math.pi * i / n
                pts.append((bw / 2 + math.cos(a) * bw / 2 * r * 0.98, bh / 2 + math.sin(a) * bh / 2 * r * 0.96))
            poly(ctx, pts)
            fill_stroke(ctx, rad(bw / 2, bh / 2, 0, bw / 2, [(0, style.FIRE_RED), (1, darker(style.FIRE_RED, 0.3))]), OUTLINE, 3)

        back = draw(bw, bh, burst)
        back.alpha_composite(canvas, (15, 20))
        canvas = back
    return canvas


def debris_chunk():
    """level/explosion/oblomok.png: a torn piece of robot plating."""
    def paint(ctx):
        pts = [(3, 6), (10, 2), (20, 4), (18, 12), (21, 17), (9, 18), (2, 13)]
        poly(ctx, pts)
        fill_stroke(ctx, lin(0, 2, 0, 18, [(0, style.STEEL_LIGHT), (0.6, style.STEEL), (1, style.STEEL_DARK)]), OUTLINE, 1.6)
        poly(ctx, [(12, 10), (19, 12), (20, 16), (13, 15)])
        ctx.set_source_rgba(*rgba(style.RUST, 0.9))
        ctx.fill()
        circle(ctx, 8, 8, 1.6)
        ctx.set_source_rgba(*rgba(style.STEEL_DARK))
        ctx.fill()
        ctx.move_to(5, 12)
        ctx.line_to(14, 6)
        ctx.set_source_rgba(*rgba(style.STEEL_LIGHT, 0.9))
        ctx.set_line_width(1)
        ctx.stroke()

    return draw(23, 20, paint)


def tower_particle(variant):
    """level/explosion/tower_particle_1..4.png: pieces of the base flying from its explosions."""
    rng = rng_for("tower_particle_%d" % variant)
    size = 26
    c = size / 2

    def paint(ctx):
        if variant == 1:
            smooth_closed(ctx, blob_points(c, c, 9, rng, 6, 0.2), 0.5)
            fill_stroke(ctx, lin(0, 4, 0, 22, [(0, lighter(style.STONE, 0.2)), (1, style.STONE_DARK)]), OUTLINE, 1.8)
            ctx.move_to(c - 4, c - 2)
            ctx.line_to(c + 3, c + 1)
            ctx.set_source_rgba(*rgba(style.STONE_DARK))
            ctx.set_line_width(1.2)
            ctx.stroke()
        elif variant == 2:
            ctx.save()
            ctx.new_sub_path()
            ctx.move_to(c - 3, c + 4)
            ctx.arc(c - 3, c + 4, 14, -math.pi * 0.8, 0)
            ctx.close_path()
            ctx.clip()
            gear(ctx, c - 3, c + 4, 13, 10, 10, 0.2, hole=3)
            ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
            fill_stroke(ctx, brass(0, size), OUTLINE, 1.5)
            ctx.restore()
            ctx.move_to(c - 3, c + 4)
            ctx.arc(c - 3, c + 4, 10, -math.pi * 0.8, 0)
            ctx.close_path()
            ctx.set_source_rgba(*rgba(OUTLINE))
            ctx.set_line_width(1.5)
            ctx.stroke()
        elif variant == 3:
            poly(ctx, [(3, 9), (22, 5), (23, 14), (5, 19)])
            fill_stroke(ctx, brass(5, 19), OUTLINE, 1.6)
            rivet(ctx, 8, 13)
            rivet(ctx, 18, 10)
        else:
            for x, y, rot in ((4, 8, 0.2), (11, 13, -0.3)):
                ctx.save()
                ctx.translate(x + 5, y + 3)
                ctx.rotate(rot)
                rrect(ctx, -6, -3.5, 12, 7, 1.5)
                fill_stroke(ctx, lin(0, -3.5, 0, 3.5, [(0, style.STONE), (1, style.STONE_DARK)]), OUTLINE, 1.5)
                ctx.restore()

    return draw(size, size, paint)


# ---------------------------------------------------------------------------------------------
# What is written where

def _seq(fmt, numbers):
    return [fmt % n for n in numbers]


# Animations in the order the game plays them; every frame of one animation shares one canvas.
ANIMATIONS = {
    "tower idle": _seq("level/base/new_tower_anim_%d.png", range(1, 7)),
    "rubble": ["level/base/base_rubble.png", "level/base/base_rubble_2.png"],
    "antenna build + idle": _seq("level/base/new_tower_tarelka_build_%d.png", range(1, 6))
    + _seq("level/base/new_tower_tarelka_anim_%d.png", range(1, 7)),
    "mini tower build + idle": _seq("level/base/new_mini_tower_build_%d.png", range(1, 16))
    + _seq("level/base/new_mini_tower_anim_%d.png", range(1, 7)),
    "shield hit": _seq("level/base/shild_anim_%d.png", list(range(1, 7)) + [1]),
    "boom small": _seq("level/explosion/boom_small_%d.png", range(1, 5)),
    "boom medium": _seq("level/explosion/boom_medium_%d.png", range(1, 6)),
    "boom large": _seq("level/explosion/boom_large_%d.png", range(1, 7)),
    "boom large air": _seq("level/explosion/boom_large_air_%d.png", range(1, 8)),
    "star death": _seq("level/explosion/weapon_star_death_%d.png", range(1, 4)),
    "laser touch": _seq("level/explosion/weapon_laser_touch_%d.png", range(1, 5)),
    "meteor burst": _seq("level/explosion/meteor_explosion_%d.png", range(0, 9)),
    "moon charge + release": _seq("level/moon/shot_effect_%d.png", range(1, 7)) + ["level/moon/moon_eye.png"],
    "satellites": _seq("level/moon/moon_satelite_%d.png", range(1, 4)),
    "gun charge + recoil": _seq("level/turret/tower_down_shot_0%d.png", range(1, 4))
    + _seq("level/turret/tower_down_shot_%d.png", range(1, 6)) + ["level/turret/tower_down.png"],
    "rocket stand prepare + launch": ["level/turret/new_rocket_stand.png"]
    + _seq("level/turret/new_rocket_prepare_%d.png", range(1, 5))
    + _seq("level/turret/new_rocket_shot_%d.png", range(1, 11)) + ["level/turret/new_rocket_stand.png"],
    "rocket": _seq("level/turret/roket_%d.png", range(1, 4)),
    "tail": _seq("level/weapons/sled_%d.png", range(1, 13)),
    "star large": _seq("level/weapons/weapon_star_lvl3_%d.png", (1, 2)),
    "meteor trail": _seq("level/weapons/weapon_meteor_sled_%d.png", (1, 2)),
}
for _lv in (1, 2, 3):
    ANIMATIONS["laser %d" % _lv] = _seq("level/weapons/weapon_laser_lvl%d_%%d.png" % _lv, range(1, 5))
    ANIMATIONS["meteor %d" % _lv] = _seq("level/weapons/weapon_meteor_lvl%d_%%d.png" % _lv, (1, 2))


def pictures():
    """Yield (path under assets/, image) for every picture of the battle."""
    yield "pixel.png", Image.new("RGBA", (1, 1), (255, 255, 255, 255))
    # Landscape and skies.
    yield "level/sky.jpg", sky_tile()
    yield "level/back.png", back_landscape()
    yield "level/ground.png", ground_strip()
    yield "level/base_healthbar.png", health_bar()
    yield "level/clouds.png", clouds_band()
    yield "level/bso_sky_up.png", boss_sky(lower=False)
    yield "level/bso_sky_down.png", boss_sky(lower=True)
    yield "level/meteor_pricel.png", meteor_aim_marker()
    # Moon.
    yield "level/moon/moon.png", moon_face()
    yield "level/moon/moon_eye.png", moon_eye()
    for i in range(1, 7):
        yield "level/moon/shot_effect_%d.png" % i, shot_effect(i)
    yield "level/moon/star_laser_pricel.png", aiming_ray()
    for tier in range(3):
        yield "level/moon/moon_satelite_%d.png" % (tier + 1), satellite_ring(tier)
    # Base.
    for i in range(6):
        yield "level/base/new_tower_anim_%d.png" % (i + 1), tower_frame(i)
    yield "level/base/base_rubble.png", rubble_frame(0)
    yield "level/base/base_rubble_2.png", rubble_frame(1)
    for i, (mast, dish) in enumerate(((0.15, 0), (0.55, 0), (1, 0.3), (1, 0.7), (1, 1))):
        yield "level/base/new_tower_tarelka_build_%d.png" % (i + 1), antenna_frame(mast, dish, 0)
    for i in range(6):
        yield "level/base/new_tower_tarelka_anim_%d.png" % (i + 1), antenna_frame(1, 1, i)
    for i, (body, cap, lamp, light, scaffold) in enumerate(MINI_BUILD):
        yield "level/base/new_mini_tower_build_%d.png" % (i + 1), mini_tower_frame(body, cap, lamp, light, 0, scaffold)
    for i in range(6):
        yield "level/base/new_mini_tower_anim_%d.png" % (i + 1), mini_tower_frame(1, 1, 1, 1, i)
    yield "level/base/shild.png", shield_badge()
    for i in range(1, 7):
        yield "level/base/shild_anim_%d.png" % i, shield_bubble(i)
    # Turrets.
    yield "level/turret/tower_down.png", gun_frame()
    for i, k in enumerate(GUN_CHARGE):
        yield "level/turret/tower_down_shot_0%d.png" % (i + 1), gun_frame(**k)
    for i, k in enumerate(GUN_RECOIL):
        yield "level/turret/tower_down_shot_%d.png" % (i + 1), gun_frame(**k)
    yield "level/turret/new_rocket_stand.png", stand_frame()
    for i, k in enumerate(STAND_PREPARE):
        yield "level/turret/new_rocket_prepare_%d.png" % (i + 1), stand_frame(**k)
    for i, k in enumerate(STAND_SHOT):
        yield "level/turret/new_rocket_shot_%d.png" % (i + 1), stand_frame(**k)
    for i in range(3):
        yield "level/turret/roket_%d.png" % (i + 1), rocket_frame(i)
    yield "level/turret/bulet.png", shell()
    # Weapons.
    yield "level/weapons/weapon_star_lvl1.png", star_picture(28, 11)
    yield "level/weapons/weapon_star_lvl2.png", star_picture(38, 15, 0, True)
    for f in range(2):
        yield "level/weapons/weapon_star_lvl3_%d.png" % (f + 1), star_picture(52, 20, f, True)
    for lv in range(3):
        for f in range(4):
            yield "level/weapons/weapon_laser_lvl%d_%d.png" % (lv + 1, f + 1), laser_frame(lv, f)
        for f in range(2):
            yield "level/weapons/weapon_meteor_lvl%d_%d.png" % (lv + 1, f + 1), meteor_picture(lv, f)
        yield "level/weapons/weapon_meteor_lvl%d_light.png" % (lv + 1), warning_light(lv)
    for f in range(12):
        yield "level/weapons/sled_%d.png" % (f + 1), tail_frame(f)
    for v in (1, 2):
        yield "level/weapons/weapon_meteor_sled_%d.png" % v, meteor_trail(v)
    # Explosions.
    blasts = (
        ("boom_small_%d", 1, 4, dict(w=64, h=64, origin=(32, 32), radius=24, puffs=6, sparks=6)),
        ("boom_medium_%d", 1, 5, dict(w=112, h=112, origin=(56, 56), radius=42, puffs=8, sparks=8, debris=4)),
        ("boom_large_%d", 1, 6, dict(w=220, h=220, origin=(110, 218), radius=90, kind="ground", puffs=12,
                                     sparks=9, debris=6)),
        ("boom_large_air_%d", 1, 7, dict(w=200, h=200, origin=(100, 100), radius=80, puffs=11, sparks=10,
                                         debris=6)),
        # The burst's anchor is (0.5, 0.4): the ground line crosses it at 40 % from the bottom.
        ("meteor_explosion_%d", 0, 9, dict(w=240, h=200, origin=(120, 120), radius=88, kind="meteor",
                                           puffs=11, sparks=9, debris=8)),
    )
    for fmt, first, count, layout in blasts:
        for i, img in enumerate(blast_frames(fmt.split("_%")[0], count, **layout)):
            yield "level/explosion/" + fmt % (first + i) + ".png", img
    for i in range(3):
        yield "level/explosion/weapon_star_death_%d.png" % (i + 1), star_death(i)
    for i in range(4):
        yield "level/explosion/weapon_laser_touch_%d.png" % (i + 1), laser_touch(i)
    for key in WORDS:
        yield "level/explosion/%s.png" % key, comic_word(key)
    yield "level/explosion/oblomok.png", debris_chunk()
    for v in range(1, 5):
        yield "level/explosion/tower_particle_%d.png" % v, tower_particle(v)


def save(img, path):
    """Write without metadata, so the bytes depend only on the pixels."""
    path.parent.mkdir(parents=True, exist_ok=True)
    if path.suffix == ".jpg":
        img.convert("RGB").save(path, "JPEG", quality=88, optimize=True)
    else:
        img.save(path, "PNG", optimize=True)


def generate(assets_dir: pathlib.Path) -> None:
    assets_dir = pathlib.Path(assets_dir)
    for rel, img in pictures():
        save(img, assets_dir / rel)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: battle.py ASSETS_DIR")
    generate(pathlib.Path(sys.argv[1]))
