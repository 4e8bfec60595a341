#!/usr/bin/env python3
"""Synthesises every sound effect and both music loops under assets/sound/.

Everything is made from code with Python's own math, array and wave modules: oscillators,
filtered noise, envelopes, a little echo and reverb. Each piece is written as a 16-bit mono WAV
into a temporary folder and encoded to Ogg Vorbis with oggenc, with a fixed stream serial, so
running the generator again gives the same files. Randomness comes from seeded generators.

Looping effects (laser, helicopter, anti-gravity hum, the bosses' walks) and the two music
pieces are built as loops: continuous tones have a whole number of cycles in the loop, and every
tail that runs past the loop's end is folded back onto its start, so the last sample leads into
the first without a click.

Run:  /usr/bin/python3 tools/assetgen/sounds.py assets
"""

import array
import math
import pathlib
import random
import shutil
import subprocess
import sys
import tempfile
import wave

try:
    from . import sound_meter
except ImportError:
    import sound_meter

TAU = 2.0 * math.pi
FX_RATE = 44100      # effects
MUSIC_RATE = 22050   # music loops


# --------------------------------------------------------------------------------------------
# Signal helpers. A signal is a list of floats at a given rate.
# --------------------------------------------------------------------------------------------

class Synth:
    def __init__(self, rate):
        self.rate = rate

    def n(self, sec):
        return int(round(sec * self.rate))

    def zeros(self, sec):
        return [0.0] * self.n(sec)

    def osc(self, freq, sec, shape="sine", phase=0.0, vib=None):
        """An oscillator. freq: Hz, or a function of time (s) returning Hz. vib: (rate, depth) of
        a vibrato as a fraction of the frequency."""
        n = self.n(sec)
        out = [0.0] * n
        dt = 1.0 / self.rate
        ph = phase
        const = not callable(freq)
        for i in range(n):
            t = i * dt
            f = freq if const else freq(t)
            if vib is not None:
                f *= 1.0 + vib[1] * math.sin(TAU * vib[0] * t)
            ph += f * dt
            p = ph - math.floor(ph)
            if shape == "sine":
                out[i] = math.sin(TAU * p)
            elif shape == "tri":
                out[i] = 4.0 * abs(p - 0.5) - 1.0
            elif shape == "saw":
                out[i] = 2.0 * p - 1.0
            elif shape == "square":
                out[i] = 1.0 if p < 0.5 else -1.0
            elif shape == "pulse":
                out[i] = 1.0 if p < 0.25 else -0.33
        return out

    def noise(self, sec, rng):
        return [rng.uniform(-1.0, 1.0) for _ in range(self.n(sec))]

    def env(self, sec, points):
        """Piecewise-linear envelope through (time, level) points."""
        n = self.n(sec)
        out = [0.0] * n
        k = 0
        for i in range(n):
            t = i / self.rate
            while k + 1 < len(points) - 1 and t > points[k + 1][0]:
                k += 1
            (t0, v0), (t1, v1) = points[k], points[min(k + 1, len(points) - 1)]
            if t1 <= t0:
                out[i] = v1
            else:
                u = min(1.0, max(0.0, (t - t0) / (t1 - t0)))
                out[i] = v0 + (v1 - v0) * u
        return out

    def decay(self, sec, tau, attack=0.002):
        n = self.n(sec)
        a = max(1, self.n(attack))
        return [(i / a if i < a else 1.0) * math.exp(-i / (tau * self.rate)) for i in range(n)]

    def lowpass(self, x, fc):
        """One-pole low-pass; fc in Hz or a function of time."""
        out = [0.0] * len(x)
        y = 0.0
        const = not callable(fc)
        if const:
            a = 1.0 - math.exp(-TAU * fc / self.rate)
        for i, v in enumerate(x):
            if not const:
                a = 1.0 - math.exp(-TAU * fc(i / self.rate) / self.rate)
            y += a * (v - y)
            out[i] = y
        return out

    def highpass(self, x, fc):
        lp = self.lowpass(x, fc)
        return [a - b for a, b in zip(x, lp)]

    def bandpass(self, x, fc, q=0.7):
        """State-variable band-pass (run twice per sample for stability); fc Hz or function."""
        out = [0.0] * len(x)
        low = band = 0.0
        const = not callable(fc)
        damp = 1.0 / max(0.3, q)
        for i, v in enumerate(x):
            f0 = fc if const else fc(i / self.rate)
            f = 2.0 * math.sin(math.pi * min(f0, self.rate * 0.2) / (2.0 * self.rate))
            for _ in range(2):
                low += f * band
                high = v - low - damp * band
                band += f * high
            out[i] = band
        return out


def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def scale(a, k):
    return [x * k for x in a]


def mix_into(dst, src, at=0, gain=1.0):
    """Adds src into dst from sample index at, growing dst when needed."""
    end = at + len(src)
    if end > len(dst):
        dst.extend([0.0] * (end - len(dst)))
    for i, v in enumerate(src):
        dst[at + i] += v * gain
    return dst


def fold_loop(x, n):
    """Folds everything past sample n back onto the start: the sound loops seamlessly."""
    out = list(x[:n]) + [0.0] * max(0, n - len(x))
    for i in range(n, len(x)):
        out[i % n] += x[i]
    return out


def fade_edges(x, rate, fin=0.002, fout=0.01):
    a, b = int(fin * rate), int(fout * rate)
    for i in range(min(a, len(x))):
        x[i] *= i / a
    for i in range(min(b, len(x))):
        x[len(x) - 1 - i] *= i / b
    return x


def loop_lowpass(synth, x, fc):
    """Low-passes one period of a periodic signal as if it had always been playing."""
    return synth.lowpass(x + x, fc)[len(x):]


def loop_crossfade(x, n, fade):
    """Makes x[:n] loop by fading the samples after n into its start."""
    out = list(x[:n])
    for i in range(min(fade, len(x) - n)):
        w = i / fade
        out[i] = x[n + i] * (1 - w) + x[i] * w
    return out


def rms(x):
    return math.sqrt(sum(v * v for v in x) / max(1, len(x)))


def active_rms(x, rate):
    """RMS over the loud part: the 50 ms windows within 20 dB of the loudest one."""
    w = max(1, int(0.05 * rate))
    win = [rms(x[i:i + w]) for i in range(0, len(x), w)]
    top = max(win) if win else 0.0
    loud = [v for v in win if v > top * 0.1]
    return math.sqrt(sum(v * v for v in loud) / max(1, len(loud)))


def level(x, rate, db):
    """Scales to a loudness of db dBFS as a phone plays it (sound_meter.phone_db), then
    soft-limits the peaks below -1.5 dBFS."""
    now = sound_meter.phone_db(x, rate)
    ceil = 0.84
    peak = max(abs(v) for v in x)
    if peak <= 0:
        return x
    # aim at the loudness, but never drive the limiter more than a little
    k = min(10 ** ((db - now) / 20.0), 2.0 * ceil / peak)
    out = []
    for v in x:
        v *= k
        if abs(v) > ceil * 0.7:
            s = 1.0 if v > 0 else -1.0
            over = abs(v) - ceil * 0.7
            v = s * (ceil * 0.7 + ceil * 0.3 * math.tanh(over / (ceil * 0.3)))
        out.append(v)
    return out


def write_ogg(x, rate, path, serial, quality):
    path.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav_path = pathlib.Path(tmp) / "in.wav"
        pcm = array.array("h", (max(-32767, min(32767, int(round(v * 32767)))) for v in x))
        if sys.byteorder == "big":
            pcm.byteswap()
        with wave.open(str(wav_path), "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(rate)
            w.writeframes(pcm.tobytes())
        out_tmp = pathlib.Path(tmp) / "out.ogg"
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "--serial", str(serial),
                        "-o", str(out_tmp), str(wav_path)], check=True)
        shutil.copyfile(out_tmp, path)


# --------------------------------------------------------------------------------------------
# Effect building blocks
# --------------------------------------------------------------------------------------------

FX = Synth(FX_RATE)


def boom(sec, rng, cut0, cut1, tau, thump_f0, thump_f1, thump_tau, crackle=0.0):
    """An explosion: low-passed noise whose cutoff falls, a pitch-dropping thump, and crackle."""
    nz = FX.noise(sec, rng)
    body = FX.lowpass(FX.lowpass(nz, lambda t: cut1 + (cut0 - cut1) * math.exp(-t / (tau * 0.5))),
                      lambda t: cut1 + (cut0 - cut1) * math.exp(-t / (tau * 0.5)))
    body = mul(body, FX.decay(sec, tau, 0.008))
    thump = FX.osc(lambda t: thump_f1 + (thump_f0 - thump_f1) * math.exp(-t / 0.06), sec)
    thump = mul(thump, FX.decay(sec, thump_tau, 0.006))
    # A phone speaker plays little under 300 Hz: a band of crunch around 500-1500 Hz carries
    # the blast there, falling with the fireball.
    crunch = FX.bandpass(nz, lambda t: 500 + 1000 * math.exp(-t / tau), 0.8)
    crunch = mul(crunch, FX.decay(sec, tau * 0.8, 0.004))
    out = [a * 2.2 + b * 0.9 + c * 2.6 for a, b, c in zip(body, thump, crunch)]
    if crackle > 0:
        n = len(out)
        for _ in range(int(60 * crackle * sec)):
            at = int(rng.uniform(0.05, 0.85) ** 1.6 * n)
            amp = rng.uniform(0.2, 0.6) * crackle * math.exp(-at / (tau * 2.5 * FX_RATE))
            L = rng.randint(40, 220)
            for i in range(L):
                if at + i < n:
                    out[at + i] += amp * rng.uniform(-1, 1) * (1 - i / L)
    return out


def ping(freq, sec, tau, partials=((1.0, 1.0),), attack=0.001):
    """A struck tone: partials (ratio, gain) with a common exponential decay."""
    out = [0.0] * FX.n(sec)
    for (r, g) in partials:
        o = FX.osc(freq * r, sec)
        d = FX.decay(sec, tau / (1 + 0.6 * (r - 1)), attack)
        for i in range(len(out)):
            out[i] += o[i] * d[i] * g
    return out


def whoosh(sec, rng, f0, f1, peak, q=1.2):
    nz = FX.noise(sec, rng)
    bp = FX.bandpass(nz, lambda t: f0 * (f1 / f0) ** min(1.0, t / sec), q)
    return mul(bp, FX.env(sec, [(0, 0), (peak, 1), (sec, 0)]))


# --------------------------------------------------------------------------------------------
# The effects. Each returns (samples, loudness group, loop seconds or None).
# --------------------------------------------------------------------------------------------

# Loudness groups, as a phone plays them (dBFS above 300 Hz, sound_meter.phone_db): each effect is
# levelled to its group's target and must land inside the group's band. Explosions stand above
# shots, shots above the interface; footsteps, engines and other enemy noises sit with the
# interface, and the music runs about 6 dB under the shots.
BLAST, SHOT, UI, OTHER = "explosion", "shot", "interface", "other"
GROUPS = {BLAST: (-15.0, 1.5), SHOT: (-18.0, 1.5), UI: (-22.0, 1.5), OTHER: (-22.0, 2.5)}
MUSIC_PHONE_DB = (-24.0, 1.5)

def fx_click(rng):
    s = 0.08
    a = mul(FX.osc(2100, s), FX.decay(s, 0.006))
    b = mul(FX.osc(lambda t: 900 - 3000 * t, s, "tri"), FX.decay(s, 0.018))
    c = mul(FX.highpass(FX.noise(s, rng), 2500), FX.decay(s, 0.002, 0.0005))
    return [0.6 * x + 0.5 * y + 0.4 * z for x, y, z in zip(a, b, c)], UI, None


def fx_star(rng):
    s = 0.65
    out = scale(whoosh(s, rng, 700, 5000, 0.12, 2.5), 2.0)
    for k, f in enumerate((1568, 2093, 2637, 3136, 4186)):
        p = ping(f, s - 0.03 * k, 0.09, ((1, 1.0), (2.01, 0.3)))
        mix_into(out, p, int((0.02 + 0.035 * k) * FX_RATE), 0.28)
    return out, SHOT, None


def fx_laser_loop(rng):
    L = 1.0
    base = 110.0
    out = [0.0] * FX.n(L)
    for k in range(1, 9):
        o = FX.osc(base * k, L, "sine", vib=(6, 0.004))
        g = 1.0 / k
        for i in range(len(out)):
            out[i] += o[i] * g
    hum = loop_lowpass(FX, FX.osc(220, L, "saw"), 1800)
    shimmer = FX.osc(1760, L, "sine", vib=(5, 0.01))
    am = [0.8 + 0.2 * math.sin(TAU * 4 * i / FX_RATE) for i in range(len(out))]
    out = [(a * 0.5 + h * 0.35 + sh * 0.12 * (0.5 + 0.5 * math.sin(TAU * 2 * i / FX_RATE))) * m
           for i, (a, h, sh, m) in enumerate(zip(out, hum, shimmer, am))]
    return out, SHOT, L


def fx_reload(rng):
    s = 1.5
    f = lambda t: 200 * (6.5 ** min(1.0, t / 1.25))
    tone = FX.osc(f, s, "tri", vib=(7, 0.012))
    buzz = FX.lowpass(FX.osc(lambda t: f(t) * 0.5, s, "square"), 1500)
    env = FX.env(s, [(0, 0), (0.05, 0.8), (1.25, 1.0), (s, 0)])
    out = [(a * 0.7 + b * 0.25) * e for a, b, e in zip(tone, buzz, env)]
    t = 0.0
    gap = 0.16
    while t < 1.25:
        mix_into(out, ping(2400 + 1600 * t, 0.05, 0.01), int(t * FX_RATE), 0.25)
        t += gap
        gap = max(0.035, gap * 0.84)
    return out, OTHER, None


def fx_rocket(rng):
    s = 1.0
    out = scale(whoosh(s, rng, 350, 2600, 0.25, 0.9), 2.2)
    pop = mul(FX.lowpass(FX.noise(s, rng), 1200), FX.decay(s, 0.05))
    rumble = mul(FX.lowpass(FX.noise(s, rng), 160), FX.env(s, [(0, 0), (0.1, 1), (s, 0)]))
    out = [a + b * 1.6 + c * 2.5 for a, b, c in zip(out, pop, rumble)]
    return out, SHOT, None


def fx_cannon(rng):
    s = 1.5   # the boom's decay runs out before the end
    thump = mul(FX.osc(lambda t: 42 + 110 * math.exp(-t / 0.04), s), FX.decay(s, 0.2))
    nz = FX.noise(s, rng)
    blast = mul(FX.lowpass(nz, lambda t: 280 + 2600 * math.exp(-t / 0.05)), FX.decay(s, 0.16))
    # the report's crack, where a phone can play it
    crack = mul(FX.bandpass(nz, lambda t: 700 + 1400 * math.exp(-t / 0.06), 0.9), FX.decay(s, 0.09, 0.001))
    clank = ping(520, s, 0.09, ((1, 1), (2.63, 0.6), (4.1, 0.3)))
    return [a * 1.0 + b * 1.8 + c * 1.4 + d * 0.3 for a, b, c, d in zip(thump, blast, crack, clank)], SHOT, None


def fx_helicopter_loop(rng):
    L = 1.0
    chops = 14
    nz = FX.bandpass(FX.noise(L + 0.2, rng), 600, 0.9)
    out = [0.0] * len(nz)
    per = FX_RATE // chops
    for c in range(chops):
        at = c * FX_RATE // chops
        for i in range(int(per * 1.3)):
            if at + i < len(out):
                e = math.exp(-i / (0.028 * FX_RATE)) * min(1.0, i / 60.0)
                out[at + i] += nz[at + i] * e * 2.2
        thud = mul(FX.osc(lambda t: 70 - 40 * t, 0.06), FX.decay(0.06, 0.02))
        mix_into(out, thud, at, 0.45)
    out = fold_loop(out, FX.n(L))
    engine = loop_lowpass(FX, FX.osc(180, L, "saw"), 900)
    return [a + b * 0.12 for a, b in zip(out, engine)], OTHER, L


def fx_antigrav_loop(rng):
    L = 2.0
    out = [0.0] * FX.n(L)
    # Every partial starts (and so ends) at zero phase: the loop point falls where the hum
    # crosses zero, which also keeps the encoder's error at the file's ends out of the seam.
    # The partials from 330 Hz up are the part a phone speaker plays.
    for (f, g, shape) in ((55.0, 0.7, "sine"), (110.0, 0.35, "tri"), (110.5, 0.35, "tri"),
                          (165.0, 0.15, "sine"), (330.0, 0.3, "sine"), (440.5, 0.22, "tri"),
                          (660.0, 0.14, "sine"), (880.0, 0.12, "sine")):
        o = FX.osc(f, L, shape, phase=0.25 if shape == "tri" else 0.0, vib=(3, 0.003) if f > 800 else None)
        for i in range(len(out)):
            out[i] += o[i] * g
    hiss = FX.lowpass(FX.highpass(FX.noise(L + 0.1, rng), 300), 2000)
    hiss = loop_crossfade(hiss, FX.n(L), FX.n(0.1))
    out = [(a + h * 0.08) * (0.8 + 0.2 * math.sin(TAU * 1.0 * i / FX_RATE)) for i, (a, h) in enumerate(zip(out, hiss))]
    return out, OTHER, L


def fx_small_boom(rng):
    return boom(0.6, rng, 5000, 300, 0.12, 160, 60, 0.09), BLAST, None


def fx_medium_boom(rng):
    return boom(0.95, rng, 4000, 200, 0.2, 130, 45, 0.16, 0.3), BLAST, None


def fx_big_boom1(rng):
    s = 1.6
    out = boom(s, rng, 3500, 120, 0.38, 110, 32, 0.32, 0.5)
    rumble = mul(FX.lowpass(FX.noise(s, rng), 90), FX.decay(s, 0.6, 0.02))
    return [a + b * 1.5 for a, b in zip(out, rumble)], BLAST, None


def fx_big_boom2(rng):
    s = 2.0
    out = boom(s, rng, 4500, 150, 0.45, 100, 30, 0.3, 1.0)
    mix_into(out, whoosh(1.0, rng, 1800, 300, 0.05, 0.8), 0, 1.2)
    return out, BLAST, None


def fx_window(rng):
    s = 0.42
    out = scale(whoosh(s, rng, 400, 2400, 0.2, 1.0), 1.3)
    mix_into(out, ping(659.3, 0.35, 0.12, ((1, 1), (2, 0.3))), int(0.06 * FX_RATE), 0.35)
    mix_into(out, ping(987.8, 0.3, 0.12, ((1, 1), (2, 0.3))), int(0.14 * FX_RATE), 0.35)
    return out, UI, None


def fx_window_close(rng):
    s = 0.38
    out = scale(whoosh(s, rng, 2400, 380, 0.08, 1.0), 1.3)
    mix_into(out, ping(987.8, 0.3, 0.1, ((1, 1), (2, 0.3))), int(0.02 * FX_RATE), 0.3)
    mix_into(out, ping(659.3, 0.3, 0.1, ((1, 1), (2, 0.3))), int(0.1 * FX_RATE), 0.3)
    return out, UI, None


def fx_upgrade(rng):
    out = []
    bell = ((1, 1.0), (2.76, 0.25), (5.4, 0.1))
    # Each bell rings out fully (about 7 time constants) instead of stopping mid-decay.
    for k, f in enumerate((523.25, 659.25, 783.99, 1046.5)):
        mix_into(out, ping(f, 2.0 - 0.07 * k, 0.28, bell), int(0.07 * k * FX_RATE), 0.5)
    mix_into(out, ping(1568, 1.4, 0.2, bell), int(0.3 * FX_RATE), 0.25)
    mix_into(out, ping(2093, 1.1, 0.15, bell), int(0.36 * FX_RATE), 0.2)
    return out, UI, None


def _stomp(sec, rng, f0, f1, tau, noise_cut):
    thud = mul(FX.osc(lambda t: f1 + (f0 - f1) * math.exp(-t / 0.05), sec), FX.decay(sec, tau))
    dirt = mul(FX.lowpass(FX.noise(sec, rng), noise_cut), FX.decay(sec, tau * 0.6))
    clank = ping(310, sec, 0.05, ((1, 1), (2.41, 0.6), (3.9, 0.4)))
    # the foot's clatter in the band a phone plays
    grit = mul(FX.bandpass(FX.noise(sec, rng), 900, 0.8), FX.decay(sec, tau * 0.4, 0.002))
    return [a + b * 1.5 + c * 0.45 + d * 1.2 for a, b, c, d in zip(thud, dirt, clank, grit)]


def fx_boss1_move_loop(rng):
    L = 1.2   # two walk cycles of 0.6 s, a stomp at each step
    out = [0.0] * FX.n(L)
    for k in range(4):
        mix_into(out, _stomp(0.4, rng, 120, 45, 0.12, 500), FX.n(0.3 * k), 1.0 if k % 2 == 0 else 0.75)
    out = fold_loop(out, FX.n(L))
    servo = loop_lowpass(FX, FX.osc(lambda t: 360 + 60 * math.sin(TAU * t / 0.3), L, "tri"), 1200)
    return [a + b * 0.06 for a, b in zip(out, servo)], OTHER, L


def fx_boss3(rng):
    s = 1.4
    out = [0.0] * FX.n(s)
    for d in (-0.006, 0.0, 0.007):
        o = FX.osc(lambda t, d=d: 180 * (1 + d) * (4.5 ** min(1.0, t / 1.1)), s, "saw")
        mix_into(out, FX.lowpass(o, 1400), 0, 0.25)
    out = mul(out, FX.env(s, [(0, 0), (0.2, 0.8), (1.1, 1.0), (s, 0)]))
    for k in range(6):
        f = 700 * (1.25 ** k)
        mix_into(out, ping(f, 0.25, 0.05, ((1, 1), (1.5, 0.4))), FX.n(0.1 + 0.1 * k), 0.3)
    return out, OTHER, None


def fx_boss_attack(rng):
    s = 1.5   # long enough for the zap's decay to run out
    zap = FX.osc(lambda t: 150 + 1100 * math.exp(-t / 0.12), s, "saw")
    ring = FX.osc(37, s)
    zap = [a * (0.6 + 0.4 * r) for a, r in zip(FX.lowpass(zap, 3000), ring)]
    zap = mul(zap, FX.decay(s, 0.22, 0.003))
    burst = mul(FX.bandpass(FX.noise(s, rng), 1800, 1.0), FX.decay(s, 0.06))
    return [a + b * 1.2 for a, b in zip(zap, burst)], SHOT, None


def fx_station(rng):
    s = 0.95
    out = scale(mul(FX.bandpass(FX.noise(s, rng), 2500, 0.8), FX.env(s, [(0, 0.2), (s, 0.05)])), 0.5)
    for (t, f) in ((0.05, 1000), (0.25, 1000), (0.45, 1500)):
        b = FX.lowpass(FX.osc(f, 0.14, "square"), 3500)
        b = mul(b, FX.env(0.14, [(0, 0), (0.005, 1), (0.13, 1), (0.14, 0)]))
        mix_into(out, b, FX.n(t), 0.4)
    return out, OTHER, None


def fx_step(rng):
    s = 0.22
    thud = mul(FX.osc(lambda t: 50 + 60 * math.exp(-t / 0.02), s), FX.decay(s, 0.05))
    clank = ping(820, s, 0.04, ((1, 1), (1.62, 0.7), (2.56, 0.5)))
    tick = mul(FX.highpass(FX.noise(s, rng), 3000), FX.decay(s, 0.004))
    return [a + b * 0.35 + c * 0.3 for a, b, c in zip(thud, clank, tick)], OTHER, None


def fx_gunner_shot(rng):
    s = 0.35
    pew = FX.lowpass(FX.osc(lambda t: 300 + 1300 * math.exp(-t / 0.05), s, "square"), 4000)
    pew = mul(pew, FX.decay(s, 0.08, 0.001))
    click = mul(FX.highpass(FX.noise(s, rng), 2000), FX.decay(s, 0.01))
    return [a + b * 0.6 for a, b in zip(pew, click)], SHOT, None


def fx_hit(rng):
    s = 0.16
    metal = ping(1180, s, 0.045, ((1, 1), (1.57, 0.8), (2.63, 0.6)))
    nz = mul(FX.bandpass(FX.noise(s, rng), 2600, 1.2), FX.decay(s, 0.015))
    return [a * 0.5 + b * 1.5 for a, b in zip(metal, nz)], OTHER, None


def fx_bso4_loop(rng):
    L = 1.26  # two walk cycles of 0.63 s
    out = [0.0] * FX.n(L)
    for k in range(2):
        mix_into(out, _stomp(0.6, rng, 90, 32, 0.2, 300), FX.n(0.63 * k), 1.0)
        hiss = mul(FX.highpass(FX.noise(0.3, rng), 2500), FX.env(0.3, [(0, 0), (0.05, 1), (0.3, 0)]))
        mix_into(out, hiss, FX.n(0.63 * k + 0.2), 0.18)
    out = fold_loop(out, FX.n(L))
    servo = loop_lowpass(FX, FX.osc(lambda t: 150 + 30 * math.sin(TAU * t / 0.63), L, "saw"), 700)
    return [a + b * 0.07 for a, b in zip(out, servo)], OTHER, L


def fx_bso4_drone(rng):
    s = 0.6
    boing = FX.osc(lambda t: 220 + 420 * min(1.0, t / 0.3) + 40 * math.sin(TAU * 18 * t), s, "tri")
    boing = mul(boing, FX.env(s, [(0, 0), (0.01, 1), (0.35, 0.6), (s, 0)]))
    puff = mul(FX.lowpass(FX.noise(s, rng), 2000), FX.decay(s, 0.05))
    return [a + b * 1.2 for a, b in zip(boing, puff)], OTHER, None


def fx_bso5_shot(rng):
    s = 0.85
    out = FX.osc(lambda t: 300 * (5 ** min(1.0, t / 0.25)), 0.27, "saw")
    out = mul(FX.lowpass(out, 2500), FX.env(0.27, [(0, 0), (0.25, 0.7), (0.27, 0.2)]))
    blast = boom(0.6, rng, 6000, 400, 0.12, 800, 100, 0.15)
    mix_into(out, blast, FX.n(0.25), 1.0)
    mix_into(out, ping(1320, 0.5, 0.12, ((1, 1), (1.5, 0.5))), FX.n(0.25), 0.2)
    return out, SHOT, None


def fx_rect_summon(rng):
    s = 1.15
    out = [0.0] * FX.n(s)
    for f in (440.0, 554.37, 659.25, 880.0):
        o = FX.osc(lambda t, f=f: f * (0.94 + 0.06 * min(1.0, t / 0.6)), s, "sine")
        mix_into(out, o, 0, 0.22)
    trem = [0.6 + 0.4 * math.sin(TAU * 12 * i / FX_RATE) for i in range(len(out))]
    env = FX.env(s, [(0, 0), (0.7, 1.0), (0.85, 0.9), (s, 0)])
    swell = mul(FX.bandpass(FX.noise(s, rng), lambda t: 800 + 3000 * t, 1.5), env)
    out = [a * m * e + w * 0.6 for a, m, e, w in zip(out, trem, env, swell)]
    return out, OTHER, None


def fx_cuttlefish(rng):
    s = 1.25
    growl = FX.lowpass(FX.osc(lambda t: 70 + 8 * math.sin(TAU * 5 * t), s, "saw"), 500)
    out = mul(growl, FX.env(s, [(0, 0), (0.1, 0.5), (1.0, 0.4), (s, 0)]))
    t = 0.05
    while t < 1.0:
        d = rng.uniform(0.04, 0.08)
        f0 = rng.uniform(200, 450)
        b = FX.osc(lambda u, f0=f0, d=d: f0 * (1 + 1.5 * u / d), d, "sine")
        b = mul(b, FX.env(d, [(0, 0), (d * 0.2, 1), (d, 0)]))
        mix_into(out, b, FX.n(t), 0.6)
        t += d + rng.uniform(0.01, 0.06)
    return out, OTHER, None


EFFECTS = [
    ("Click 1", fx_click), ("Weapon-Star", fx_star), ("Laser-1", fx_laser_loop),
    ("Reload Moon", fx_reload), ("Zapusk Raketi", fx_rocket), ("Pushka", fx_cannon),
    ("Helicopter", fx_helicopter_loop), ("Antigrav", fx_antigrav_loop), ("Small Boom", fx_small_boom),
    ("Medium Boom", fx_medium_boom), ("Big Boom 1", fx_big_boom1), ("Big Boom 2", fx_big_boom2),
    ("Window", fx_window), ("Window_close", fx_window_close), ("Greid", fx_upgrade),
    ("Boss 1 move", fx_boss1_move_loop), ("Boss 3", fx_boss3), ("Boss Attack", fx_boss_attack),
    ("Stantciya", fx_station), ("Units_1_2_step", fx_step), ("Unit 2_stand_n_shoot", fx_gunner_shot),
    ("hit_enemies_2", fx_hit), ("bso4", fx_bso4_loop), ("bso4drone", fx_bso4_drone),
    ("bso5shot", fx_bso5_shot), ("rectangle summon", fx_rect_summon), ("cattlefish", fx_cuttlefish),
]


# --------------------------------------------------------------------------------------------
# Music
# --------------------------------------------------------------------------------------------

MU = Synth(MUSIC_RATE)
R = MUSIC_RATE
NOTE_PC = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(name):
    pc = NOTE_PC[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        pc += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + pc


def hz(m):
    return 440.0 * 2 ** ((m - 69) / 12.0)


class Score:
    """A mono mix bus plus a reverb send, in seconds."""

    def __init__(self, seconds, tail=4.0):
        self.dry = [0.0] * int((seconds + tail) * R)
        self.wet = [0.0] * len(self.dry)
        self.loop = int(round(seconds * R))

    def bus(self, send):
        return self.wet if send else self.dry

    def add(self, t0, samples, gain, send=0.0):
        at = int(round(t0 * R))
        for i, v in enumerate(samples):
            j = at + i
            if j >= len(self.dry):
                break
            self.dry[j] += v * gain
            if send:
                self.wet[j] += v * gain * send


def inst_pluck(f, dur, duty=0.3, bright=4000.0, tau=0.28):
    n = int((dur + 0.35) * R)
    out = [0.0] * n
    ph, y, y2 = 0.0, 0.0, 0.0
    m = 1.0
    md = math.exp(-1.0 / (0.07 * R))
    inc = f / R
    for i in range(n):
        t = i / R
        ph += inc
        p = ph - math.floor(ph)
        v = 1.0 if p < duty else -0.6
        a = min(1.0, TAU * (400.0 + bright * m) / R)
        m *= md
        y += a * (v - y)
        y2 += a * (y - y2)
        e = min(1.0, i / (0.003 * R)) * math.exp(-t / tau)
        if t > dur:
            e *= math.exp(-(t - dur) / 0.06)
        out[i] = y2 * e
    return out


def inst_pad(f, dur, cutoff=1100.0, attack=0.35, release=0.9):
    n = int((dur + release * 2.5) * R)
    out = [0.0] * n
    phs = [0.0, 0.31, 0.67]
    incs = [f * 2 ** (-5 / 1200) / R, f * 2 ** (5 / 1200) / R, f * 0.5 / R]
    a = 1.0 - math.exp(-TAU * cutoff / R)
    y = y2 = 0.0
    for i in range(n):
        t = i / R
        v = 0.0
        for k in range(3):
            phs[k] += incs[k]
            p = phs[k] - math.floor(phs[k])
            v += (2.0 * p - 1.0) if k < 2 else 0.8 * math.sin(TAU * p)
        y += a * (v - y)
        y2 += a * (y - y2)
        e = min(1.0, t / attack)
        if t > dur:
            e *= math.exp(-(t - dur) / release)
        out[i] = y2 * e * 0.5
    return out


def inst_bass(f, dur, cutoff=700.0):
    n = int((dur + 0.08) * R)
    out = [0.0] * n
    ph = 0.0
    inc = f / R
    a = 1.0 - math.exp(-TAU * cutoff / R)
    y = 0.0
    for i in range(n):
        t = i / R
        ph += inc
        p = ph - math.floor(ph)
        v = (4.0 * abs(p - 0.5) - 1.0) + 0.45 * (1.0 if p < 0.5 else -1.0)
        y += a * (v - y)
        e = min(1.0, t / 0.004) * (0.75 + 0.25 * math.exp(-t / 0.08))
        if t > dur - 0.02:
            e *= max(0.0, 1.0 - (t - dur + 0.02) / 0.08)
        out[i] = y * e
    return out


def inst_flute(f, dur, rng):
    n = int((dur + 0.25) * R)
    out = [0.0] * n
    ph = 0.0
    nz = 0.0
    for i in range(n):
        t = i / R
        vib = 1.0 + 0.006 * min(1.0, max(0.0, (t - 0.18) / 0.2)) * math.sin(TAU * 5.2 * t)
        ph += f * vib / R
        p = ph - math.floor(ph)
        nz += 0.2 * (rng.uniform(-1, 1) - nz)
        v = math.sin(TAU * p) + 0.22 * (4.0 * abs(p - 0.5) - 1.0) + 0.05 * nz
        e = min(1.0, t / 0.04)
        if t > dur:
            e *= math.exp(-(t - dur) / 0.07)
        out[i] = v * e
    return out


def inst_lead(f, dur):
    n = int((dur + 0.15) * R)
    out = [0.0] * n
    ph = 0.0
    y = y2 = 0.0
    for i in range(n):
        t = i / R
        vib = 1.0 + 0.007 * min(1.0, max(0.0, (t - 0.12) / 0.15)) * math.sin(TAU * 6.0 * t)
        ph += f * vib / R
        p = ph - math.floor(ph)
        v = 0.6 * (2.0 * p - 1.0) + 0.5 * (1.0 if p < 0.5 else -1.0)
        a = min(1.0, TAU * (1400.0 + 2200.0 * math.exp(-t / 0.12)) / R)
        y += a * (v - y)
        y2 += a * (y - y2)
        e = min(1.0, t / 0.008) * (0.8 + 0.2 * math.exp(-t / 0.1))
        if t > dur - 0.02:
            e *= math.exp(-(t - dur + 0.02) / 0.04)
        out[i] = y2 * e
    return out


def drum_kick(rng, punch=1.0):
    n = int(0.32 * R)
    out = [0.0] * n
    ph = 0.0
    for i in range(n):
        t = i / R
        ph += (44.0 + 120.0 * punch * math.exp(-t / 0.03)) / R
        out[i] = math.sin(TAU * ph) * math.exp(-t / 0.14)
        if i < 0.003 * R:
            out[i] += rng.uniform(-0.4, 0.4)
    return out


def drum_snare(rng):
    n = int(0.22 * R)
    nz = [rng.uniform(-1, 1) for _ in range(n)]
    hp = MU.highpass(nz, 900)
    return [hp[i] * math.exp(-i / (0.055 * R)) + 0.5 * math.sin(TAU * 186 * i / R) * math.exp(-i / (0.04 * R))
            for i in range(n)]


def drum_hat(rng, open_=False):
    n = int((0.18 if open_ else 0.05) * R)
    nz = [rng.uniform(-1, 1) for _ in range(n)]
    hp = MU.highpass(MU.highpass(nz, 5000), 5000)
    tau = 0.06 if open_ else 0.012
    return [v * math.exp(-i / (tau * R)) for i, v in enumerate(hp)]


def echo(x, delay, fb, wet):
    d = int(delay * R)
    buf = list(x)
    for i in range(d, len(buf)):
        buf[i] += fb * buf[i - d]
    return [a + wet * (b - a) for a, b in zip(x, buf)]


def reverb(x, size=1.0):
    """A small Schroeder reverb: four combs in parallel, then two all-passes."""
    out = [0.0] * len(x)
    for (ms, fb) in ((29.7, 0.78), (37.1, 0.76), (41.1, 0.74), (43.7, 0.72)):
        d = int(ms * size * R / 1000)
        buf = [0.0] * len(x)
        lp = 0.0
        for i in range(len(x)):
            fbk = buf[i - d] if i >= d else 0.0
            lp += 0.4 * (fbk - lp)
            buf[i] = x[i] + fb * lp
            out[i] += buf[i] * 0.25
    for (ms, g) in ((5.0, 0.7), (1.7, 0.7)):
        d = int(ms * R / 1000)
        y = [0.0] * len(out)
        for i in range(len(out)):
            xd = out[i - d] if i >= d else 0.0
            yd = y[i - d] if i >= d else 0.0
            y[i] = -g * out[i] + xd + g * yd
        out = y
    return out


CHORDS = {
    "Am": ("A", [0, 3, 7]), "F": ("F", [0, 4, 7]), "C": ("C", [0, 4, 7]), "G": ("G", [0, 4, 7]),
    "Dm": ("D", [0, 3, 7]), "E": ("E", [0, 4, 7]), "Bb": ("Bb", [0, 4, 7]), "A": ("A", [0, 4, 7]),
    "Gm": ("G", [0, 3, 7]), "Eb": ("Eb", [0, 4, 7]), "D": ("D", [0, 4, 7]),
}


def chord_notes(name, octave):
    root, iv = CHORDS[name]
    r = midi(root + str(octave))
    return [r + k for k in iv]


def play_line(score, bars, beat, inst, gain, send, t_bar0=0, transpose=0):
    """bars: list of bars, each a list of (note name or None, beats)."""
    for b, bar in enumerate(bars):
        t = (t_bar0 + b) * 4 * beat
        for (name, beats) in bar:
            if name is not None:
                score.add(t, inst(hz(midi(name) + transpose), beats * beat * 0.95), gain, send)
            t += beats * beat


MAIN_CHORDS = ["Am", "F", "C", "G", "Am", "F", "Dm", "E", "Am", "F", "C", "G", "F", "G", "E", "Am"]
MAIN_TUNE = [
    [("E5", 2), ("C5", 1), ("D5", 1)], [("C5", 1.5), ("A4", .5), ("C5", 2)],
    [("G4", 1), ("C5", 1), ("E5", 1), ("D5", 1)], [("D5", 3), (None, 1)],
    [("E5", 1), ("A5", 1), ("G5", 1), ("E5", 1)], [("F5", 2), ("E5", 1), ("C5", 1)],
    [("D5", 1.5), ("E5", .5), ("F5", 1), ("A5", 1)], [("G#5", 3), (None, 1)],
    [("A5", 2), ("G5", 1), ("E5", 1)], [("F5", 1.5), ("E5", .5), ("C5", 2)],
    [("E5", 1), ("G5", 1), ("C6", 1), ("B5", 1)], [("B5", 2), ("A5", 1), ("G5", 1)],
    [("A5", 1.5), ("G5", .5), ("F5", 1), ("C5", 1)], [("D5", 2), ("B4", 1), ("D5", 1)],
    [("B4", 2), ("G#4", 2)], [("A4", 3), (None, 1)],
]


# The calm theme's sections: (chords, the flute plays the tune, arpeggio, drums).
MAIN_BRIDGE = ["F", "G", "C", "Am", "F", "G", "E", "E", "F", "G", "C", "Am", "Dm", "F", "E", "E"]
MAIN_BREATH = ["Dm", "Am", "Dm", "E", "Dm", "Am", "F", "E"]
MAIN_SECTIONS = [
    (MAIN_CHORDS, True, True, "from bar 5"),
    (MAIN_BRIDGE, False, True, "light"),
    (MAIN_CHORDS, True, True, "full"),
    (MAIN_BREATH, False, False, None),
]


def music_main():
    """The calm theme at 92 beats a minute in A minor, about 2.4 minutes in four sections: the
    tune over pad, harp-like arpeggio and bass with drums from the fifth bar; a bridge in the
    relative major without the tune; the tune again with full drums; a quiet pad-and-bass
    breath that leads back to the start."""
    rng = random.Random(1001)
    beat = 60.0 / 92
    bars = sum(len(chords) for chords, _tune, _arp, _drums in MAIN_SECTIONS)
    sc = Score(bars * 4 * beat)
    tune = Score(bars * 4 * beat)
    b = 0
    for chords, with_tune, arpeggio, drums in MAIN_SECTIONS:
        if with_tune:
            play_line(tune, MAIN_TUNE, beat, lambda f, d: inst_flute(f, d, rng), 0.22, 0.0, t_bar0=b)
        for k_bar, ch in enumerate(chords):
            t = b * 4 * beat
            notes = chord_notes(ch, 3)
            voiced = [n if n >= midi("E3") else n + 12 for n in notes]
            for m in voiced:
                sc.add(t, inst_pad(hz(m), 4 * beat), 0.16 if arpeggio else 0.2, 0.6)
            root = chord_notes(ch, 2)[0]
            sc.add(t, inst_bass(hz(root), 2 * beat), 0.32)
            sc.add(t + 2 * beat, inst_bass(hz(root + (7 if b % 2 else 12)), 2 * beat), 0.26)
            if arpeggio:
                tones = chord_notes(ch, 4) + [chord_notes(ch, 5)[0]]
                order = (0, 1, 2, 3, 2, 1, 2, 1) if with_tune else (0, 2, 1, 3, 0, 2, 1, 3)
                for k, idx in enumerate(order):
                    sc.add(t + k * 0.5 * beat, inst_pluck(hz(tones[idx]), 0.45 * beat, 0.35, 2600.0, 0.35),
                           (0.085 if k % 2 == 0 else 0.065) * (1.0 if with_tune else 1.25), 0.5)
            if drums == "full" or (drums == "from bar 5" and k_bar >= 4):
                sc.add(t, drum_kick(rng, 0.7), 0.35)
                sc.add(t + 2 * beat, drum_kick(rng, 0.7), 0.3)
                for k in range(4):
                    sc.add(t + (k + 0.5) * beat, drum_hat(rng), 0.07)
                if k_bar % 4 == 3:
                    sc.add(t + 3.5 * beat, drum_snare(rng), 0.08, 0.4)
            elif drums == "light":
                sc.add(t, drum_kick(rng, 0.5), 0.25)
                for k in range(2):
                    sc.add(t + (2 * k + 1) * beat, drum_hat(rng), 0.06)
            b += 1
    lead = echo(tune.dry, 0.75 * beat, 0.32, 0.35)
    mix = [a + b for a, b in zip(sc.dry, lead)]
    wet = reverb([a + b * 0.5 for a, b in zip(sc.wet, lead)], 1.3)
    mix = [a + b * 0.35 for a, b in zip(mix, wet)]
    return level(loop_highpass(MU, fold_loop(mix, sc.loop), RUMBLE_CUT), R, MUSIC_PHONE_DB[0])


BATTLE_CHORDS = ["Dm", "Bb", "C", "A"] * 6
BATTLE_TUNE = [
    [("D5", .5), ("F5", .5), ("A5", 1), ("G5", .5), ("F5", .5), ("E5", 1)],
    [("F5", 1.5), ("D5", .5), ("Bb4", 1), ("D5", 1)],
    [("E5", .5), ("G5", .5), ("C6", 1), ("Bb5", .5), ("A5", .5), ("G5", 1)],
    [("A5", 2), ("C#5", 1), ("E5", 1)],
    [("D6", 1), ("A5", 1), ("F5", 1), ("D5", 1)],
    [("D5", .5), ("F5", .5), ("Bb5", 1.5), ("A5", .5), ("G5", 1)],
    [("G5", .5), ("A5", .5), ("G5", .5), ("E5", .5), ("C5", 1), ("E5", 1)],
    [("C#5", 1), ("E5", 1), ("A5", 2)],
]
BATTLE_ENDING = [("A5", 1), ("G5", .5), ("F5", .5), ("E5", 1), ("C#5", 1)]
D_MINOR_PCS = {2, 4, 5, 7, 9, 10, 0}


def third_below(bar, chord):
    allowed = set(D_MINOR_PCS)
    if chord == "A":
        allowed.add(1)
    out = []
    for (name, beats) in bar:
        if name is None:
            out.append((None, beats))
            continue
        m = midi(name)
        pick = m - 3 if (m - 3) % 12 in allowed else m - 4
        out.append((pick, beats))
    return out


BATTLE_MINOR_IV = ["Gm", "Eb", "F", "D"] * 4
BATTLE_BREAK = ["Dm", "Bb", "C", "A"] * 2


def battle_bar(sc, rng, t, beat, ch, arp_gain, hats, pads, drums=True, bass_steps=(0, 0, 12, 0, 0, 12, 0, 7)):
    """One bar of the battle theme's band: bass, sixteenth arpeggio, drums, pads."""
    root = chord_notes(ch, 2)[0]
    if root > midi("E2"):
        root -= 12
    for k, step in enumerate(bass_steps):
        length = 4 * beat / len(bass_steps)
        sc.add(t + k * length, inst_bass(hz(root + step), 0.84 * length, 900.0), 0.28 if k % 2 == 0 else 0.22)
    if arp_gain:
        tones = chord_notes(ch, 4)
        tones = tones + [tones[0] + 12]
        for k in range(16):
            idx = (0, 1, 2, 3, 2, 1, 2, 3)[k % 8]
            sc.add(t + k * 0.25 * beat, inst_pluck(hz(tones[idx]), 0.2 * beat, 0.25, 3200.0, 0.12),
                   arp_gain * (1.2 if k % 4 == 0 else 1.0), 0.3)
    if drums:
        for k in range(4):
            sc.add(t + k * beat, drum_kick(rng), 0.4)
            if k % 2 == 1:
                sc.add(t + k * beat, drum_snare(rng), 0.3, 0.35)
    for k in range(hats):
        step = 4.0 / hats
        sc.add(t + k * step * beat, drum_hat(rng, open_=(k % (hats // 4) == hats // 8)), 0.09 if k % 2 else 0.06)
    if pads:
        for m in chord_notes(ch, 3):
            sc.add(t, inst_pad(hz(m + 12), 4 * beat, 1600.0, 0.08, 0.3), 0.1, 0.5)


def battle_lead(lead, t_bar0, tune, chords, beat, transpose=0, harmony_from=None):
    play_line(lead, tune, beat, inst_lead, 0.2, 0.0, t_bar0=t_bar0, transpose=transpose)
    if harmony_from is None:
        return
    for i, bar in enumerate(tune[harmony_from:]):
        t = (t_bar0 + harmony_from + i) * 4 * beat
        for (m, beats) in third_below(bar, chords[harmony_from + i]):
            if m is not None:
                lead.add(t, inst_lead(hz(m + transpose), beats * beat * 0.95), 0.1)
            t += beats * beat


def music_battle():
    """The battle theme at 138 beats a minute in D minor, about 2.1 minutes in four sections:
    the main part (arpeggio over driving bass and drums, then the lead tune, then the tune with
    harmony and pads); the tune moved up to G minor; a breakdown of bass, pads and a rising
    beat; the main part again, ending on a snare fill that leads back to the start."""
    rng = random.Random(2002)
    beat = 60.0 / 138
    main_bars = len(BATTLE_CHORDS)
    bars = 2 * main_bars + len(BATTLE_MINOR_IV) + len(BATTLE_BREAK)
    sc = Score(bars * 4 * beat)
    lead = Score(bars * 4 * beat)
    tune = BATTLE_TUNE + BATTLE_TUNE[:7] + [BATTLE_ENDING]
    bar = 0
    for section in ("main", "minor iv", "break", "main"):
        if section == "main":
            for b, ch in enumerate(BATTLE_CHORDS):
                t = (bar + b) * 4 * beat
                battle_bar(sc, rng, t, beat, ch, 0.075 if b < 4 else 0.06, 16 if b >= 16 else 8, b >= 16)
                if b % 8 == 0:
                    sc.add(t, drum_hat(rng, True), 0.2, 0.6)
            battle_lead(lead, bar + 8, tune, BATTLE_CHORDS[8:], beat, harmony_from=8)
            bar += main_bars
        elif section == "minor iv":
            for b, ch in enumerate(BATTLE_MINOR_IV):
                battle_bar(sc, rng, (bar + b) * 4 * beat, beat, ch, 0.06, 8, b >= 8)
            battle_lead(lead, bar + 4, BATTLE_TUNE, BATTLE_MINOR_IV[4:], beat, transpose=5)
            bar += len(BATTLE_MINOR_IV)
        else:
            for b, ch in enumerate(BATTLE_BREAK):
                battle_bar(sc, rng, (bar + b) * 4 * beat, beat, ch, 0.045 if b >= 4 else 0.0,
                           8 if b >= 4 else 0, True, drums=b >= 6, bass_steps=(0, 0, 12, 7))
            t = (bar + len(BATTLE_BREAK) - 1) * 4 * beat
            for k in range(8):
                sc.add(t + (2 + k * 0.25) * beat, drum_snare(rng), 0.1 + 0.025 * k, 0.3)
            bar += len(BATTLE_BREAK)
    t = (bars - 1) * 4 * beat
    for k in range(8):
        sc.add(t + (2 + k * 0.25) * beat, drum_snare(rng), 0.12 + 0.03 * k, 0.3)
    ld = echo(lead.dry, 0.75 * beat, 0.28, 0.3)
    mix = [a + b for a, b in zip(sc.dry, ld)]
    wet = reverb([a + b * 0.4 for a, b in zip(sc.wet, ld)], 1.0)
    mix = [a + b * 0.25 for a, b in zip(mix, wet)]
    return level(loop_highpass(MU, fold_loop(mix, sc.loop), RUMBLE_CUT), R, MUSIC_PHONE_DB[0])


MUSIC = [("music/ZN_Main", music_main), ("music/ZN_Battle", music_battle)]


# --------------------------------------------------------------------------------------------
# Output
# --------------------------------------------------------------------------------------------

def loop_highpass(synth, x, fc):
    """High-passes one period of a periodic signal as if it had always been playing."""
    return synth.highpass(x + x, fc)[len(x):]


def fade_tail(x, rate, sec):
    """An exponential fade to -60 dB over the last sec seconds, so no sound stops short."""
    n = min(len(x), int(sec * rate))
    for i in range(n):
        x[len(x) - n + i] *= 10 ** (-3.0 * (i + 1) / n)
    return x


# Below this the phone plays nothing and a larger speaker only gets rumble that eats headroom.
RUMBLE_CUT = 55.0


def render_effect(index, name, fn):
    rng = random.Random(100 + index)
    x, group, loop = fn(rng)
    if loop is None:
        x = FX.highpass(FX.highpass(x, RUMBLE_CUT), RUMBLE_CUT)
        x = fade_edges(x, FX_RATE, 0.002, 0.0)
        # trim trailing near-silence
        end = len(x)
        while end > 1 and abs(x[end - 1]) < 1e-4:
            end -= 1
        x = fade_tail(x[:max(end, 1)], FX_RATE, max(0.06, 0.25 * end / FX_RATE))
    else:
        x = loop_highpass(FX, loop_highpass(FX, x, RUMBLE_CUT), RUMBLE_CUT)
    return level(x, FX_RATE, GROUPS[group][0])


def generate(assets_dir: pathlib.Path) -> None:
    sound_dir = pathlib.Path(assets_dir) / "sound"
    for i, (name, fn) in enumerate(EFFECTS):
        write_ogg(render_effect(i, name, fn), FX_RATE, sound_dir / (name + ".ogg"), 7000 + i, 3)
    for i, (name, fn) in enumerate(MUSIC):
        write_ogg(fn(), MUSIC_RATE, sound_dir / (name + ".ogg"), 7100 + i, 4)


if __name__ == "__main__":
    generate(pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "assets"))
