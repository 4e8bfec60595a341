#!/usr/bin/env python3
"""Contact sheets of the asset pictures: one PNG per folder, every picture with its name and size.

Usage: /usr/bin/python3 tools/assetgen/contact_sheet.py [out_dir] [--assets DIR]

out_dir defaults to build/contact-sheets/ and DIR to assets/, both in the repository. Each sheet
is named after its folder ("level__gui__upgrade.png"; the root folder is "_root.png"). Pictures
are shrunk to fit a cell, never enlarged, over a checkerboard that shows their transparency.
"""

import argparse
import pathlib
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = pathlib.Path(__file__).resolve().parent
REPO = HERE.parent.parent
FONT = pathlib.Path("/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Regular.ttf")
TITLE_FONT = pathlib.Path("/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Bold.ttf")

CELL = 200          # thumbnail box
LABEL_H = 34        # room for the name and the size under each thumbnail
PAD = 12
COLUMNS = 6
BACKGROUND = (36, 34, 42)
CHECK_A, CHECK_B = (170, 170, 176), (120, 120, 128)


def load_font(path, size):
    try:
        return ImageFont.truetype(str(path), size)
    except OSError:
        return ImageFont.load_default()


def checkerboard(w, h, square=8):
    board = Image.new("RGB", (w, h), CHECK_A)
    draw = ImageDraw.Draw(board)
    for y in range(0, h, square):
        for x in range((y // square) % 2 * square, w, 2 * square):
            draw.rectangle([x, y, x + square - 1, y + square - 1], fill=CHECK_B)
    return board


def thumbnail(path):
    with Image.open(path) as src:
        src.load()
        size = src.size
        img = src.convert("RGBA")
    scale = min(1.0, CELL / float(img.width), CELL / float(img.height))
    if scale < 1.0:
        img = img.resize((max(1, round(img.width * scale)), max(1, round(img.height * scale))),
                         Image.LANCZOS)
    tile = checkerboard(img.width, img.height)
    tile.paste(img, (0, 0), img)
    return tile, size


def fit_label(draw, text, font, width):
    if draw.textlength(text, font=font) <= width:
        return text
    while text and draw.textlength("…" + text, font=font) > width:
        text = text[1:]
    return "…" + text


def sheet(folder_name, files, out_path):
    font = load_font(FONT, 14)
    title_font = load_font(TITLE_FONT, 22)
    rows = (len(files) + COLUMNS - 1) // COLUMNS
    cols = min(COLUMNS, len(files))
    w = PAD + cols * (CELL + PAD)
    title_h = 44
    h = title_h + PAD + rows * (CELL + LABEL_H + PAD)
    page = Image.new("RGB", (max(w, 420), h), BACKGROUND)
    draw = ImageDraw.Draw(page)
    draw.text((PAD, 10), "%s  (%d pictures)" % (folder_name, len(files)), font=title_font,
              fill=(240, 230, 200))
    for i, path in enumerate(files):
        col, row = i % COLUMNS, i // COLUMNS
        x0 = PAD + col * (CELL + PAD)
        y0 = title_h + PAD + row * (CELL + LABEL_H + PAD)
        draw.rectangle([x0 - 1, y0 - 1, x0 + CELL, y0 + CELL], outline=(70, 68, 80))
        try:
            tile, size = thumbnail(path)
            page.paste(tile, (x0 + (CELL - tile.width) // 2, y0 + (CELL - tile.height) // 2))
            info = "%d x %d" % size
        except OSError as err:
            info = "unreadable: %s" % err
        draw.text((x0, y0 + CELL + 3), fit_label(draw, path.name, font, CELL), font=font,
                  fill=(230, 226, 214))
        draw.text((x0, y0 + CELL + 18), info, font=font, fill=(160, 156, 150))
    out_path.parent.mkdir(parents=True, exist_ok=True)
    page.save(out_path, "PNG")


def pictures_by_folder(assets):
    folders = {}
    for path in sorted(assets.rglob("*")):
        if path.is_file() and path.suffix.lower() in (".png", ".jpg", ".jpeg"):
            folders.setdefault(path.parent.relative_to(assets), []).append(path)
    return folders


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out_dir", nargs="?", default=str(REPO / "build" / "contact-sheets"))
    parser.add_argument("--assets", default=str(REPO / "assets"))
    args = parser.parse_args(argv)
    assets = pathlib.Path(args.assets)
    out = pathlib.Path(args.out_dir)
    folders = pictures_by_folder(assets)
    if not folders:
        print("contact_sheet: no pictures under %s" % assets, file=sys.stderr)
        return 1
    for folder, files in folders.items():
        name = "_root" if str(folder) == "." else str(folder).replace("/", "__")
        sheet(str(folder) if str(folder) != "." else "(root)", files, out / (name + ".png"))
    total = sum(len(f) for f in folders.values())
    print("contact_sheet: %d sheets, %d pictures, in %s" % (len(folders), total, out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
