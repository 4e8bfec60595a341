"""The program's icon, in the freedesktop hicolor sizes, made from the game's own moon pictures.

The moon with its turning eye and first satellite ring sits on a rounded tile of the level's night
sky. One 512-pixel master is drawn and scaled down, so every size shows the same picture.

    /usr/bin/python3 tools/assetgen/icons.py [assets_dir [icon_dir]]

It reads level/moon/ from assets_dir (run the battle module first) and writes
icon_dir/<N>x<N>/gearfall.png, by default into host/desktop/linux/icons/, which the install copies
into share/icons/hicolor/ and the program shows as its window icon.
"""

import pathlib
import sys

from PIL import Image, ImageDraw

try:
    from . import style
except ImportError:
    import style

HERE = pathlib.Path(__file__).resolve().parent
ICON_DIR = HERE.parent.parent / "host" / "desktop" / "linux" / "icons"
SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
MASTER = 512


def sky_tile(size):
    """A rounded square filled with the sky's gradient from its top colour to its middle one."""
    gradient = Image.new("RGBA", (1, size))
    for y in range(size):
        t = y / (size - 1)
        gradient.putpixel((0, y), tuple(round(a + (b - a) * t) for a, b in zip(style.SKY_TOP, style.SKY_MID)) + (255,))
    gradient = gradient.resize((size, size), Image.NEAREST)
    mask = Image.new("L", (size, size), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, size - 1, size - 1), radius=size // 6, fill=255)
    tile = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    tile.paste(gradient, (0, 0), mask)
    return tile


def paste_centred(canvas, picture, width):
    scaled = picture.resize((width, round(picture.height * width / picture.width)), Image.LANCZOS)
    canvas.alpha_composite(scaled, ((canvas.width - scaled.width) // 2, (canvas.height - scaled.height) // 2))


def master_icon(assets_dir):
    moon_dir = pathlib.Path(assets_dir) / "level" / "moon"
    with Image.open(moon_dir / "moon_satelite_1.png") as ring, Image.open(moon_dir / "moon.png") as moon, \
            Image.open(moon_dir / "moon_eye.png") as eye:
        icon = sky_tile(MASTER)
        # The pictures keep their proportions from the level: ring 244, moon 156, eye 72 pixels.
        paste_centred(icon, ring.convert("RGBA"), round(MASTER * 0.94))
        paste_centred(icon, moon.convert("RGBA"), round(MASTER * 0.94 * 156 / 244))
        paste_centred(icon, eye.convert("RGBA"), round(MASTER * 0.94 * 72 / 244))
    return icon


def generate(assets_dir, icon_dir=ICON_DIR):
    icon = master_icon(assets_dir)
    for size in SIZES:
        target = pathlib.Path(icon_dir) / ("%dx%d" % (size, size)) / "gearfall.png"
        target.parent.mkdir(parents=True, exist_ok=True)
        picture = icon if size == MASTER else icon.resize((size, size), Image.LANCZOS)
        picture.save(target, "PNG")


if __name__ == "__main__":
    assets = sys.argv[1] if len(sys.argv) > 1 else str(HERE.parent.parent / "assets")
    generate(assets, sys.argv[2] if len(sys.argv) > 2 else ICON_DIR)
