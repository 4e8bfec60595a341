"""Checks of the battle pictures and the bitmap fonts, on a fresh run of both generators.

    /usr/bin/python3 -m unittest discover -s tools/assetgen -p 'test_battle_fonts.py'
"""

import pathlib
import shutil
import tempfile
import unittest

from PIL import Image, ImageChops, ImageStat

import battle
import fonts
import mockups

REPO_ASSETS = pathlib.Path(__file__).resolve().parents[2] / "assets"


def parse_fnt(path):
    """BMFont text format: a list of (tag, {key: value}) with numbers as ints."""
    rows = []
    for line in path.read_text(encoding="ascii").splitlines():
        tag, *fields = line.split(" ")
        values = {}
        rest = " ".join(fields)
        while rest:
            key, _, rest = rest.partition("=")
            if rest.startswith('"'):
                value, _, rest = rest[1:].partition('"')
            else:
                value, _, rest = rest.partition(" ")
                value = [int(v) for v in value.split(",")] if "," in value else int(value)
            values[key.strip()] = value
            rest = rest.strip()
        rows.append((tag, values))
    return rows


class GeneratedAssets(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.out = pathlib.Path(cls.tmp.name)
        battle.generate(cls.out)
        fonts.generate(cls.out)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def open(self, rel):
        with Image.open(self.out / rel) as im:
            return im.convert("RGBA")

    def test_hud_counters_read_against_the_ground_strip_at_every_screen_shape(self):
        # The buttons and icons that place the counters come from the interface generator, whose
        # own checks keep the committed copies current.
        for rel in mockups.LAYOUT_PICTURES:
            (self.out / rel).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy(REPO_ASSETS / rel, self.out / rel)
        for w, h in mockups.SCREENS:
            mockup = mockups.Mockup(self.out, w, h)
            for label in mockup.labels:
                with self.subTest(screen="%dx%d" % (w, h), counter=label[0]):
                    x0, y0, x1, y1 = mockup.ink_box(label)
                    self.assertTrue(0 <= x0 < x1 <= w and h - mockup.G <= y0 < y1 <= h, (x0, y0, x1, y1))
                    self.assertGreaterEqual(mockup.worst_contrast(label), 4.5)

    def test_shield_plate_clears_the_hit_point_digits(self):
        # The base prints its hit points centred 0.45 of a small-font line above its foot and the
        # shield node sits 30 points up with the plate's canvas centred on it.
        small = mockups.BitmapFont(self.out / "fonts/impact32.fnt")
        digit = small.chars[ord("0")]
        hp_top = 0.45 * small.line_height + small.line_height / 2 - digit["yoffset"] - 1
        plate = self.open("level/base/shild.png")
        alpha = plate.getchannel("A")
        lowest = max(y for y in range(plate.size[1]) if any(alpha.getpixel((x, y)) > 16 for x in range(plate.size[0])))
        plate_bottom = 30 + plate.size[1] / 2 - (lowest + 1)
        self.assertGreater(plate_bottom, hp_top)

    def test_frames_of_each_animation_share_one_canvas(self):
        for name, frames in battle.ANIMATIONS.items():
            with self.subTest(animation=name):
                sizes = {frame: self.open(frame).size for frame in frames}
                self.assertEqual(len(set(sizes.values())), 1, sizes)

    def test_pictures_the_layout_measures(self):
        # The ground sets the level scale: 1 on the 1024 x 600 design screen.
        self.assertEqual(self.open("level/ground.png").size, (1024, 90))
        # The armageddon flash uses pixel.png with no colour, so it must be white and opaque.
        pixel = self.open("pixel.png")
        self.assertEqual((pixel.size, pixel.getpixel((0, 0))), ((1, 1), (255, 255, 255, 255)))
        self.assertEqual((self.out / "level/sky.jpg").read_bytes()[:3], b"\xff\xd8\xff", "sky.jpg is not a JPEG")

    def test_scrolling_pictures_tile_without_a_seam(self):
        def row(im, y):
            return im.crop((0, y, im.width, y + 1))

        def col(im, x):
            return im.crop((x, 0, x + 1, im.height)).transpose(Image.Transpose.ROTATE_90)

        for rel, line in (("level/sky.jpg", row), ("level/clouds.png", col)):
            with self.subTest(picture=rel):
                im = self.open(rel)
                last = (im.height if line is row else im.width) - 1
                # Where the picture meets its next copy, the jump may not exceed that between neighbours inside it.
                inner = max(ImageStat.Stat(ImageChops.difference(line(im, 0), line(im, 1))).mean)
                seam = max(ImageStat.Stat(ImageChops.difference(line(im, last), line(im, 0))).mean)
                self.assertLess(seam, inner + 3, (seam, inner))

    def test_fonts_parse_and_glyphs_lie_on_their_page(self):
        for stem, (line_height, _, _) in fonts.FONTS.items():
            with self.subTest(font=stem):
                rows = parse_fnt(self.out / "fonts" / (stem + ".fnt"))
                tags = [t for t, _ in rows]
                common = dict(rows)["common"]
                page = dict(rows)["page"]
                self.assertEqual(tags[:4], ["info", "common", "page", "chars"])
                self.assertEqual((common["lineHeight"], common["pages"]), (line_height, 1))
                picture = self.open("fonts/" + page["file"])
                self.assertEqual(picture.size, (common["scaleW"], common["scaleH"]))
                chars = [v for t, v in rows if t == "char"]
                self.assertEqual(sorted(c["id"] for c in chars), list(range(32, 127)))
                self.assertEqual(dict(rows)["chars"]["count"], len(chars))
                boxes = []
                for c in chars:
                    box = (c["x"], c["y"], c["x"] + c["width"], c["y"] + c["height"])
                    self.assertTrue(0 <= box[0] <= box[2] <= picture.width and 0 <= box[1] <= box[3] <= picture.height, c)
                    self.assertGreater(c["xadvance"], 0, c)
                    if c["id"] != 32:
                        self.assertIsNotNone(picture.crop(box).getchannel("A").getbbox(), "glyph %d is empty" % c["id"])
                        for other in boxes:
                            overlap = min(box[2], other[2]) > max(box[0], other[0]) and min(box[3], other[3]) > max(box[1], other[1])
                            self.assertFalse(overlap, (c, other))
                        boxes.append(box)
                # Capitals sit inside the line, not above or below it.
                cap = next(c for c in chars if c["id"] == ord("H"))
                self.assertTrue(0 <= cap["yoffset"] and cap["yoffset"] + cap["height"] <= common["base"] + 3, cap)
                kern = dict(rows)["kernings"]["count"]
                self.assertEqual(kern, tags.count("kerning"))

    def test_plain_glyphs_are_white_and_stroked_ones_are_outlined(self):
        for stem, (_, _, stroke) in fonts.FONTS.items():
            with self.subTest(font=stem):
                rows = parse_fnt(self.out / "fonts" / (stem + ".fnt"))
                picture = self.open("fonts/" + dict(rows)["page"]["file"])
                o = next(v for t, v in rows if t == "char" and v["id"] == ord("O"))
                glyph = picture.crop((o["x"], o["y"], o["x"] + o["width"], o["y"] + o["height"]))
                solid = [p[:3] for p in glyph.getdata() if p[3] == 255]
                self.assertTrue(solid)
                darkest = min(sum(p) for p in solid)
                if stroke:
                    self.assertLess(darkest, 200, "stroked font has no dark outline")
                else:
                    self.assertEqual(darkest, 3 * 255, "plain font is not pure white")

    def test_committed_assets_match_a_fresh_run(self):
        generated = sorted(p.relative_to(self.out) for p in self.out.rglob("*") if p.is_file())
        stale = [str(rel) for rel in generated
                 if not (REPO_ASSETS / rel).is_file() or (REPO_ASSETS / rel).read_bytes() != (self.out / rel).read_bytes()]
        self.assertEqual(stale, [], "run battle.py and fonts.py again and commit the output")


if __name__ == "__main__":
    unittest.main()
