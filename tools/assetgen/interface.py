#!/usr/bin/env python3
"""Draws every interface picture: buttons, HUD, windows, main menu, intro words, tutorial.

Usage: /usr/bin/python3 tools/assetgen/interface.py [assets_dir]

generate(assets_dir) writes the pictures of level/gui/, gui/, main_menu/, intro/, tutorial/ and
the root pictures Loading_screen.png and dollar.png, checks them against this folder's
assets.tsv (every listed path drawn, nothing unlisted) and checks that the frames of every
animation share one canvas size. Sizes are for the 1024 x 600 design screen (level scale 1).
The output is deterministic: no unseeded randomness, no time stamps in the files.
"""

import math
import pathlib
import random
import sys

HERE = pathlib.Path(__file__).resolve().parent
if str(HERE) not in sys.path:
    sys.path.insert(0, str(HERE))

import cairo  # noqa: E402
from PIL import Image, ImageOps  # noqa: E402

import style as S  # noqa: E402
from ui_kit import (  # noqa: E402
    BLACK, BRASS_TEXT, INK, RIM, SAND, SAND_DARK, SAND_LIGHT, SLATE, SLATE_LIGHT, WHITE,
    Canvas, arrow, bolt, brass_fill, callout, circle, draw_text, engraved_text, fill, gear_path,
    grey, inner_shadow, linear, mix, paint_line, paint_shape, plaque, polygon, radial, recess,
    rounded_rect, set_colour, shade, soft_glow, speckle, star_points, stroke, target_box,
    target_ring, title_text, window_frame)

MANIFEST = HERE / "assets.tsv"
OWN_PREFIXES = ("level/gui/", "gui/", "main_menu/", "intro/", "tutorial/")
OWN_FILES = ("Loading_screen.png", "dollar.png")

PICTURES = {}        # asset path -> function returning a Pillow RGBA picture
SAME_SIZE = []       # groups of paths that must share one canvas (animation frames, states)


def picture(path):
    def register(fn):
        PICTURES[path] = fn
        return fn
    return register


def add(path, fn):
    PICTURES[path] = fn


# Face colours of the round buttons.
FACE_GO = S.GOOD
FACE_RED = S.BAD
FACE_AMBER = S.BUTTON_NORMAL
FACE_STEEL = (92, 124, 168)
FACE_PURPLE = (150, 84, 170)
FACE_TEAL = (52, 150, 170)
FACE_OFF = (104, 100, 112)
SAND_MID = mix(SAND, SAND_DARK, 0.45)


# ================================================================================================
# Icons for the round buttons. Each takes the face centre and radius and draws in white with a
# dark outline unless told otherwise.

def _ow(rf):
    return max(2.0, rf * 0.09)


def icon_play(ctx, cx, cy, rf, col):
    s = rf * 0.56
    cx += 0.1 * s
    paint_shape(ctx, lambda c: polygon(c, [(cx - 0.6 * s, cy - 0.85 * s), (cx + 0.95 * s, cy),
                                           (cx - 0.6 * s, cy + 0.85 * s)]), col, width=_ow(rf) * 2)


def icon_pause(ctx, cx, cy, rf, col):
    s = rf * 0.56

    def bars(c):
        rounded_rect(c, cx - 0.8 * s, cy - 0.8 * s, 0.55 * s, 1.6 * s, 0.12 * s)
        rounded_rect(c, cx + 0.25 * s, cy - 0.8 * s, 0.55 * s, 1.6 * s, 0.12 * s)
    paint_shape(ctx, bars, col, width=_ow(rf) * 2)


def icon_house(ctx, cx, cy, rf, col):
    s = rf * 0.6
    cy += 0.05 * s
    pts = [(cx, cy - 0.95 * s), (cx + 0.95 * s, cy - 0.05 * s), (cx + 0.62 * s, cy - 0.05 * s),
           (cx + 0.62 * s, cy + 0.8 * s), (cx - 0.62 * s, cy + 0.8 * s),
           (cx - 0.62 * s, cy - 0.05 * s), (cx - 0.95 * s, cy - 0.05 * s)]
    paint_shape(ctx, lambda c: polygon(c, pts), col, width=_ow(rf) * 2)
    rounded_rect(ctx, cx - 0.2 * s, cy + 0.25 * s, 0.4 * s, 0.55 * s, 0.08 * s)
    fill(ctx, INK)


def icon_restart(ctx, cx, cy, rf, col):
    s = rf * 0.6
    r = 0.68 * s
    a0 = -math.pi / 2 + 0.9
    a1 = a0 + 1.45 * math.pi
    paint_line(ctx, lambda c: (c.new_sub_path(), c.arc(cx, cy, r, a0, a1)), col, 0.3 * s,
               outline_w=_ow(rf))
    px, py = cx + r * math.cos(a1), cy + r * math.sin(a1)
    nx, ny = math.cos(a1), math.sin(a1)            # radial direction at the end of the arc
    tip = a1 + 0.75                                # the head's tip follows the circle on
    head = [(cx + r * math.cos(tip), cy + r * math.sin(tip)), (px + nx * 0.46 * s, py + ny * 0.46 * s),
            (px - nx * 0.46 * s, py - ny * 0.46 * s)]
    paint_shape(ctx, lambda c: polygon(c, head), col, width=_ow(rf) * 2)


def icon_up(ctx, cx, cy, rf, col):
    s = rf * 0.6
    pts = [(cx, cy - 0.95 * s), (cx + 0.85 * s, cy - 0.05 * s), (cx + 0.34 * s, cy - 0.05 * s),
           (cx + 0.34 * s, cy + 0.85 * s), (cx - 0.34 * s, cy + 0.85 * s),
           (cx - 0.34 * s, cy - 0.05 * s), (cx - 0.85 * s, cy - 0.05 * s)]
    paint_shape(ctx, lambda c: polygon(c, pts), col, width=_ow(rf) * 2)


def icon_check(ctx, cx, cy, rf, col):
    s = rf * 0.6

    def tick(c):
        c.move_to(cx - 0.75 * s, cy + 0.02 * s)
        c.line_to(cx - 0.22 * s, cy + 0.55 * s)
        c.line_to(cx + 0.8 * s, cy - 0.6 * s)
    paint_line(ctx, tick, col, 0.36 * s, outline_w=_ow(rf))


def icon_cross(ctx, cx, cy, rf, col):
    s = rf * 0.56

    def cross(c):
        c.move_to(cx - 0.65 * s, cy - 0.65 * s)
        c.line_to(cx + 0.65 * s, cy + 0.65 * s)
        c.move_to(cx + 0.65 * s, cy - 0.65 * s)
        c.line_to(cx - 0.65 * s, cy + 0.65 * s)
    paint_line(ctx, cross, col, 0.36 * s, outline_w=_ow(rf))


def icon_star(ctx, cx, cy, rf, col):
    s = rf * 0.68
    pts = star_points(cx, cy + 0.06 * s, s, 0.45 * s)
    src = linear(0, cy - s, 0, cy + s, [(0, S.STAR_CORE), (0.5, S.STAR_GLOW), (1, S.BRASS)])
    paint_shape(ctx, lambda c: polygon(c, pts), src if col is None else col, width=_ow(rf) * 2)


def icon_trophy(ctx, cx, cy, rf, col):
    s = rf * 0.62
    gold = linear(0, cy - s, 0, cy + s, [(0, S.BRASS_LIGHT), (0.6, S.BRASS), (1, S.BRASS_DARK)])
    src = gold if col is None else col

    def handles(c):
        c.new_sub_path()
        c.arc(cx - 0.62 * s, cy - 0.42 * s, 0.3 * s, 0.5 * math.pi, 1.5 * math.pi)
        c.new_sub_path()
        c.arc_negative(cx + 0.62 * s, cy - 0.42 * s, 0.3 * s, 0.5 * math.pi, -0.5 * math.pi)
    paint_line(ctx, handles, src if col is not None else S.BRASS, 0.14 * s, outline_w=_ow(rf) * 0.8)

    def cup(c):
        c.move_to(cx - 0.68 * s, cy - 0.8 * s)
        c.line_to(cx + 0.68 * s, cy - 0.8 * s)
        c.curve_to(cx + 0.68 * s, cy - 0.1 * s, cx + 0.35 * s, cy + 0.2 * s, cx + 0.12 * s, cy + 0.25 * s)
        c.line_to(cx + 0.12 * s, cy + 0.5 * s)
        c.line_to(cx + 0.48 * s, cy + 0.58 * s)
        c.line_to(cx + 0.48 * s, cy + 0.88 * s)
        c.line_to(cx - 0.48 * s, cy + 0.88 * s)
        c.line_to(cx - 0.48 * s, cy + 0.58 * s)
        c.line_to(cx - 0.12 * s, cy + 0.5 * s)
        c.line_to(cx - 0.12 * s, cy + 0.25 * s)
        c.curve_to(cx - 0.35 * s, cy + 0.2 * s, cx - 0.68 * s, cy - 0.1 * s, cx - 0.68 * s, cy - 0.8 * s)
        c.close_path()
    paint_shape(ctx, cup, src, width=_ow(rf) * 2)
    if col is None:
        paint_shape(ctx, lambda c: polygon(c, star_points(cx, cy - 0.35 * s, 0.26 * s, 0.11 * s)),
                    S.STAR_CORE, width=1.2)


def icon_speaker(ctx, cx, cy, rf, col, waves=None, muted=False):
    """A loudspeaker; waves is a list of three alphas for the sound arcs (None: no arcs)."""
    s = rf * 0.62
    cx -= 0.12 * s
    body = [(cx - 0.75 * s, cy - 0.28 * s), (cx - 0.38 * s, cy - 0.28 * s), (cx + 0.08 * s, cy - 0.72 * s),
            (cx + 0.08 * s, cy + 0.72 * s), (cx - 0.38 * s, cy + 0.28 * s), (cx - 0.75 * s, cy + 0.28 * s)]
    paint_shape(ctx, lambda c: polygon(c, body), col, width=_ow(rf) * 2)
    if waves:
        for i, a in enumerate(waves):
            r = (0.36 + 0.27 * i) * s
            paint_line(ctx, lambda c, r=r: (c.new_sub_path(),
                                             c.arc(cx + 0.1 * s, cy, r, -0.75, 0.75)),
                       col, 0.15 * s, outline_w=_ow(rf) * 0.7, alpha=a)
    if muted:
        _mute_cross(ctx, cx + 0.62 * s, cy + 0.05 * s, 0.32 * s, rf)


def icon_notes(ctx, cx, cy, rf, col, lift=(0.0, 0.0), muted=False):
    """Two beamed eighth notes; lift raises each note a little (for the dancing frames)."""
    s = rf * 0.62
    l1, l2 = lift[0] * s, lift[1] * s
    h1 = (cx - 0.42 * s, cy + 0.52 * s - l1)
    h2 = (cx + 0.5 * s, cy + 0.38 * s - l2)

    def notes(c):
        for hx, hy in (h1, h2):
            c.save()
            c.translate(hx, hy)
            c.rotate(-0.35)
            c.scale(0.3 * s, 0.22 * s)
            c.new_sub_path()
            c.arc(0, 0, 1, 0, 2 * math.pi)
            c.restore()
        for hx, hy in (h1, h2):
            c.rectangle(hx + 0.16 * s, hy - 1.15 * s, 0.13 * s, 1.15 * s)
        polygon(c, [(h1[0] + 0.16 * s, h1[1] - 1.15 * s), (h2[0] + 0.29 * s, h2[1] - 1.15 * s - 0.02 * s),
                    (h2[0] + 0.29 * s, h2[1] - 0.85 * s), (h1[0] + 0.16 * s, h1[1] - 0.85 * s)])
    paint_shape(ctx, notes, col, width=_ow(rf) * 2)
    if muted:
        _mute_cross(ctx, cx + 0.55 * s, cy + 0.55 * s, 0.3 * s, rf)


def _mute_cross(ctx, x, y, r, rf):
    def cross(c):
        c.move_to(x - r, y - r)
        c.line_to(x + r, y + r)
        c.move_to(x + r, y - r)
        c.line_to(x - r, y + r)
    paint_line(ctx, cross, S.WARNING_RED, r * 0.55, outline_w=_ow(rf) * 0.8)


def icon_podium(ctx, cx, cy, rf, col):
    """Leaderboard: three bars of a podium with a star over the highest."""
    s = rf * 0.62

    def bars(c):
        c.rectangle(cx - 0.9 * s, cy + 0.05 * s, 0.55 * s, 0.8 * s)
        c.rectangle(cx - 0.28 * s, cy - 0.35 * s, 0.56 * s, 1.2 * s)
        c.rectangle(cx + 0.35 * s, cy + 0.3 * s, 0.55 * s, 0.55 * s)
    paint_shape(ctx, bars, col, width=_ow(rf) * 2)
    paint_shape(ctx, lambda c: polygon(c, star_points(cx, cy - 0.72 * s, 0.3 * s, 0.13 * s)),
                S.STAR_GLOW, width=2)
    draw_text_icon_digit(ctx, cx, cy + 0.22 * s, s)


def draw_text_icon_digit(ctx, cx, cy, s):
    """A '1' cut into the highest podium bar, drawn as two strokes (no font needed at this size)."""
    ctx.move_to(cx - 0.1 * s, cy - 0.2 * s)
    ctx.line_to(cx + 0.04 * s, cy - 0.32 * s)
    ctx.line_to(cx + 0.04 * s, cy + 0.32 * s)
    stroke(ctx, INK, 0.12 * s)


# ================================================================================================
# Round gear buttons: a brass gear around a coloured dome with an icon.

def gear_button(size, face, icon, frame=0, frames=3, state="normal", glint=True):
    """One picture of a round gear button.

    state: "normal" (the loop frames: the gear turns a third of a tooth per frame and a glint
    crosses the dome), "pressed" (darker, sunk, icon pushed down) or "disabled" (grey).
    icon(ctx, cx, cy, face_radius, colour) draws the symbol.
    """
    cv = Canvas(size, size)
    ctx = cv.ctx
    c = size / 2.0
    R = size / 2.0 - 2.5
    teeth = 12 if size >= 80 else 10
    pitch = 2 * math.pi / teeth
    pressed = state == "pressed"
    disabled = state == "disabled"
    phase = (frame / float(frames)) * pitch if state == "normal" else pitch / 2
    brass_k = 0.68 if pressed else 1.0
    rf = R * 0.68

    def gear_src():
        g = linear(c - R, c - R, c + R, c + R,
                   [(0, shade(S.BRASS_LIGHT, brass_k)), (0.5, shade(S.BRASS, brass_k)),
                    (1, shade(S.BRASS_DARK, brass_k))])
        if disabled:
            g = linear(c - R, c - R, c + R, c + R,
                       [(0, (170, 170, 170)), (0.5, (130, 130, 130)), (1, (88, 88, 88))])
        return g

    gear_path(ctx, c, c, R, R * 0.84, teeth, phase)
    stroke(ctx, INK, 3)
    gear_path(ctx, c, c, R, R * 0.84, teeth, phase)
    fill(ctx, gear_src())
    # rivets on the gear body, turning with it
    for i in range(teeth):
        a = phase + (i + 0.5) * pitch
        circle(ctx, c + R * 0.79 * math.cos(a), c + R * 0.79 * math.sin(a), max(0.9, R * 0.025))
        set_colour(ctx, INK, 0.55)
        ctx.fill()
    circle(ctx, c, c, R * 0.75)
    fill(ctx, INK)
    face_col = grey(face) if disabled else (shade(face, 0.62) if pressed else face)
    circle(ctx, c, c, rf)
    fill(ctx, radial(c - rf * 0.35, c - rf * 0.45, rf * 0.1, c, c, rf * 1.05,
                     [(0, shade(face_col, 1.35)), (0.55, face_col), (1, shade(face_col, 0.62))]))
    ctx.save()
    circle(ctx, c, c, rf)
    ctx.clip()
    if pressed:
        ctx.rectangle(c - rf, c - rf, 2 * rf, rf)
        fill(ctx, linear(0, c - rf, 0, c, [(0, BLACK, 0.55), (1, BLACK, 0.0)]))
    else:
        ctx.save()
        ctx.translate(c, c - rf * 0.42)
        ctx.scale(rf * 0.78, rf * 0.46)
        circle(ctx, 0, 0, 1)
        ctx.restore()
        fill(ctx, linear(0, c - rf * 0.9, 0, c, [(0, WHITE, 0.42), (1, WHITE, 0.0)]))
    ctx.restore()
    icon_col = (150, 150, 150) if disabled else ((222, 214, 200) if pressed else WHITE)
    ctx.save()
    if pressed:
        ctx.translate(c, c + R * 0.05)
        ctx.scale(0.92, 0.92)
        ctx.translate(-c, -c)
    icon(ctx, c, c, rf, icon_col)
    ctx.restore()
    if state == "normal" and glint:
        _glint(ctx, c, c, rf, frame, frames)
    circle(ctx, c, c, rf)
    stroke(ctx, INK, 1.5, 0.8)
    return cv.image()


def _glint(ctx, cx, cy, r, frame, frames):
    """A soft diagonal light band across a dome; its position steps with the frame."""
    t = -0.75 + 1.5 * (frame + 0.5) / frames
    ctx.save()
    circle(ctx, cx, cy, r)
    ctx.clip()
    ctx.translate(cx + t * r * 0.7, cy + t * r * 0.7)
    ctx.rotate(-math.pi / 4)
    w = r * 0.3
    ctx.rectangle(-r * 1.5, -w, r * 3, 2 * w)
    fill(ctx, linear(0, -w, 0, w, [(0, WHITE, 0.0), (0.5, WHITE, 0.38), (1, WHITE, 0.0)]))
    ctx.restore()


# Animated menu buttons: name -> (loop frame names, pressed name, size, face, icon)
GEAR_BUTTONS = {
    "go": (["go_4", "go_5", "go_6"], "go_1", 108, FACE_GO, icon_play),
    "pause": (["pause_4", "pause_anim_1", "pause_anim_2"], "pause_1", 62, FACE_STEEL, icon_pause),
    "menu": (["menu_4", "menu_5", "menu_6"], "menu_1", 108, FACE_STEEL, icon_house),
    "restart": (["restart_4", "restart_5", "restart_6"], "restart_1", 108, FACE_AMBER, icon_restart),
    "upgrade": (["upgrade_4", "upgrade_5", "upgrade_6"], "upgrade_1", 100, FACE_AMBER, icon_up),
    "achive": (["achive_anim_1", "achive_anim_2"], "achive_1", 108, FACE_PURPLE,
               lambda ctx, cx, cy, rf, col: icon_trophy(ctx, cx, cy, rf, None if col == WHITE else col)),
    "accept": (["accept_4", "accept_5", "accept_6"], "accept_1", 108, FACE_GO, icon_check),
    "decline": (["decline_4", "decline_5", "decline_6"], "decline_1", 108, FACE_RED, icon_cross),
    "rateme": (["rateme_4", "rateme_5", "rateme_6"], "rateme_1", 108, FACE_PURPLE,
               lambda ctx, cx, cy, rf, col: icon_star(ctx, cx, cy, rf, None if col == WHITE else col)),
}


def _register_gear_buttons():
    for loop, pressed, size, face, icon in GEAR_BUTTONS.values():
        group = []
        for i, name in enumerate(loop):
            path = "gui/buttons/%s.png" % name
            add(path, lambda i=i, n=len(loop), size=size, face=face, icon=icon:
                gear_button(size, face, icon, i, n))
            group.append(path)
        path = "gui/buttons/%s.png" % pressed
        add(path, lambda size=size, face=face, icon=icon: gear_button(size, face, icon, state="pressed"))
        group.append(path)
        SAME_SIZE.append(group)


_register_gear_buttons()


# Sound and music switches: a dull "off" picture and a lively three-frame "on" loop.
SWITCH_SIZE = 92
WAVE_PULSE = [(1.0, 0.45, 0.25), (0.45, 1.0, 0.45), (0.25, 0.45, 1.0)]
NOTE_LIFT = [(0.0, 0.12), (0.12, 0.0), (0.06, 0.06)]


def _register_switches():
    group = ["gui/buttons/sound_off_1.png"]
    add(group[0], lambda: gear_button(
        SWITCH_SIZE, FACE_OFF, lambda ctx, cx, cy, rf, col: icon_speaker(ctx, cx, cy, rf, col, muted=True),
        glint=False, frames=1))
    for i, name in enumerate(("sound_on_4", "sound_on_5", "sound_on_6")):
        path = "gui/buttons/%s.png" % name
        add(path, lambda i=i: gear_button(
            SWITCH_SIZE, FACE_TEAL,
            lambda ctx, cx, cy, rf, col: icon_speaker(ctx, cx, cy, rf, col, waves=WAVE_PULSE[i]), i, 3))
        group.append(path)
    SAME_SIZE.append(group)
    group = ["gui/buttons/music_off_1.png"]
    add(group[0], lambda: gear_button(
        SWITCH_SIZE, FACE_OFF, lambda ctx, cx, cy, rf, col: icon_notes(ctx, cx, cy, rf, col, muted=True),
        glint=False, frames=1))
    for i, name in enumerate(("music_on_4", "music_on_5", "music_on_6")):
        path = "gui/buttons/%s.png" % name
        add(path, lambda i=i: gear_button(
            SWITCH_SIZE, FACE_TEAL,
            lambda ctx, cx, cy, rf, col: icon_notes(ctx, cx, cy, rf, col, lift=NOTE_LIFT[i]), i, 3))
        group.append(path)
    SAME_SIZE.append(group)


_register_switches()


# Main-menu corner buttons (platform achievements and leaderboard): still pictures, tapped variant.
CORNER_SIZE = 96


def _register_corner_buttons():
    trophy = lambda ctx, cx, cy, rf, col: icon_trophy(ctx, cx, cy, rf, None if col == WHITE else col)  # noqa: E731
    for base, face, icon in (("play", FACE_PURPLE, trophy), ("game_center_2", FACE_STEEL, icon_podium)):
        normal = "gui/buttons/%s.png" % base
        tapped = "gui/buttons/%s_tap.png" % base
        add(normal, lambda face=face, icon=icon: gear_button(CORNER_SIZE, face, icon, 0, 3))
        add(tapped, lambda face=face, icon=icon: gear_button(CORNER_SIZE, face, icon, state="pressed"))
        SAME_SIZE.append([normal, tapped])


_register_corner_buttons()


# ================================================================================================
# Weapon pictograms, shared by the HUD buttons, the upgrade goods and the tutorial.

def pict_star_fall(ctx, cx, cy, s, dim=1.0):
    """A big falling star with two small ones behind it."""
    for (dx, dy, r) in ((-0.62, 0.5, 0.26), (-0.2, 0.78, 0.18)):
        x, y = cx + dx * s, cy + dy * s
        ctx.move_to(x, y)
        ctx.line_to(x - 0.35 * s, y + 0.25 * s)
        stroke(ctx, S.STAR_GLOW, r * s * 0.5, 0.5 * dim)
        paint_shape(ctx, lambda c, x=x, y=y, r=r: polygon(c, star_points(x, y, r * s, r * s * 0.45)),
                    shade(S.STAR_GLOW, dim), width=1.6)
    x, y = cx + 0.2 * s, cy - 0.18 * s
    for k in range(3):
        ctx.move_to(x - (0.35 + 0.12 * k) * s, y + (0.28 + 0.22 * k) * s)
        ctx.line_to(x - (0.85 + 0.12 * k) * s, y + (0.62 + 0.22 * k) * s)
    stroke(ctx, S.STAR_CORE, 0.08 * s, 0.55 * dim)
    soft_glow(ctx, x, y, 0.95 * s, S.STAR_GLOW, 0.35 * dim)
    src = linear(0, y - 0.6 * s, 0, y + 0.6 * s,
                 [(0, shade(S.STAR_CORE, dim)), (0.5, shade(S.STAR_GLOW, dim)), (1, shade(S.BRASS, dim))])
    paint_shape(ctx, lambda c: polygon(c, star_points(x, y, 0.62 * s, 0.28 * s, rot=-math.pi / 2 + 0.2)),
                src, width=2.4)


def pict_laser(ctx, cx, cy, s, dim=1.0, colour=S.LASER_HIGH):
    """The moon's eye firing a ray to the upper right."""
    ex, ey = cx - 0.55 * s, cy + 0.5 * s
    tx, ty = cx + 0.95 * s, cy - 0.8 * s
    ctx.move_to(ex, ey)
    ctx.line_to(tx, ty)
    stroke(ctx, colour, 0.5 * s, 0.35 * dim)
    ctx.move_to(ex, ey)
    ctx.line_to(tx, ty)
    stroke(ctx, shade(colour, dim), 0.22 * s)
    ctx.move_to(ex, ey)
    ctx.line_to(tx, ty)
    stroke(ctx, WHITE, 0.08 * s, dim)
    for k, (fx, fy) in enumerate(((0.15, -0.12), (0.55, -0.45))):
        soft_glow(ctx, cx + fx * s, cy + fy * s, 0.28 * s, colour, 0.7 * dim)
    circle(ctx, ex, ey, 0.36 * s)
    fill(ctx, INK)
    circle(ctx, ex, ey, 0.3 * s)
    fill(ctx, shade(S.EYE_WHITE, dim))
    circle(ctx, ex + 0.08 * s, ey - 0.07 * s, 0.17 * s)
    fill(ctx, shade(S.EYE_IRIS, dim))
    circle(ctx, ex + 0.1 * s, ey - 0.09 * s, 0.08 * s)
    fill(ctx, S.EYE_PUPIL)


def pict_meteor(ctx, cx, cy, s, dim=1.0):
    """A glowing rock falling down to the left with a flame tail."""
    rx, ry = cx - 0.3 * s, cy + 0.35 * s
    ang = math.atan2(-0.8, 0.6)          # tail direction: up and to the right
    ux, uy = math.cos(ang), math.sin(ang)
    nx, ny = -uy, ux
    soft_glow(ctx, rx, ry, 0.8 * s, S.FIRE_ORANGE, 0.45 * dim)
    for width, length, col in ((0.5, 1.5, S.FIRE_RED), (0.38, 1.2, S.FIRE_ORANGE), (0.22, 0.9, S.FIRE_YELLOW)):
        ax, ay = rx + nx * width * s, ry + ny * width * s
        bx, by = rx - nx * width * s, ry - ny * width * s
        tx, ty = rx + ux * length * s, ry + uy * length * s
        ctx.move_to(ax, ay)
        ctx.curve_to(ax + ux * 0.5 * length * s, ay + uy * 0.5 * length * s,
                     tx + nx * 0.1 * s, ty + ny * 0.1 * s, tx, ty)
        ctx.curve_to(tx - nx * 0.1 * s, ty - ny * 0.1 * s,
                     bx + ux * 0.5 * length * s, by + uy * 0.5 * length * s, bx, by)
        ctx.close_path()
        fill(ctx, linear(rx, ry, tx, ty, [(0, shade(col, dim)), (0.6, shade(col, dim), 0.85),
                                          (1, shade(col, dim), 0.0)]))
    circle(ctx, rx, ry, 0.42 * s)
    fill(ctx, INK)
    circle(ctx, rx, ry, 0.38 * s)
    fill(ctx, radial(rx + 0.12 * s, ry - 0.16 * s, 0.04 * s, rx, ry, 0.38 * s,
                     [(0, shade(S.METEOR_CORE, dim)), (0.45, shade(S.RUST, dim)), (1, shade(S.METEOR_ROCK, dim))]))
    for (dx, dy, r) in ((-0.1, 0.08, 0.09), (0.08, 0.18, 0.06), (-0.18, -0.1, 0.05)):
        circle(ctx, rx + dx * s, ry + dy * s, r * s)
        set_colour(ctx, S.METEOR_ROCK, 0.8)
        ctx.fill()


WEAPON_PICTS = {"star": pict_star_fall, "lazer": pict_laser, "meteor": pict_meteor}


# ================================================================================================
# In-level HUD

WEAPON_BTN = 60
ARMAGEDDON_BTN = 62
BONUS_ICON = 32


def square_button(size, face_stops, state="normal", radius=12):
    """The rounded-square brass plate of the HUD buttons; returns (canvas, face rectangle)."""
    cv = Canvas(size, size)
    ctx = cv.ctx
    pressed = state in ("pressed", "selected")
    k = 0.75 if pressed else 1.0
    rounded_rect(ctx, 1, 1, size - 2, size - 2, radius)
    fill(ctx, INK)
    rounded_rect(ctx, 3, 3, size - 6, size - 6, radius - 2)
    if state == "disabled":
        fill(ctx, linear(0, 3, 0, size - 3, [(0, (170, 170, 170)), (1, (96, 96, 96))]))
    else:
        fill(ctx, brass_fill(3, size - 3, k))
    fx, fy, fw = 7, 7, size - 14
    rounded_rect(ctx, fx - 1.5, fy - 1.5, fw + 3, fw + 3, radius - 4)
    fill(ctx, INK)
    rounded_rect(ctx, fx, fy, fw, fw, radius - 5)
    fill(ctx, radial(fx + fw * 0.4, fy + fw * 0.35, 1, fx + fw / 2, fy + fw / 2, fw * 0.75, face_stops))
    if pressed:
        inner_shadow(ctx, fx, fy, fw, fw, radius - 5, depth=7, alpha=0.55)
    else:
        ctx.save()
        rounded_rect(ctx, fx, fy, fw, fw, radius - 5)
        ctx.clip()
        ctx.rectangle(fx, fy, fw, fw * 0.45)
        fill(ctx, linear(0, fy, 0, fy + fw * 0.45, [(0, WHITE, 0.22), (1, WHITE, 0.0)]))
        ctx.restore()
    for bx, by in ((5, 5), (size - 5, 5), (5, size - 5), (size - 5, size - 5)):
        circle(ctx, bx, by, 1.4)
        set_colour(ctx, INK, 0.7)
        ctx.fill()
    return cv, (fx, fy, fw, fw)


def weapon_button(kind, selected):
    """Weapon button: _on is the idle picture, _off the selected one (lit face, green lamp)."""
    size = WEAPON_BTN
    if selected:
        stops = [(0, (150, 128, 150)), (0.6, (104, 84, 112)), (1, S.PANEL)]
    else:
        stops = [(0, S.PANEL), (0.7, shade(S.PANEL, 0.8)), (1, shade(S.PANEL, 0.6))]
    cv, (fx, fy, fw, fh) = square_button(size, stops, "selected" if selected else "normal")
    ctx = cv.ctx
    cx, cy = fx + fw / 2.0, fy + fh / 2.0 + (1 if selected else 0)
    if selected:
        soft_glow(ctx, cx, cy, fw * 0.6, S.WARNING_AMBER, 0.45)
    WEAPON_PICTS[kind](ctx, cx, cy, fw * 0.4, dim=1.0 if selected else 0.78)
    if selected:
        rounded_rect(ctx, fx + 1.5, fy + 1.5, fw - 3, fh - 3, 6)
        stroke(ctx, S.WARNING_AMBER, 2.5)
    # the lamp in the upper right corner: green when selected
    lx, ly = size - 11, 11
    circle(ctx, lx, ly, 4.2)
    fill(ctx, INK)
    if selected:
        soft_glow(ctx, lx, ly, 8, S.SIGNAL_GREEN, 0.8)
        circle(ctx, lx, ly, 3.2)
        fill(ctx, S.SIGNAL_GREEN)
    else:
        circle(ctx, lx, ly, 3.2)
        fill(ctx, (40, 70, 48))
    return cv.image()


def pict_bomb(ctx, cx, cy, s, burst=True, dim=1.0):
    """The armageddon symbol: a round bomb with a lit fuse in front of a burst."""
    if burst:
        pts = star_points(cx, cy, 1.0 * s, 0.6 * s, n=10, rot=0.1)
        paint_shape(ctx, lambda c: polygon(c, pts),
                    radial(cx, cy, 0, cx, cy, s, [(0, shade(S.FIRE_WHITE, dim)), (0.5, shade(S.FIRE_YELLOW, dim)),
                                                  (1, shade(S.FIRE_ORANGE, dim))]), width=2)
    bx, by = cx - 0.05 * s, cy + 0.1 * s
    circle(ctx, bx, by, 0.5 * s)
    fill(ctx, INK)
    circle(ctx, bx, by, 0.45 * s)
    fill(ctx, radial(bx - 0.15 * s, by - 0.18 * s, 0.02 * s, bx, by, 0.45 * s,
                     [(0, (120, 116, 130)), (0.5, (52, 48, 60)), (1, (20, 18, 24))]))
    ctx.rectangle(bx + 0.16 * s, by - 0.58 * s, 0.22 * s, 0.2 * s)
    fill(ctx, S.STEEL_DARK)
    ctx.move_to(bx + 0.27 * s, by - 0.58 * s)
    ctx.curve_to(bx + 0.3 * s, by - 0.8 * s, bx + 0.5 * s, by - 0.75 * s, bx + 0.55 * s, by - 0.88 * s)
    stroke(ctx, S.ROCK_LIGHT, 0.07 * s)
    paint_shape(ctx, lambda c: polygon(c, star_points(bx + 0.56 * s, by - 0.9 * s, 0.16 * s, 0.06 * s, n=4)),
                shade(S.FIRE_WHITE, dim), outline=S.FIRE_ORANGE, width=1)


def armageddon_button(state):
    """The armageddon button: active, pressed or disabled; the dark badge at 70 % of the width
    and 30 % of the height (from the bottom) carries the stock count label."""
    size = ARMAGEDDON_BTN
    face = [(0, S.FIRE_ORANGE), (0.6, S.FIRE_RED), (1, shade(S.FIRE_RED, 0.6))]
    if state == "pressed":
        face = [(0, shade(S.FIRE_ORANGE, 0.7)), (0.6, shade(S.FIRE_RED, 0.7)), (1, shade(S.FIRE_RED, 0.4))]
    if state == "disabled":
        face = [(0, (128, 128, 128)), (0.6, (96, 96, 96)), (1, (64, 64, 64))]
    cv, (fx, fy, fw, fh) = square_button(size, face, state)
    ctx = cv.ctx
    off = 1.5 if state == "pressed" else 0
    cx, cy = fx + fw * 0.42, fy + fh * 0.42 + off
    pict_bomb(ctx, cx, cy, fw * 0.4, dim=0.7 if state == "pressed" else 1.0)
    bx, by = size * 0.7, size * 0.7
    circle(ctx, bx, by + off, 13.5)
    fill(ctx, INK)
    circle(ctx, bx, by + off, 12)
    fill(ctx, radial(bx - 3, by - 3, 1, bx, by, 12, [(0, SLATE_LIGHT), (1, SLATE)]))
    circle(ctx, bx, by + off, 12)
    stroke(ctx, S.BRASS if state != "disabled" else (150, 150, 150), 1.8)
    img = cv.image()
    if state == "disabled":
        img = _desaturate(img, 0.85)
    return img


def _desaturate(img, brightness=1.0):
    rgb = ImageOps.grayscale(img.convert("RGB")).convert("RGB")
    if brightness != 1.0:
        rgb = rgb.point(lambda v: int(v * brightness))
    out = rgb.convert("RGBA")
    out.putalpha(img.getchannel("A"))
    return out


def _register_weapon_buttons():
    for kind in ("star", "lazer", "meteor"):
        on = "level/gui/weapons/button_weapon_%s_on.png" % kind
        off = "level/gui/weapons/button_weapon_%s_off.png" % kind
        add(on, lambda kind=kind: weapon_button(kind, selected=False))
        add(off, lambda kind=kind: weapon_button(kind, selected=True))
        SAME_SIZE.append([on, off])
    group = []
    for state, name in (("normal", "active"), ("pressed", "pressed"), ("disabled", "deactive")):
        path = "level/gui/weapons/hud_button_armageddon_%s.png" % name
        add(path, lambda state=state: armageddon_button(state))
        group.append(path)
    SAME_SIZE.append(group)


_register_weapon_buttons()


# Stock icons: small enough for the 38-point rows of the game-over window.

def bonus_icon(kind):
    size = BONUS_ICON
    cv = Canvas(size, size)
    ctx = cv.ctx
    c = size / 2.0
    if kind == "tower":
        def body(cx_):
            cx_.rectangle(9, 12, 14, 17)
            for x in (8, 13.5, 19):
                cx_.rectangle(x, 8, 5, 6)
        paint_shape(ctx, body, linear(0, 8, 0, 29, [(0, S.STONE), (1, S.STONE_DARK)]), width=2.4)
        ctx.rectangle(9, 17, 14, 2.5)
        fill(ctx, S.BRASS)
        rounded_rect(ctx, 13.5, 21, 5, 8, 2.2)
        fill(ctx, INK)
        ctx.move_to(16, 8)
        ctx.line_to(16, 1.5)
        stroke(ctx, INK, 1.6)
        paint_shape(ctx, lambda cx_: polygon(cx_, [(16.5, 1.5), (24, 3.8), (16.5, 6.2)]), S.SIGNAL_GREEN, width=1.4)
        # a green plus: one more base
        paint_line(ctx, lambda cx_: (cx_.move_to(25.5, 20), cx_.line_to(25.5, 29), cx_.move_to(21, 24.5),
                                     cx_.line_to(30, 24.5)), S.SIGNAL_GREEN, 2.6, outline_w=1.3)
    elif kind == "shild":
        def shield(cx_):
            cx_.move_to(c, 2.5)
            cx_.curve_to(c + 6, 5, c + 10, 5, c + 12.5, 5)
            cx_.curve_to(c + 12.5, 17, c + 8, 25, c, 29.5)
            cx_.curve_to(c - 8, 25, c - 12.5, 17, c - 12.5, 5)
            cx_.curve_to(c - 10, 5, c - 6, 5, c, 2.5)
            cx_.close_path()
        paint_shape(ctx, shield, linear(0, 2, 0, 30, [(0, S.BRASS_LIGHT), (1, S.BRASS_DARK)]), width=2.4)
        ctx.save()
        ctx.translate(c, 16)
        ctx.scale(0.72, 0.72)
        ctx.translate(-c, -16)
        shield(ctx)
        ctx.restore()
        fill(ctx, radial(c - 3, 10, 1, c, 15, 14, [(0, (200, 236, 255)), (0.5, S.ORBIT), (1, (60, 110, 190))]))
        ctx.move_to(c - 5, 9)
        ctx.line_to(c - 2, 20)
        stroke(ctx, WHITE, 1.6, 0.6)
    elif kind == "armageddon":
        pict_bomb(ctx, c, c + 0.5, 14.5)
    elif kind == "dollar":
        circle(ctx, c, c, 14.5)
        fill(ctx, INK)
        circle(ctx, c, c, 13)
        fill(ctx, radial(c - 4, c - 5, 1, c, c, 13, [(0, S.BRASS_LIGHT), (0.6, S.BRASS), (1, S.BRASS_DARK)]))
        circle(ctx, c, c, 10)
        stroke(ctx, S.BRASS_DARK, 1.2)
        draw_text(cv, "$", c, c + 0.5, 19, fill_col=S.BRASS_DARK)
        draw_text(cv, "$", c - 0.5, c - 0.5, 19, fill_col=(255, 240, 190))
    return cv.image()


def _register_bonus_icons():
    group = []
    for kind in ("armageddon", "dollar", "shild", "tower"):
        path = "level/gui/shop/bonus_icons/bonus_%s.png" % kind
        add(path, lambda kind=kind: bonus_icon(kind))
        group.append(path)
    SAME_SIZE.append(group)


_register_bonus_icons()


@picture("dollar.png")
def dollar_sign():
    cv = Canvas(30, 46)
    title_text(cv, "$", 15, 23, 46, gradient=[(0, (255, 240, 170)), (0.5, S.BRASS), (1, S.BRASS_DARK)],
               outline_w=3)
    return cv.image()


# The wave progress bar: a steel trough (three glint frames), a green progress fill and a red
# boss-health fill. All five share one canvas, so a fill drawn with the bar's left edge at the
# back's left edge lies exactly in the trough.
WAVE_BAR = (150, 36)


def bar_back(w, h, frame, frames, trough=(24, 22, 32)):
    cv = Canvas(w, h)
    ctx = cv.ctx
    r = h / 2.0
    rounded_rect(ctx, 0.5, 0.5, w - 1, h - 1, r)
    fill(ctx, INK)
    rounded_rect(ctx, 2.5, 2.5, w - 5, h - 5, r - 2)
    fill(ctx, linear(0, 2, 0, h - 2, [(0, S.STEEL_LIGHT), (0.5, S.STEEL), (1, S.STEEL_DARK)]))
    tx, ty, tw, th = 6, 6, w - 12, h - 12
    rounded_rect(ctx, tx, ty, tw, th, th / 2.0)
    fill(ctx, trough)
    inner_shadow(ctx, tx, ty, tw, th, th / 2.0, depth=4, alpha=0.6)
    for i in range(1, 10):
        x = tx + tw * i / 10.0
        ctx.move_to(x, ty + th - 3)
        ctx.line_to(x, ty + th - 1)
    stroke(ctx, S.STEEL, 1, 0.7)
    # a light running along the glass, one third of the way per frame
    ctx.save()
    rounded_rect(ctx, tx, ty, tw, th, th / 2.0)
    ctx.clip()
    gx = tx + tw * (frame + 0.5) / frames
    ctx.rectangle(gx - tw * 0.18, ty, tw * 0.36, th)
    fill(ctx, linear(gx - tw * 0.18, 0, gx + tw * 0.18, 0,
                     [(0, WHITE, 0.0), (0.5, WHITE, 0.3), (1, WHITE, 0.0)]))
    ctx.rectangle(tx, ty, tw, th * 0.4)
    fill(ctx, linear(0, ty, 0, ty + th * 0.4, [(0, WHITE, 0.18), (1, WHITE, 0.0)]))
    ctx.restore()
    for bx in (r * 0.55 + 1, w - r * 0.55 - 1):
        bolt(ctx, bx, h / 2.0, 2.2)
    return cv.image()


def bar_fill(w, h, stops, stripes=None):
    cv = Canvas(w, h)
    ctx = cv.ctx
    tx, ty, tw, th = 7, 7, w - 14, h - 14
    rounded_rect(ctx, tx, ty, tw, th, th / 2.0)
    fill(ctx, linear(0, ty, 0, ty + th, stops))
    if stripes:
        ctx.save()
        rounded_rect(ctx, tx, ty, tw, th, th / 2.0)
        ctx.clip()
        x = tx - th
        while x < tx + tw + th:
            polygon(ctx, [(x, ty + th), (x + th * 0.6, ty + th), (x + th * 1.6, ty), (x + th, ty)])
            x += th * 1.5
        set_colour(ctx, stripes, 0.35)
        ctx.fill()
        ctx.restore()
    ctx.save()
    rounded_rect(ctx, tx, ty, tw, th, th / 2.0)
    ctx.clip()
    ctx.rectangle(tx, ty, tw, th * 0.42)
    fill(ctx, linear(0, ty, 0, ty + th * 0.42, [(0, WHITE, 0.5), (1, WHITE, 0.0)]))
    ctx.restore()
    return cv.image()


def _register_wave_bar():
    w, h = WAVE_BAR
    group = []
    for i in range(3):
        path = "level/gui/waveProgress/timer_back_%d.png" % (i + 1)
        add(path, lambda i=i: bar_back(w, h, i, 3))
        group.append(path)
    add("level/gui/waveProgress/timer_front.png",
        lambda: bar_fill(w, h, [(0, (170, 255, 140)), (0.5, S.GOOD), (1, (40, 130, 50))]))
    add("level/gui/waveProgress/timer_bso.png",
        lambda: bar_fill(w, h, [(0, (255, 150, 120)), (0.5, S.WARNING_RED), (1, S.FIRE_RED)], stripes=BLACK))
    SAME_SIZE.append(group + ["level/gui/waveProgress/timer_front.png", "level/gui/waveProgress/timer_bso.png"])


_register_wave_bar()


# The aiming stick: a base ring scaled to half the screen height, and its knob.

@picture("gui/joystick/bg.png")
def joystick_base():
    size = 256
    cv = Canvas(size, size)
    ctx = cv.ctx
    c = size / 2.0
    circle(ctx, c, c, 124)
    fill(ctx, radial(c, c, 20, c, c, 124, [(0, SLATE, 0.35), (0.8, SLATE, 0.55), (1, SLATE_LIGHT, 0.7)]))
    circle(ctx, c, c, 122)
    stroke(ctx, INK, 8)
    circle(ctx, c, c, 122)
    stroke(ctx, S.BRASS, 4.5)
    circle(ctx, c, c, 119)
    stroke(ctx, S.BRASS_LIGHT, 1.2, 0.7)
    ctx.save()
    ctx.set_dash([6, 10])
    circle(ctx, c, c, 80)
    stroke(ctx, S.BRASS_LIGHT, 2, 0.55)
    ctx.restore()
    for i in range(24):
        a = i * math.pi / 12
        r0 = 104 if i % 2 else 98
        ctx.move_to(c + r0 * math.cos(a), c + r0 * math.sin(a))
        ctx.line_to(c + 112 * math.cos(a), c + 112 * math.sin(a))
    stroke(ctx, S.BRASS_LIGHT, 2, 0.6)
    for i in range(4):
        a = i * math.pi / 2
        ux, uy = math.cos(a), math.sin(a)
        px, py = -uy, ux
        tip = (c + 96 * ux, c + 96 * uy)
        paint_shape(ctx, lambda cx_, ux=ux, uy=uy, px=px, py=py, tip=tip: polygon(cx_, [
            tip, (c + 74 * ux + 14 * px, c + 74 * uy + 14 * py), (c + 74 * ux - 14 * px, c + 74 * uy - 14 * py)]),
            S.BRASS_LIGHT, width=3)
    circle(ctx, c, c, 8)
    fill(ctx, S.BRASS)
    return cv.image()


@picture("gui/joystick/stick.png")
def joystick_knob():
    size = 100
    cv = Canvas(size, size)
    ctx = cv.ctx
    c = size / 2.0
    circle(ctx, c + 2, c + 4, 46)
    fill(ctx, BLACK + (70,))
    circle(ctx, c, c, 46)
    fill(ctx, INK)
    circle(ctx, c, c, 43)
    fill(ctx, radial(c - 14, c - 16, 4, c, c, 44, [(0, S.BRASS_LIGHT), (0.55, S.BRASS), (1, S.BRASS_DARK)]))
    for r in (34, 26):
        circle(ctx, c, c, r)
        stroke(ctx, S.BRASS_DARK, 2.2, 0.8)
        circle(ctx, c, c + 1.5, r)
        stroke(ctx, S.BRASS_LIGHT, 1.0, 0.5)
    circle(ctx, c, c, 15)
    fill(ctx, radial(c - 4, c - 4, 1, c, c, 15, [(0, SLATE_LIGHT), (1, SLATE)]))
    circle(ctx, c, c, 15)
    stroke(ctx, INK, 2)
    circle(ctx, c - 4, c - 5, 4)
    fill(ctx, WHITE + (110,))
    return cv.image()


# ================================================================================================
# Upgrade window

GOOD_CARD = 96


def card(size, sky=True, ground=True, radius=16):
    """The frame of a good in the shop: brass rim around a little dusk view."""
    cv = Canvas(size, size)
    ctx = cv.ctx
    rounded_rect(ctx, 1, 1, size - 2, size - 2, radius)
    fill(ctx, INK)
    rounded_rect(ctx, 3.5, 3.5, size - 7, size - 7, radius - 2)
    fill(ctx, brass_fill(3, size - 3))
    rounded_rect(ctx, 4.5, 4.5, size - 9, size - 9, radius - 3)
    stroke(ctx, S.BRASS_LIGHT, 1, 0.7)
    fx = 8
    fw = size - 2 * fx
    rounded_rect(ctx, fx - 1.5, fx - 1.5, fw + 3, fw + 3, radius - 6)
    fill(ctx, INK)
    rounded_rect(ctx, fx, fx, fw, fw, radius - 7)
    ctx.save()
    ctx.clip_preserve()
    if sky:
        fill(ctx, linear(0, fx, 0, fx + fw, [(0, S.SKY_TOP), (0.6, S.SKY_MID), (1, S.SKY_HORIZON)]))
        speckle(ctx, fx, fx, fw, fw * 0.5, size, 10, WHITE, 0.6, 0.6)
    else:
        fill(ctx, linear(0, fx, 0, fx + fw, [(0, SLATE_LIGHT), (1, SLATE)]))
    if ground:
        ctx.rectangle(fx, fx + fw * 0.8, fw, fw * 0.2)
        fill(ctx, linear(0, fx + fw * 0.8, 0, fx + fw, [(0, S.ROCK_LIGHT), (1, S.ROCK_DARK)]))
    inner_shadow(ctx, fx, fx, fw, fw, radius - 7, depth=6, alpha=0.45)
    ctx.restore()
    return cv, (fx, fx, fw, fw)


def pict_radio_dish(ctx, cx, cy, s):
    gy = cy + 0.62 * s
    paint_shape(ctx, lambda c: polygon(c, [(cx - 0.45 * s, gy), (cx + 0.45 * s, gy), (cx + 0.12 * s, cy - 0.05 * s),
                                           (cx - 0.12 * s, cy - 0.05 * s)]),
                linear(0, cy, 0, gy, [(0, S.BRASS), (1, S.BRASS_DARK)]), width=2.5)
    ctx.save()
    ctx.translate(cx - 0.05 * s, cy - 0.2 * s)
    ctx.rotate(-0.7)

    def dish(c):
        c.move_to(-0.75 * s, -0.05 * s)
        c.curve_to(-0.6 * s, 0.55 * s, 0.6 * s, 0.55 * s, 0.75 * s, -0.05 * s)
        c.close_path()
    paint_shape(ctx, dish, linear(0, -0.1 * s, 0, 0.5 * s, [(0, S.STEEL_LIGHT), (1, S.STEEL_DARK)]), width=2.5)
    ctx.move_to(0, 0.1 * s)
    ctx.line_to(0, -0.55 * s)
    stroke(ctx, INK, 2.4)
    circle(ctx, 0, -0.58 * s, 0.09 * s)
    fill(ctx, S.WARNING_RED)
    for r in (0.3, 0.5):
        ctx.new_sub_path()
        ctx.arc(0, -0.58 * s, r * s, -math.pi / 2 - 0.6, -math.pi / 2 + 0.6)
        stroke(ctx, S.SIGNAL_GREEN, 2.2, 0.9)
    ctx.restore()


def pict_radio_tower(ctx, cx, cy, s):
    top, base = cy - 0.8 * s, cy + 0.62 * s

    def legs(c):
        c.move_to(cx - 0.42 * s, base)
        c.line_to(cx, top)
        c.line_to(cx + 0.42 * s, base)
    paint_line(ctx, legs, S.STEEL_LIGHT, 0.09 * s, outline_w=1.4)
    for i in range(4):
        t0, t1 = 0.2 + 0.2 * i, 0.3 + 0.2 * i
        y0, y1 = top + (base - top) * t0, top + (base - top) * t1
        ctx.move_to(cx - 0.42 * s * t0, y0)
        ctx.line_to(cx + 0.42 * s * t1, y1)
        ctx.move_to(cx + 0.42 * s * t0, y0)
        ctx.line_to(cx - 0.42 * s * t1, y1)
    stroke(ctx, S.STEEL, 1.6)
    for i in range(1, 5):
        t = 0.2 * i
        y = top + (base - top) * t
        ctx.move_to(cx - 0.42 * s * t, y)
        ctx.line_to(cx + 0.42 * s * t, y)
    stroke(ctx, S.BRASS, 2)
    soft_glow(ctx, cx, top, 0.3 * s, S.WARNING_RED, 0.8)
    circle(ctx, cx, top, 0.08 * s)
    fill(ctx, S.WARNING_RED)
    for side in (-1, 1):
        for r in (0.28, 0.48, 0.68):
            ctx.new_sub_path()
            if side > 0:
                ctx.arc(cx, top + 0.05 * s, r * s, -0.5, 0.5)
            else:
                ctx.arc(cx, top + 0.05 * s, r * s, math.pi - 0.5, math.pi + 0.5)
            stroke(ctx, S.SIGNAL_GREEN, 2, 1.0 - r * 0.7)


def pict_ground_turret(ctx, cx, cy, s):
    gy = cy + 0.62 * s
    paint_shape(ctx, lambda c: rounded_rect(c, cx - 0.1 * s, cy - 0.12 * s, 0.95 * s, 0.22 * s, 0.08 * s),
                linear(0, cy - 0.12 * s, 0, cy + 0.1 * s, [(0, S.STEEL_LIGHT), (1, S.STEEL_DARK)]), width=2.4)
    ctx.rectangle(cx + 0.7 * s, cy - 0.16 * s, 0.12 * s, 0.3 * s)
    fill(ctx, S.STEEL_DARK)

    def dome(c):
        c.move_to(cx - 0.55 * s, gy - 0.25 * s)
        c.curve_to(cx - 0.55 * s, cy - 0.55 * s, cx + 0.35 * s, cy - 0.55 * s, cx + 0.35 * s, gy - 0.25 * s)
        c.close_path()
    paint_shape(ctx, dome, linear(0, cy - 0.5 * s, 0, gy, [(0, S.BRASS_LIGHT), (0.5, S.BRASS), (1, S.BRASS_DARK)]),
                width=2.4)
    paint_shape(ctx, lambda c: rounded_rect(c, cx - 0.7 * s, gy - 0.28 * s, 1.2 * s, 0.3 * s, 0.06 * s),
                linear(0, gy - 0.3 * s, 0, gy, [(0, S.STONE), (1, S.STONE_DARK)]), width=2.4)
    circle(ctx, cx - 0.1 * s, cy - 0.05 * s, 0.08 * s)
    fill(ctx, S.SIGNAL_GREEN)


def pict_air_turret(ctx, cx, cy, s):
    gy = cy + 0.62 * s
    ctx.save()
    ctx.translate(cx - 0.05 * s, cy + 0.05 * s)
    ctx.rotate(-0.75)
    for dy in (-0.2, 0.2):
        paint_shape(ctx, lambda c, dy=dy: polygon(c, [(-0.1 * s, dy * s - 0.09 * s), (0.75 * s, dy * s - 0.09 * s),
                                                      (0.98 * s, dy * s), (0.75 * s, dy * s + 0.09 * s),
                                                      (-0.1 * s, dy * s + 0.09 * s)]),
                    linear(0, dy * s - 0.1 * s, 0, dy * s + 0.1 * s, [(0, WHITE), (1, S.STEEL)]), width=2)
        circle(ctx, 0.86 * s, dy * s, 0.04 * s)
        fill(ctx, S.WARNING_RED)
    paint_shape(ctx, lambda c: rounded_rect(c, -0.45 * s, -0.32 * s, 0.75 * s, 0.64 * s, 0.1 * s),
                linear(0, -0.32 * s, 0, 0.32 * s, [(0, S.STEEL_LIGHT), (1, S.STEEL_DARK)]), width=2.4)
    ctx.restore()
    paint_shape(ctx, lambda c: polygon(c, [(cx - 0.25 * s, cy + 0.1 * s), (cx + 0.15 * s, cy + 0.1 * s),
                                           (cx + 0.35 * s, gy - 0.2 * s), (cx - 0.45 * s, gy - 0.2 * s)]),
                linear(0, cy, 0, gy, [(0, S.BRASS), (1, S.BRASS_DARK)]), width=2.4)
    paint_shape(ctx, lambda c: rounded_rect(c, cx - 0.7 * s, gy - 0.25 * s, 1.3 * s, 0.27 * s, 0.06 * s),
                linear(0, gy - 0.3 * s, 0, gy, [(0, S.STONE), (1, S.STONE_DARK)]), width=2.4)


def pict_satellite(ctx, cx, cy, s):
    ctx.save()
    ctx.translate(cx, cy + 0.15 * s)
    ctx.scale(1, 0.35)
    circle(ctx, 0, 0, 0.85 * s)
    ctx.restore()
    stroke(ctx, S.ORBIT, 2.2, 0.8)
    circle(ctx, cx - 0.05 * s, cy + 0.15 * s, 0.3 * s)
    fill(ctx, radial(cx - 0.12 * s, cy + 0.05 * s, 0.02 * s, cx, cy + 0.15 * s, 0.3 * s,
                     [(0, S.MOON), (1, S.MOON_SHADE)]))
    sx, sy = cx + 0.42 * s, cy - 0.42 * s
    ctx.save()
    ctx.translate(sx, sy)
    ctx.rotate(0.5)
    for dx in (-1, 1):
        paint_shape(ctx, lambda c, dx=dx: c.rectangle(dx * 0.2 * s - (0.42 * s if dx < 0 else 0), -0.13 * s,
                                                      0.42 * s, 0.26 * s),
                    linear(0, -0.13 * s, 0, 0.13 * s, [(0, (90, 140, 230)), (1, (30, 50, 120))]), width=2)
    for dx in (-0.41, -0.3, 0.3, 0.41):
        ctx.move_to(dx * s, -0.12 * s)
        ctx.line_to(dx * s, 0.12 * s)
    stroke(ctx, (160, 200, 255), 1, 0.8)
    paint_shape(ctx, lambda c: rounded_rect(c, -0.2 * s, -0.2 * s, 0.4 * s, 0.4 * s, 0.06 * s),
                linear(0, -0.2 * s, 0, 0.2 * s, [(0, S.BRASS_LIGHT), (1, S.BRASS_DARK)]), width=2.2)
    circle(ctx, 0, 0, 0.07 * s)
    fill(ctx, S.EYE_IRIS)
    ctx.restore()


def pict_dead_star(ctx, cx, cy, s):
    cy += 0.05 * s
    soft_glow(ctx, cx, cy, 0.95 * s, S.WARNING_RED, 0.55)
    paint_shape(ctx, lambda c: polygon(c, star_points(cx, cy, 0.9 * s, 0.5 * s, n=8, rot=0.2)),
                radial(cx, cy, 0.3 * s, cx, cy, 0.9 * s, [(0, S.FIRE_ORANGE), (1, S.FIRE_RED)]), width=2.2)
    circle(ctx, cx, cy, 0.52 * s)
    fill(ctx, INK)
    circle(ctx, cx, cy, 0.48 * s)
    fill(ctx, radial(cx - 0.15 * s, cy - 0.18 * s, 0.02 * s, cx, cy, 0.48 * s,
                     [(0, (96, 70, 110)), (0.6, (40, 26, 52)), (1, (16, 10, 22))]))
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(-0.35)
    ctx.scale(1, 0.3)
    ctx.new_sub_path()
    ctx.arc(0, 0, 0.8 * s, 0, math.pi)
    ctx.restore()
    stroke(ctx, S.ORBIT, 2.4, 0.9)
    circle(ctx, cx - 0.12 * s, cy - 0.05 * s, 0.08 * s)
    fill(ctx, S.WARNING_RED)


SINGLE_GOODS = {
    "tower_1": (pict_radio_dish, True),
    "tower_2": (pict_radio_tower, True),
    "turret_1": (pict_ground_turret, True),
    "turret_2": (pict_air_turret, True),
    "orbite_1": (pict_satellite, False),
    "orbite_2": (pict_dead_star, False),
}


def good_canbuy(name):
    pict, ground = SINGLE_GOODS[name]
    cv, (fx, fy, fw, fh) = card(GOOD_CARD, ground=ground)
    pict(cv.ctx, fx + fw / 2.0, fy + fh / 2.0 - 2, fw * 0.42)
    return cv.image()


def corner_badge(img, kind):
    """A round badge at the lower right of a card: a green tick (bought) or a padlock."""
    cv = Canvas(*img.size)
    cv.paste(img, 0, 0)
    ctx = cv.ctx
    bx, by, r = img.width - 20, img.height - 20, 15
    circle(ctx, bx, by, r + 1.5)
    fill(ctx, INK)
    if kind == "bought":
        circle(ctx, bx, by, r)
        fill(ctx, radial(bx - 4, by - 5, 1, bx, by, r, [(0, (170, 255, 150)), (0.6, S.GOOD), (1, (40, 120, 40))]))
        paint_line(ctx, lambda c: (c.move_to(bx - 7, by), c.line_to(bx - 2, by + 5.5), c.line_to(bx + 7.5, by - 5.5)),
                   WHITE, 3.6, outline_w=1.4)
    else:
        circle(ctx, bx, by, r)
        fill(ctx, radial(bx - 4, by - 5, 1, bx, by, r, [(0, (120, 116, 128)), (1, (50, 48, 56))]))
        ctx.new_sub_path()
        ctx.arc(bx, by - 2, 5, math.pi, 2 * math.pi)
        stroke(ctx, S.STEEL_LIGHT, 2.6)
        paint_shape(ctx, lambda c: rounded_rect(c, bx - 7.5, by - 2, 15, 11, 2),
                    linear(0, by - 2, 0, by + 9, [(0, S.BRASS_LIGHT), (1, S.BRASS_DARK)]), width=1.8)
        circle(ctx, bx, by + 3, 1.6)
        fill(ctx, INK)
    return cv.image()


def good_bought(name):
    img = good_canbuy(name)
    cv = Canvas(*img.size)
    cv.paste(img, 0, 0)
    rounded_rect(cv.ctx, 6, 6, img.width - 12, img.height - 12, 10)
    stroke(cv.ctx, S.SIGNAL_GREEN, 3)
    return corner_badge(cv.image(), "bought")


def good_cannot(name):
    return corner_badge(_desaturate(good_canbuy(name), 0.62), "locked")


def _register_single_goods():
    for name in SINGLE_GOODS:
        group = []
        for suffix, fn in (("canbuy", good_canbuy), ("buy", good_bought), ("cannot_buy", good_cannot)):
            path = "level/gui/upgrade/%s_%s.png" % (name, suffix)
            add(path, lambda fn=fn, name=name: fn(name))
            group.append(path)
        SAME_SIZE.append(group)


_register_single_goods()


def weapon_good(kind, full):
    cv, (fx, fy, fw, fh) = card(GOOD_CARD, ground=False)
    ctx = cv.ctx
    cx, cy = fx + fw / 2.0, fy + fh / 2.0
    if full:
        soft_glow(ctx, cx, cy, fw * 0.6, S.STAR_GLOW, 0.55)
    WEAPON_PICTS[kind](ctx, cx, cy - (4 if full else 0), fw * 0.42)
    if full:
        rounded_rect(ctx, 4, 4, cv.w - 8, cv.h - 8, 13)
        stroke(ctx, S.STAR_CORE, 2.5, 0.9)
        rounded_rect(ctx, 14, cv.h - 32, cv.w - 28, 20, 6)
        fill(ctx, INK)
        rounded_rect(ctx, 15.5, cv.h - 30.5, cv.w - 31, 17, 5)
        fill(ctx, linear(0, cv.h - 30, 0, cv.h - 13, [(0, S.WARNING_RED), (1, S.FIRE_RED)]))
        draw_text(cv, "MAX", cv.w / 2.0, cv.h - 22, 15, fill_col=WHITE, outline_w=1)
    return cv.image()


def _register_weapon_goods():
    for kind, file_kind in (("star", "star"), ("lazer", "laser"), ("meteor", "meteor")):
        plain = "level/gui/upgrade/weapon_%s.png" % file_kind
        full = "level/gui/upgrade/weapon_%s_full.png" % file_kind
        add(plain, lambda kind=kind: weapon_good(kind, False))
        add(full, lambda kind=kind: weapon_good(kind, True))
        SAME_SIZE.append([plain, full])


_register_weapon_goods()


# Tier marks: 1 empty, 2-3 filling, 4 filled, 5-8 a flash that settles (the fill animation is
# 1..8 and then 4 again).
MARK = 34


def tier_mark(n):
    cv = Canvas(MARK, MARK)
    ctx = cv.ctx
    c = MARK / 2.0
    circle(ctx, c, c, 11.5)
    fill(ctx, INK)
    circle(ctx, c, c, 10)
    fill(ctx, linear(0, c - 10, 0, c + 10, [(0, S.STEEL_LIGHT), (1, S.STEEL_DARK)]))
    circle(ctx, c, c, 7.5)
    fill(ctx, (26, 22, 30))
    inner_shadow(ctx, c - 7.5, c - 7.5, 15, 15, 7.5, depth=4, alpha=0.7)
    level = {1: 0.0, 2: 0.4, 3: 0.75}.get(n, 1.0)
    if level > 0:
        r = 7.5 * level
        circle(ctx, c, c, r)
        fill(ctx, radial(c - r * 0.35, c - r * 0.4, 0.5, c, c, r,
                         [(0, S.STAR_CORE), (0.5, S.STAR_GLOW), (1, S.BRASS_DARK)]))
    if n >= 4:
        circle(ctx, c - 2.5, c - 2.8, 2)
        fill(ctx, WHITE + (200,))
    flash = {5: (12, 0.95), 6: (14.5, 0.7), 7: (16, 0.4), 8: (16.5, 0.15)}.get(n)
    if flash:
        r, a = flash
        soft_glow(ctx, c, c, r, S.STAR_CORE, a)
        circle(ctx, c, c, r - 1)
        stroke(ctx, S.STAR_CORE, 2, a)
        paint_shape(ctx, lambda cc: polygon(cc, star_points(c, c, r * 0.95, 2.2, n=4, rot=0.3 * n)),
                    S.STAR_CORE + (int(255 * a),), outline=S.STAR_GLOW + (int(255 * a),), width=1)
    return cv.image()


def _register_tier_marks():
    group = []
    for n in range(1, 9):
        path = "level/gui/upgrade/weapon_lewel_%d.png" % n
        add(path, lambda n=n: tier_mark(n))
        group.append(path)
    SAME_SIZE.append(group)


_register_tier_marks()


def plus_button(state):
    size = 52
    cv = Canvas(size, size)
    ctx = cv.ctx
    c = size / 2.0
    pressed, disabled = state == "down", state == "deactive"
    circle(ctx, c, c, 24.5)
    fill(ctx, INK)
    circle(ctx, c, c, 22.5)
    fill(ctx, linear(0, 3, 0, 49, [(0, (170, 170, 170)), (1, (90, 90, 90))]) if disabled
         else brass_fill(3, 49, 0.72 if pressed else 1.0))
    circle(ctx, c, c, 16.5)
    fill(ctx, INK)
    face = (120, 120, 120) if disabled else (shade(S.GOOD, 0.6) if pressed else S.GOOD)
    circle(ctx, c, c, 15)
    fill(ctx, radial(c - 5, c - 6, 1, c, c, 16, [(0, shade(face, 1.35)), (0.6, face), (1, shade(face, 0.6))]))
    if pressed:
        inner_shadow(ctx, c - 15, c - 15, 30, 30, 15, depth=6, alpha=0.55)
    off = 1.5 if pressed else 0
    col = (170, 170, 170) if disabled else WHITE
    paint_line(ctx, lambda cc: (cc.move_to(c - 8, c + off), cc.line_to(c + 8, c + off),
                                cc.move_to(c, c - 8 + off), cc.line_to(c, c + 8 + off)), col, 5, outline_w=1.8)
    return cv.image()


def _register_plus():
    group = []
    for state in ("up", "down", "deactive"):
        path = "level/gui/upgrade/button_plus_%s.png" % state
        add(path, lambda state=state: plus_button(state))
        group.append(path)
    SAME_SIZE.append(group)


_register_plus()


@picture("level/gui/upgrade/skoba.png")
def pair_bracket():
    """Joins the two goods of a pair (anchored at its left middle); the arrow says 'then'."""
    w, h = 40, 26
    cv = Canvas(w, h)
    ctx = cv.ctx
    paint_shape(ctx, lambda c: rounded_rect(c, 0.5, h / 2.0 - 5, w - 1, 10, 4),
                linear(0, h / 2.0 - 5, 0, h / 2.0 + 5, [(0, S.BRASS_LIGHT), (1, S.BRASS_DARK)]), width=2)
    paint_shape(ctx, lambda c: polygon(c, [(w / 2.0 - 5, 3), (w / 2.0 + 8, h / 2.0), (w / 2.0 - 5, h - 3)]),
                linear(0, 3, 0, h - 3, [(0, S.BRASS_LIGHT), (1, S.BRASS)]), width=2.4)
    return cv.image()


@picture("level/gui/upgrade/skoba_long.png")
def tier_rail():
    """The rail of a weapon's five tier marks; the marks sit at one sixth steps of its width."""
    w, h = 260, 30
    cv = Canvas(w, h)
    ctx = cv.ctx
    paint_shape(ctx, lambda c: rounded_rect(c, 0.5, h / 2.0 - 7, w - 1, 14, 6),
                linear(0, h / 2.0 - 7, 0, h / 2.0 + 7, [(0, S.BRASS_LIGHT), (0.5, S.BRASS), (1, S.BRASS_DARK)]),
                width=2)
    ctx.rectangle(3, h / 2.0 - 1.5, w - 6, 3)
    fill(ctx, S.BRASS_DARK)
    for i in range(1, 6):
        x = w * i / 6.0
        circle(ctx, x, h / 2.0, 13.5)
        fill(ctx, INK)
        circle(ctx, x, h / 2.0, 12)
        fill(ctx, brass_fill(h / 2.0 - 12, h / 2.0 + 12))
    return cv.image()


@picture("level/gui/upgrade/shop_on_tap.png")
def selection_frame():
    size = 116
    cv = Canvas(size, size)
    ctx = cv.ctx
    rounded_rect(ctx, 4, 4, size - 8, size - 8, 18)
    stroke(ctx, S.WARNING_AMBER, 7, 0.25)
    rounded_rect(ctx, 4, 4, size - 8, size - 8, 18)
    stroke(ctx, S.STAR_CORE, 1.5, 0.8)
    L = 30
    for sx, sy in ((0, 0), (1, 0), (0, 1), (1, 1)):
        x = 3 if sx == 0 else size - 3
        y = 3 if sy == 0 else size - 3
        dx = 1 if sx == 0 else -1
        dy = 1 if sy == 0 else -1

        def corner(c, x=x, y=y, dx=dx, dy=dy):
            c.move_to(x, y + dy * L)
            c.line_to(x, y + dy * 10)
            c.curve_to(x, y, x, y, x + dx * 10, y)
            c.line_to(x + dx * L, y)
        paint_line(ctx, corner, S.WARNING_AMBER, 5, outline_w=1.6)
    return cv.image()


@picture("level/gui/upgrade/buy_icon.png")
def buy_icon():
    w, h = 84, 48
    cv = Canvas(w, h)
    ctx = cv.ctx
    rounded_rect(ctx, 1, 3, w - 2, h - 4, 18)
    fill(ctx, BLACK + (80,))
    rounded_rect(ctx, 1, 1, w - 2, h - 4, 18)
    fill(ctx, INK)
    rounded_rect(ctx, 3.5, 3.5, w - 7, h - 9, 15)
    fill(ctx, brass_fill(3, h - 6))
    rounded_rect(ctx, 7, 7, w - 14, h - 16, 12)
    fill(ctx, linear(0, 7, 0, h - 9, [(0, (170, 255, 150)), (0.5, S.GOOD), (1, (40, 130, 50))]))
    draw_text(cv, "BUY", w / 2.0, h / 2.0 - 2, 24, fill_col=WHITE, outline_w=2, shadow=(0, 1.5, BLACK, 0.5))
    return cv.image()


@picture("level/gui/upgrade/description_back.png")
def description_back():
    w, h = 330, 180
    cv = Canvas(w, h)
    ctx = cv.ctx
    rounded_rect(ctx, 4, 6, w - 6, h - 7, 16)
    fill(ctx, BLACK + (90,))
    rounded_rect(ctx, 1, 1, w - 5, h - 6, 16)
    fill(ctx, INK)
    rounded_rect(ctx, 3.5, 3.5, w - 10, h - 11, 14)
    fill(ctx, brass_fill(3, h - 7))
    rounded_rect(ctx, 8, 8, w - 19, h - 21, 10)
    fill(ctx, linear(0, 8, 0, h - 13, [(0, SLATE_LIGHT, 0.97), (1, SLATE, 0.97)]))
    for x, y in ((8, 8), (w - 11, 8), (8, h - 13), (w - 11, h - 13)):
        bolt(ctx, x, y, 2.6)
    return cv.image()


def purchase_effect(i, frames=10):
    """Frame i (0-based) of the purchase burst: a flash, an expanding ring and turning rays."""
    size = 160
    cv = Canvas(size, size)
    ctx = cv.ctx
    c = size / 2.0
    t = i / float(frames - 1)
    fade = 1.0 - 0.9 * t
    soft_glow(ctx, c, c, 30 + 50 * t, S.STAR_GLOW, 0.7 * fade)
    r = 14 + 62 * math.sqrt(t)
    circle(ctx, c, c, r)
    stroke(ctx, S.STAR_CORE, 2 + 8 * fade, 0.9 * fade)
    circle(ctx, c, c, r * 0.7)
    stroke(ctx, S.GOOD, 1.5 + 3 * fade, 0.6 * fade)
    for k in range(8):
        a = k * math.pi / 4 + t * 0.8
        r0, r1 = r * 0.35, r * (0.9 if k % 2 else 1.15)
        ctx.move_to(c + r0 * math.cos(a), c + r0 * math.sin(a))
        ctx.line_to(c + r1 * math.cos(a), c + r1 * math.sin(a))
        stroke(ctx, S.STAR_CORE, 4 * fade + 1, fade)
    core = 26 * (1.0 - t) ** 1.5
    if core > 0.5:
        paint_shape(ctx, lambda cc: polygon(cc, star_points(c, c, core, core * 0.35, n=4, rot=t)),
                    S.FIRE_WHITE + (int(255 * fade),), outline=S.STAR_GLOW + (int(255 * fade),), width=1.5)
    return cv.image()


def _register_effect():
    group = []
    for i in range(10):
        path = "level/gui/upgrade/effect_buy_%d.png" % (i + 1)
        add(path, lambda i=i: purchase_effect(i))
        group.append(path)
    SAME_SIZE.append(group)


_register_effect()


@picture("level/gui/upgrade/new_iskra.png")
def spark():
    size = 28
    cv = Canvas(size, size)
    ctx = cv.ctx
    c = size / 2.0
    soft_glow(ctx, c, c, 13, S.STAR_GLOW, 0.8)
    polygon(ctx, [(c - 13, c), (c - 2, c - 2.2), (c, c - 8), (c + 2, c - 2.2), (c + 13, c), (c + 2, c + 2.2),
                  (c, c + 8), (c - 2, c + 2.2)])
    fill(ctx, S.STAR_CORE)
    circle(ctx, c, c, 2.5)
    fill(ctx, WHITE)
    return cv.image()


UPGRADE_WINDOW = (760, 540)


@picture("level/gui/upgrade/upgrade_screen_back.png")
def upgrade_window():
    w, h = UPGRADE_WINDOW
    cv = Canvas(w, h)
    window_frame(cv, seed=64)
    # rows of goods at 0.82, 0.585 and 0.35 of the height (from the bottom)
    rows = [h - h * f for f in (0.82, 0.585, 0.35)]
    top, bottom = rows[0] - 58, rows[2] + 58
    recess(cv, 24, top, 262, bottom - top, r=16, col=SAND_MID)
    recess(cv, 292, top, 444, bottom - top, r=16, col=SAND_MID)
    ctx = cv.ctx
    for y in ((rows[0] + rows[1]) / 2.0, (rows[1] + rows[2]) / 2.0):
        for x0, x1 in ((36, 274), (304, 724)):
            ctx.move_to(x0, y)
            ctx.line_to(x1, y)
            stroke(ctx, SAND_DARK, 2, 0.9)
            ctx.move_to(x0, y + 2)
            ctx.line_to(x1, y + 2)
            stroke(ctx, SAND_LIGHT, 1, 0.8)
    # the money slot: the dollar sits at (35, 98) from the lower-left corner
    recess(cv, 20, h - 98 - 24, 214, 48, r=14, col=SAND_DARK)
    plaque(cv, w / 2.0, 24, 250, 34, "UPGRADES", 22)
    return cv.image()


# ================================================================================================
# Pause, rebuild-base and game-over windows, share buttons

@picture("level/gui/pause/pause_back.png")
def pause_window():
    w, h = 392, 180
    cv = Canvas(w, h)
    window_frame(cv, seed=11)
    # the button bay: menu (44, 90), go (192, 70), sound (274, 90), music (338, 90)
    recess(cv, 26, h - 128, w - 52, 76, r=30, col=SAND_MID)
    engraved_text(cv, "PAUSED", w / 2.0, 36, 30, col=S.LABEL_DARK_BROWN)
    return cv.image()


@picture("level/gui/rebuild_base/popup_back.png")
def rebuild_window():
    w, h = 500, 260
    cv = Canvas(w, h)
    window_frame(cv, seed=23)
    ctx = cv.ctx
    # warning stripes along the top edge: the base is down
    ctx.save()
    rounded_rect(ctx, RIM, RIM, w - 2 * RIM, 12, 6)
    ctx.clip()
    x = RIM - 12
    while x < w:
        polygon(ctx, [(x, RIM + 12), (x + 10, RIM + 12), (x + 22, RIM), (x + 12, RIM)])
        x += 20
    set_colour(ctx, S.WARNING_AMBER, 0.9)
    ctx.fill()
    ctx.restore()
    # the question is centred at (250, 205); the buttons and the bases count stand below
    recess(cv, 32, 32, w - 64, 66, r=18, col=SAND_LIGHT, alpha=0.2)
    recess(cv, 110, h - 128, 310, 84, r=40, col=SAND_MID)
    return cv.image()


@picture("level/gui/gameOver/win_lose_screen_back.png")
def game_over_window():
    w, h = 480, 440
    cv = Canvas(w, h)
    window_frame(cv, seed=37)
    # score lines from 40 below the top; "SHARE YOUR SCORE" at (60, 270) with the share
    # buttons at y = 180; the stock column at x = 360 from y = 278 down to 164 - 32
    recess(cv, 26, 36, w - 52, 118, r=16, col=SAND_MID)
    recess(cv, 26, 162, 320, 150, r=16, col=SAND_MID)
    recess(cv, 352, 154, 102, 168, r=16, col=SAND_LIGHT, alpha=0.2)
    ctx = cv.ctx
    for y in (200, 238, 276):
        ctx.move_to(362, y)
        ctx.line_to(444, y)
        stroke(ctx, SAND_DARK, 1.5, 0.7)
    recess(cv, 150, h - 120, 160, 116, r=56, col=SAND_MID)
    plaque(cv, w / 2.0, 21, 220, 32, "GAME OVER", 21)
    return cv.image()


def share_button(kind, tapped):
    size = 84
    faces = {"facebook": (59, 89, 152), "twitter": (29, 161, 242), "mail": (214, 120, 40)}
    face = faces[kind]
    if tapped:
        face = shade(face, 0.62)
    cv, (fx, fy, fw, fh) = square_button(size, [(0, shade(face, 1.3)), (0.6, face), (1, shade(face, 0.65))],
                                         "pressed" if tapped else "normal", radius=18)
    ctx = cv.ctx
    cx, cy = fx + fw / 2.0, fy + fh / 2.0 + (1.5 if tapped else 0)
    col = (222, 222, 222) if tapped else WHITE
    if kind == "facebook":
        draw_text(cv, "f", cx + 2, cy + 3, 58, kind="black", fill_col=col, outline_w=2)
    elif kind == "twitter":
        _bird(ctx, cx, cy, fw * 0.36, col)
    else:
        def envelope(c):
            rounded_rect(c, cx - 0.75 * fw / 2, cy - 0.5 * fw / 2.6, 0.75 * fw, 0.5 * fw, 4)
        paint_shape(ctx, envelope, col, width=3)
        ctx.move_to(cx - 0.75 * fw / 2 + 3, cy - 0.5 * fw / 2.6 + 3)
        ctx.line_to(cx, cy + 3)
        ctx.line_to(cx + 0.75 * fw / 2 - 3, cy - 0.5 * fw / 2.6 + 3)
        stroke(ctx, INK, 2.4)
    return cv.image()


def _bird(ctx, cx, cy, s, col):
    """A small round songbird in flight (our own drawing, not a logo)."""
    def body(c):
        c.move_to(cx - 0.95 * s, cy - 0.1 * s)
        c.curve_to(cx - 0.55 * s, cy + 0.75 * s, cx + 0.6 * s, cy + 0.7 * s, cx + 0.75 * s, cy - 0.3 * s)
        c.line_to(cx + 1.0 * s, cy - 0.45 * s)
        c.line_to(cx + 0.72 * s, cy - 0.52 * s)
        c.curve_to(cx + 0.6 * s, cy - 0.85 * s, cx + 0.2 * s, cy - 0.85 * s, cx + 0.1 * s, cy - 0.5 * s)
        c.curve_to(cx - 0.2 * s, cy - 0.95 * s, cx - 0.7 * s, cy - 0.85 * s, cx - 0.55 * s, cy - 0.2 * s)
        c.close_path()
    paint_shape(ctx, body, col, width=3)
    circle(ctx, cx + 0.45 * s, cy - 0.45 * s, 0.08 * s)
    fill(ctx, INK)


def _register_share():
    for kind in ("facebook", "twitter", "mail"):
        normal = "level/gui/gameOver/share_%s.png" % kind
        tapped = "level/gui/gameOver/share_%s_tap.png" % kind
        add(normal, lambda kind=kind: share_button(kind, False))
        add(tapped, lambda kind=kind: share_button(kind, True))
        SAME_SIZE.append([normal, tapped])


_register_share()


# ================================================================================================
# Achievements window

ACHIEVEMENTS_WINDOW = (780, 560)
# Icon positions (from the lower-left corner) where the window lays out its 16 icons.
ACHIEVEMENT_SLOTS = [(695, 206)] + [(x, y) for x in (87, 210, 330, 450, 572) for y in (450, 331, 206)]
MEDAL = 96


def medal(kind, tier):
    """An achievement icon: a bronze, silver or gold medallion with the category's symbol."""
    size = MEDAL
    cv = Canvas(size, size)
    ctx = cv.ctx
    c = size / 2.0
    metals = {1: ((236, 170, 120), (176, 104, 56), (104, 58, 30)),
              2: ((244, 246, 250), (176, 184, 196), (100, 108, 122)),
              3: (S.BRASS_LIGHT, S.BRASS, S.BRASS_DARK),
              4: ((255, 200, 120), S.FIRE_ORANGE, S.FIRE_RED)}
    hi, mid, lo = metals[tier]
    gear_path(ctx, c, c, 46, 41, 16, 0.1)
    stroke(ctx, INK, 3)
    gear_path(ctx, c, c, 46, 41, 16, 0.1)
    fill(ctx, linear(0, 2, 0, size - 2, [(0, hi), (0.5, mid), (1, lo)]))
    circle(ctx, c, c, 37)
    fill(ctx, INK)
    circle(ctx, c, c, 34.5)
    fill(ctx, radial(c - 10, c - 12, 2, c, c, 36, [(0, SLATE_LIGHT), (1, SLATE)]))
    s = 22
    if kind == "boss":
        _robot_head(ctx, c, c + 2, s)
    elif kind == "gold":
        for dx, dy in ((-9, 9), (9, 9), (0, -4)):
            circle(ctx, c + dx, c + dy, 11.5)
            fill(ctx, INK)
            circle(ctx, c + dx, c + dy, 10)
            fill(ctx, radial(c + dx - 3, c + dy - 3, 1, c + dx, c + dy, 10, [(0, S.BRASS_LIGHT), (1, S.BRASS_DARK)]))
            draw_text(cv, "$", c + dx, c + dy, 13, fill_col=S.BRASS_DARK)
    elif kind == "kill":
        for r in (17, 9):
            circle(ctx, c, c, r)
            stroke(ctx, INK, 6)
            circle(ctx, c, c, r)
            stroke(ctx, S.WARNING_RED, 3)
        for a in range(4):
            ang = a * math.pi / 2
            ctx.move_to(c + 11 * math.cos(ang), c + 11 * math.sin(ang))
            ctx.line_to(c + 25 * math.cos(ang), c + 25 * math.sin(ang))
        stroke(ctx, INK, 6)
        for a in range(4):
            ang = a * math.pi / 2
            ctx.move_to(c + 12 * math.cos(ang), c + 12 * math.sin(ang))
            ctx.line_to(c + 24 * math.cos(ang), c + 24 * math.sin(ang))
        stroke(ctx, S.STEEL_LIGHT, 3)
        circle(ctx, c, c, 3)
        fill(ctx, S.WARNING_RED)
    elif kind == "upgrade":
        gear_path(ctx, c, c + 4, 18, 14, 9, 0)
        stroke(ctx, INK, 3)
        gear_path(ctx, c, c + 4, 18, 14, 9, 0)
        fill(ctx, S.STEEL)
        circle(ctx, c, c + 4, 6)
        fill(ctx, SLATE)
        icon_up(ctx, c, c - 4, 22, S.GOOD)
    elif kind == "wave":
        for k in range(3):
            y = c - 12 + k * 11
            def wave(cc, y=y):
                cc.move_to(c - 22, y)
                for j in range(4):
                    x0 = c - 22 + j * 11
                    cc.curve_to(x0 + 3, y - 6, x0 + 8, y - 6, x0 + 11, y)
            paint_line(ctx, wave, S.ORBIT if k != 1 else S.LASER_LOW, 4, outline_w=1.5)
    elif kind == "annihilator":
        paint_shape(ctx, lambda cc: polygon(cc, star_points(c, c, 27, 14, n=12, rot=0.1)),
                    radial(c, c, 0, c, c, 27, [(0, S.FIRE_WHITE), (0.45, S.FIRE_YELLOW), (1, S.FIRE_RED)]), width=2.4)
        pict_bomb(ctx, c, c + 2, 15, burst=False)
    for k in range(tier if tier < 4 else 0):
        x = c + (k - (tier - 1) / 2.0) * 11
        paint_shape(ctx, lambda cc, x=x: polygon(cc, star_points(x, size - 13, 5.5, 2.4)), S.STAR_GLOW, width=1.6)
    circle(ctx, c - 12, c - 16, 9)
    fill(ctx, radial(c - 12, c - 16, 0, c - 12, c - 16, 9, [(0, WHITE, 0.25), (1, WHITE, 0.0)]))
    return cv.image()


def _robot_head(ctx, cx, cy, s):
    paint_shape(ctx, lambda c: rounded_rect(c, cx - 0.8 * s, cy - 0.6 * s, 1.6 * s, 1.2 * s, 0.25 * s),
                linear(0, cy - 0.6 * s, 0, cy + 0.6 * s, [(0, S.STEEL_LIGHT), (1, S.RUST)]), width=2.4)
    for dx in (-0.38, 0.38):
        circle(ctx, cx + dx * s, cy - 0.12 * s, 0.2 * s)
        fill(ctx, INK)
        circle(ctx, cx + dx * s, cy - 0.12 * s, 0.13 * s)
        fill(ctx, S.WARNING_RED)
    ctx.rectangle(cx - 0.45 * s, cy + 0.22 * s, 0.9 * s, 0.18 * s)
    fill(ctx, INK)
    for dx in (-0.25, 0, 0.25):
        ctx.rectangle(cx + dx * s - 0.04 * s, cy + 0.22 * s, 0.08 * s, 0.18 * s)
    fill(ctx, S.STEEL_LIGHT)
    paint_shape(ctx, lambda c: polygon(c, [(cx - 0.7 * s, cy - 0.6 * s), (cx - 0.5 * s, cy - 1.0 * s),
                                           (cx - 0.25 * s, cy - 0.72 * s), (cx, cy - 1.05 * s),
                                           (cx + 0.25 * s, cy - 0.72 * s), (cx + 0.5 * s, cy - 1.0 * s),
                                           (cx + 0.7 * s, cy - 0.6 * s)]), S.BRASS, width=2)


def _register_medals():
    group = []
    for kind in ("boss", "gold", "kill", "upgrade", "wave"):
        for tier in (1, 2, 3):
            path = "level/gui/achievements/acive_%s_%d.png" % (kind, tier)
            add(path, lambda kind=kind, tier=tier: medal(kind, tier))
            group.append(path)
    add("level/gui/achievements/achive_annihilator.png", lambda: medal("annihilator", 4))
    group.append("level/gui/achievements/achive_annihilator.png")
    SAME_SIZE.append(group)


_register_medals()


ACHIEVE_BAR = (280, 40)


def _register_achievement_bar():
    w, h = ACHIEVE_BAR
    group = []
    for i in range(3):
        path = "level/gui/achievements/timer_achive_back_%d.png" % (i + 1)
        # the loop plays 2, 3, 1: file 2 carries the first glint position
        add(path, lambda i=i: bar_back(w, h, (i + 2) % 3, 3))
        group.append(path)
    path = "level/gui/achievements/timer_achive_front.png"
    add(path, lambda: bar_fill(w, h, [(0, S.STAR_CORE), (0.5, S.BRASS), (1, S.BRASS_DARK)]))
    SAME_SIZE.append(group + [path])


_register_achievement_bar()


# The achievements window prints its labels in (232, 216, 165); this is what lies behind them.
ACHIEVEMENT_LABEL = (232, 216, 165)
ACHIEVEMENT_PLATE = (44, 38, 46)


@picture("level/gui/achievements/acivements_back.png")
def achievements_window():
    """Parchment like every other window; its labels are printed light, so the header strip and
    the description line are dark slate plates set into the stone."""
    w, h = ACHIEVEMENTS_WINDOW
    cv = Canvas(w, h)
    window_frame(cv, interior="sand", seed=51)
    ctx = cv.ctx
    # header strip: "WIN PROGRESS" at (35, h - 28), the bar centred at h - 45
    recess(cv, 24, 20, w - 48, 48, r=14, col=ACHIEVEMENT_PLATE, alpha=0.5, rim_alpha=0.5)
    # the sockets the 16 icons sit in; an icon not yet won is invisible, its socket stays
    for x, y in ACHIEVEMENT_SLOTS:
        sy = h - y
        circle(ctx, x, sy, 47)
        fill(ctx, radial(x, sy, 30, x, sy, 47, [(0, shade(SAND_DARK, 0.9)), (1, SAND_DARK)]))
        inner_shadow(ctx, x - 47, sy - 47, 94, 94, 47, depth=10, alpha=0.45)
        circle(ctx, x, sy, 47)
        stroke(ctx, S.BRASS_DARK, 2, 0.9)
        ctx.save()
        ctx.set_dash([4, 7])
        circle(ctx, x, sy, 40)
        stroke(ctx, S.BRASS_DARK, 1.2, 0.5)
        ctx.restore()
    # description line centred at (w / 2, 135), close button at (w / 2, 62)
    recess(cv, 40, h - 152, w - 80, 36, r=14, col=ACHIEVEMENT_PLATE, alpha=0.5, rim_alpha=0.5)
    recess(cv, w / 2.0 - 62, h - 122, 124, 116, r=56, col=SAND_DARK, alpha=0.4, rim_alpha=0.5)
    return cv.image()


# ================================================================================================
# Words: intro, wave-clear banners

def word_picture(w, h, lines, px, gradient=BRASS_TEXT, spark_col=None, seed=0):
    """Big outlined lettering on a transparent canvas; a few sparks around it if spark_col."""
    cv = Canvas(w, h)
    ctx = cv.ctx
    if spark_col:
        rnd = random.Random(seed)
        for _ in range(7):
            x, y = rnd.uniform(0.05, 0.95) * w, rnd.uniform(0.1, 0.9) * h
            r = rnd.uniform(6, 12)
            if abs(y - h / 2.0) < h * 0.22 and 0.12 * w < x < 0.88 * w:
                continue
            paint_shape(ctx, lambda c, x=x, y=y, r=r: polygon(c, star_points(x, y, r, r * 0.4, n=4)),
                        spark_col, width=1.5)
    text = "\n".join(lines)
    title_text(cv, text, w / 2.0, h / 2.0, px, gradient=gradient, max_width=w - 24)
    return cv.image()


FIRE_TEXT = [(0.0, S.FIRE_YELLOW), (0.55, S.FIRE_ORANGE), (1.0, S.FIRE_RED)]
INSANE_TEXT = [(0.0, (255, 170, 150)), (0.5, S.WARNING_RED), (1.0, (120, 10, 20))]
GREEN_TEXT = [(0.0, (210, 255, 170)), (0.55, S.GOOD), (1.0, (30, 120, 40))]

add("intro/ready.png", lambda: word_picture(420, 150, ["READY"], 108))
add("intro/go.png", lambda: word_picture(300, 170, ["GO!"], 132, gradient=GREEN_TEXT, spark_col=S.STAR_GLOW, seed=3))
add("intro/survive_as_long.png", lambda: word_picture(720, 130, ["SURVIVE AS LONG"], 80))
add("intro/as_you_can.png", lambda: word_picture(540, 130, ["AS YOU CAN!"], 80))
add("level/gui/clear.png", lambda: word_picture(560, 140, ["WAVE CLEAR!"], 88, spark_col=S.STAR_GLOW, seed=5))
add("level/gui/well_done.png", lambda: word_picture(560, 140, ["WELL DONE!"], 92, spark_col=S.STAR_CORE, seed=7))
add("level/gui/now_harder.png", lambda: word_picture(620, 150, ["NOW HARDER!"], 92, gradient=FIRE_TEXT,
                                                     spark_col=S.FIRE_YELLOW, seed=9))
add("level/gui/now_insane.png", lambda: word_picture(620, 150, ["NOW INSANE!"], 96, gradient=INSANE_TEXT,
                                                     spark_col=S.FIRE_ORANGE, seed=11))


# ================================================================================================
# Scenery shared by the loading screen and the main menu

def dusk_sky(ctx, w, h, horizon, seed):
    ctx.rectangle(0, 0, w, h)
    fill(ctx, linear(0, 0, 0, horizon, [(0, S.SKY_TOP), (0.62, S.SKY_MID), (1, S.SKY_HORIZON)]))
    rnd = random.Random(seed)
    for _ in range(int(w * horizon / 2600)):
        x, y = rnd.random() * w, rnd.random() * horizon * 0.55
        circle(ctx, x, y, rnd.uniform(0.6, 1.8))
        set_colour(ctx, WHITE, rnd.uniform(0.35, 0.9))
        ctx.fill()
    for k in range(5):
        cy = horizon * rnd.uniform(0.3, 0.75)
        cx = rnd.random() * w
        for j in range(5):
            ctx.save()
            ctx.translate(cx + (j - 2) * 60 * (h / 600.0), cy + rnd.uniform(-10, 10))
            ctx.scale(rnd.uniform(80, 140) * (h / 600.0), rnd.uniform(14, 24) * (h / 600.0))
            circle(ctx, 0, 0, 1)
            ctx.restore()
            set_colour(ctx, mix(S.SKY_MID, S.SKY_HORIZON, 0.55), 0.28)
            ctx.fill()


def hills(ctx, w, h, base_y, seed, col, amp, step):
    rnd = random.Random(seed)
    ctx.move_to(0, h)
    ctx.line_to(0, base_y)
    x = 0.0
    y = base_y
    while x < w + step:
        nx = x + step * rnd.uniform(0.6, 1.4)
        ny = base_y - rnd.uniform(0, amp)
        ctx.curve_to(x + (nx - x) * 0.5, y, x + (nx - x) * 0.5, ny, nx, ny)
        x, y = nx, ny
    ctx.line_to(w, h)
    ctx.close_path()
    fill(ctx, col)


def moon_with_eye(ctx, cx, cy, r, look=0.4):
    soft_glow(ctx, cx, cy, r * 1.6, S.MOON, 0.35)
    circle(ctx, cx, cy, r)
    fill(ctx, radial(cx - r * 0.35, cy - r * 0.35, r * 0.1, cx, cy, r, [(0, S.MOON), (0.75, S.MOON_SHADE), (1, S.MOON_CRATER)]))
    for dx, dy, cr in ((-0.45, -0.3, 0.16), (0.35, 0.45, 0.12), (-0.2, 0.55, 0.09), (0.5, -0.4, 0.08)):
        circle(ctx, cx + dx * r, cy + dy * r, cr * r)
        set_colour(ctx, S.MOON_CRATER, 0.8)
        ctx.fill()
    ex, ey = cx + math.cos(look) * r * 0.5, cy - math.sin(look) * r * 0.5
    circle(ctx, ex, ey, r * 0.3)
    fill(ctx, INK)
    circle(ctx, ex, ey, r * 0.26)
    fill(ctx, S.EYE_WHITE)
    circle(ctx, ex + r * 0.06, ey - r * 0.04, r * 0.15)
    fill(ctx, S.EYE_IRIS)
    circle(ctx, ex + r * 0.08, ey - r * 0.05, r * 0.07)
    fill(ctx, S.EYE_PUPIL)
    circle(ctx, ex - r * 0.02, ey - r * 0.11, r * 0.04)
    fill(ctx, WHITE)


def robot_silhouette(ctx, x, ground, s, col, kind):
    """A marching robot shape standing on the ground line at x (s: height scale)."""
    ctx.save()
    ctx.translate(x, ground)
    ctx.scale(s, s)
    if kind == 0:      # walker
        rounded_rect(ctx, -18, -62, 36, 30, 6)
        rounded_rect(ctx, -10, -76, 20, 14, 4)
        ctx.rectangle(-16, -32, 8, 32)
        ctx.rectangle(8, -32, 8, 32)
        ctx.rectangle(18, -56, 22, 6)
    elif kind == 1:    # tall shooter
        rounded_rect(ctx, -22, -90, 44, 40, 8)
        ctx.rectangle(-6, -100, 4, 12)
        ctx.rectangle(-20, -50, 10, 50)
        ctx.rectangle(10, -50, 10, 50)
        ctx.rectangle(22, -80, 30, 8)
    else:              # helicopter drone
        rounded_rect(ctx, -26, -150, 52, 22, 10)
        ctx.rectangle(-34, -160, 68, 3)
        ctx.rectangle(-2, -160, 4, 10)
    fill(ctx, col)
    ctx.restore()


def gearfall_title(cv, cx, top, width, px1, px2):
    """The game's name in two lines, brass lettering on a dark outline."""
    used = title_text(cv, "GEARFALL", cx, top, px1, max_width=width, anchor="ma")
    title_text(cv, "SIEGE", cx, top + used * 0.98, px2, gradient=FIRE_TEXT, max_width=width * 0.8, anchor="ma")


# The loading picture is scaled to the screen's width and centred, so a wider screen crops its
# top and bottom; everything that must be read stays inside the rows a 2.2 : 1 screen still shows.
LOADING_WIDEST = 2.2
LOADING_SAFE_ROWS = (int(math.ceil((S.SCREEN_H - S.SCREEN_W / LOADING_WIDEST) / 2)),
                     int((S.SCREEN_H + S.SCREEN_W / LOADING_WIDEST) / 2))


@picture("Loading_screen.png")
def loading_screen():
    w, h = S.SCREEN_W, S.SCREEN_H
    top, bottom = LOADING_SAFE_ROWS
    ground_h = 130
    cv = Canvas(w, h)
    ctx = cv.ctx
    horizon = h - ground_h - 40
    dusk_sky(ctx, w, h, horizon + 40, seed=101)
    moon_with_eye(ctx, 250, 230, 92)
    hills(ctx, w, h, horizon + 10, 7, mix(S.SKY_MID, S.ROCK_DARK, 0.6), 40, 90)
    for i, (x, k) in enumerate(((640, 0), (720, 1), (820, 0), (905, 2), (960, 1))):
        robot_silhouette(ctx, x, horizon + 34, 0.8, mix(S.ROCK_DARK, S.SKY_MID, 0.2), k)
    ctx.rectangle(0, h - ground_h - 6, w, ground_h + 6)
    fill(ctx, linear(0, h - ground_h - 6, 0, h, [(0, S.ROCK), (1, S.ROCK_DARK)]))
    speckle(ctx, 0, h - ground_h, w, ground_h, 5, 1300, S.ROCK_LIGHT, 0.35, 1.6)
    gearfall_title(cv, w * 0.62, top + 14, 520, 100, 110)
    # the loading bar
    bx, bw, bh = w / 2.0 - 210, 420, 34
    by = bottom - 16 - bh
    rounded_rect(ctx, bx, by, bw, bh, bh / 2.0)
    fill(ctx, INK)
    rounded_rect(ctx, bx + 3, by + 3, bw - 6, bh - 6, bh / 2.0 - 3)
    fill(ctx, brass_fill(by, by + bh))
    rounded_rect(ctx, bx + 8, by + 8, bw - 16, bh - 16, (bh - 16) / 2.0)
    fill(ctx, (30, 26, 36))
    for i in range(12):
        x = bx + 14 + i * 33
        paint_shape(ctx, lambda c, x=x: polygon(c, [(x, by + 10), (x + 18, by + 10), (x + 26, by + bh - 10),
                                                     (x + 8, by + bh - 10)]),
                    S.WARNING_AMBER if i % 2 == 0 else S.BRASS_LIGHT, width=1)
    draw_text(cv, "LOADING...", w / 2.0, by - 24, 30, fill_col=S.TEXT, outline_w=3, shadow=(0, 2, BLACK, 0.5))
    return cv.image()


MENU_BACK = (1536, 900)
# What must show beside the menu's panel and turning orb, as boxes (left, top, right, bottom) in
# picture pixels, with the narrowest screen shape each must survive: the moon even on 4 : 3, where
# the orb leaves little more than the corners, the base and the robot line from 16 : 9 on.
MENU_KEY_CONTENT = {"moon": ((170, 98, 260, 188), 4 / 3.0), "base": ((62, 462, 212, 646), 16 / 9.0),
                    "robots": ((1310, 548, 1530, 646), 16 / 9.0)}


@picture("main_menu/main_menu_back.jpg")
def main_menu_back():
    # The menu scales this picture to cover the screen (the larger of the two side ratios) and
    # centres it, so wide phones crop its top and bottom and 4 : 3 tablets its sides; the scene
    # is composed around the centre, inside what both crops leave.
    w, h = MENU_BACK
    cv = Canvas(w, h)
    ctx = cv.ctx
    ground = 640
    dusk_sky(ctx, w, h, ground, seed=202)
    moon_with_eye(ctx, 215, 143, 45, look=-0.3)
    hills(ctx, w, h, ground - 40, 11, mix(S.SKY_MID, S.ROCK_DARK, 0.45), 70, 120)
    hills(ctx, w, h, ground, 12, mix(S.SKY_MID, S.ROCK_DARK, 0.75), 40, 80)
    for x, k, sc in ((1340, 0, 1.0), (1405, 1, 1.0), (1465, 0, 0.9), (1500, 2, 1.0), (1420, 2, 0.8)):
        robot_silhouette(ctx, x, ground + 6, sc, mix(S.ROCK_DARK, BLACK, 0.3), k)
    # the player's base on the left
    bx = 70
    paint_shape(ctx, lambda c: (c.rectangle(bx, ground - 120, 80, 126), c.rectangle(bx + 80, ground - 70, 60, 76)),
                linear(0, ground - 120, 0, ground, [(0, S.STONE), (1, S.STONE_DARK)]), width=3)
    for x in range(bx, bx + 80, 20):
        ctx.rectangle(x + 2, ground - 134, 14, 16)
    fill(ctx, S.STONE)
    paint_shape(ctx, lambda c: polygon(c, [(bx - 6, ground - 120), (bx + 40, ground - 176), (bx + 86, ground - 120)]),
                brass_fill(ground - 176, ground - 120), width=3)
    for x, y in ((bx + 20, ground - 90), (bx + 48, ground - 90), (bx + 100, ground - 46)):
        rounded_rect(ctx, x, y, 12, 18, 5)
        fill(ctx, S.WARNING_AMBER)
    ctx.rectangle(0, ground, w, h - ground)
    fill(ctx, linear(0, ground, 0, h, [(0, S.ROCK), (1, S.ROCK_DARK)]))
    speckle(ctx, 0, ground, w, h - ground, 9, 2500, S.ROCK_LIGHT, 0.35, 1.8)
    # falling stars crossing the sky towards the robots
    for k, (x, y) in enumerate(((1270, 150), (1390, 250), (1480, 130))):
        ctx.move_to(x - 140, y - 70)
        ctx.line_to(x, y)
        stroke(ctx, S.STAR_GLOW, 3, 0.5)
        paint_shape(ctx, lambda c, x=x, y=y: polygon(c, star_points(x, y, 14, 6)), S.STAR_CORE, width=2)
    return cv.image()


MENU_PANEL = (760, 600)


@picture("main_menu/main_menu_second_back.png")
def main_menu_panel():
    """The central panel: the buttons stand on its right half with their labels to their left,
    the title and the moon emblem on its left."""
    w, h = MENU_PANEL
    cv = Canvas(w, h)
    window_frame(cv, seed=77, radius=34)
    ctx = cv.ctx
    recess(cv, 34, 34, 300, 250, r=22, col=SLATE_LIGHT, alpha=0.5, rim_alpha=0.3)
    ctx.save()
    rounded_rect(ctx, 34, 34, 300, 250, 22)
    ctx.clip()
    ctx.rectangle(34, 34, 300, 250)
    fill(ctx, linear(0, 34, 0, 284, [(0, S.SKY_TOP), (0.7, S.SKY_MID), (1, S.SKY_HORIZON)]))
    speckle(ctx, 34, 34, 300, 120, 3, 40, WHITE, 0.7, 0.8)
    ctx.restore()
    inner_shadow(ctx, 34, 34, 300, 250, 22, depth=12, alpha=0.5)
    gearfall_title(cv, 184, 62, 270, 62, 74)
    # two meshing gears under the title: brass and steel
    for gx, gy, r, teeth, phase, metal in ((128, 430, 74, 14, 0.0, "brass"), (222, 488, 46, 9, 0.2, "steel")):
        gear_path(ctx, gx, gy, r, r * 0.83, teeth, phase)
        stroke(ctx, INK, 4)
        gear_path(ctx, gx, gy, r, r * 0.83, teeth, phase)
        if metal == "brass":
            fill(ctx, linear(gx - r, gy - r, gx + r, gy + r, [(0, S.BRASS_LIGHT), (0.5, S.BRASS), (1, S.BRASS_DARK)]))
        else:
            fill(ctx, linear(gx - r, gy - r, gx + r, gy + r, [(0, S.STEEL_LIGHT), (0.5, S.STEEL), (1, S.STEEL_DARK)]))
        circle(ctx, gx, gy, r * 0.55)
        stroke(ctx, INK, 3, 0.6)
        circle(ctx, gx, gy, r * 0.22)
        fill(ctx, INK)
        circle(ctx, gx, gy, r * 0.14)
        fill(ctx, S.STEEL_LIGHT if metal == "brass" else S.BRASS)
    moon_with_eye(ctx, 128, 430, 30, look=0.6)
    return cv.image()


@picture("main_menu/Dusk_Orb_menu.png")
def dusk_orb():
    """A great dusk-lit cog that turns slowly behind the panel; its rim shows around it."""
    size = 960
    cv = Canvas(size, size)
    ctx = cv.ctx
    c = size / 2.0
    soft_glow(ctx, c, c, 478, S.SKY_HORIZON, 0.4)
    gear_path(ctx, c, c, 470, 430, 40, 0)
    stroke(ctx, INK, 6)
    gear_path(ctx, c, c, 470, 430, 40, 0)
    fill(ctx, radial(c, c, 380, c, c, 470, [(0, S.BRASS_DARK), (0.6, S.BRASS), (1, S.BRASS_LIGHT)]))
    circle(ctx, c, c, 412)
    fill(ctx, INK)
    circle(ctx, c, c, 404)
    fill(ctx, radial(c, c - 120, 40, c, c, 404, [(0, S.SKY_HORIZON), (0.55, S.SKY_MID), (1, S.SKY_TOP)]))
    for i in range(24):
        a = i * math.pi / 12
        ctx.move_to(c + 180 * math.cos(a), c + 180 * math.sin(a))
        ctx.line_to(c + 396 * math.cos(a + 0.06), c + 396 * math.sin(a + 0.06))
        ctx.line_to(c + 396 * math.cos(a - 0.06), c + 396 * math.sin(a - 0.06))
        ctx.close_path()
    set_colour(ctx, S.STAR_GLOW, 0.18)
    ctx.fill()
    for i in range(40):
        a = (i + 0.5) * 2 * math.pi / 40
        bolt(ctx, c + 421 * math.cos(a), c + 421 * math.sin(a), 6, a)
    circle(ctx, c, c, 170)
    fill(ctx, radial(c - 40, c - 50, 10, c, c, 170, [(0, S.FIRE_YELLOW), (0.6, S.FIRE_ORANGE), (1, S.RUST)]))
    return cv.image()


# ================================================================================================
# Tutorial. Each picture is placed by its anchor next to what it explains (the moon, a robot, a
# button, the upgrade window); the comments give, in picture pixels from the top-left, where that
# thing lands, so the pointers aim at it and its spot stays clear.

def tutorial_picture(w, h, panel, title, body, pointers=(), rings=(), boxes=(), extra=None,
                     title_px=34, body_px=24):
    cv = Canvas(w, h)
    ctx = cv.ctx
    if extra:
        extra(cv)
    # pointers start under the panel, so they seem to come out of it
    for p in pointers:
        arrow(ctx, *p[:4], bend=p[4] if len(p) > 4 else 0.0)
    x, y, pw, ph = panel
    callout(cv, x, y, pw, ph, title, body, title_px=title_px, body_px=body_px)
    for cx, cy, r in rings:
        target_ring(ctx, cx, cy, r)
    for bx, by, bw, bh in boxes:
        target_box(ctx, bx, by, bw, bh)
    return cv.image()


def _curved_arrows_around(cx, cy, r, a0, a1):
    """An arc with heads at both ends (for 'move to aim'); angles in radians, clockwise."""
    def draw(cv):
        ctx = cv.ctx
        paint_line(ctx, lambda c: (c.new_sub_path(), c.arc(cx, cy, r, a0, a1)), S.WARNING_AMBER, 9, outline_w=2.5)
        for a, sign in ((a0, -1), (a1, 1)):
            px, py = cx + r * math.cos(a), cy + r * math.sin(a)
            tx, ty = -math.sin(a) * sign, math.cos(a) * sign
            nx, ny = math.cos(a), math.sin(a)
            paint_shape(ctx, lambda c, px=px, py=py, tx=tx, ty=ty, nx=nx, ny=ny: polygon(c, [
                (px + tx * 22, py + ty * 22), (px + nx * 14, py + ny * 14), (px - nx * 14, py - ny * 14)]),
                S.WARNING_AMBER, width=5)
    return draw


def finger(frame):
    """Frame 1-6 of the 'hold to shoot' finger: it comes down, presses, rings spread, it lifts."""
    w, h = 120, 172
    cv = Canvas(w, h)
    ctx = cv.ctx
    tip_x, tip_y = 54.0, 140.0
    lift = {1: 26, 2: 12, 3: 0, 4: 0, 5: 0, 6: 8}[frame]
    rings = {3: [(10, 0.9)], 4: [(20, 0.8), (8, 0.9)], 5: [(32, 0.55), (20, 0.8)], 6: [(44, 0.25), (32, 0.5)]}
    for r, a in rings.get(frame, []):
        ctx.save()
        ctx.translate(tip_x, tip_y + 8)
        ctx.scale(1, 0.45)
        circle(ctx, 0, 0, r)
        ctx.restore()
        stroke(ctx, S.WARNING_AMBER, 4, a)
    if frame >= 3:
        soft_glow(ctx, tip_x, tip_y + 6, 16, S.STAR_CORE, 0.8 if frame < 6 else 0.4)
    ty = tip_y - lift
    skin = linear(tip_x - 30, 0, tip_x + 50, 0, [(0, (255, 226, 198)), (1, (222, 168, 134))])

    def hand(c):
        rounded_rect(c, tip_x - 12, ty - 74, 24, 80, 12)                   # index finger
        rounded_rect(c, tip_x - 16, ty - 112, 60, 56, 20)                  # palm
        for k in range(3):                                                 # curled fingers
            rounded_rect(c, tip_x + 10 + k * 0.5, ty - 66 + k * 2 - 14 * (2 - k), 34, 17, 8.5)
        c.save()                                                           # thumb
        c.translate(tip_x - 14, ty - 86)
        c.rotate(0.5)
        rounded_rect(c, -9, -6, 18, 40, 9)
        c.restore()
    paint_shape(ctx, hand, skin, width=4)
    for k in range(3):
        ctx.move_to(tip_x + 18, ty - 66 + k * 2 - 14 * (2 - k) + 17)
        ctx.line_to(tip_x + 40, ty - 66 + k * 2 - 14 * (2 - k) + 17)
    stroke(ctx, (184, 128, 100), 1.6)
    rounded_rect(ctx, tip_x - 7.5, ty - 16, 15, 15, 6)
    fill(ctx, (255, 240, 232))
    rounded_rect(ctx, tip_x - 7.5, ty - 16, 15, 15, 6)
    stroke(ctx, (190, 140, 110), 1.2)
    ctx.move_to(tip_x - 8, ty - 40)
    ctx.line_to(tip_x + 4, ty - 40)
    stroke(ctx, (184, 128, 100), 1.6)
    return cv.image()


def _register_tutorial():
    T = "tutorial/"
    # Screen 0.1: left edge at the moon's centre, the moon at 62 % of the height from the bottom.
    add(T + "1_hold_to_shoot.png", lambda: tutorial_picture(
        560, 180, (150, 12, 400, 156), "HOLD TO SHOOT",
        "Keep a finger anywhere on the screen and the moon keeps firing.",
        pointers=[(190, 68, 94, 68)]))
    group = []
    for i in range(1, 7):
        path = T + "1_touch_%d.png" % i
        add(path, lambda i=i: finger(i))
        group.append(path)
    SAME_SIZE.append(group)
    # Screen 0.2: the moon's centre is 10 % of the width left of the picture, at 63 % height.
    add(T + "1_move_to_aim.png", lambda: tutorial_picture(
        540, 180, (104, 12, 426, 156), "MOVE TO AIM",
        "Slide your finger around: the moon's eye turns to follow it.",
        extra=_curved_arrows_around(-54, 67, 118, -0.62, 0.62)))
    # Screen 2: the robot stands at 88 % of the width, 21 % of the height from the bottom.
    add(T + "2_destroy.png", lambda: tutorial_picture(
        480, 280, (8, 8, 352, 140), "DESTROY THEM!",
        "Robots march on your base. Shoot this one down!",
        rings=[(422, 221, 48)], pointers=[(300, 120, 382, 196, -14)]))
    # Screen 3: the base's centre at 22 % of the width, 38 % of the height from the bottom.
    add(T + "2_protect.png", lambda: tutorial_picture(
        560, 300, (236, 10, 316, 150), "PROTECT YOUR BASE",
        "Every robot that reaches it knocks off hit points.",
        rings=[(123, 186, 100)], pointers=[(300, 120, 212, 160)]))
    # Screen 4: anchored at its lower right; the upgrade button at (90.6 %, 15 % from the bottom).
    add(T + "3_click_to_upgrade.png", lambda: tutorial_picture(
        440, 260, (8, 8, 346, 150), "TAP TO UPGRADE",
        "You have earned money. Spend it on more power!",
        rings=[(399, 221, 38)], pointers=[(300, 130, 368, 194, -8)]))
    # Screen 5: anchored at its right middle; the star's plus button at 90 % of the width.
    add(T + "3_click_to_upgrade_star.png", lambda: tutorial_picture(
        460, 160, (6, 8, 340, 144), "UPGRADE THE STAR FALL",
        "Tap plus to buy its next tier.", title_px=28,
        rings=[(414, 80, 33)], pointers=[(320, 80, 378, 80)]))
    # Screen 6: anchored at its bottom middle; the go button's centre at (52 %, 15.3 % from the bottom).
    add(T + "3_back_game.png", lambda: tutorial_picture(
        420, 300, (10, 8, 400, 136), "BACK TO THE BATTLE",
        "Tap here when you are done shopping.",
        pointers=[(218, 120, 218, 194)]))
    # Screen 7: the left edge is the shooting line, the bottom the ground.
    def distance_line(cv):
        ctx = cv.ctx
        ctx.save()
        ctx.set_dash([16, 10])
        ctx.move_to(5, 300)
        ctx.line_to(5, 20)
        stroke(ctx, INK, 9)
        ctx.move_to(5, 300)
        ctx.line_to(5, 20)
        stroke(ctx, S.WARNING_RED, 5)
        ctx.restore()
    add(T + "7_distance.png", lambda: tutorial_picture(
        560, 300, (40, 16, 510, 176), "SHOOTING DISTANCE",
        "Gunners open fire on your base once they cross this line. Stop them before they get here!",
        extra=distance_line, pointers=[(300, 250, 20, 250)]))
    # Screen 8: anchored at its bottom middle on the bottom of the wave bar (150 x 36).
    add(T + "8_boss.png", lambda: tutorial_picture(
        460, 270, (10, 8, 440, 160), "BOSS WAVE!",
        "The bar now shows the boss's health. Bring it down!",
        boxes=[(144, 226, 172, 42)], pointers=[(230, 140, 230, 220)]))
    # Screens 9 and 10: the new weapon button at (12.5 %, 19.4 % from the bottom). A tap on it
    # only closes the screen, so the words ask for a second tap to pick the weapon.
    for name, title, weapon in (("4_laser_use", "NEW: LASER RAY", "laser"),
                                ("5_meteor_use", "NEW: METEOR SHOWER", "meteors")):
        add(T + name + ".png", lambda title=title, weapon=weapon: tutorial_picture(
            500, 270, (112, 8, 384, 158), title,
            "Tap the button to close this, then tap it again to use the %s." % weapon, title_px=30,
            rings=[(62, 218, 37)], pointers=[(170, 140, 97, 192, 10)]))
    # Screens 9.1 and 9.2: the left edge at the moon's centre (21 % and 82 % from the bottom).
    def beam(y0, y1):
        def draw(cv):
            ctx = cv.ctx
            ctx.move_to(80, y0)
            ctx.line_to(560, y1)
            stroke(ctx, S.LASER_HIGH, 16, 0.35)
            ctx.move_to(80, y0)
            ctx.line_to(560, y1)
            stroke(ctx, S.LASER_HIGH, 7)
            ctx.move_to(80, y0)
            ctx.line_to(560, y1)
            stroke(ctx, WHITE, 2.5)
            for k, x in enumerate((300, 390, 480)):
                y = y0 + (y1 - y0) * (x - 80) / 480.0
                soft_glow(ctx, x, y, 18, S.LASER_HIGH, 0.9)
        return draw
    add(T + "4_laser_1.png", lambda: tutorial_picture(
        560, 220, (110, 8, 442, 146), "LASER RAY",
        "Hold your finger down: the ray burns for as long as you hold.",
        extra=beam(174, 196)))
    add(T + "4_laser_2.png", lambda: tutorial_picture(
        560, 220, (110, 64, 442, 148), None,
        "It cuts through a whole row of robots. The first ones in its path take the most damage.",
        extra=beam(40, 40), body_px=25))
    # Screens 10.1 and 10.2: standing on the ground in the middle of the screen.
    def meteor_scene(with_light):
        def draw(cv):
            ctx = cv.ctx
            if with_light:
                ctx.rectangle(470, 0, 60, 240)
                # The first tiers' warning light is amber (level/weapons/weapon_meteor_lvl1_light.png).
                fill(ctx, linear(470, 0, 530, 0, [(0, S.WARNING_AMBER, 0.0), (0.5, S.WARNING_AMBER, 0.45),
                                                  (1, S.WARNING_AMBER, 0.0)]))
                pict_meteor(ctx, 500, 190, 34)
            else:
                for x in (420, 500):
                    soft_glow(ctx, x, 228, 40, S.FIRE_ORANGE, 0.8)
                    paint_shape(ctx, lambda c, x=x: polygon(c, star_points(x, 226, 30, 14, n=9)),
                                S.FIRE_YELLOW, width=3)
        return draw
    add(T + "5_meteor_1.png", lambda: tutorial_picture(
        600, 240, (10, 8, 440, 170), "METEOR SHOWER",
        "Aim at the ground: the meteors fall where the amber light shines.", extra=meteor_scene(True)))
    add(T + "5_meteor_2.png", lambda: tutorial_picture(
        600, 240, (10, 8, 380, 170), None,
        "Meteors crush ground robots only. Upgrade the shower for more and bigger rocks.",
        extra=meteor_scene(False), body_px=25))
    # Screen 11: the screen's lower-left corner; the weapon buttons stand along its bottom.
    add(T + "6_weapon_switch.png", lambda: tutorial_picture(
        540, 300, (10, 8, 520, 160), "SWITCH WEAPONS",
        "Tap the star, the meteor or the laser at any time to change your weapon.",
        boxes=[(4, 228, 214, 70)], pointers=[(110, 150, 110, 222)]))
    # Screen 12: the auto-turret good at (12.5 %, 46 % from the bottom).
    add(T + "11_buy_turrets_1.png", lambda: tutorial_picture(
        480, 240, (126, 8, 346, 196), "BUY THE AUTO-TURRET",
        "Tap it, then tap BUY. It shoots ground robots for you.", title_px=28,
        rings=[(60, 130, 56)], pointers=[(180, 124, 122, 128)]))
    # Screens 12.2 and 12.3: anchored at the line between the window's two halves.
    add(T + "11_base_grade_2.png", lambda: tutorial_picture(
        400, 190, (44, 10, 348, 170), "BASE UPGRADES",
        "Regeneration, turrets and moon power. Buy the first of a pair to open the second.",
        title_px=30, body_px=24, pointers=[(90, 95, 6, 95)]))
    add(T + "11_weapon_grade_3.png", lambda: tutorial_picture(
        380, 190, (8, 10, 326, 170), "WEAPON UPGRADES",
        "Every weapon has five tiers. Each tier hits harder.",
        title_px=30, body_px=24, pointers=[(290, 95, 374, 95)]))
    # Screen 13: the screen's top-left corner; 10 % of the picture is off the screen on each side.
    def torpedo(cv):
        ctx = cv.ctx
        x, y = 470, 92
        ctx.save()
        ctx.translate(x, y)
        paint_shape(ctx, lambda c: (rounded_rect(c, -9, -26, 18, 46, 9)),
                    linear(-9, 0, 9, 0, [(0, S.STEEL_LIGHT), (1, S.STEEL_DARK)]), width=3)
        paint_shape(ctx, lambda c: polygon(c, [(-9, -20), (-17, -34), (17, -34), (9, -20)]), S.RUST, width=3)
        circle(ctx, 0, 12, 3.5)
        fill(ctx, S.WARNING_RED)
        ctx.restore()
        arrow(ctx, x, 128, x, 184, width=7, head=18, col=S.WARNING_RED)
    add(T + "9_aware.png", lambda: tutorial_picture(
        520, 230, (60, 30, 360, 190), "BE AWARE!",
        "Torpedoes drop from the sky right onto your base. Shoot them down before they land!",
        extra=torpedo, body_px=23))
    # Screen 14: the armageddon button at (72 % of its width, 18 % of its width + half its
    # height from the bottom) = (45, 42) from the lower left.
    add(T + "10_time_to_kill.png", lambda: tutorial_picture(
        520, 260, (100, 8, 410, 166), "TIME TO KILL!",
        "The armageddon wipes every robot off the screen. Tap it when things get hot.",
        rings=[(45, 218, 38)], pointers=[(170, 150, 83, 200, 12)]))


_register_tutorial()


# ================================================================================================
# Output

def own_paths(manifest=MANIFEST):
    """The picture paths of assets.tsv that this module draws."""
    paths = []
    with open(manifest, encoding="utf-8") as f:
        next(f)
        for line in f:
            path = line.rstrip("\n").split("\t")[0]
            if path.startswith(OWN_PREFIXES) or path in OWN_FILES:
                paths.append(path)
    return paths


def save(img, target):
    target.parent.mkdir(parents=True, exist_ok=True)
    if target.suffix.lower() == ".jpg":
        img.convert("RGB").save(target, "JPEG", quality=90, optimize=True)
    else:
        img.save(target, "PNG", optimize=True)


def check_registry(listed):
    missing = sorted(set(listed) - set(PICTURES))
    extra = sorted(set(PICTURES) - set(listed))
    if missing or extra:
        raise SystemExit("interface: drawing table and assets.tsv disagree\n  not drawn: %s\n"
                         "  not listed: %s" % (missing, extra))


def check_sizes(sizes):
    bad = []
    for group in SAME_SIZE:
        got = {p: sizes[p] for p in group}
        if len(set(got.values())) != 1:
            bad.append(got)
    if bad:
        raise SystemExit("interface: frames or states of one picture differ in size: %s" % bad)


def generate(assets_dir: pathlib.Path) -> None:
    """Draws every interface picture into assets_dir and checks the set and the frame sizes."""
    assets_dir = pathlib.Path(assets_dir)
    listed = own_paths()
    check_registry(listed)
    sizes = {}
    for path in listed:
        img = PICTURES[path]()
        sizes[path] = img.size
        save(img, assets_dir / path)
    check_sizes(sizes)
    print("interface: %d pictures written to %s" % (len(sizes), assets_dir))


if __name__ == "__main__":
    if len(sys.argv) > 2:
        sys.exit("usage: interface.py [ASSETS_DIR]")
    generate(pathlib.Path(sys.argv[1]) if len(sys.argv) == 2 else HERE.parent.parent / "assets")
