#!/usr/bin/env python3
"""Draws every robot picture under assets/level/enemy/.

Every picture is drawn with cairo at the size it has on the 1024 x 600 design screen (level
scale 1). All robots face left, towards the player's base. The frames of one animation share
one canvas and one registration point, so an animation never jitters; where the game places a
sprite by an anchor point or attaches other sprites to it, the drawing is laid out around those
points (see the notes beside each model).

Run:  /usr/bin/python3 tools/assetgen/enemies.py assets
"""

import math
import pathlib
import sys

import cairo
from PIL import Image, ImageFilter

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import style as S  # noqa: E402
from shapes import poly, rounded_rect as rrect  # noqa: E402

TAU = 2.0 * math.pi
OUT = S.ROBOT_OUTLINE


# --------------------------------------------------------------------------------------------
# Colour and drawing helpers
# --------------------------------------------------------------------------------------------

def col(c, a=None):
    if len(c) == 4:
        alpha = c[3] / 255.0 if a is None else a
    else:
        alpha = 1.0 if a is None else a
    return (c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, alpha)


def mix(c1, c2, t):
    return tuple(int(round(c1[i] + (c2[i] - c1[i]) * t)) for i in range(3))


def lighter(c, t):
    return mix(c, (255, 255, 255), t)


def darker(c, t):
    return mix(c, (0, 0, 0), t)


def lin(x0, y0, x1, y1, *stops):
    g = cairo.LinearGradient(x0, y0, x1, y1)
    for s in stops:
        g.add_color_stop_rgba(s[0], *col(s[1], s[2] if len(s) > 2 else None))
    return g


def rad(x, y, r0, r1, *stops, fx=None, fy=None):
    g = cairo.RadialGradient(x if fx is None else fx, y if fy is None else fy, r0, x, y, r1)
    for s in stops:
        g.add_color_stop_rgba(s[0], *col(s[1], s[2] if len(s) > 2 else None))
    return g


def metal(y0, y1, base, x0=None, x1=None, hi=0.38, lo=0.38):
    """Top-lit shading of a part spanning y0..y1 (or x0..x1 when given)."""
    if x0 is None:
        return lin(0, y0, 0, y1, (0, lighter(base, hi)), (0.42, base), (1, darker(base, lo)))
    return lin(x0, y0, x1, y1, (0, lighter(base, hi)), (0.42, base), (1, darker(base, lo)))


def set_src(ctx, src, a=None):
    if isinstance(src, cairo.Pattern):
        ctx.set_source(src)
    else:
        ctx.set_source_rgba(*col(src, a))


def paint(ctx, fill, lw=2.0, outline=OUT):
    """Fills the current path and outlines it."""
    set_src(ctx, fill)
    if lw:
        ctx.fill_preserve()
        ctx.set_source_rgba(*col(outline))
        ctx.set_line_width(lw)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke()
    else:
        ctx.fill()


def stroke(ctx, c, w, a=None, cap=cairo.LINE_CAP_ROUND):
    set_src(ctx, c, a)
    ctx.set_line_width(w)
    ctx.set_line_cap(cap)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke()


def circle(ctx, x, y, r):
    ctx.new_sub_path()
    ctx.arc(x, y, r, 0, TAU)


def ellipse(ctx, x, y, rx, ry, a0=0.0, a1=TAU):
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(max(rx, 0.01), max(ry, 0.01))
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, a0, a1)
    ctx.restore()


def glow(ctx, x, y, r, c, a=1.0, hot=0.45):
    """A soft additive-looking halo of colour c."""
    g = cairo.RadialGradient(x, y, 0, x, y, r)
    g.add_color_stop_rgba(0, *col(lighter(c, 0.7), a))
    g.add_color_stop_rgba(0.18, *col(lighter(c, 0.3), a * 0.85))
    g.add_color_stop_rgba(hot, *col(c, a * 0.45))
    g.add_color_stop_rgba(1, *col(c, 0))
    ctx.set_source(g)
    circle(ctx, x, y, r)
    ctx.fill()


def lamp(ctx, x, y, r, c, on=1.0, halo=2.8, lw=1.2):
    """A warning light: a halo, a lens with a hot centre and a specular dot."""
    if on > 0:
        glow(ctx, x, y, r * halo, c, 0.7 * on)
    circle(ctx, x, y, r)
    lens = rad(x, y, 0, r, (0, lighter(c, 0.85 * on)), (0.55, mix(darker(c, 0.55), c, on)),
               (1, darker(c, 0.6)), fx=x - r * 0.3, fy=y - r * 0.3)
    paint(ctx, lens, lw)
    circle(ctx, x - r * 0.35, y - r * 0.38, max(0.6, r * 0.28))
    set_src(ctx, (255, 255, 255), 0.85)
    ctx.fill()


def limb(ctx, a, b, w, c, lw=1.6):
    """A round-capped strut from a to b with an outline and a highlight."""
    ctx.move_to(*a)
    ctx.line_to(*b)
    path = ctx.copy_path()
    stroke(ctx, OUT, w + 2 * lw)
    ctx.append_path(path)
    stroke(ctx, c, w)
    ctx.save()
    ctx.translate(-w * 0.16, -w * 0.18)
    ctx.append_path(path)
    stroke(ctx, lighter(c, 0.45), max(0.8, w * 0.28), 0.75)
    ctx.restore()


def joint(ctx, p, r, c=S.STEEL, lw=1.4):
    circle(ctx, p[0], p[1], r)
    paint(ctx, rad(p[0], p[1], 0, r, (0, lighter(c, 0.5)), (1, darker(c, 0.35)),
                   fx=p[0] - r * 0.4, fy=p[1] - r * 0.4), lw)


def rivets(ctx, pts, r=0.9, c=S.STEEL_LIGHT):
    for (x, y) in pts:
        circle(ctx, x, y, r)
        set_src(ctx, darker(c, 0.5), 0.9)
        ctx.fill()
        circle(ctx, x - r * 0.3, y - r * 0.3, r * 0.55)
        set_src(ctx, c)
        ctx.fill()


def hazard(ctx, clip_fn, x0, y0, x1, y1, step=6.0, c1=S.WARNING_AMBER, c2=(34, 28, 30)):
    """Diagonal warning stripes inside the path that clip_fn builds."""
    ctx.save()
    clip_fn()
    ctx.clip()
    set_src(ctx, c1)
    ctx.paint()
    k = x0 - (y1 - y0)
    while k < x1 + (y1 - y0):
        poly(ctx, [(k, y1), (k + step * 0.5, y1), (k + step * 0.5 + (y1 - y0), y0), (k + (y1 - y0), y0)])
        set_src(ctx, c2)
        ctx.fill()
        k += step
    ctx.restore()


def flame(ctx, x, y, length, width, angle, t=0.0, c_out=S.FIRE_ORANGE, c_in=S.FIRE_YELLOW,
          c_core=S.FIRE_WHITE, a=1.0):
    """A jet flame whose root is at (x, y), pointing along angle (radians, y down)."""
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(angle)
    glow(ctx, length * 0.3, 0, max(length, width) * 0.75, c_out, 0.35 * a)
    for (k, c, al) in ((1.0, c_out, 0.9), (0.7, c_in, 0.95), (0.4, c_core, 1.0)):
        L = length * k
        W = width * 0.5 * (0.55 + 0.45 * k)
        wob = math.sin(t * TAU * 1.7 + k * 3.0) * W * 0.18
        ctx.move_to(0, -W)
        ctx.curve_to(L * 0.35, -W * 1.05 + wob, L * 0.7, -W * 0.55, L, wob * 0.5)
        ctx.curve_to(L * 0.7, W * 0.55, L * 0.35, W * 1.05 + wob, 0, W)
        ctx.close_path()
        set_src(ctx, c, al * a)
        ctx.fill()
    ctx.restore()


def smoke(ctx, x, y, r, a=0.6, c=S.SMOKE):
    for (dx, dy, k) in ((-0.45, 0.1, 0.7), (0.4, 0.05, 0.75), (0.0, -0.3, 0.85), (0.0, 0.15, 1.0)):
        circle(ctx, x + dx * r, y + dy * r, r * k)
    set_src(ctx, rad(x, y - r * 0.3, 0, r * 1.6, (0, lighter(c, 0.45), a), (0.6, c, a * 0.8), (1, c, 0)))
    ctx.fill()


def muzzle_flash(ctx, x, y, r, angle, a=1.0):
    """A star-shaped muzzle flash at (x, y), throwing along angle."""
    glow(ctx, x, y, r * 1.6, S.FIRE_ORANGE, 0.75 * a)
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(angle)
    pts = []
    n = 7
    for i in range(2 * n):
        ang = math.pi * i / n
        k = 1.0 if i % 2 == 0 else 0.38
        rr = r * k * (1.5 if i == 0 else 1.0)
        pts.append((math.cos(ang) * rr, math.sin(ang) * rr * 0.8))
    poly(ctx, pts)
    set_src(ctx, S.FIRE_YELLOW, a)
    ctx.fill()
    circle(ctx, r * 0.1, 0, r * 0.42)
    set_src(ctx, S.FIRE_WHITE, a)
    ctx.fill()
    ctx.restore()


def knee(hip, foot, l1, l2, bend):
    """Two-bone solve: where the knee sits for a leg from hip to foot (bend +1 = knee forward)."""
    dx, dy = foot[0] - hip[0], foot[1] - hip[1]
    d = math.hypot(dx, dy)
    d = max(abs(l1 - l2) + 0.01, min(d, l1 + l2 - 0.01))
    a = math.acos(max(-1.0, min(1.0, (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d))))
    base = math.atan2(dy, dx)
    ang = base + bend * a
    return (hip[0] + l1 * math.cos(ang), hip[1] + l1 * math.sin(ang))


def gait(phase, stride, lift, duty=0.5):
    """Foot offset (dx, dy) for a walk phase in 0..1: a stance sweeping back, then a lifted swing."""
    t = phase % 1.0
    if t < duty:
        s = t / duty
        return (-stride / 2 + stride * s, 0.0)
    s = (t - duty) / (1 - duty)
    return (stride / 2 - stride * (0.5 - 0.5 * math.cos(math.pi * s)), -lift * math.sin(math.pi * s))


def leg(ctx, hip, foot, l1, l2, bend, w, c, foot_w=None, far=False, lw=1.6):
    if far:
        c = darker(c, 0.3)
    k = knee(hip, foot, l1, l2, bend)
    limb(ctx, hip, k, w, c, lw)
    limb(ctx, k, foot, w * 0.85, c, lw)
    joint(ctx, k, w * 0.62, darker(S.STEEL_LIGHT, 0.3 if far else 0.0), lw * 0.8)
    fw = foot_w if foot_w is not None else w * 2.2
    fh = max(2.5, w * 0.8)
    rrect(ctx, foot[0] - fw * 0.6, foot[1] - fh, fw, fh, fh * 0.45)
    paint(ctx, metal(foot[1] - fh, foot[1], darker(S.STEEL_DARK, 0.15 if far else 0.0)), lw * 0.8)
    return k


def ground_shadow(ctx, x, y, rx, a=0.28):
    ellipse(ctx, x, y, rx, rx * 0.16)
    set_src(ctx, rad(x, y, 0, rx, (0, (0, 0, 0), a), (1, (0, 0, 0), 0)))
    ctx.fill()


# --------------------------------------------------------------------------------------------
# Output
# --------------------------------------------------------------------------------------------

def save(surface, path):
    surface.flush()
    w, h = surface.get_width(), surface.get_height()
    img = Image.frombuffer("RGBA", (w, h), bytes(surface.get_data()), "raw", "BGRa",
                           surface.get_stride(), 1)
    path.parent.mkdir(parents=True, exist_ok=True)
    img.save(path, format="PNG", optimize=True)


# The smallest enemies (the torpedo and the drones) turn into specks on a phone: they are drawn
# half as large again as their models and get a bright rim; their bodies follow the pictures.
SMALL_GROW = 1.5
RIM_PAD = 2
RIM_COLOUR = (255, 244, 214)


def surface_image(surface):
    surface.flush()
    return Image.frombuffer("RGBA", (surface.get_width(), surface.get_height()), bytes(surface.get_data()),
                            "raw", "BGRa", surface.get_stride(), 1).copy()


def render(path, w, h, draw, *args, small=None, **kw):
    """small: None, "grow" (drawn SMALL_GROW times larger) or "rim" (larger and with a bright
    outline, on a canvas padded by RIM_PAD on every side)."""
    k, pad = (1.0, 0) if small is None else (SMALL_GROW, RIM_PAD if small == "rim" else 0)
    cw, ch = int(round(w * k)) + 2 * pad, int(round(h * k)) + 2 * pad
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, cw, ch)
    ctx = cairo.Context(surface)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.translate(pad, pad)
    ctx.scale(k, k)
    draw(ctx, *args, **kw)
    if small != "rim":
        save(surface, path)
        return
    img = surface_image(surface)
    rim = img.getchannel("A").point(lambda a: 255 if a > 40 else 0).filter(ImageFilter.MaxFilter(2 * RIM_PAD + 1))
    out = Image.new("RGBA", img.size, RIM_COLOUR + (0,))
    out.putalpha(rim.point(lambda a: a * 230 // 255))
    out.alpha_composite(img)
    path.parent.mkdir(parents=True, exist_ok=True)
    out.save(path, format="PNG", optimize=True)


# --------------------------------------------------------------------------------------------
# Ground robots (level/enemy/ground/)
# --------------------------------------------------------------------------------------------

def draw_ground1(ctx, phase):
    """ground1: a rusty one-eyed hopping can on two short legs. 64 x 64, centred, feet at the
    bottom edge. Walk frames 1, 2, 3, 0 are one hop; 0 is also the still."""
    by = -2.2 * math.sin(math.pi * ((phase * 2) % 1.0))
    ground_shadow(ctx, 32, 61.5, 18)
    hip_n, hip_f = (27, 43 + by), (37, 43 + by)
    fn = gait(phase, 13, 6)
    ff = gait(phase + 0.5, 13, 6)
    leg(ctx, hip_f, (37 + ff[0], 61.5 + ff[1]), 10.5, 10.5, 1, 4.2, S.STEEL, far=True)
    # body
    ctx.save()
    ctx.translate(0, by)
    ctx.move_to(14, 44)
    ctx.line_to(14, 25)
    ctx.curve_to(14, 6, 50, 6, 50, 25)
    ctx.line_to(50, 44)
    ctx.curve_to(44, 47, 20, 47, 14, 44)
    ctx.close_path()
    paint(ctx, metal(8, 46, S.RUST, hi=0.3, lo=0.45), 2.0)
    # steel belly band
    rrect(ctx, 13, 31, 38, 7, 2.5)
    paint(ctx, metal(31, 38, S.STEEL), 1.6)
    rivets(ctx, [(18, 34.5), (26, 34.5), (34, 34.5), (42, 34.5), (47, 34.5)], 0.9)
    # dome highlight
    ctx.move_to(19, 20)
    ctx.curve_to(22, 12, 34, 10, 41, 13)
    stroke(ctx, lighter(S.RUST, 0.55), 2.0, 0.7)
    # eye socket and eye
    ellipse(ctx, 22, 23, 8.5, 7.5)
    paint(ctx, darker(S.STEEL_DARK, 0.4), 1.6)
    lamp(ctx, 21, 23, 5.0, S.WARNING_RED, halo=2.2)
    # grille and antenna
    for i in range(3):
        ctx.move_to(38 + i * 3.5, 20)
        ctx.line_to(38 + i * 3.5, 27)
        stroke(ctx, darker(S.RUST_DARK, 0.3), 1.5)
    ctx.move_to(43, 11)
    ctx.line_to(47, 2.5)
    stroke(ctx, OUT, 2.6)
    ctx.move_to(43, 11)
    ctx.line_to(47, 2.5)
    stroke(ctx, S.STEEL_LIGHT, 1.2)
    lamp(ctx, 47, 3.5, 2.2, S.WARNING_AMBER, on=0.6 + 0.4 * math.cos(phase * TAU), halo=2.4, lw=0.9)
    ctx.restore()
    leg(ctx, hip_n, (27 + fn[0], 61.5 + fn[1]), 10.5, 10.5, 1, 4.6, S.STEEL)


def _gunner_gun(ctx, pivot, ang, recoil=0.0, flash=0.0):
    ctx.save()
    ctx.translate(*pivot)
    ctx.rotate(ang)
    # barrel along +x
    rrect(ctx, 6 - recoil, -2.4, 22, 4.8, 1.5)
    paint(ctx, metal(-2.4, 2.4, S.STEEL_DARK, hi=0.5), 1.4)
    rrect(ctx, 25 - recoil, -3.2, 5, 6.4, 1.2)
    paint(ctx, metal(-3.2, 3.2, S.STEEL), 1.3)
    # pod
    rrect(ctx, -7, -6, 16, 12, 3)
    paint(ctx, metal(-6, 6, S.RUST), 1.6)
    hazard(ctx, lambda: rrect(ctx, -5, 2, 12, 3, 1), -5, 2, 7, 5, 4)
    lamp(ctx, -2, -2, 1.8, S.WARNING_AMBER, halo=2.0, lw=0.8)
    if flash > 0:
        muzzle_flash(ctx, 31 - recoil, 0, 7 * flash, 0.0, min(1.0, flash))
    ctx.restore()


def draw_ground3(ctx, phase=0.0, unfold=0.0, flash=0.0):
    """ground3 (files ground_2_*): a steel gunner with a shoulder cannon. 80 x 72, centred,
    feet at the bottom edge. unfold 0..1 swings the cannon from the back to aim at the base."""
    walk = 1.0 - unfold
    by = -1.8 * math.sin(math.pi * ((phase * 2) % 1.0)) * walk + 3.0 * unfold
    ground_shadow(ctx, 40, 70, 20)
    hip_n, hip_f = (36, 46 + by), (45, 46 + by)
    fn = gait(phase, 14, 6)
    ff = gait(phase + 0.5, 14, 6)
    fn = (fn[0] * walk - 4 * unfold, fn[1] * walk)
    ff = (ff[0] * walk + 5 * unfold, ff[1] * walk)
    leg(ctx, hip_f, (45 + ff[0], 70 + ff[1]), 12, 12.5, 1, 5.0, S.STEEL, far=True)
    ctx.save()
    ctx.translate(0, by)
    # torso: armoured chest, narrower at the hips
    poly(ctx, [(27, 20), (53, 18), (56, 30), (52, 47), (30, 47), (25, 32)])
    paint(ctx, metal(18, 47, S.STEEL, hi=0.35), 2.0)
    poly(ctx, [(28, 33), (52, 32), (50, 46), (31, 46)])
    paint(ctx, metal(32, 46, S.RUST), 1.4)
    hazard(ctx, lambda: poly(ctx, [(31, 40), (50, 40), (49.5, 43), (31.5, 43)]), 30, 40, 51, 43, 5)
    rivets(ctx, [(30, 23), (50, 22), (33, 36), (47, 36)])
    # head with a visor slit
    rrect(ctx, 24, 6, 22, 15, 5)
    paint(ctx, metal(6, 21, S.STEEL_LIGHT, lo=0.5), 1.8)
    rrect(ctx, 23, 11, 15, 5.5, 2.5)
    paint(ctx, darker(S.STEEL_DARK, 0.5), 1.4)
    glow(ctx, 28, 13.7, 9, S.WARNING_AMBER, 0.55 + 0.45 * unfold)
    rrect(ctx, 24.5, 12.3, 10, 2.8, 1.4)
    set_src(ctx, lighter(S.WARNING_AMBER, 0.5))
    ctx.fill()
    # shoulder cannon: folded pointing up and back, unfolded aiming at the base
    ang = math.radians(-32 - 146 * unfold)
    rec = 3.0 * min(1.0, flash)
    _gunner_gun(ctx, (50, 21), ang, rec, flash)
    # arm in front
    sh = (35, 25)
    hand = (sh[0] - 4 - 4 * unfold, sh[1] + 16 - 6 * unfold + 1.5 * math.sin(phase * TAU) * walk)
    limb(ctx, sh, hand, 4.2, S.STEEL_DARK, 1.4)
    joint(ctx, sh, 4.0, S.RUST)
    ctx.restore()
    leg(ctx, hip_n, (36 + fn[0], 70 + fn[1]), 12, 12.5, 1, 5.4, S.STEEL)


def _mortar(ctx, pivot, ang, recoil=0.0):
    ctx.save()
    ctx.translate(*pivot)
    ctx.rotate(ang)
    rrect(ctx, 2 - recoil, -4.6, 31, 9.2, 2.5)
    paint(ctx, metal(-4.6, 4.6, S.STEEL_DARK, hi=0.55), 1.8)
    for x in (10, 18):
        rrect(ctx, x - recoil, -5.6, 3.2, 11.2, 1)
        paint(ctx, metal(-5.6, 5.6, S.RUST), 1.2)
    rrect(ctx, 29 - recoil, -5.8, 6, 11.6, 1.8)
    paint(ctx, metal(-5.8, 5.8, S.STEEL), 1.5)
    circle(ctx, 35 - recoil, 0, 3.0)
    set_src(ctx, darker(S.STEEL_DARK, 0.6))
    ctx.fill()
    joint(ctx, (0, 0), 6.0, S.STEEL)
    ctx.restore()


MORTAR_MUZZLE = (0.26 * 86, 0.1 * 92)   # where ground2's shells start (x - 0.24 w, y + 0.4 h)


def draw_ground2(ctx, phase=0.0, unfold=0.0, recoil=0.0, flash=0.0, fume=0.0):
    """ground2 (files air_3_*): a long-legged artillery walker with a back mortar. 86 x 92,
    anchor bottom-centre; unfold 0..1 lowers the body, spreads the stilts and raises the mortar
    so that its muzzle ends where the game spawns the shell (0.26 w, 0.1 h from the top left)."""
    walk = 1.0 - unfold
    drop = 10.0 * unfold
    ground_shadow(ctx, 43, 90, 26)
    hip_n, hip_f = (40, 42 + drop), (49, 42 + drop)
    s = 24 * walk
    fn = (-s / 2 if phase < 0.5 else s / 2, 0.0)
    ff = (s / 2 if phase < 0.5 else -s / 2, -4.0 * walk)
    fn = (fn[0] - 13 * unfold, fn[1])
    ff = (ff[0] + 12 * unfold, ff[1])
    leg(ctx, hip_f, (49 + ff[0], 90 + ff[1]), 25, 27, -1, 4.2, S.STEEL, foot_w=11, far=True)
    pivot = (45, 27 + drop)
    # fully raised, the mortar points from its pivot at the muzzle point; folded it lies flat
    aim = math.atan2(MORTAR_MUZZLE[1] - (27 + 10.0), MORTAR_MUZZLE[0] - 45) * unfold
    # body
    ctx.save()
    ctx.translate(0, drop)
    poly(ctx, [(26, 30), (32, 22), (62, 22), (67, 30), (63, 44), (30, 44)])
    paint(ctx, metal(22, 44, S.RUST, hi=0.32, lo=0.45), 2.0)
    poly(ctx, [(27, 32), (66, 32), (64, 36), (28.5, 36)])
    paint(ctx, metal(32, 36, S.STEEL), 1.2)
    # sensor head at the front
    rrect(ctx, 16, 27, 15, 11, 4)
    paint(ctx, metal(27, 38, S.STEEL_LIGHT, lo=0.5), 1.6)
    lamp(ctx, 20.5, 32.5, 3.0, S.SIGNAL_GREEN, halo=2.6)
    lamp(ctx, 27, 32.5, 1.6, S.SIGNAL_GREEN, on=0.7, halo=2.0, lw=0.8)
    rivets(ctx, [(36, 40), (46, 40), (56, 40), (60, 26)])
    # ammunition drum at the back
    circle(ctx, 64, 38, 6.5)
    paint(ctx, metal(31.5, 44.5, S.STEEL_DARK, hi=0.5), 1.6)
    hazard(ctx, lambda: circle(ctx, 64, 38, 4.0), 60, 34, 68, 42, 3.5)
    ctx.restore()
    _mortar(ctx, pivot, aim, recoil)
    if flash > 0:
        mx = pivot[0] + math.cos(aim) * (36 - recoil)
        my = pivot[1] + math.sin(aim) * (36 - recoil)
        muzzle_flash(ctx, mx, my, 9 * flash, aim, min(1.0, flash))
    if fume > 0:
        mx = pivot[0] + math.cos(aim) * 37
        my = pivot[1] + math.sin(aim) * 37
        smoke(ctx, mx - 2 - 4 * fume, my - 3 - 3 * fume, 4 + 4 * fume, 0.55 * (1.2 - fume))
    leg(ctx, hip_n, (40 + fn[0], 90 + fn[1]), 25, 27, -1, 4.8, S.STEEL, foot_w=12)
    joint(ctx, hip_n, 4.2, S.RUST)


def draw_ground2_shell(ctx):
    """The artillery shell (air_3_bullet), 18 x 18, spun by the game."""
    glow(ctx, 9, 9, 9, S.WARNING_AMBER, 0.45)
    circle(ctx, 9, 9, 5.6)
    paint(ctx, rad(9, 9, 0, 5.6, (0, S.STEEL_LIGHT), (1, S.STEEL_DARK), fx=7, fy=7), 1.4)
    ctx.save()
    circle(ctx, 9, 9, 5.6)
    ctx.clip()
    rrect(ctx, 2, 7.6, 14, 2.8, 0.5)
    set_src(ctx, S.WARNING_RED)
    ctx.fill()
    ctx.restore()
    circle(ctx, 7.2, 6.8, 1.2)
    set_src(ctx, (255, 255, 255), 0.8)
    ctx.fill()


def draw_runner(ctx, frame):
    """ground4 (files ground_3_*): a low, fast sprinter. 52 x 46, centred, feet at the bottom.
    Two frames of a run, each leg at the other extreme."""
    by = -1.5 if frame == 1 else 0.0
    ground_shadow(ctx, 27, 45, 16)
    hip_n, hip_f = (27, 27 + by), (31, 27 + by)
    if frame == 0:
        fn, ff = (15, 45), (43, 40)
    else:
        fn, ff = (40, 41), (17, 45)
    leg(ctx, hip_f, ff, 10, 11, -1, 3.4, S.STEEL, foot_w=7, far=True)
    # speed streaks and exhaust
    for i, y in enumerate((17, 23, 29)):
        ctx.move_to(46 + (i + frame) % 2 * 2, y + by)
        ctx.line_to(52, y + by)
        stroke(ctx, S.STEEL_LIGHT, 1.2, 0.55)
    smoke(ctx, 46, 16 + by, 3.2 + frame, 0.35)
    ctx.save()
    ctx.translate(0, by)
    # wedge body leaning forward
    poly(ctx, [(5, 20), (14, 11), (38, 10), (46, 15), (43, 27), (22, 29), (9, 26)])
    paint(ctx, metal(10, 29, S.STEEL, hi=0.4), 1.8)
    hazard(ctx, lambda: poly(ctx, [(20, 12), (37, 11), (41, 15), (22, 16)]), 18, 10, 42, 16, 4.5)
    poly(ctx, [(6, 20), (14, 13), (21, 14), (16, 22)])
    paint(ctx, darker(S.STEEL_DARK, 0.45), 1.3)
    glow(ctx, 13, 18, 8, S.WARNING_RED, 0.6)
    poly(ctx, [(8.5, 19.5), (14, 15), (17, 16), (13, 20.5)])
    set_src(ctx, lighter(S.WARNING_RED, 0.45))
    ctx.fill()
    rrect(ctx, 24, 19, 16, 6, 2)
    paint(ctx, metal(19, 25, S.RUST), 1.2)
    ctx.move_to(38, 11)
    ctx.line_to(44, 4)
    stroke(ctx, OUT, 2.4)
    ctx.move_to(38, 11)
    ctx.line_to(44, 4)
    stroke(ctx, S.STEEL_LIGHT, 1.0)
    lamp(ctx, 44, 4.5, 1.8, S.WARNING_AMBER, on=1.0 - 0.5 * frame, halo=2.4, lw=0.8)
    ctx.restore()
    leg(ctx, hip_n, fn, 10, 11, -1, 3.8, S.STEEL, foot_w=8)
    joint(ctx, hip_n, 3.4, S.RUST)


def _tentacle(ctx, root, tip, bulge, r0, r1, c, n=7):
    """A mechanical tentacle: a chain of shrinking plated segments along a curve."""
    mx = (root[0] + tip[0]) / 2 + bulge[0]
    my = (root[1] + tip[1]) / 2 + bulge[1]
    pts = []
    for i in range(n + 1):
        t = i / n
        x = (1 - t) ** 2 * root[0] + 2 * (1 - t) * t * mx + t * t * tip[0]
        y = (1 - t) ** 2 * root[1] + 2 * (1 - t) * t * my + t * t * tip[1]
        pts.append((x, y, r0 + (r1 - r0) * t))
    ctx.move_to(pts[0][0], pts[0][1])
    for (x, y, _) in pts[1:]:
        ctx.line_to(x, y)
    path = ctx.copy_path()
    stroke(ctx, OUT, r0 * 1.2 + 2.4)
    for (x, y, r) in pts:
        circle(ctx, x, y, r + 1.2)
        set_src(ctx, OUT)
        ctx.fill()
    ctx.append_path(path)
    stroke(ctx, darker(c, 0.25), r0 * 1.2)
    for (x, y, r) in pts:
        circle(ctx, x, y, r)
        set_src(ctx, rad(x, y, 0, r, (0, lighter(c, 0.45)), (1, darker(c, 0.3)), fx=x - r * 0.4, fy=y - r * 0.4))
        ctx.fill()
    x, y, r = pts[-1]
    poly(ctx, [(x - r * 1.6, y + 0.5), (x + r * 1.2, y + 0.5), (x, y - r * 1.4)])
    paint(ctx, S.STEEL_DARK, 1.0)


CUTTLE_FEET_Y = 96.0   # 0.2 of the picture height above its bottom edge (anchor 0.5, 0.7)


def draw_cuttlefish(ctx, phase=0.0, attack=0.0):
    """The cuttlefish walker: a plated mantle on five tentacle legs, carrying a drone on its back.
    120 x 120. The game anchors it at (0.5, 0.7), so its feet stand 0.2 of the height above the
    picture's bottom; the drone it launches rides behind the top of the mantle."""
    walk = 1.0 - attack
    by = 1.6 * math.sin(phase * TAU * 2) * walk + 3 * attack
    ground_shadow(ctx, 62, CUTTLE_FEET_Y, 42)
    legs = [(46, 24, 0.0), (58, 42, 0.4), (70, 60, 0.8), (82, 80, 0.2), (94, 102, 0.6)]
    # far legs first (odd), near legs after the body (even)
    def draw_leg(i):
        rx, fx, off = legs[i]
        g = gait(phase + off, 12, 7)
        g = (g[0] * walk - (fx - 62) * 0.1 * attack, g[1] * walk)
        tip = (fx + g[0], CUTTLE_FEET_Y - 1.5 + g[1])
        bulge = ((fx - 62) * 0.25, -8 + 4 * math.sin((phase + off) * TAU))
        c = S.RUST if i % 2 == 0 else darker(S.RUST, 0.25)
        _tentacle(ctx, (rx, 70 + by), tip, bulge, 4.2, 1.8, c)
    for i in (1, 3):
        draw_leg(i)
    ctx.save()
    ctx.translate(0, by)
    # mantle: a plated dome, its back hatch opens to launch the drone
    ctx.move_to(22, 66)
    ctx.curve_to(20, 40, 44, 24, 70, 24)
    ctx.curve_to(96, 24, 108, 42, 106, 62)
    ctx.curve_to(104, 74, 30, 78, 22, 66)
    ctx.close_path()
    paint(ctx, metal(24, 76, S.STEEL, hi=0.32, lo=0.5), 2.2)
    # plate seams
    for (x0, x1) in ((44, 40), (64, 62), (84, 86)):
        ctx.move_to(x0, 27)
        ctx.curve_to(x0 - 3, 45, x1 - 3, 60, x1, 73)
        stroke(ctx, darker(S.STEEL_DARK, 0.2), 1.3, 0.8)
    # fin skirt along the bottom edge, rippling
    pts = []
    for i in range(13):
        x = 26 + i * 6.5
        pts.append((x, 68 + 2.2 * math.sin(phase * TAU * 2 + i * 0.9)))
    ctx.move_to(24, 62)
    for (x, y) in pts:
        ctx.line_to(x, y + 4)
    ctx.line_to(104, 60)
    ctx.close_path()
    paint(ctx, metal(60, 74, S.RUST_DARK), 1.6)
    rivets(ctx, [(36, 58), (50, 62), (66, 63), (82, 62), (96, 57)], 1.0)
    # hatch plates on the back
    hinge = (72, 26)
    for side in (-1, 1):
        ctx.save()
        ctx.translate(hinge[0] + side * 8, hinge[1] + 2)
        ctx.rotate(side * attack * 0.9)
        poly(ctx, [(0, 0), (side * 18, 3), (side * 16, 9), (0, 7)])
        paint(ctx, metal(0, 9, S.RUST), 1.4)
        ctx.restore()
    if attack > 0:
        glow(ctx, hinge[0], hinge[1] + 2, 18 * attack + 4, S.SIGNAL_GREEN, 0.6 * attack)
    # siphon exhaust at the back
    rrect(ctx, 100, 48, 12, 8, 3)
    paint(ctx, metal(48, 56, S.STEEL_DARK), 1.4)
    smoke(ctx, 114, 47 - 2 * math.sin(phase * TAU), 3.5 + 1.5 * ((phase * 4) % 1), 0.35)
    # head: a visor with two large eyes
    ctx.move_to(14, 58)
    ctx.curve_to(12, 44, 22, 38, 34, 40)
    ctx.curve_to(44, 42, 48, 54, 44, 64)
    ctx.curve_to(36, 72, 18, 70, 14, 58)
    ctx.close_path()
    paint(ctx, metal(38, 70, S.RUST, hi=0.35), 2.0)
    for (ex, ey, er) in ((22, 52, 5.5), (35, 51, 4.5)):
        circle(ctx, ex, ey, er + 2)
        paint(ctx, darker(S.STEEL_DARK, 0.5), 1.2)
        lamp(ctx, ex, ey, er, S.SIGNAL_GREEN, on=0.75 + 0.25 * attack, halo=2.2)
    ctx.restore()
    # short front arms with claws, wriggling
    for (k, c) in ((0, darker(S.RUST, 0.2)), (1, S.RUST)):
        a = math.sin(phase * TAU + k * 2.0) * walk - 0.8 * attack
        root = (22 + k * 6, 66 + by)
        tip = (6 + k * 5 + 3 * a, 82 + by - 10 * attack + 4 * a)
        _tentacle(ctx, root, tip, (-4, -2 + 3 * a), 2.8, 1.4, c, n=5)
    for i in (0, 2, 4):
        draw_leg(i)


def draw_bso4_drone_fly(ctx, unfurl=0.0, spin=0.0):
    """The second ground boss's drone in the air (dron_bso4_fly_*), 36 x 36, centred. Curled up
    as it is carried (unfurl 0), legs and rotor fins opening as it flies (unfurl 1)."""
    cx = cy = 18
    glow(ctx, cx, cy, 17, S.SIGNAL_GREEN, 0.25 + 0.25 * unfurl)
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(spin)
    for i in range(4):
        a = i * TAU / 4
        ctx.save()
        ctx.rotate(a)
        L = 5 + 6.5 * unfurl
        poly(ctx, [(5, -2.2), (5 + L, -1.2 - 2 * unfurl), (5 + L, 1.2 + 2 * unfurl), (5, 2.2)])
        paint(ctx, metal(-3, 3, S.STEEL), 1.2)
        circle(ctx, 5 + L, 0, 1.6 + 0.6 * unfurl)
        paint(ctx, S.STEEL_DARK, 0.9)
        ctx.restore()
    ctx.restore()
    circle(ctx, cx, cy, 9.5)
    paint(ctx, rad(cx, cy, 0, 9.5, (0, lighter(S.RUST, 0.45)), (1, S.RUST_DARK), fx=cx - 3, fy=cy - 3), 1.8)
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(spin * 0.5)
    for i in range(3):
        ctx.rotate(TAU / 3)
        ctx.move_to(0, -9)
        ctx.line_to(0, -4)
        stroke(ctx, darker(S.RUST_DARK, 0.3), 1.3)
    ctx.restore()
    lamp(ctx, cx, cy, 3.6, S.SIGNAL_GREEN, on=0.6 + 0.4 * unfurl, halo=2.4, lw=1.0)


def draw_bso4_drone_walk(ctx, phase=0.0):
    """The drone crawling on the ground (dron_bso4_walk_*), 40 x 26, feet at the bottom."""
    ground_shadow(ctx, 20, 25, 15)
    by = -0.8 * math.sin(phase * TAU * 2)
    for k in range(3):
        hip = (12 + k * 9, 15 + by)
        g = gait(phase + k / 3.0 + 0.5, 7, 3.5)
        ctx.move_to(*hip)
        ctx.line_to(hip[0] + 3 + g[0], 20 + g[1] * 0.5)
        ctx.line_to(hip[0] + 1 + g[0], 25 + g[1])
        stroke(ctx, darker(S.STEEL_DARK, 0.35), 1.6)
    ellipse(ctx, 21, 13 + by, 13, 8.5, math.pi, TAU)
    ctx.line_to(34, 16 + by)
    ctx.line_to(8, 16 + by)
    ctx.close_path()
    paint(ctx, metal(4, 17, S.RUST, hi=0.45), 1.6)
    rrect(ctx, 6, 13 + by, 30, 4, 1.5)
    paint(ctx, metal(13, 17, S.STEEL), 1.2)
    lamp(ctx, 9, 10 + by, 2.6, S.SIGNAL_GREEN, halo=2.4, lw=0.9)
    rivets(ctx, [(18, 15 + by), (25, 15 + by), (31, 15 + by)], 0.7)
    for k in range(3):
        hip = (10 + k * 10, 16 + by)
        g = gait(phase + k / 3.0, 7, 3.5)
        foot = (hip[0] - 2 + g[0], 25 + g[1])
        leg(ctx, hip, foot, 6, 6.5, -1, 2.2, S.STEEL, foot_w=3.5, lw=1.0)


# --------------------------------------------------------------------------------------------
# Air robots (level/enemy/air/)
# --------------------------------------------------------------------------------------------

def draw_rocket(ctx, frame):
    """air1, the kamikaze rocket (air_1_*), 56 x 20, nose to the left; frames flicker its jet."""
    t = frame / 3.0
    L = (16, 12, 18)[frame]
    flame(ctx, 40, 10, L, 8 + frame % 2, 0.0, t)
    # fins
    poly(ctx, [(30, 10), (40, 1), (44, 2), (40, 10)])
    paint(ctx, metal(1, 10, S.RUST_DARK), 1.3)
    poly(ctx, [(30, 10), (40, 19), (44, 18), (40, 10)])
    paint(ctx, metal(10, 19, S.RUST_DARK), 1.3)
    # body
    ctx.move_to(3, 10)
    ctx.curve_to(6, 5, 10, 4.5, 14, 4.5)
    ctx.line_to(41, 4.5)
    ctx.line_to(41, 15.5)
    ctx.line_to(14, 15.5)
    ctx.curve_to(10, 15.5, 6, 15, 3, 10)
    ctx.close_path()
    paint(ctx, metal(4.5, 15.5, S.STEEL_LIGHT, hi=0.3, lo=0.5), 1.6)
    hazard(ctx, lambda: rrect(ctx, 16, 5.3, 8, 9.4, 0), 16, 5, 24, 15, 4, S.WARNING_RED, (245, 240, 230))
    ctx.move_to(3, 10)
    ctx.curve_to(6, 5, 10, 4.5, 13, 4.5)
    ctx.line_to(13, 15.5)
    ctx.curve_to(10, 15.5, 6, 15, 3, 10)
    ctx.close_path()
    paint(ctx, metal(4.5, 15.5, S.RUST), 1.4)
    rrect(ctx, 38, 5.5, 4, 9, 1)
    paint(ctx, S.STEEL_DARK, 1.0)
    lamp(ctx, 29, 7.8, 1.5, S.WARNING_RED, on=(1.0, 0.3, 0.8)[frame], halo=2.6, lw=0.7)
    # fin in front
    poly(ctx, [(32, 10), (40, 13), (44, 12.5), (41, 9.5)])
    paint(ctx, S.RUST, 1.1)


def draw_helicopter(ctx, frame, shot=False):
    """air2, the helicopter gunship (air_2_*), 96 x 56, centred. Two rotor frames; the shot frame
    is the first rotor frame with the chin gun firing at the base."""
    # tail boom and tail rotor
    poly(ctx, [(56, 22), (88, 24), (90, 30), (56, 34)])
    paint(ctx, metal(22, 34, S.STEEL, hi=0.4), 1.6)
    poly(ctx, [(82, 16), (90, 13), (92, 28), (86, 28)])
    paint(ctx, metal(13, 28, S.RUST), 1.4)
    if frame == 0:
        ctx.move_to(88, 14)
        ctx.line_to(88, 36)
    else:
        ctx.move_to(79, 25)
        ctx.line_to(96, 25)
    stroke(ctx, OUT, 3.4)
    ellipse(ctx, 88, 25, 9, 9)
    set_src(ctx, S.STEEL_LIGHT, 0.18)
    ctx.fill()
    joint(ctx, (88, 25), 2.2, S.STEEL_LIGHT, 1.0)
    # skids
    for (x0, dy, c) in ((18, 0, S.STEEL_DARK), (22, 1.5, darker(S.STEEL_DARK, 0.25))):
        ctx.move_to(x0 + 8, 40)
        ctx.line_to(x0 + 4, 49 + dy)
        ctx.move_to(x0 + 30, 40)
        ctx.line_to(x0 + 32, 49 + dy)
        stroke(ctx, OUT, 3.4)
        ctx.move_to(x0 - 4, 47 + dy)
        ctx.curve_to(x0 - 2, 50 + dy, x0 + 36, 50 + dy, x0 + 40, 49 + dy)
        stroke(ctx, OUT, 4.0)
        ctx.move_to(x0 - 4, 47 + dy)
        ctx.curve_to(x0 - 2, 50 + dy, x0 + 36, 50 + dy, x0 + 40, 49 + dy)
        stroke(ctx, c, 2.0)
    # fuselage
    ctx.move_to(8, 32)
    ctx.curve_to(8, 20, 22, 15, 38, 15)
    ctx.line_to(58, 17)
    ctx.curve_to(64, 20, 64, 36, 58, 39)
    ctx.line_to(20, 42)
    ctx.curve_to(12, 42, 8, 38, 8, 32)
    ctx.close_path()
    paint(ctx, metal(15, 42, S.RUST, hi=0.3, lo=0.45), 2.0)
    poly(ctx, [(30, 30), (60, 28), (60, 34), (28, 37)])
    paint(ctx, metal(28, 37, S.STEEL_DARK), 1.2)
    rivets(ctx, [(40, 19), (50, 20), (56, 24), (44, 32), (52, 31)])
    # cockpit glass
    ctx.move_to(9, 31)
    ctx.curve_to(10, 22, 18, 18, 28, 18)
    ctx.line_to(30, 30)
    ctx.close_path()
    paint(ctx, lin(10, 18, 26, 32, (0, lighter(S.ROBOT_GLASS, 0.5)), (0.5, S.ROBOT_GLASS),
                   (1, darker(S.ROBOT_GLASS, 0.5))), 1.6)
    ctx.move_to(13, 26)
    ctx.line_to(20, 21)
    stroke(ctx, (255, 255, 255), 1.4, 0.75)
    # chin gun
    joint(ctx, (18, 42), 3.2, S.STEEL_DARK, 1.2)
    ctx.save()
    ctx.translate(18, 42)
    ctx.rotate(math.radians(200))
    rrect(ctx, 0, -1.6, 14, 3.2, 1)
    paint(ctx, metal(-1.6, 1.6, S.STEEL_DARK, hi=0.55), 1.1)
    ctx.restore()
    if shot:
        ctx.move_to(4.5, 46.5)
        ctx.line_to(0, 48)
        stroke(ctx, S.FIRE_YELLOW, 1.6)
        muzzle_flash(ctx, 5.5, 46.5, 6.0, math.radians(200))
    # beacon lights
    lamp(ctx, 60, 21, 1.9, S.WARNING_RED, on=1.0 if frame == 0 else 0.35, halo=3.0, lw=0.8)
    lamp(ctx, 90, 13.5, 1.6, S.WARNING_AMBER, on=0.35 if frame == 0 else 1.0, halo=3.0, lw=0.8)
    # rotor mast and blades (side view: each blade shows its foreshortened length)
    rrect(ctx, 34, 9, 8, 7, 2)
    paint(ctx, metal(9, 16, S.STEEL), 1.4)
    ellipse(ctx, 38, 8, 38, 3.5)
    set_src(ctx, S.STEEL_LIGHT, 0.22)
    ctx.fill()
    spin = 0.0 if frame == 0 else math.radians(60)
    for k in range(2):
        a = spin + k * math.pi
        x = 38 + 37 * math.cos(a)
        dy = 2.2 * math.sin(a)
        ctx.move_to(38, 8)
        ctx.line_to(x, 8 + dy)
        stroke(ctx, OUT, 4.0)
        ctx.move_to(38, 8)
        ctx.line_to(x, 8 + dy)
        stroke(ctx, S.STEEL_DARK, 2.0)
    if frame == 1:
        for k in range(2):
            a = math.radians(120) + k * math.pi
            x = 38 + 37 * math.cos(a)
            ctx.move_to(38, 8)
            ctx.line_to(x, 8 + 2.2 * math.sin(a))
            stroke(ctx, S.STEEL_DARK, 1.6, 0.45)
    joint(ctx, (38, 8), 2.6, S.STEEL_LIGHT, 1.1)


TRI_R = 30.0


def _tri_corners(cx, cy, r):
    return [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a))) for a in (-90, 30, 150)]


def draw_triangle(ctx, stage=1.0, dot=None):
    """The triangle (triangle_*), 72 x 72, centred: a three-engined drone that forms out of a
    point of light. dot: the pulsing point of the summon frames; stage 0..1: forming."""
    cx = cy = 36
    if dot is not None:
        glow(ctx, cx, cy, 10 + 6 * dot, S.WARNING_AMBER, 0.8)
        glow(ctx, cx, cy, 4 + 2 * dot, (255, 255, 255), 1.0)
        return
    corners = _tri_corners(cx, cy, TRI_R)
    # 1) a ring of energy spreads out and the three engine lights ignite
    ring = min(1.0, stage / 0.35)
    if stage < 0.75:
        a = 1.0 - max(0.0, (stage - 0.35) / 0.4)
        circle(ctx, cx, cy, TRI_R * ring)
        stroke(ctx, S.WARNING_AMBER, 2.5, 0.8 * a)
        glow(ctx, cx, cy, 12 * (1 - stage) + 4, S.WARNING_AMBER, 0.9 * a)
    # 2) the frame draws itself from corner to corner
    draw = max(0.0, min(1.0, (stage - 0.25) / 0.4))
    # 3) the armour fades in
    body = max(0.0, min(1.0, (stage - 0.55) / 0.4))
    if body > 0:
        ctx.push_group()
        _triangle_body(ctx, cx, cy, corners)
        ctx.pop_group_to_source()
        ctx.paint_with_alpha(body)
    if draw > 0 and body < 1:
        ctx.move_to(*corners[0])
        total = draw * 3
        for i in range(3):
            seg = max(0.0, min(1.0, total - i))
            if seg <= 0:
                break
            p0, p1 = corners[i], corners[(i + 1) % 3]
            ctx.line_to(p0[0] + (p1[0] - p0[0]) * seg, p0[1] + (p1[1] - p0[1]) * seg)
        stroke(ctx, lighter(S.WARNING_AMBER, 0.5), 2.2, 1.0 - body)
    for p in corners:
        if ring > 0:
            glow(ctx, p[0], p[1], 8 * ring * (1.2 - 0.5 * body), S.WARNING_AMBER, 0.8 * (1 - 0.6 * body))


def _triangle_body(ctx, cx, cy, corners):
    # armour plate with rounded corners
    inner = _tri_corners(cx, cy, TRI_R - 5)
    ctx.move_to(*inner[0])
    for p in inner[1:] + inner[:1]:
        ctx.line_to(*p)
    ctx.close_path()
    path = ctx.copy_path()
    stroke(ctx, OUT, 14.5)
    ctx.append_path(path)
    stroke(ctx, S.STEEL_DARK, 10.5)
    ctx.append_path(path)
    ctx.set_source(metal(cy - TRI_R, cy + TRI_R * 0.6, S.STEEL))
    ctx.fill()
    mid = _tri_corners(cx, cy, TRI_R - 13)
    poly(ctx, mid)
    paint(ctx, metal(cy - 17, cy + 9, S.RUST), 1.4)
    for (i, p) in enumerate(corners):
        q = _tri_corners(cx, cy, TRI_R - 3)[i]
        circle(ctx, q[0], q[1], 5.2)
        paint(ctx, metal(q[1] - 5, q[1] + 5, S.STEEL_DARK, hi=0.5), 1.4)
        lamp(ctx, q[0], q[1], 2.6, S.WARNING_AMBER, halo=2.6, lw=0.9)
    circle(ctx, cx, cy, 6.5)
    paint(ctx, darker(S.STEEL_DARK, 0.5), 1.6)
    lamp(ctx, cx, cy, 4.4, S.WARNING_RED, halo=2.4)
    rivets(ctx, [((corners[i][0] + corners[(i + 1) % 3][0]) / 2 * 0.82 + cx * 0.18,
                  (corners[i][1] + corners[(i + 1) % 3][1]) / 2 * 0.82 + cy * 0.18) for i in range(3)], 1.1)


# --------------------------------------------------------------------------------------------
# Space robots (level/enemy/space/)
# --------------------------------------------------------------------------------------------

SAUCER_W, SAUCER_H = 112, 44


def draw_saucer(ctx, frame=0, shot=0.0):
    """space1, the saucer (cosmo_2_*), 112 x 44, centred. Rim lights chase between the two fly
    frames; the shot frames fire its belly emitter at the base."""
    cx, cy = 56, 22
    # belly
    ellipse(ctx, cx, cy + 7, 30, 10)
    paint(ctx, metal(cy, cy + 17, S.STEEL_DARK, hi=0.4), 1.8)
    # dome
    ctx.move_to(cx - 22, cy - 2)
    ctx.curve_to(cx - 20, cy - 22, cx + 20, cy - 22, cx + 22, cy - 2)
    ctx.close_path()
    paint(ctx, rad(cx - 6, cy - 12, 0, 24, (0, lighter(S.ROBOT_GLASS, 0.6)), (0.6, S.ROBOT_GLASS),
                   (1, darker(S.ROBOT_GLASS, 0.45)), fx=cx - 9, fy=cy - 14), 1.8)
    lamp(ctx, cx - 3, cy - 9, 4.0, S.WARNING_RED, on=0.9, halo=2.0)
    ctx.move_to(cx - 15, cy - 9)
    ctx.curve_to(cx - 12, cy - 15, cx - 6, cy - 17, cx, cy - 17)
    stroke(ctx, (255, 255, 255), 1.6, 0.7)
    # rim
    ellipse(ctx, cx, cy + 1, 54, 9.5)
    paint(ctx, metal(cy - 8, cy + 10, S.STEEL, hi=0.45, lo=0.45), 2.0)
    ellipse(ctx, cx, cy + 3, 46, 4.2)
    paint(ctx, metal(cy, cy + 7, S.RUST), 1.3)
    for i in range(7):
        x = cx - 42 + i * 14
        y = cy + 3 + 0.5 * (1 - ((x - cx) / 46) ** 2) * 2
        on = 1.0 if (i + frame) % 2 == 0 else 0.25
        lamp(ctx, x, y, 2.2, S.WARNING_AMBER if i % 3 else S.SIGNAL_GREEN, on=on, halo=2.8, lw=0.8)
    # belly emitter at the front
    circle(ctx, cx - 26, cy + 11, 3.6)
    paint(ctx, metal(cy + 7, cy + 15, S.STEEL_DARK), 1.2)
    if shot > 0:
        ctx.move_to(cx - 27, cy + 12)
        ctx.line_to(cx - 56, cy + 22)
        stroke(ctx, S.LASER_HIGH, 3.5 * shot, 0.6)
        ctx.move_to(cx - 27, cy + 12)
        ctx.line_to(cx - 56, cy + 22)
        stroke(ctx, (255, 255, 255), 1.4 * shot, 0.9)
        glow(ctx, cx - 27, cy + 12, 11 * shot + 3, S.LASER_HIGH, 0.95)
    else:
        lamp(ctx, cx - 26, cy + 11, 1.8, S.LASER_HIGH, on=0.5, halo=2.2, lw=0.7)


def draw_saucer_gas(ctx, frame):
    """The saucer's anti-gravity plume (cosmo_2_gas_*), 36 x 26, rising from its bottom edge,
    which the game pins to the top of the saucer."""
    k = (0.8, 1.0, 0.65, 0.9)[frame]
    w = 36
    for i in range(3):
        x = w / 2 + (i - 1) * 7 + math.sin(frame * 1.7 + i) * 1.5
        h = (10 + 12 * k) * (1.0 - 0.25 * abs(i - 1))
        ctx.move_to(x - 3.5, 26)
        ctx.curve_to(x - 3, 26 - h * 0.6, x + math.sin(frame + i) * 2, 26 - h, x, 26 - h)
        ctx.curve_to(x + math.sin(frame + i) * 2, 26 - h, x + 3, 26 - h * 0.6, x + 3.5, 26)
        ctx.close_path()
        set_src(ctx, lin(0, 26, 0, 26 - h, (0, S.ORBIT, 0.9), (1, S.ORBIT, 0.0)))
        ctx.fill()
    glow(ctx, w / 2, 26, 14 * k + 4, S.ORBIT, 0.7)
    glow(ctx, w / 2, 26, 5, (255, 255, 255), 0.9)


def draw_saucer_launch(ctx, frame):
    """The torpedo release under the saucer (cosmo_2_launch_*), 32 x 40, hanging from its top
    edge: the clamps snap open with a flash and a puff of steam."""
    t = frame / 3.0
    opn = min(1.0, 0.4 + t)
    for side in (-1, 1):
        ctx.save()
        ctx.translate(16 + side * 5, 2)
        ctx.rotate(-side * 0.9 * opn)
        poly(ctx, [(0, 0), (side * 2.5, 0), (side * 3.5, 10), (side * 0.5, 12)])
        paint(ctx, metal(0, 12, S.STEEL), 1.2)
        ctx.restore()
    if frame <= 1:
        glow(ctx, 16, 8, 14 - 4 * frame, S.FIRE_YELLOW, 0.9 - 0.3 * frame)
    smoke(ctx, 16 - 3 * t, 12 + 14 * t, 5 + 6 * t, 0.6 * (1 - 0.7 * t), (200, 196, 200))
    smoke(ctx, 16 + 5 * t, 18 + 12 * t, 3 + 5 * t, 0.5 * (1 - 0.7 * t), (200, 196, 200))


def draw_torpedo(ctx):
    """space1Torpedo (cosmo_1), 14 x 40: a falling bomb, nose down; its jet attaches on top."""
    cx = 7
    for side in (-1, 1):
        poly(ctx, [(cx, 4), (cx + side * 6.5, 1), (cx + side * 6.5, 8), (cx + side * 2, 12)])
        paint(ctx, metal(1, 12, S.RUST_DARK), 1.1)
    ctx.move_to(cx - 4.5, 2)
    ctx.line_to(cx + 4.5, 2)
    ctx.line_to(cx + 4.5, 28)
    ctx.curve_to(cx + 4.5, 34, cx + 1.5, 38, cx, 39)
    ctx.curve_to(cx - 1.5, 38, cx - 4.5, 34, cx - 4.5, 28)
    ctx.close_path()
    paint(ctx, metal(0, 0, S.STEEL_LIGHT, x0=cx - 4.5, x1=cx + 4.5, lo=0.55), 1.4)
    hazard(ctx, lambda: rrect(ctx, cx - 4, 14, 8, 7, 0), cx - 5, 14, cx + 5, 21, 3.5, S.WARNING_AMBER)
    ctx.move_to(cx - 4.5, 28)
    ctx.curve_to(cx - 4.5, 34, cx - 1.5, 38, cx, 39)
    ctx.curve_to(cx + 1.5, 38, cx + 4.5, 34, cx + 4.5, 28)
    ctx.close_path()
    paint(ctx, metal(0, 0, S.RUST, x0=cx - 4.5, x1=cx + 4.5), 1.2)
    lamp(ctx, cx, 32, 1.6, S.WARNING_RED, halo=2.4, lw=0.7)


def draw_torpedo_gas(ctx, frame):
    """The torpedo's jet (cosmo_1_gas_*), 12 x 24, rising from its bottom edge (the tail)."""
    L = (18, 22, 15)[frame]
    flame(ctx, 6, 24, L, 7 - frame % 2, -math.pi / 2, frame / 3.0)


# --------------------------------------------------------------------------------------------
# First ground boss (level/enemy/bosses/bossGround/)
# --------------------------------------------------------------------------------------------

BG_W, BG_H = 210, 180
# The runner it carries stands behind its bay: right edge 0.08 w right of the centre, bottom on
# the ground; the bay door covers that place and the 0.2-size offset the refill slides from.
BG_BAY = (62, 118, 136, 180)
BG_MUZZLE = (0.26 * BG_W, 0.1 * BG_H)  # shells start at (x - 0.24 w, y + 0.4 h)
BG_PIVOT = (98, 50)


def _bg_cannon(ctx, ang, recoil=0.0):
    L = math.hypot(BG_MUZZLE[0] - BG_PIVOT[0], BG_MUZZLE[1] - BG_PIVOT[1])
    ctx.save()
    ctx.translate(*BG_PIVOT)
    ctx.rotate(ang)
    rrect(ctx, 8 - recoil, -6, L - 8, 12, 3)
    paint(ctx, metal(-6, 6, S.STEEL_DARK, hi=0.55), 2.0)
    for x in (20, 32):
        rrect(ctx, x - recoil, -7.5, 4.5, 15, 1.5)
        paint(ctx, metal(-7.5, 7.5, S.RUST), 1.4)
    rrect(ctx, L - 9 - recoil, -8, 11, 16, 3)
    paint(ctx, metal(-8, 8, S.STEEL), 1.8)
    for dy in (-4.5, 0, 4.5):
        rrect(ctx, L - 5 - recoil, dy - 1.2, 8, 2.4, 1)
        set_src(ctx, darker(S.STEEL_DARK, 0.6))
        ctx.fill()
    rrect(ctx, -14, -11, 26, 22, 6)
    paint(ctx, metal(-11, 11, S.RUST, hi=0.35), 2.0)
    hazard(ctx, lambda: rrect(ctx, -11, 4, 20, 4, 1), -11, 4, 9, 8, 5)
    lamp(ctx, -6, -4, 2.6, S.WARNING_RED, halo=2.4, lw=1.0)
    ctx.restore()


def draw_boss_ground(ctx, phase=0.0, cannon=0.0, recoil=0.0, flash=0.0, fume=0.0,
                     door=0.0):
    """The first ground boss: a heavy chicken-walker with a back cannon and a bay for the runner
    it deploys. 210 x 180, centred, feet at the bottom edge. door 0..1 raises the bay door; the
    open bay is see-through so the runner standing behind the boss shows."""
    w = 1.0
    by = -2.5 * math.sin(math.pi * ((phase * 2) % 1.0)) * w
    ground_shadow(ctx, 105, 178, 92, 0.32)
    legs = (((48, 120), phase, True), ((164, 120), phase + 0.5, True))
    for (hip, ph, _) in legs:
        g = gait(ph + 0.5, 26 * w, 12 * w)
        leg(ctx, (hip[0] + 8, hip[1] + by), (hip[0] + 8 + g[0], 177 + g[1]), 31, 33, -1, 11,
            S.STEEL, foot_w=30, far=True, lw=2.0)
    # the cannon sits behind the hull when folded
    ang = (1 - cannon) * math.radians(-8) + cannon * math.atan2(BG_MUZZLE[1] - BG_PIVOT[1],
                                                                  BG_MUZZLE[0] - BG_PIVOT[0])
    ctx.save()
    ctx.translate(0, by)
    _bg_cannon(ctx, ang, recoil)
    # hull; the bay under it, between the legs, is open unless the door is down
    bx0, by0, bx1, by1 = BG_BAY
    poly(ctx, [(14, 96), (30, 62), (70, 52), (176, 54), (198, 70), (200, 112), (186, 130), (26, 128)])
    paint(ctx, metal(52, 130, S.STEEL, hi=0.35, lo=0.5), 2.4)
    # armour plates
    poly(ctx, [(34, 66), (72, 58), (110, 59), (108, 92), (30, 96)])
    paint(ctx, metal(58, 96, S.RUST, hi=0.3), 1.8)
    poly(ctx, [(118, 60), (172, 61), (190, 74), (190, 100), (118, 100)])
    paint(ctx, metal(60, 100, S.RUST, hi=0.3), 1.8)
    hazard(ctx, lambda: poly(ctx, [(120, 92), (188, 92), (188, 99), (120, 99)]), 118, 92, 190, 99, 8)
    rivets(ctx, [(40, 70), (60, 66), (84, 64), (102, 64), (124, 66), (150, 66), (176, 68),
                 (40, 90), (100, 88), (126, 90), (184, 90)], 1.3)
    # exhaust stacks at the back
    for i, x in enumerate((170, 182)):
        rrect(ctx, x, 36 - i * 4, 9, 22 + i * 4, 2)
        paint(ctx, metal(0, 0, S.STEEL_DARK, x0=x, x1=x + 9, hi=0.5), 1.6)
        smoke(ctx, x + 5 + 3 * math.sin(phase * TAU + i), 30 - i * 4 - 5 * ((phase * 2 + i * 0.5) % 1),
              5 + 3 * ((phase * 2 + i * 0.5) % 1), 0.45)
    # head with visor eyes at the front
    poly(ctx, [(8, 100), (16, 80), (42, 76), (48, 104), (36, 116), (14, 114)])
    paint(ctx, metal(76, 116, S.STEEL_LIGHT, lo=0.55), 2.2)
    poly(ctx, [(11, 92), (17, 84), (40, 82), (41, 92)])
    paint(ctx, darker(S.STEEL_DARK, 0.55), 1.6)
    glow(ctx, 24, 88, 18, S.WARNING_RED, 0.6)
    for ex in (19, 31):
        rrect(ctx, ex - 4, 85.5, 8, 4, 1.6)
        set_src(ctx, lighter(S.WARNING_RED, 0.55))
        ctx.fill()
    for i in range(4):
        ctx.move_to(16 + i * 6, 104)
        ctx.line_to(18 + i * 6, 112)
        stroke(ctx, darker(S.STEEL_DARK, 0.3), 1.6)
    # bay frame and door
    rrect(ctx, bx0 - 4, 120, bx1 - bx0 + 8, 10, 3)
    paint(ctx, metal(120, 130, S.STEEL_DARK, hi=0.5), 1.8)
    for x in (bx0 - 4, bx1 - 2):
        rrect(ctx, x, 124, 6, 56, 2)
        paint(ctx, metal(0, 0, S.STEEL_DARK, x0=x, x1=x + 6, hi=0.5), 1.6)
    lamp(ctx, (bx0 + bx1) / 2, 124, 3.0, S.WARNING_AMBER, on=0.3 + 0.7 * min(1.0, door * 3), halo=3.2)
    if door < 1.0:
        top = 130
        bottom = 180 - door * (180 - top)
        ctx.save()
        rrect(ctx, bx0 + 2, top, bx1 - bx0 - 4, bottom - top, 2)
        ctx.clip_preserve()
        paint(ctx, metal(top, 180, S.RUST, hi=0.3), 1.8)
        for y in range(int(top) + 8, 180, 9):
            ctx.move_to(bx0 + 2, y - door * 50)
            ctx.line_to(bx1 - 2, y - door * 50)
            stroke(ctx, darker(S.RUST_DARK, 0.2), 1.4)
        hazard(ctx, lambda: rrect(ctx, bx0 + 2, bottom - 8, bx1 - bx0 - 4, 8, 0), bx0, bottom - 8,
               bx1, bottom, 8)
        ctx.restore()
    ctx.restore()
    if flash > 0:
        L = math.hypot(BG_MUZZLE[0] - BG_PIVOT[0], BG_MUZZLE[1] - BG_PIVOT[1]) + 2 - recoil
        muzzle_flash(ctx, BG_PIVOT[0] + math.cos(ang) * L, BG_PIVOT[1] + by + math.sin(ang) * L,
                     16 * flash, ang)
    if fume > 0:
        L = math.hypot(BG_MUZZLE[0] - BG_PIVOT[0], BG_MUZZLE[1] - BG_PIVOT[1])
        smoke(ctx, BG_PIVOT[0] + math.cos(ang) * L - 6, BG_PIVOT[1] + math.sin(ang) * L - 6, 10, 0.6)
    for (hip, ph, _) in legs:
        g = gait(ph, 26 * w, 12 * w)
        k = leg(ctx, (hip[0], hip[1] + by), (hip[0] + g[0], 178 + g[1]), 31, 33, -1, 13, S.STEEL,
                foot_w=32, lw=2.2)
        joint(ctx, (hip[0], hip[1] + by), 9, S.RUST, 2.0)
        lamp(ctx, hip[0], hip[1] + by, 2.4, S.WARNING_AMBER, on=0.5, halo=2.0, lw=0.8)


# --------------------------------------------------------------------------------------------
# Second ground boss (level/enemy/bosses/bossGround2/)
# --------------------------------------------------------------------------------------------

BG2_W, BG2_H = 260, 240
# The drone it launches waits behind a hatch on its flank: centred 0.18 w right of the centre
# and half a drone below it, sliding out to 0.25 w before it is thrown.
BG2_HATCH = (0.5 * BG2_W + 0.215 * BG2_W, 0.5 * BG2_H + 18, 36, 24)  # centre x, y, half w, h


def draw_boss_ground2(ctx, phase=0.0, hatch=0.0):
    """The second ground boss: a slow armoured siege tortoise on four columns with a tusk
    cannon and a flank hatch for its drones. 260 x 240, centred, feet on the bottom edge.
    hatch 0..1 opens the hatch; the open hatch is see-through, showing the drone behind."""
    w = 1.0
    by = -2.0 * math.sin(math.pi * ((phase * 2) % 1.0)) * w
    ground_shadow(ctx, 132, 236, 118, 0.34)
    hips = [((74, 168), 0.0), ((196, 168), 0.5)]
    for (hip, off) in hips:
        g = gait(phase + off + 0.5, 24 * w, 10 * w)
        leg(ctx, (hip[0] + 12, hip[1] + by), (hip[0] + 12 + g[0], 237 + g[1]), 36, 36, 1, 18,
            S.STEEL, foot_w=34, far=True, lw=2.2)
    ctx.save()
    ctx.translate(0, by)
    hx, hy, hw, hh = BG2_HATCH
    # shell: a big dome with a see-through hatch
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.move_to(40, 172)
    ctx.curve_to(24, 96, 80, 34, 150, 32)
    ctx.curve_to(214, 30, 254, 96, 244, 172)
    ctx.close_path()
    if hatch > 0:
        rrect(ctx, hx - hw, hy - hh, 2 * hw, 2 * hh, 8)
    paint(ctx, metal(30, 176, S.STEEL, hi=0.32, lo=0.5), 2.6)
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    # armour scutes
    scutes = [(96, 66, 26), (150, 54, 28), (204, 70, 24), (78, 118, 24), (130, 106, 26)]
    for (sx, sy, r) in scutes:
        pts = [(sx + r * math.cos(a), sy + r * 0.8 * math.sin(a)) for a in
               [math.radians(30 + 60 * i) for i in range(6)]]
        poly(ctx, pts)
        paint(ctx, metal(sy - r, sy + r, S.RUST, hi=0.3), 2.0)
        rivets(ctx, [pts[1], pts[4]], 1.4)
    # skirt
    ctx.move_to(36, 160)
    for i in range(11):
        x = 36 + i * 20.8
        ctx.line_to(x + 10.4, 176)
        ctx.line_to(x + 20.8, 160)
    ctx.line_to(246, 150)
    ctx.line_to(34, 150)
    ctx.close_path()
    paint(ctx, metal(150, 176, S.STEEL_DARK, hi=0.45), 2.0)
    hazard(ctx, lambda: rrect(ctx, 40, 150, 206, 7, 2), 38, 150, 248, 157, 10)
    # smoke stacks
    for i, x in enumerate((176, 192, 208)):
        hgt = 20 + 6 * (i % 2)
        rrect(ctx, x, 40 - hgt + i * 4, 10, hgt + 10, 2)
        paint(ctx, metal(0, 0, S.STEEL_DARK, x0=x, x1=x + 10, hi=0.5), 1.8)
        k = (phase * 2 + i / 3) % 1
        smoke(ctx, x + 5 + 4 * math.sin(phase * TAU + i), 30 - hgt + i * 4 - 12 * k, 5 + 5 * k, 0.5 * (1 - 0.4 * k))
    # hatch rim and its shutters
    rrect(ctx, hx - hw - 5, hy - hh - 5, 2 * hw + 10, 2 * hh + 10, 11)
    rrect(ctx, hx - hw, hy - hh, 2 * hw, 2 * hh, 8)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    paint(ctx, metal(hy - hh - 5, hy + hh + 5, S.STEEL_DARK, hi=0.55), 2.0)
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    lamp(ctx, hx, hy - hh - 10, 3.4, S.SIGNAL_GREEN, on=0.3 + 0.7 * hatch, halo=3.0)
    if hatch < 1.0:
        ctx.save()
        rrect(ctx, hx - hw, hy - hh, 2 * hw, 2 * hh, 8)
        ctx.clip()
        gap = hatch * hw
        for side in (-1, 1):
            x0 = hx + side * gap
            x1 = hx + side * (hw + 2)
            rrect(ctx, min(x0, x1), hy - hh, abs(x1 - x0), 2 * hh, 1)
            paint(ctx, metal(hy - hh, hy + hh, S.RUST, hi=0.35), 1.8)
            hazard(ctx, lambda: rrect(ctx, min(x0, x1), hy - 3, abs(x1 - x0), 6, 0),
                   hx - hw, hy - 3, hx + hw, hy + 3, 7)
        ctx.restore()
    # head and tusk cannon
    ctx.move_to(52, 112)
    ctx.curve_to(26, 104, 6, 118, 6, 136)
    ctx.curve_to(6, 154, 26, 166, 56, 160)
    ctx.close_path()
    paint(ctx, metal(104, 164, S.STEEL_LIGHT, lo=0.55), 2.4)
    rrect(ctx, 2, 140, 26, 10, 4)
    paint(ctx, metal(140, 150, S.STEEL_DARK, hi=0.5), 1.8)
    rrect(ctx, 0, 138, 8, 14, 3)
    paint(ctx, metal(138, 152, S.STEEL), 1.6)
    poly(ctx, [(12, 124), (22, 117), (42, 118), (44, 128), (14, 130)])
    paint(ctx, darker(S.STEEL_DARK, 0.55), 1.8)
    glow(ctx, 28, 124, 22, S.SIGNAL_GREEN, 0.55)
    for ex in (20, 34):
        circle(ctx, ex, 123.5, 3.2)
        set_src(ctx, lighter(S.SIGNAL_GREEN, 0.55))
        ctx.fill()
    ctx.restore()
    for (hip, off) in hips:
        g = gait(phase + off, 24 * w, 10 * w)
        leg(ctx, (hip[0], hip[1] + by), (hip[0] + g[0], 238 + g[1]), 36, 36, 1, 21, S.STEEL,
            foot_w=38, lw=2.4)
        joint(ctx, (hip[0], hip[1] + by), 13, S.RUST, 2.2)
        lamp(ctx, hip[0], hip[1] + by, 3.0, S.SIGNAL_GREEN, on=0.5, halo=2.0, lw=1.0)


# --------------------------------------------------------------------------------------------
# First air boss (level/enemy/bosses/bossAir/)
# --------------------------------------------------------------------------------------------

BA_W, BA_H = 250, 130
BA_NOZZLE = (0.5 * BA_W - 0.21 * BA_W, 0.5 * BA_H + 0.41 * BA_H)   # top of its exhaust jet
BA_TUBE_Y = 0.5 * BA_H + 0.15 * BA_H                                # rocket in the nose tube
BA_BAY = (0.5 * BA_W + 0.2 * BA_W, 0.5 * BA_H - 0.05 * BA_H, 21)    # drone bay, see-through


def draw_boss_air(ctx):
    """The first air boss: an armoured anti-gravity airship, 250 x 130, centred. A rocket sits in
    the nose tube and a drone in a see-through bay on its flank (both sprites sit behind it);
    its thruster jet hangs from the nozzle under the gondola."""
    bx, byy, br = BA_BAY
    # tail fins behind the envelope
    poly(ctx, [(196, 44), (234, 8), (248, 10), (236, 52)])
    paint(ctx, metal(8, 52, S.RUST, hi=0.35), 2.0)
    poly(ctx, [(196, 80), (236, 118), (248, 114), (234, 72)])
    paint(ctx, metal(72, 118, S.RUST_DARK, hi=0.4), 2.0)
    # gondola and its thruster
    nx, ny = BA_NOZZLE
    poly(ctx, [(56, 90), (150, 90), (144, 110), (86, 114), (62, 108)])
    paint(ctx, metal(90, 114, S.STEEL_DARK, hi=0.45), 2.0)
    for i in range(5):
        rrect(ctx, 92 + i * 10, 96, 6, 6, 1.5)
        set_src(ctx, S.WARNING_AMBER, 0.9)
        ctx.fill()
    glow(ctx, 112, 99, 26, S.WARNING_AMBER, 0.35)
    ctx.move_to(nx - 13, 98)
    ctx.line_to(nx + 13, 98)
    ctx.line_to(nx + 9, ny - 1)
    ctx.line_to(nx - 9, ny - 1)
    ctx.close_path()
    paint(ctx, metal(98, ny, S.STEEL, hi=0.5), 2.0)
    rrect(ctx, nx - 10, ny - 5, 20, 5, 1.5)
    paint(ctx, S.STEEL_DARK, 1.6)
    glow(ctx, nx, ny, 12, S.ORBIT, 0.8)
    # envelope with a see-through drone bay
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.move_to(6, 60)
    ctx.curve_to(8, 26, 60, 12, 126, 12)
    ctx.curve_to(190, 12, 232, 34, 234, 60)
    ctx.curve_to(232, 86, 190, 98, 126, 98)
    ctx.curve_to(60, 98, 8, 94, 6, 60)
    ctx.close_path()
    circle(ctx, bx, byy, br)
    paint(ctx, metal(12, 98, S.STEEL, hi=0.38, lo=0.5), 2.4)
    # plate bands (clipped to the envelope, leaving the bay open)
    ctx.save()
    ctx.move_to(6, 60)
    ctx.curve_to(8, 26, 60, 12, 126, 12)
    ctx.curve_to(190, 12, 232, 34, 234, 60)
    ctx.curve_to(232, 86, 190, 98, 126, 98)
    ctx.curve_to(60, 98, 8, 94, 6, 60)
    ctx.close_path()
    circle(ctx, bx, byy, br + 4)
    ctx.clip()
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    for x in (40, 110):
        rrect(ctx, x, 0, 40, 110, 0)
        set_src(ctx, metal(12, 98, S.RUST, hi=0.3, lo=0.5))
        ctx.fill()
        for y in (22, 40, 58, 76, 90):
            rivets(ctx, [(x + 5, y), (x + 35, y)], 1.2)
    for x in (40, 80, 110, 150, 200):
        ctx.move_to(x, 0)
        ctx.line_to(x, 110)
        stroke(ctx, darker(S.STEEL_DARK, 0.3), 1.5)
    hazard(ctx, lambda: rrect(ctx, 0, 70, 250, 7, 0), 0, 70, 250, 77, 10)
    ctx.restore()
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    # bay rim
    circle(ctx, bx, byy, br + 5)
    circle(ctx, bx, byy, br)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    paint(ctx, metal(byy - br - 5, byy + br + 5, S.STEEL_DARK, hi=0.6), 2.0)
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    for i in range(8):
        a = i * TAU / 8
        rivets(ctx, [(bx + (br + 2.5) * math.cos(a), byy + (br + 2.5) * math.sin(a))], 1.1)
    # nose with the rocket tube and the eyes
    ctx.move_to(6, 60)
    ctx.curve_to(7, 40, 22, 28, 40, 24)
    ctx.line_to(40, 96)
    ctx.curve_to(20, 92, 7, 80, 6, 60)
    ctx.close_path()
    paint(ctx, metal(24, 96, S.RUST, hi=0.35), 2.2)
    rrect(ctx, 0, BA_TUBE_Y - 8, 30, 16, 5)
    paint(ctx, metal(BA_TUBE_Y - 8, BA_TUBE_Y + 8, S.STEEL_DARK, hi=0.5), 1.8)
    ellipse(ctx, 2, BA_TUBE_Y, 2.5, 6)
    set_src(ctx, darker(S.STEEL_DARK, 0.7))
    ctx.fill()
    lamp(ctx, 20, 48, 5.0, S.WARNING_RED, halo=2.6)
    lamp(ctx, 33, 44, 3.4, S.WARNING_RED, on=0.8, halo=2.4)
    # rear propeller blur and top lights
    ellipse(ctx, 236, 60, 5, 26)
    set_src(ctx, S.STEEL_LIGHT, 0.3)
    ctx.fill()
    joint(ctx, (235, 60), 5, S.STEEL, 1.6)
    for x in (70, 130, 180):
        lamp(ctx, x, 15, 2.6, S.WARNING_AMBER, halo=3.0, lw=1.0)
    ctx.move_to(100, 14)
    ctx.line_to(104, 2)
    stroke(ctx, OUT, 2.8)
    ctx.move_to(100, 14)
    ctx.line_to(104, 2)
    stroke(ctx, S.STEEL_LIGHT, 1.2)
    lamp(ctx, 104, 3, 2.2, S.WARNING_RED, halo=3.0, lw=0.9)


def draw_boss_air_gas(ctx, frame):
    """The airship's thruster jet (bso_air_gas_*), 28 x 48, hanging from its top edge."""
    L = (40, 46, 36)[frame]
    flame(ctx, 14, 0, L, 18 - 2 * (frame % 2), math.pi / 2, frame / 3.0,
          c_out=S.ORBIT, c_in=lighter(S.ORBIT, 0.5), c_core=(255, 255, 255))


def draw_boss_air_drone(ctx, frame):
    """The air boss's homing drone (bso_air_dron_*), 36 x 36, centred: a round pod with a rotor
    on top; two rotor frames."""
    ctx.move_to(18, 9)
    ctx.line_to(18, 5)
    stroke(ctx, OUT, 3.0)
    ellipse(ctx, 18, 4, 16, 2.5)
    set_src(ctx, S.STEEL_LIGHT, 0.3)
    ctx.fill()
    if frame == 0:
        ctx.move_to(3, 4)
        ctx.line_to(33, 4)
    else:
        ctx.move_to(9, 2.6)
        ctx.line_to(27, 5.4)
    stroke(ctx, OUT, 3.2)
    if frame == 0:
        ctx.move_to(3, 4)
        ctx.line_to(33, 4)
    else:
        ctx.move_to(9, 2.6)
        ctx.line_to(27, 5.4)
    stroke(ctx, S.STEEL_DARK, 1.4)
    circle(ctx, 18, 20, 12)
    paint(ctx, rad(18, 20, 0, 12, (0, lighter(S.STEEL, 0.5)), (1, S.STEEL_DARK), fx=14, fy=15), 1.8)
    ctx.save()
    circle(ctx, 18, 20, 12)
    ctx.clip()
    rrect(ctx, 4, 22, 28, 4, 0)
    set_src(ctx, S.RUST)
    ctx.fill()
    ctx.restore()
    circle(ctx, 18, 20, 12)
    stroke(ctx, OUT, 1.8)
    circle(ctx, 11, 19, 5)
    paint(ctx, darker(S.STEEL_DARK, 0.5), 1.2)
    lamp(ctx, 11, 19, 3.2, S.WARNING_RED, on=1.0 if frame == 0 else 0.7, halo=2.4, lw=0.9)
    for side in (-1, 1):
        ctx.move_to(18 + side * 7, 30)
        ctx.line_to(18 + side * 10, 35)
        stroke(ctx, S.STEEL_DARK, 2.0)


# --------------------------------------------------------------------------------------------
# Second air boss (level/enemy/bosses/bossAir2/)
# --------------------------------------------------------------------------------------------

BA2 = 160


BA2_DEPTH = 12   # the box's depth, seen from the lower left: its top and right faces show


def _box_body(ctx, charge=0.0):
    c = BA2 / 2
    s = 54
    d = BA2_DEPTH
    ctx.save()
    ctx.translate(-d / 2, d / 2)
    # outer frame with bevelled corners
    pts = [(c - s + 14, c - s), (c + s - 14, c - s), (c + s, c - s + 14), (c + s, c + s - 14),
           (c + s - 14, c + s), (c - s + 14, c + s), (c - s, c + s - 14), (c - s, c - s + 14)]
    # the faces between the front and the back outline, lit from the top left
    back = [(x + d, y - d) for x, y in pts]
    for i in range(len(pts)):
        (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % len(pts)]
        nx, ny = y1 - y0, x0 - x1
        if nx * 1 + ny * -1 <= 0:      # faces turned away from the viewer stay hidden
            continue
        light = (-nx - ny) / math.hypot(nx, ny)
        poly(ctx, [pts[i], pts[(i + 1) % len(pts)], back[(i + 1) % len(pts)], back[i]])
        paint(ctx, mix(S.STEEL_DARK, S.STEEL_LIGHT, 0.35 + 0.35 * light), 1.8)
    poly(ctx, pts)
    paint(ctx, metal(c - s, c + s, S.STEEL, hi=0.35, lo=0.55), 2.6)
    # inner panels
    for (dx, dy) in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
        x0 = c + dx * 8
        y0 = c + dy * 8
        x1 = c + dx * (s - 10)
        y1 = c + dy * (s - 10)
        poly(ctx, [(x0, y0), (x1 - dx * 10, y0), (x1, y0 + dy * 10), (x1, y1), (x0, y1)])
        paint(ctx, metal(min(y0, y1), max(y0, y1), S.RUST, hi=0.3), 1.6)
        rivets(ctx, [(x1 - dx * 5, y1 - dy * 5)], 1.4)
    # arms of the cross with energy conduits
    for a in range(4):
        ctx.save()
        ctx.translate(c, c)
        ctx.rotate(a * math.pi / 2)
        rrect(ctx, 16, -5, s - 18, 10, 3)
        paint(ctx, metal(-5, 5, S.STEEL_DARK, hi=0.5), 1.6)
        rrect(ctx, 20, -1.6, s - 28, 3.2, 1.5)
        set_src(ctx, darker(S.ENERGY_VIOLET, 0.4), 0.9)
        ctx.fill()
        # the charge runs inwards along each conduit from the emitters to the core
        if charge > 0:
            length = (s - 28) * charge
            rrect(ctx, 20 + (s - 28) - length, -2.2, length, 4.4, 2)
            set_src(ctx, mix(S.ENERGY_VIOLET, S.LASER_HIGH, charge), 1.0)
            ctx.fill()
        lamp(ctx, s - 5, 0, 3.4, S.WARNING_AMBER, on=0.6 + 0.4 * charge, halo=2.6, lw=1.0)
        ctx.restore()
    # corner emitters
    for (dx, dy) in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
        x, y = c + dx * (s - 4), c + dy * (s - 4)
        circle(ctx, x, y, 7)
        paint(ctx, metal(y - 7, y + 7, S.STEEL_DARK, hi=0.5), 1.6)
        lamp(ctx, x, y, 3.6, S.ENERGY_VIOLET, on=0.7 + 0.3 * charge, halo=2.8, lw=1.0)
    # the core
    circle(ctx, c, c, 19)
    paint(ctx, metal(c - 19, c + 19, S.STEEL_LIGHT, lo=0.6), 2.2)
    circle(ctx, c, c, 13)
    paint(ctx, darker(S.STEEL_DARK, 0.6), 1.6)
    core = mix(S.ENERGY_VIOLET, S.LASER_HIGH, charge)
    glow(ctx, c, c, 16 + 26 * charge, core, 0.8)
    lamp(ctx, c, c, 8 + 3 * charge, core, halo=1.6 + 1.6 * charge)
    # a ring that swells round the core as it charges, and arcs to the emitters near the top
    if charge > 0:
        circle(ctx, c, c, 21 + 12 * charge)
        stroke(ctx, S.LASER_HIGH, 1.5 + 3 * charge, 0.35 + 0.6 * charge)
    if charge > 0.5:
        arc = (charge - 0.5) * 2
        for k, (dx, dy) in enumerate(((-1, -1), (1, -1), (1, 1), (-1, 1))):
            ctx.move_to(c + dx * 14, c + dy * 14)
            for j in range(1, 5):
                t = j / 4.0
                wob = (4 if (j + k) % 2 else -4) * (1 - t)
                ctx.line_to(c + dx * (14 + (s - 18) * t) + wob, c + dy * (14 + (s - 18) * t) - wob)
            stroke(ctx, (255, 236, 250), 1.6, 0.9 * arc)
    ctx.restore()


def draw_boss_air2(ctx, visible=1.0, charge=0.0, shimmer=None, burst=0.0):
    """The second air boss: a spinning armoured box with an energy core, 160 x 160, centred.
    visible 0..1 materialises it out of a faint shimmer; charge 0..1 powers up its core;
    burst throws a flash ring as the bullet leaves."""
    c = BA2 / 2
    if shimmer is not None or visible < 1.0:
        ph = shimmer if shimmer is not None else visible
        # a heat-haze outline, the only trace of the box while it hides
        s = 54
        for k in range(3):
            d = 2 + k * 3 + 2 * math.sin(ph * TAU + k)
            rrect(ctx, c - s - d, c - s - d, 2 * (s + d), 2 * (s + d), 14 + d)
            stroke(ctx, S.ORBIT, 1.2, (0.22 - 0.06 * k) * (1 - visible) + 0.05)
        for i in range(6):
            a = (i * 1.7 + ph * 2.3) % TAU
            r = 40 + 18 * math.sin(i * 2.1 + ph * 5)
            glow(ctx, c + r * math.cos(a), c + r * math.sin(a), 5, S.ORBIT, 0.45 * (1 - visible) + 0.1)
    if visible > 0:
        ctx.push_group()
        _box_body(ctx, charge)
        if visible < 1.0:
            # materialising: bright scan bands sweep over the body
            ctx.set_operator(cairo.OPERATOR_ATOP)
            for i in range(8):
                y = c - 60 + i * 15 + visible * 15
                rrect(ctx, 0, y, BA2, 4, 0)
                set_src(ctx, S.ORBIT, 0.55 * (1 - visible))
                ctx.fill()
            ctx.set_operator(cairo.OPERATOR_OVER)
        ctx.pop_group_to_source()
        ctx.paint_with_alpha(min(1.0, visible))
    if burst > 0:
        circle(ctx, c, c, 22 + 40 * burst)
        stroke(ctx, S.LASER_HIGH, 5 * (1.2 - burst), 0.8 * (1.1 - burst))
        glow(ctx, c, c, 40 + 20 * burst, S.LASER_HIGH, 0.6 * (1.1 - burst))


def draw_boss_air2_bullet(ctx):
    """The box's bullet (rektangle_bso_bullet), 30 x 30: an energy orb with a square core."""
    glow(ctx, 15, 15, 15, S.LASER_HIGH, 0.9)
    ctx.save()
    ctx.translate(15, 15)
    ctx.rotate(math.pi / 4)
    rrect(ctx, -5.5, -5.5, 11, 11, 2)
    paint(ctx, lin(-5, -5, 5, 5, (0, (255, 255, 255)), (1, S.LASER_HIGH)), 1.4, darker(S.LASER_HIGH, 0.5))
    ctx.restore()
    glow(ctx, 15, 15, 5, (255, 255, 255), 1.0)


# --------------------------------------------------------------------------------------------
# Space boss (level/enemy/bosses/bossSpace/)
# --------------------------------------------------------------------------------------------

BS_BODY = 170
BS_EYE = 76
BS_ORBIT = 260
# The eye picture is anchored at (0.43, 0.28): at rest at (-0.17, -0.12) of the body from its
# centre, and at the centre while it attacks. The socket holds the eyeball in both places.
_EYE_SHIFT = ((0.5 - 0.43) * BS_EYE, (0.5 - 0.28) * BS_EYE)     # anchor -> eye centre, y up
_REST = (-0.17 * BS_BODY + _EYE_SHIFT[0], -0.12 * BS_BODY + _EYE_SHIFT[1])
_ATTACK = _EYE_SHIFT
BS_SOCKET = (BS_BODY / 2 + (_REST[0] + _ATTACK[0]) / 2, BS_BODY / 2 - (_REST[1] + _ATTACK[1]) / 2,
             BS_EYE / 2 - 5 + math.hypot(_REST[0] - _ATTACK[0], _REST[1] - _ATTACK[1]) / 2 + 3)


def draw_boss_space_body(ctx):
    """The space boss's body (bso_cosmo_body), 170 x 170: an armoured sphere around a deep eye
    socket, its spikes and lights around the rim."""
    c = BS_BODY / 2
    sx, sy, sr = BS_SOCKET
    for i in range(8):
        a = i * TAU / 8 + math.pi / 8
        ctx.save()
        ctx.translate(c, c)
        ctx.rotate(a)
        poly(ctx, [(66, -9), (84, 0), (66, 9)])
        paint(ctx, metal(-9, 9, S.STEEL_DARK, hi=0.55), 1.8)
        ctx.restore()
    circle(ctx, c, c, 72)
    paint(ctx, rad(c, c, 0, 72, (0, lighter(S.STEEL, 0.35)), (0.75, S.STEEL), (1, darker(S.STEEL, 0.45)),
                   fx=c - 26, fy=c - 30), 2.6)
    # armour plates as a ring of segments
    for i in range(6):
        a0 = i * TAU / 6 + 0.08
        a1 = (i + 1) * TAU / 6 - 0.08
        ctx.new_sub_path()
        ctx.arc(c, c, 68, a0, a1)
        ctx.arc_negative(c, c, 54, a1, a0)
        ctx.close_path()
        paint(ctx, rad(c, c, 54, 68, (0, S.RUST), (1, S.RUST_DARK)), 1.6)
        am = (a0 + a1) / 2
        rivets(ctx, [(c + 61 * math.cos(am), c + 61 * math.sin(am))], 1.6)
    # socket
    circle(ctx, sx, sy, sr + 6)
    paint(ctx, metal(sy - sr - 6, sy + sr + 6, S.STEEL_DARK, hi=0.5), 2.2)
    circle(ctx, sx, sy, sr)
    paint(ctx, rad(sx, sy, 0, sr, (0, darker(S.WARNING_RED, 0.35)), (0.7, darker(S.RUST_DARK, 0.6)),
                   (1, (10, 8, 12))), 2.0)
    glow(ctx, sx, sy, sr * 0.9, S.WARNING_RED, 0.35)
    for i in range(12):
        a = i * TAU / 12
        on = 1.0 if i % 2 == 0 else 0.4
        lamp(ctx, c + 75 * math.cos(a), c + 75 * math.sin(a), 2.4, S.WARNING_AMBER, on=on, halo=2.6, lw=0.9)


def draw_boss_space_eye(ctx, glow_k=0.0, open_k=0.0):
    """The space boss's eye (bso_cosmo_eye*), 76 x 76, the eyeball centred: a red mechanical iris
    behind glass. glow_k 0..1 heats it up for a shot; open_k 0..1 spirals the iris open into the
    glowing gate its drones come out of."""
    c = BS_EYE / 2
    R = c - 5
    if glow_k > 0:
        glow(ctx, c, c, c, S.WARNING_RED, 0.8 * glow_k)
    circle(ctx, c, c, R)
    paint(ctx, rad(c, c, 0, R, (0, S.STEEL_LIGHT), (0.8, S.STEEL), (1, S.STEEL_DARK), fx=c - 10, fy=c - 12), 2.4)
    circle(ctx, c, c, R - 6)
    paint(ctx, darker(S.STEEL_DARK, 0.7), 1.6)
    # the gate behind the iris
    gate = mix(S.ENERGY_VIOLET, (255, 255, 255), 0.15)
    if open_k > 0:
        glow(ctx, c, c, R - 6, gate, 0.5 + 0.5 * open_k)
    # aperture blades
    ir = R - 7
    hole = ir * (0.25 + 0.7 * open_k) if open_k > 0 else 0.0
    iris = mix(S.WARNING_RED, S.FIRE_YELLOW, glow_k * 0.7)
    ctx.save()
    circle(ctx, c, c, ir)
    ctx.clip()
    n = 8
    for i in range(n):
        a = i * TAU / n + open_k * 0.9
        ctx.save()
        ctx.translate(c, c)
        ctx.rotate(a)
        poly(ctx, [(hole, 0), (ir * 1.3, -ir * 0.2), (ir * 1.3, ir * 0.9), (hole * math.cos(TAU / n) - 0.5,
                                                                           hole * math.sin(TAU / n) + 0.5)])
        paint(ctx, rad(0, 0, 0, ir, (0, lighter(iris, 0.3)), (0.6, iris), (1, darker(iris, 0.55))), 1.0,
              darker(iris, 0.7))
        ctx.restore()
    ctx.restore()
    if open_k <= 0:
        circle(ctx, c, c, 6.5 - 2 * glow_k)
        set_src(ctx, (16, 10, 14))
        ctx.fill()
        glow(ctx, c, c, 10 + 14 * glow_k, lighter(iris, 0.3), 0.4 + 0.6 * glow_k)
    else:
        glow(ctx, c, c, hole + 4, (255, 255, 255), 0.6 * open_k)
    # glass highlight
    ctx.new_sub_path()
    ctx.arc(c, c, R - 9, math.radians(200), math.radians(250))
    stroke(ctx, (255, 255, 255), 3.0, 0.55)
    circle(ctx, c + 12, c + 12, 2.4)
    set_src(ctx, (255, 255, 255), 0.4)
    ctx.fill()
    if glow_k > 0.6:
        for a in (0, math.pi / 2):
            ctx.save()
            ctx.translate(c, c)
            ctx.rotate(a + math.pi / 4)
            ctx.move_to(-c * glow_k, 0)
            ctx.line_to(c * glow_k, 0)
            stroke(ctx, (255, 240, 220), 1.6, (glow_k - 0.6) * 2)
            ctx.restore()


def draw_boss_space_orbit(ctx):
    """The space boss's turning orbit ring (bso_cosmo_orbite), 260 x 260; its drones circle on
    half its width."""
    c = BS_ORBIT / 2
    circle(ctx, c, c, 118)
    stroke(ctx, S.ORBIT, 9, 0.18)
    circle(ctx, c, c, 118)
    stroke(ctx, S.ORBIT, 2.4, 0.7)
    for i in range(24):
        a0 = i * TAU / 24
        a1 = a0 + TAU / 24 * (0.55 if i % 3 else 0.8)
        ctx.new_sub_path()
        ctx.arc(c, c, 122, a0, a1)
        ctx.arc_negative(c, c, 114, a1, a0)
        ctx.close_path()
        paint(ctx, S.STEEL_DARK if i % 3 else S.RUST, 1.4)
    for i in range(8):
        a = i * TAU / 8
        lamp(ctx, c + 118 * math.cos(a), c + 118 * math.sin(a), 3.2,
             S.ORBIT if i % 2 else S.WARNING_RED, halo=3.0, lw=1.0)


def draw_boss_space_drone(ctx):
    """The space boss's drone (bso_cosmo_dron), 34 x 34: a spiked pod with a red eye."""
    c = 17
    for i in range(6):
        a = i * TAU / 6
        ctx.save()
        ctx.translate(c, c)
        ctx.rotate(a)
        poly(ctx, [(8, -3.5), (16, 0), (8, 3.5)])
        paint(ctx, S.STEEL_DARK, 1.2)
        ctx.restore()
    circle(ctx, c, c, 10)
    paint(ctx, rad(c, c, 0, 10, (0, lighter(S.STEEL, 0.45)), (1, S.STEEL_DARK), fx=c - 3, fy=c - 4), 1.8)
    ctx.new_sub_path()
    ctx.arc(c, c, 10, math.radians(20), math.radians(160))
    ctx.close_path()
    paint(ctx, S.RUST, 1.2)
    lamp(ctx, c, c - 1, 4.2, S.WARNING_RED, halo=2.4, lw=1.0)


# --------------------------------------------------------------------------------------------
# The file list
# --------------------------------------------------------------------------------------------

CUTTLE_WALK_ORDER = [12, 13, 14, 15, 16, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11]


def jobs():
    """(path under assets/, width, height, drawer, args, kwargs) for every enemy picture."""
    J = []

    def add(path, w, h, fn, *args, **kw):
        J.append(("level/enemy/" + path, w, h, fn, args, kw))

    g = "ground/"
    # ground1: walk 1, 2, 3, 0 (0 is the still)
    for f in range(4):
        add(g + "ground_1_%d.png" % f, 64, 64, draw_ground1, ((f - 1) % 4) / 4.0)
    # ground3: walk 1, 2, 3, 0; unfold stand 1..3; shot, then stand 3
    for f in range(4):
        add(g + "ground_2_%d.png" % f, 80, 72, draw_ground3, ((f - 1) % 4) / 4.0)
    for k in range(1, 4):
        add(g + "ground_2_stand_%d.png" % k, 80, 72, draw_ground3, 0.0, k / 3.0)
    add(g + "ground_2_shot.png", 80, 72, draw_ground3, 0.0, 1.0, flash=1.0)
    # ground4, the runner
    for f in (1, 2):
        add(g + "ground_3_%d.png" % f, 52, 46, draw_runner, f - 1)
    # ground2, the artillery walker, and its shell
    add(g + "air_3_1.png", 86, 92, draw_ground2, 0.0)
    add(g + "air_3_2.png", 86, 92, draw_ground2, 0.5)
    for k in range(1, 5):
        add(g + "air_3_stand_%d.png" % k, 86, 92, draw_ground2, 0.0, k / 4.0)
    shots = [dict(recoil=5, flash=1.0), dict(recoil=2.5, flash=0.5, fume=0.2),
             dict(recoil=1, fume=0.5), dict(fume=0.85)]
    for k, kw in enumerate(shots, 1):
        add(g + "air_3_shot_%d.png" % k, 86, 92, draw_ground2, 0.0, 1.0, **kw)
    add(g + "air_3_bullet.png", 18, 18, draw_ground2_shell)
    # cuttlefish: walk 12..16, 1..10, 11 (11 is the still); shoot 1..6 (and back)
    for i, n in enumerate(CUTTLE_WALK_ORDER):
        add(g + "cuttlefish_walk_%d.png" % n, 120, 120, draw_cuttlefish, i / 16.0)
    for k in range(1, 7):
        add(g + "cuttlefish_shoot_%d.png" % k, 120, 120, draw_cuttlefish, 15 / 16.0, k / 6.0)

    a = "air/"
    for f in (1, 2, 3):
        add(a + "air_1_%d.png" % f, 56, 20, draw_rocket, f - 1)
    add(a + "air_2_1.png", 96, 56, draw_helicopter, 0)
    add(a + "air_2_2.png", 96, 56, draw_helicopter, 1)
    add(a + "air_2_shot.png", 96, 56, draw_helicopter, 0, True)
    add(a + "triangle_dat_summon_1.png", 72, 72, draw_triangle, 0.0, dot=0.0)
    add(a + "triangle_dat_summon_2.png", 72, 72, draw_triangle, 0.0, dot=1.0)
    for k in range(1, 12):
        add(a + "triangle_start_%d.png" % k, 72, 72, draw_triangle, k / 11.0)

    sp = "space/"
    add(sp + "cosmo_1.png", 14, 40, draw_torpedo, small="rim")
    for f in (1, 2, 3):
        add(sp + "cosmo_1_gas_%d.png" % f, 12, 24, draw_torpedo_gas, f - 1, small="grow")
    add(sp + "cosmo_2_1.png", SAUCER_W, SAUCER_H, draw_saucer, 0)
    add(sp + "cosmo_2_2.png", SAUCER_W, SAUCER_H, draw_saucer, 1)
    add(sp + "cosmo_2_shot_1.png", SAUCER_W, SAUCER_H, draw_saucer, 0, 1.0)
    add(sp + "cosmo_2_shot_2.png", SAUCER_W, SAUCER_H, draw_saucer, 1, 0.5)
    for f in (1, 2, 3, 4):
        add(sp + "cosmo_2_gas_%d.png" % f, 36, 26, draw_saucer_gas, f - 1)
    for f in (1, 2, 3, 4):
        add(sp + "cosmo_2_launch_%d.png" % f, 32, 40, draw_saucer_launch, f - 1)

    b = "bosses/bossGround/"
    for k in range(1, 7):
        add(b + "bso_ground_%d.png" % k, BG_W, BG_H, draw_boss_ground, (k - 1) / 6.0)
    for k in range(1, 5):
        add(b + "bso_ground_cannon_%d.png" % k, BG_W, BG_H, draw_boss_ground, 0.0, cannon=(k - 1) / 3.0)
    add(b + "bso_ground_shot_1.png", BG_W, BG_H, draw_boss_ground, 0.0, cannon=1.0, recoil=7, flash=1.0)
    add(b + "bso_ground_shot_2.png", BG_W, BG_H, draw_boss_ground, 0.0, cannon=1.0, recoil=3, fume=1.0)
    for k in range(1, 6):
        add(b + "bso_ground_open_%d.png" % k, BG_W, BG_H, draw_boss_ground, 0.0, door=k / 5.0)

    b = "bosses/bossGround2/"
    add(b + "bso_4_stand.png", BG2_W, BG2_H, draw_boss_ground2, 0.0)
    for k in range(1, 9):
        add(b + "bso_4_walk_%d.png" % k, BG2_W, BG2_H, draw_boss_ground2, k / 9.0)
    for k in range(1, 7):
        add(b + "bso_4_open_%d.png" % k, BG2_W, BG2_H, draw_boss_ground2, 0.0, k / 6.0)
    add(b + "dron_bso4_fly_1.png", 36, 36, draw_bso4_drone_fly, 0.0, 0.0, small="rim")
    for k in range(2, 7):
        add(b + "dron_bso4_fly_%d.png" % k, 36, 36, draw_bso4_drone_fly, (k - 1) / 5.0, (k - 1) * 0.45,
            small="rim")
    for k in range(1, 6):
        pos = (k - 2) % 5          # played 2, 3, 4, 5, 1
        add(b + "dron_bso4_walk_%d.png" % k, 40, 26, draw_bso4_drone_walk, pos / 5.0, small="rim")

    b = "bosses/bossAir/"
    add(b + "air_bso.png", BA_W, BA_H, draw_boss_air)
    for f in (1, 2, 3):
        add(b + "bso_air_gas_%d.png" % f, 28, 48, draw_boss_air_gas, f - 1)
    for f in (1, 2):
        add(b + "bso_air_dron_%d.png" % f, 36, 36, draw_boss_air_drone, f - 1, small="rim")

    b = "bosses/bossAir2/"
    add(b + "rektangle_bso_invis_1.png", BA2, BA2, draw_boss_air2, visible=0.0, shimmer=0.0)
    add(b + "rektangle_bso_invis_2.png", BA2, BA2, draw_boss_air2, visible=0.0, shimmer=0.5)
    for k in range(1, 11):
        add(b + "rektangle_bso_summon_%d.png" % k, BA2, BA2, draw_boss_air2, visible=k / 10.0)
    charge = [0.15, 0.3, 0.5, 0.7, 0.9, 1.0, 0.6, 0.3, 0.0]
    burst = [0, 0, 0, 0, 0, 0.1, 0.45, 0.8, 0]
    for k in range(1, 10):
        add(b + "rektangle_bso_shot_%d.png" % k, BA2, BA2, draw_boss_air2, charge=charge[k - 1],
            burst=burst[k - 1])
    add(b + "rektangle_bso_bullet.png", 30, 30, draw_boss_air2_bullet)

    b = "bosses/bossSpace/"
    add(b + "bso_cosmo_body.png", BS_BODY, BS_BODY, draw_boss_space_body)
    add(b + "bso_cosmo_orbite.png", BS_ORBIT, BS_ORBIT, draw_boss_space_orbit)
    add(b + "bso_cosmo_dron.png", 34, 34, draw_boss_space_drone, small="rim")
    add(b + "bso_cosmo_eye.png", BS_EYE, BS_EYE, draw_boss_space_eye)
    for k in range(1, 5):
        add(b + "bso_cosmo_eye_glow_%d.png" % k, BS_EYE, BS_EYE, draw_boss_space_eye, glow_k=k / 4.0)
    for k in range(1, 6):
        add(b + "bso_cosmo_eye_open_%d.png" % k, BS_EYE, BS_EYE, draw_boss_space_eye,
            glow_k=0.3 if k == 5 else 0.0, open_k=min(1.0, k / 4.0))
    return J


def generate(assets_dir: pathlib.Path) -> None:
    assets_dir = pathlib.Path(assets_dir)
    for (path, w, h, fn, args, kw) in jobs():
        render(assets_dir / path, w, h, fn, *args, **kw)


if __name__ == "__main__":
    generate(pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "assets"))
