"""Mock-ups of screens at phone shapes, built from the generated pictures and fonts.

The HUD's counters are dark brown text drawn straight on level/ground.png, so whether they read
depends on the strip's art at the spot the layout puts them. Mockup places them as the game does
(the ground strip stretched to the screen's width and scaled by the level scale L vertically,
every HUD sprite scaled by L) and measures each counter's contrast against what lies behind it.
menu_screen and loading_screen show what the main menu (background scaled to cover, panel and
orb over it) and the loading picture (scaled to the width, centred) leave visible.

    /usr/bin/python3 tools/assetgen/mockups.py assets /tmp/mockups   # PNGs, and the HUD's ratios
"""

import pathlib
import sys

from PIL import Image

MONEY_COLOUR = (97, 76, 59)
STOCK_COLOUR = (105, 87, 64)
SCREENS = ((1024, 600), (1280, 720), (2340, 1080), (1024, 768))
# The interface pictures whose sizes place the counters.
LAYOUT_PICTURES = (
    "level/gui/weapons/button_weapon_star_on.png", "level/gui/weapons/button_weapon_meteor_on.png",
    "level/gui/weapons/button_weapon_lazer_on.png", "level/gui/weapons/hud_button_armageddon_active.png",
    "gui/buttons/pause_4.png", "gui/buttons/upgrade_4.png", "level/gui/waveProgress/timer_back_1.png",
    "level/gui/shop/bonus_icons/bonus_tower.png", "level/gui/shop/bonus_icons/bonus_shild.png",
)


def relative_luminance(rgb):
    def channel(v):
        v /= 255.0
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(v) for v in rgb[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((relative_luminance(a), relative_luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


class BitmapFont:
    """The few BMFont facts a label's layout needs: glyph boxes, advances and kernings."""

    def __init__(self, fnt_path):
        self.path = pathlib.Path(fnt_path)
        self.chars, self.kernings = {}, {}
        for line in self.path.read_text(encoding="ascii").splitlines():
            tag, _, rest = line.partition(" ")
            fields = dict(part.split("=", 1) for part in rest.split() if "=" in part)
            if tag == "common":
                self.line_height = int(fields["lineHeight"])
            elif tag == "page":
                self.page = Image.open(self.path.parent / fields["file"].strip('"')).convert("RGBA")
            elif tag == "char":
                self.chars[int(fields["id"])] = {k: int(v) for k, v in fields.items()}
            elif tag == "kerning":
                self.kernings[(int(fields["first"]), int(fields["second"]))] = int(fields["amount"])

    def glyphs(self, text):
        """(char record, pen x) of each character, pen x from the line's left edge."""
        x, out, prev = 0, [], None
        for ch in map(ord, text):
            x += self.kernings.get((prev, ch), 0)
            out.append((self.chars[ch], x))
            x += self.chars[ch]["xadvance"]
            prev = ch
        return out, x

    def width(self, text):
        return self.glyphs(text)[1]


class Mockup:
    """One screen: the stretched ground strip with the HUD's counters placed and drawn on it."""

    def __init__(self, assets, w, h):
        self.assets = pathlib.Path(assets)
        self.w, self.h = w, h
        with Image.open(self.assets / "level/ground.png") as g:
            self.ground = g.convert("RGB")
        gw, gh = self.ground.size
        self.L = h * 0.15 / gh if w / 1024.0 > h / 600.0 else w / float(gw)
        self.G = gh * self.L
        self.big = BitmapFont(self.assets / "fonts/impact64.fnt")
        self.small = BitmapFont(self.assets / "fonts/impact32.fnt")
        self.background = Image.new("RGB", (w, h), (0, 0, 0))
        self.background.paste(self.ground.resize((w, max(1, round(self.G))), Image.BICUBIC),
                              (0, h - max(1, round(self.G))))
        self.labels = self.layout()

    def size(self, rel, scale=1.0):
        with Image.open(self.assets / rel) as im:
            return im.size[0] * scale * self.L, im.size[1] * scale * self.L

    def right_of(self, x, width_left, rel):
        own = self.size(rel)[0]
        return x + width_left / 2 + 10 * self.L + own / 2, own

    def layout(self):
        """The counters as (name, font, text, scale, colour, left x, centre y) in y-up points."""
        L, y = self.L, 0.4 * self.G
        star_w = self.size("level/gui/weapons/button_weapon_star_on.png")[0]
        x, w = 10 * L + star_w / 2, star_w
        for rel in ("level/gui/weapons/button_weapon_meteor_on.png",
                    "level/gui/weapons/button_weapon_lazer_on.png",
                    "level/gui/weapons/hud_button_armageddon_active.png"):
            x, w = self.right_of(x, w, rel)
        armageddon_x, armageddon_w = x, w
        pause_w = self.size("gui/buttons/pause_4.png")[0]
        pause_x = self.w - pause_w / 2 - 20 * L
        upgrade_w = self.size("gui/buttons/upgrade_4.png", 0.62)[0]
        upgrade_x = pause_x - pause_w / 2 - 10 * L - upgrade_w / 2
        bar_w = self.size("level/gui/waveProgress/timer_back_1.png")[0]
        bar_x = upgrade_x - upgrade_w / 2 - 20 * L - bar_w / 2
        money_scale = 0.6 * L
        money_x = bar_x - bar_w / 2 - 20 * L - self.big.width("000000   ") * money_scale
        labels = [("money", self.big, "999999", money_scale, MONEY_COLOUR, money_x, y)]
        icon_w = self.size("level/gui/shop/bonus_icons/bonus_tower.png")[0]
        icon_x = armageddon_x + armageddon_w / 2 + icon_w
        for name, icon in (("bases", "bonus_tower"), ("shields", "bonus_shild")):
            rel = "level/gui/shop/bonus_icons/%s.png" % icon
            with Image.open(self.assets / rel) as im:
                unscaled_w = im.size[0]
            label_x = icon_x + 0.4 * unscaled_w
            labels.append((name, self.small, "88", L, STOCK_COLOUR, label_x, y - 5))
            icon_x = label_x + self.small.width("00     ") * L + self.size(rel)[0]
        return labels

    def ink_box(self, label):
        """The label's glyph boxes united, in image pixels (y down)."""
        _name, font, text, scale, _colour, left, cy = label
        top = self.h - (cy + font.line_height * scale / 2)
        glyphs, _ = font.glyphs(text)
        boxes = [(left + (pen + c["xoffset"]) * scale, top + c["yoffset"] * scale,
                  left + (pen + c["xoffset"] + c["width"]) * scale,
                  top + (c["yoffset"] + c["height"]) * scale) for c, pen in glyphs]
        return (int(min(b[0] for b in boxes)), int(min(b[1] for b in boxes)),
                int(round(max(b[2] for b in boxes))), int(round(max(b[3] for b in boxes))))

    def worst_contrast(self, label):
        """The lowest contrast between the label's colour and any strip pixel under its glyphs."""
        box = self.ink_box(label)
        pixels = self.background.crop(box).getdata()
        return min(contrast(label[4], p) for p in pixels)

    def render(self):
        """The strip with the counters drawn in their colours (for looking at)."""
        out = self.background.convert("RGBA")
        for _name, font, text, scale, colour, left, cy in self.labels:
            top = self.h - (cy + font.line_height * scale / 2)
            glyphs, _ = font.glyphs(text)
            for c, pen in glyphs:
                glyph = font.page.crop((c["x"], c["y"], c["x"] + c["width"], c["y"] + c["height"]))
                size = (max(1, round(c["width"] * scale)), max(1, round(c["height"] * scale)))
                alpha = glyph.getchannel("A").resize(size, Image.BICUBIC)
                ink = Image.new("RGBA", size, colour + (255,))
                ink.putalpha(alpha)
                out.alpha_composite(ink, (int(round(left + (pen + c["xoffset"]) * scale)),
                                          int(round(top + c["yoffset"] * scale))))
        return out.crop((0, self.h - int(round(self.G)) - 10, self.w, self.h))


def menu_screen(assets, w, h):
    """The main menu's background, orb and panel on a w x h screen."""
    assets = pathlib.Path(assets)
    out = Image.new("RGBA", (w, h), (0, 0, 0, 255))
    with Image.open(assets / "main_menu/main_menu_back.jpg") as back:
        k = max(w / back.width, h / back.height)
        scaled = back.convert("RGBA").resize((round(back.width * k), round(back.height * k)), Image.BICUBIC)
    out.alpha_composite(scaled, (round((w - scaled.width) / 2), round((h - scaled.height) / 2)))
    with Image.open(assets / "main_menu/main_menu_second_back.png") as panel:
        panel_scale = 0.79 * h / panel.height
    # the orb turns behind the panel; both are scaled alike and centred
    for rel in ("main_menu/Dusk_Orb_menu.png", "main_menu/main_menu_second_back.png"):
        with Image.open(assets / rel) as im:
            part = im.convert("RGBA").resize((round(im.width * panel_scale), round(im.height * panel_scale)),
                                             Image.BICUBIC)
        out.alpha_composite(part, (round((w - part.width) / 2), round((h - part.height) / 2)))
    return out


def loading_screen(assets, w, h):
    """The loading picture, scaled to the screen's width and centred, over black."""
    out = Image.new("RGBA", (w, h), (0, 0, 0, 255))
    with Image.open(pathlib.Path(assets) / "Loading_screen.png") as im:
        k = w / im.width
        scaled = im.convert("RGBA").resize((w, round(im.height * k)), Image.BICUBIC)
    out.alpha_composite(scaled, (0, round((h - scaled.height) / 2)))
    return out


def main(argv):
    assets = pathlib.Path(argv[1] if len(argv) > 1 else "assets")
    out = pathlib.Path(argv[2]) if len(argv) > 2 else None
    for w, h in SCREENS:
        m = Mockup(assets, w, h)
        print("%dx%d L=%.3f: %s" % (w, h, m.L, ", ".join(
            "%s %.2f:1" % (label[0], m.worst_contrast(label)) for label in m.labels)))
        if out:
            out.mkdir(parents=True, exist_ok=True)
            m.render().save(out / ("hud_%dx%d.png" % (w, h)))
            menu_screen(assets, w, h).convert("RGB").save(out / ("menu_%dx%d.png" % (w, h)))
            loading_screen(assets, w, h).convert("RGB").save(out / ("loading_%dx%d.png" % (w, h)))
    if out:
        loading_screen(assets, 2200, 1000).convert("RGB").save(out / "loading_2200x1000.png")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
