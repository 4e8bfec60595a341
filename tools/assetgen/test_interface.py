"""Checks of the interface pictures, on a fresh run of the interface generator.

    /usr/bin/python3 -m unittest discover -s tools/assetgen -p 'test_interface.py'

They check what the game's layout relies on: every listed picture exists and decodes as its kind,
the committed files are what the generator makes, animation frames share a canvas, button states
differ, the windows are big enough for the offsets their elements are placed at, and each
tutorial picture leaves clear the spot it points at.
"""

import pathlib
import re
import tempfile
import unittest

from PIL import Image, ImageChops, ImageStat

import interface
from mockups import contrast

REPO_ASSETS = pathlib.Path(__file__).resolve().parents[2] / "assets"


def mean_diff(a, b):
    return sum(ImageStat.Stat(ImageChops.difference(a.convert("RGB"), b.convert("RGB"))).mean) / 3.0


class InterfacePictures(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.out = pathlib.Path(cls.tmp.name)
        interface.generate(cls.out)
        cls.listed = interface.own_paths()

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def open(self, rel):
        with Image.open(self.out / rel) as im:
            return im.convert("RGBA")

    def size(self, rel):
        with Image.open(self.out / rel) as im:
            return im.size

    def test_every_listed_picture_decodes_as_its_kind(self):
        self.assertEqual(len(self.listed), 189)
        for rel in self.listed:
            with self.subTest(picture=rel), Image.open(self.out / rel) as im:
                self.assertEqual(im.format, "JPEG" if rel.endswith(".jpg") else "PNG")

    def test_committed_pictures_are_what_the_generator_makes(self):
        for rel in self.listed:
            with self.subTest(picture=rel):
                committed = REPO_ASSETS / rel
                self.assertTrue(committed.exists(), "not committed; run generate.py")
                with Image.open(committed) as old:
                    diff = mean_diff(old, self.open(rel))
                self.assertLess(diff, 0.5 if rel.endswith(".jpg") else 0.01, "out of date; run generate.py")

    def test_animation_frames_share_one_canvas(self):
        # The manifest marks frames "frame i of n"; the frames of one animation share their
        # folder, their n and the first word of their file name (go_4, go_5, go_6).
        animations = {}
        with open(interface.MANIFEST, encoding="utf-8") as f:
            next(f)
            for line in f:
                path, _kind, _part, role = line.rstrip("\n").split("\t")
                found = re.search(r"frames? [\d and]+ of (\d+)", role)
                if path in self.listed and found:
                    folder, _, name = path.rpartition("/")
                    animations.setdefault((folder, found.group(1), name.split("_")[0]), []).append(path)
        self.assertGreaterEqual(len(animations), 16)
        # Every state of a button (loop frames, pressed, off, tapped) shares one canvas too.
        buttons = {}
        for path in self.listed:
            folder, _, name = path.rpartition("/")
            if folder == "gui/buttons":
                buttons.setdefault(name[:-len(".png")].split("_")[0], []).append(path)
        # Pictures the game lays over or swaps with one another at the same point.
        P = "level/gui/"
        overlays = {
            "wave bar": [P + "waveProgress/timer_back_1.png", P + "waveProgress/timer_front.png",
                         P + "waveProgress/timer_bso.png"],
            "achievement bar": [P + "achievements/timer_achive_back_1.png", P + "achievements/timer_achive_front.png"],
            "laser good": [P + "upgrade/weapon_laser.png", P + "upgrade/weapon_laser_full.png"],
            "turret good": [P + "upgrade/turret_1_canbuy.png", P + "upgrade/turret_1_buy.png",
                            P + "upgrade/turret_1_cannot_buy.png"],
            "plus button": [P + "upgrade/button_plus_up.png", P + "upgrade/button_plus_down.png",
                            P + "upgrade/button_plus_deactive.png"],
            "ray button": [P + "weapons/button_weapon_lazer_on.png", P + "weapons/button_weapon_lazer_off.png"],
            "armageddon": [P + "weapons/hud_button_armageddon_%s.png" % state
                           for state in ("active", "pressed", "deactive")],
        }
        for name, frames in list(animations.items()) + list(buttons.items()) + list(overlays.items()):
            with self.subTest(animation=name):
                self.assertGreater(len(frames), 1)
                self.assertEqual(len({self.size(p) for p in frames}), 1, frames)

    def test_button_states_and_loop_frames_differ_visibly(self):
        B = "gui/buttons/"
        W = "level/gui/weapons/"
        U = "level/gui/upgrade/"
        cases = [  # (first, second, smallest mean difference)
            (B + "go_4.png", B + "go_5.png", 5), (B + "go_5.png", B + "go_6.png", 5),
            (B + "go_4.png", B + "go_1.png", 15), (B + "pause_4.png", B + "pause_1.png", 15),
            (B + "achive_anim_1.png", B + "achive_anim_2.png", 5), (B + "accept_4.png", B + "accept_1.png", 15),
            (B + "decline_4.png", B + "decline_1.png", 15), (B + "sound_on_4.png", B + "sound_on_5.png", 5),
            (B + "sound_on_4.png", B + "sound_off_1.png", 8), (B + "music_on_4.png", B + "music_off_1.png", 8),
            (B + "play.png", B + "play_tap.png", 15),
            (W + "button_weapon_star_on.png", W + "button_weapon_star_off.png", 8),
            (W + "hud_button_armageddon_active.png", W + "hud_button_armageddon_pressed.png", 15),
            (W + "hud_button_armageddon_active.png", W + "hud_button_armageddon_deactive.png", 15),
            (U + "button_plus_up.png", U + "button_plus_deactive.png", 15),
            (U + "turret_1_canbuy.png", U + "turret_1_cannot_buy.png", 15),
            (U + "weapon_lewel_1.png", U + "weapon_lewel_4.png", 8),
            ("level/gui/waveProgress/timer_back_1.png", "level/gui/waveProgress/timer_back_2.png", 0.5),
        ]
        for a, b, least in cases:
            with self.subTest(first=a, second=b):
                self.assertGreater(mean_diff(self.open(a), self.open(b)), least)

    def test_windows_hold_their_elements(self):
        """Element boxes (centre x, centre y from the bottom, picture, scale, anchor) must lie
        inside the window background; each layout comes from the code that builds the window."""
        B = "gui/buttons/"
        I = "level/gui/shop/bonus_icons/"
        up = "level/gui/upgrade/upgrade_screen_back.png"
        uw, uh = self.size(up)
        layouts = {
            "level/gui/pause/pause_back.png": [
                (44, 90, B + "menu_4.png", 0.62, (0.5, 0.5)), (192, 70, B + "go_4.png", 1, (0.5, 0.5)),
                (274, 90, B + "sound_on_4.png", 0.62, (0.5, 0.5)), (338, 90, B + "music_on_4.png", 0.62, (0.5, 0.5))],
            "level/gui/rebuild_base/popup_back.png": [
                (167, 83, B + "decline_4.png", 0.62, (0.5, 0.5)), (250, 65, B + "accept_4.png", 1, (0.5, 0.5)),
                (335, 90, I + "bonus_tower.png", 1, (0.5, 0.5))],
            "level/gui/gameOver/win_lose_screen_back.png": [
                (230, 62, B + "restart_4.png", 1, (0.5, 0.5))]
            + [(x, 180, "level/gui/gameOver/share_%s.png" % n, 1, (0.5, 0.5))
               for x, n in ((90, "facebook"), (188, "twitter"), (287, "mail"))]
            + [(360, y, I + "bonus_%s.png" % n, 1, (0, 1))
               for y, n in ((278, "tower"), (240, "armageddon"), (202, "shild"), (164, "dollar"))],
            "level/gui/achievements/acivements_back.png": [
                (x, y, "level/gui/achievements/acive_boss_1.png", 1, (0.5, 0.5)) for x, y in interface.ACHIEVEMENT_SLOTS]
            + [(390, 62, B + "go_4.png", 1, (0.5, 0.5))],
            up: [(0.11 * uw, f * uh, "level/gui/upgrade/tower_1_canbuy.png", 1, (0.5, 0.5))
                 for f in (0.82, 0.585, 0.35)]
            + [(0.45 * uw, 0.35 * uh, "level/gui/upgrade/weapon_star.png", 1, (0.5, 0.5)),
               (0.5 * uw, 0.12 * uh, B + "go_4.png", 1, (0.5, 0.5)), (35, 98, "dollar.png", 0.5, (0.5, 0.5))],
        }
        for back, elements in layouts.items():
            bw, bh = self.size(back)
            for x, y, pic, scale, (ax, ay) in elements:
                with self.subTest(window=back, element=pic, at=(x, y)):
                    w, h = (v * scale for v in self.size(pic))
                    left, bottom = x - ax * w, y - ay * h
                    self.assertGreaterEqual(left, 0)
                    self.assertGreaterEqual(bottom, 0)
                    self.assertLessEqual(left + w, bw)
                    self.assertLessEqual(bottom + h, bh)
        # The goods of one row end before the window's edge: weapon icon, tier rail, plus button.
        icon_w = self.size("level/gui/upgrade/weapon_star.png")[0]
        rail_w = self.size("level/gui/upgrade/skoba_long.png")[0]
        plus_w = self.size("level/gui/upgrade/button_plus_up.png")[0]
        self.assertLess(0.45 * uw + icon_w / 2 - 3 + rail_w + plus_w, uw - interface.RIM)
        # Rows of goods do not overlap; stock icons fit their 38-point rows.
        good_h = self.size("level/gui/upgrade/tower_1_canbuy.png")[1]
        self.assertLess(good_h, (0.82 - 0.585) * uh)
        self.assertLessEqual(self.size(I + "bonus_tower.png")[1], 38)

    def test_achievements_window_is_parchment_with_readable_label_strips(self):
        back = self.open("level/gui/achievements/acivements_back.png")
        w, h = back.size
        pause = self.open("level/gui/pause/pause_back.png")
        # The open stone between the sockets is as light as another window's interior.
        stone = ImageStat.Stat(back.crop((40, 160, 740, 180)).convert("RGB")).mean
        other = ImageStat.Stat(pause.crop((40, 40, 80, 60)).convert("RGB")).mean
        self.assertLess(max(abs(a - b) for a, b in zip(stone, other)), 30, (stone, other))
        # Light labels: the header line (rows 28..57) and the description line (centred 135
        # from the bottom) lie on plates dark enough for them.
        for name, box in (("header", (35, 30, 300, 56)), ("description", (60, h - 148, w - 60, h - 122))):
            with self.subTest(strip=name):
                worst = min(contrast(interface.ACHIEVEMENT_LABEL, p) for p in back.crop(box).convert("RGB").getdata())
                self.assertGreaterEqual(worst, 4.5)

    def test_tutorial_text_that_would_print_too_small_stops_the_generator(self):
        # Instruction text keeps capitals at least 16 px high at the design scale; a panel too
        # small for its words is a layout fault, not something to shrink away.
        words = "Robots march on your base from the right. Shoot every one of them down!"
        interface.tutorial_picture(480, 280, (8, 8, 352, 200), "DESTROY THEM!", words)
        with self.assertRaises(ValueError):
            interface.tutorial_picture(480, 280, (8, 8, 352, 110), "DESTROY THEM!", words)

    def test_tutorial_pictures_leave_their_target_clear(self):
        """Each instruction picture is anchored next to something the player must see through it
        (a button copy, the moon, a robot); the spot where that thing's centre lands stays clear.
        Spots are (x, y from the bottom) as fractions of the picture, from the anchor rules."""
        arm_w, arm_h = self.size("level/gui/weapons/hud_button_armageddon_active.png")
        spots = {
            "2_destroy": (0.88, 0.21),
            "2_protect": (0.22, 0.38),
            "3_click_to_upgrade": (0.906, 0.15),
            "3_click_to_upgrade_star": (0.9, 0.5),
            "3_back_game": (0.52, 0.153),
            "4_laser_use": (0.125, 0.194),
            "5_meteor_use": (0.125, 0.194),
            "11_buy_turrets_1": (0.125, 0.46),
            "10_time_to_kill": None,
        }
        for name, spot in spots.items():
            rel = "tutorial/%s.png" % name
            w, h = self.size(rel)
            if spot is None:   # the armageddon item, from its own size
                spot = (0.72 * arm_w / w, (0.18 * arm_w + 0.5 * arm_h) / h)
            with self.subTest(picture=rel):
                x, y = spot[0] * w, h - spot[1] * h
                self.assertEqual(self.open(rel).getpixel((int(x), int(y)))[3], 0)
        # Pictures whose left edge sits on the moon's centre keep the moon's face (radius 70) clear.
        for name, height_fraction in (("1_hold_to_shoot", 0.62), ("4_laser_1", 0.21), ("4_laser_2", 0.82)):
            rel = "tutorial/%s.png" % name
            im = self.open(rel)
            y = int(im.height * (1 - height_fraction))
            with self.subTest(picture=rel):
                self.assertEqual(max(im.getpixel((x, y))[3] for x in range(0, 60, 5)), 0)

    def test_menu_background_shows_its_key_content_beside_the_panel(self):
        # The menu scales the picture to cover the screen and centres it; the panel (0.79 of the
        # screen's height) and the orb turning behind it cover the middle.
        bw, bh = self.size("main_menu/main_menu_back.jpg")
        pw, ph = self.size("main_menu/main_menu_second_back.png")
        orb_r = 470.0 / 960 * self.size("main_menu/Dusk_Orb_menu.png")[0]
        for name, ratio in (("16:9", 16 / 9.0), ("19.5:9", 19.5 / 9), ("4:3", 4 / 3.0)):
            F = 1000.0
            W = ratio * F
            k = max(W / bw, F / bh)
            ps = 0.79 * F / ph / k          # the panel's scale in picture pixels
            cx, cy = bw / 2.0, bh / 2.0
            seen = (cx - W / 2 / k, cy - F / 2 / k, cx + W / 2 / k, cy + F / 2 / k)
            # No bars: what the screen shows lies inside the picture.
            self.assertTrue(seen[0] >= -0.5 and seen[1] >= -0.5 and seen[2] <= bw + 0.5 and seen[3] <= bh + 0.5, seen)
            panel = (cx - pw * ps / 2, cy - ph * ps / 2, cx + pw * ps / 2, cy + ph * ps / 2)
            for what, (box, narrowest) in interface.MENU_KEY_CONTENT.items():
                if ratio < narrowest - 1e-9:
                    continue
                with self.subTest(screen=name, content=what):
                    l, t, r, b = box
                    self.assertTrue(seen[0] <= l and seen[1] <= t and r <= seen[2] and b <= seen[3], (box, seen))
                    self.assertTrue(r <= panel[0] or l >= panel[2] or b <= panel[1] or t >= panel[3], (box, panel))
                    near_x, near_y = min(max(cx, l), r), min(max(cy, t), b)
                    self.assertGreater(((near_x - cx) ** 2 + (near_y - cy) ** 2) ** 0.5, orb_r * ps)

    def test_loading_screen_keeps_bar_and_words_inside_a_wide_phones_crop(self):
        # Scaled to the screen's width and centred: a 2.2 : 1 screen shows only the middle rows.
        im = self.open("Loading_screen.png")
        self.assertEqual(im.size, (1024, 600))
        top, bottom = interface.LOADING_SAFE_ROWS
        self.assertLessEqual(bottom - top, 1024 / 2.2)
        # The bar's amber stripes and the white of "LOADING..." appear only inside those rows.
        for colour in (interface.S.WARNING_AMBER, interface.S.TEXT):
            rows = [y for y in range(im.height) if any(
                max(abs(a - b) for a, b in zip(im.getpixel((x, y))[:3], colour)) <= 2 for x in range(0, im.width, 2))]
            with self.subTest(colour=colour):
                self.assertTrue(rows)
                self.assertGreaterEqual(min(rows), top)
                self.assertLessEqual(max(rows), bottom)

if __name__ == "__main__":
    unittest.main()
