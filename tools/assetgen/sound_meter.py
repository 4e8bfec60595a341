"""Measurements of the generated sounds as a phone speaker plays them.

A phone's speaker gives almost nothing below about 300 Hz, so what a player hears of an effect is
its loudness above that: the active RMS (the 50 ms windows within 20 dB of the loudest) of the
sound after a two-pole 300 Hz high-pass, in dB below full scale. A loop's seam is the step from
its last sample to its first, compared with the largest step between neighbours inside it. A
tail is the level of the last 30 ms against the loudest 50 ms window.

    /usr/bin/python3 tools/assetgen/sound_meter.py assets      # prints every file's numbers
"""

import math
import pathlib
import subprocess
import sys
import tempfile
import wave
import array

PHONE_CUTOFF = 300.0


def highpass(x, rate, fc, poles=2):
    a = math.exp(-2.0 * math.pi * fc / rate)
    for _ in range(poles):
        out, y, prev = [0.0] * len(x), 0.0, 0.0
        for i, v in enumerate(x):
            y = a * (y + v - prev)
            prev = v
            out[i] = y
        x = out
    return x


def windows(x, rate, sec=0.05):
    w = max(1, int(sec * rate))
    return [math.sqrt(sum(v * v for v in x[i:i + w]) / len(x[i:i + w])) for i in range(0, len(x), w)]


def db(v):
    return 20.0 * math.log10(max(v, 1e-9))


def active_db(x, rate):
    win = windows(x, rate)
    top = max(win) if win else 0.0
    loud = [v for v in win if v > top * 0.1]
    return db(math.sqrt(sum(v * v for v in loud) / max(1, len(loud))))


def phone_db(x, rate):
    """Loudness above 300 Hz, dBFS."""
    return active_db(highpass(x, rate, PHONE_CUTOFF), rate)


def seam(x):
    """(step across the loop point, largest step between neighbours inside the loop)."""
    inside = max(abs(b - a) for a, b in zip(x, x[1:]))
    return abs(x[0] - x[-1]), inside


def tail_db(x, rate):
    """Level of the last 30 ms relative to the loudest 50 ms window (negative: quieter)."""
    end = x[-max(1, int(0.03 * rate)):]
    last = math.sqrt(sum(v * v for v in end) / len(end))
    return db(last) - db(max(windows(x, rate)))


def read_ogg(path):
    """Decodes an Ogg Vorbis file with oggdec: (samples as floats, rate)."""
    with tempfile.TemporaryDirectory() as tmp:
        wav_path = pathlib.Path(tmp) / "out.wav"
        subprocess.run(["oggdec", "-Q", "-o", str(wav_path), str(path)], check=True)
        with wave.open(str(wav_path), "rb") as w:
            rate, channels = w.getframerate(), w.getnchannels()
            pcm = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        pcm.byteswap()
    return [v / 32768.0 for v in pcm[::channels]], rate


def main(argv):
    root = pathlib.Path(argv[1] if len(argv) > 1 else "assets") / "sound"
    for path in sorted(root.rglob("*.ogg")):
        x, rate = read_ogg(path)
        step, inside = seam(x)
        print("%-28s %6.1f s  full %6.1f dB  phone %6.1f dB  tail %6.1f dB  seam %.4f / %.4f"
              % (path.relative_to(root), len(x) / rate, active_db(x, rate), phone_db(x, rate),
                 tail_db(x, rate), step, inside))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
