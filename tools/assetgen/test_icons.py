"""Checks of the program's icon, on a fresh run of the icon generator.

    /usr/bin/python3 -m unittest discover -s tools/assetgen -p 'test_icons.py'
"""

import pathlib
import tempfile
import unittest

from PIL import Image, ImageChops

import icons

REPO_ASSETS = pathlib.Path(__file__).resolve().parents[2] / "assets"


class ProgramIcon(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.out = pathlib.Path(cls.tmp.name)
        icons.generate(REPO_ASSETS, cls.out)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_committed_icons_are_what_the_generator_makes(self):
        for size in icons.SIZES:
            rel = "%dx%d/gearfall.png" % (size, size)
            with self.subTest(icon=rel), Image.open(self.out / rel) as fresh, \
                    Image.open(icons.ICON_DIR / rel) as committed:
                self.assertIsNone(ImageChops.difference(fresh.convert("RGBA"), committed.convert("RGBA")).getbbox(),
                                  "out of date; run icons.py")

    def test_every_size_is_a_square_tile_with_the_moon_in_its_middle(self):
        for size in icons.SIZES:
            with self.subTest(size=size), Image.open(self.out / ("%dx%d/gearfall.png" % (size, size))) as im:
                self.assertEqual(im.size, (size, size))
                self.assertEqual(im.format, "PNG")
                rgba = im.convert("RGBA")
                # Rounded corners are (nearly, once scaled down) clear, the tile's edge is sky, the middle is the bright moon.
                self.assertLess(rgba.getpixel((0, 0))[3], 64)
                edge = rgba.getpixel((size // 2, 1))
                self.assertEqual(edge[3], 255)
                middle = rgba.convert("L").getpixel((size // 2, size // 2 - size // 5))
                self.assertGreater(middle, sum(edge[:3]) / 3 + 60)


if __name__ == "__main__":
    unittest.main()
