#!/usr/bin/env python3
"""Regenerates every asset of the game: pictures, bitmap fonts, sounds and music.

Usage: /usr/bin/python3 tools/assetgen/generate.py [assets_dir] [--only MODULE ...]

assets_dir defaults to the repository's assets/. Each module below has generate(assets_dir) and
owns its part of the tree:

    interface   level/gui/, gui/, main_menu/, intro/, tutorial/, Loading_screen.png, dollar.png
    battle      the rest of level/ (landscape, moon, base, turrets, weapons, explosions), pixel.png
    fonts       fonts/ (the three .fnt fonts and their page pictures)
    enemies     level/enemy/
    sounds      sound/ (effects and music, needs sox and oggenc)
    icons       the program's icon, host/desktop/linux/icons/ (from the battle module's moon)

A module whose file does not exist is skipped with a message; an error inside a module stops the
run. Needs Debian's /usr/bin/python3 with python3-pil and python3-cairo.
"""

import argparse
import importlib
import pathlib
import sys
import time

HERE = pathlib.Path(__file__).resolve().parent
REPO = HERE.parent.parent
MODULES = ("interface", "battle", "fonts", "enemies", "sounds", "icons")


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("assets_dir", nargs="?", default=str(REPO / "assets"))
    parser.add_argument("--only", nargs="+", choices=MODULES, metavar="MODULE",
                        help="run only these modules (%s)" % ", ".join(MODULES))
    args = parser.parse_args(argv)
    assets = pathlib.Path(args.assets_dir)
    assets.mkdir(parents=True, exist_ok=True)
    if str(HERE) not in sys.path:
        sys.path.insert(0, str(HERE))
    skipped = []
    for name in args.only or MODULES:
        if not (HERE / (name + ".py")).exists():
            print("generate: %s.py is not in %s yet - skipped" % (name, HERE), flush=True)
            skipped.append(name)
            continue
        start = time.monotonic()
        module = importlib.import_module(name)
        module.generate(assets)
        print("generate: %s done in %.1f s" % (name, time.monotonic() - start), flush=True)
    if skipped:
        print("generate: skipped %s" % ", ".join(skipped))
    return 0


if __name__ == "__main__":
    sys.exit(main())
