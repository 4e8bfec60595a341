"""Checks of the sounds: a fresh run of the effects gives the committed files, and the committed
effects and music measure as a phone plays them (loudness above 300 Hz by group, loop seams,
tails that fade out, the music's length and level).

    /usr/bin/python3 -m unittest discover -s tools/assetgen -p 'test_sounds.py'
"""

import pathlib
import random
import tempfile
import unittest

import sound_meter
import sounds

REPO = pathlib.Path(__file__).resolve().parents[2]
SOUND = REPO / "assets" / "sound"


class Sounds(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.fresh = pathlib.Path(cls.tmp.name)
        cls.group, cls.loops, cls.decoded = {}, set(), {}
        for i, (name, fn) in enumerate(sounds.EFFECTS):
            _samples, cls.group[name], loop = fn(random.Random(100 + i))
            if loop is not None:
                cls.loops.add(name)
            sounds.write_ogg(sounds.render_effect(i, name, fn), sounds.FX_RATE,
                             cls.fresh / (name + ".ogg"), 7000 + i, 3)
        for name, _fn in sounds.EFFECTS:
            cls.decoded[name] = sound_meter.read_ogg(SOUND / (name + ".ogg"))
        for name, _fn in sounds.MUSIC:
            cls.decoded[name] = sound_meter.read_ogg(SOUND / (name + ".ogg"))

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def phone(self, name):
        return sound_meter.phone_db(*self.decoded[name])

    def test_committed_effects_are_what_the_generator_makes(self):
        for name, _fn in sounds.EFFECTS:
            with self.subTest(effect=name):
                self.assertEqual((SOUND / (name + ".ogg")).read_bytes(), (self.fresh / (name + ".ogg")).read_bytes(),
                                 "out of date; run generate.py --only sounds")

    def test_effects_are_as_loud_on_a_phone_as_their_group_and_the_groups_are_ordered(self):
        by_group = {}
        for name, group in self.group.items():
            target, spread = sounds.GROUPS[group]
            loudness = self.phone(name)
            by_group.setdefault(group, []).append(loudness)
            with self.subTest(effect=name, group=group):
                self.assertLessEqual(abs(loudness - target), spread, "%.1f dB above 300 Hz" % loudness)
        mean = {g: sum(v) / len(v) for g, v in by_group.items()}
        self.assertGreater(mean[sounds.BLAST], mean[sounds.SHOT] + 2)
        self.assertGreater(mean[sounds.SHOT], mean[sounds.UI] + 2)

    def test_music_sits_about_six_db_under_the_shots_and_runs_two_to_three_minutes(self):
        shots = [self.phone(n) for n, g in self.group.items() if g == sounds.SHOT]
        shot_level = sum(shots) / len(shots)
        for name, _fn in sounds.MUSIC:
            x, rate = self.decoded[name]
            with self.subTest(music=name):
                self.assertTrue(120 <= len(x) / rate <= 180, len(x) / rate)
                self.assertTrue(4.5 <= shot_level - self.phone(name) <= 7.5, (shot_level, self.phone(name)))

    def test_loops_join_without_a_click(self):
        for name in sorted(self.loops) + [n for n, _fn in sounds.MUSIC]:
            with self.subTest(loop=name):
                step, inside = sound_meter.seam(self.decoded[name][0])
                self.assertLessEqual(step, inside)

    def test_one_shot_effects_fade_out_instead_of_stopping(self):
        for name in self.group:
            if name in self.loops:
                continue
            with self.subTest(effect=name):
                self.assertLess(sound_meter.tail_db(*self.decoded[name]), -40)

    def test_all_assets_stay_under_twenty_megabytes(self):
        total = sum(p.stat().st_size for p in (REPO / "assets").rglob("*") if p.is_file())
        self.assertLess(total, 20 * 1024 * 1024)


if __name__ == "__main__":
    unittest.main()
