#!/usr/bin/env python3
"""Synthesize the sixteen sound effects into sound/ogg/<n>.ogg.

Pure Python (no numpy): every effect is built from sine partials, noise
and simple filters, written as 16-bit mono WAV and encoded by oggenc with
a fixed stream serial, so the files are identical on every run.

Loudness: each effect is scaled so that its loudest 100 ms window, after
the K-weighting of ITU-R BS.1770, has the same RMS (-16 dB), with the
peak kept at or below -1.5 dBFS.
"""
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
TARGET_WINDOW_RMS_DB = -16.0
PEAK_LIMIT_DB = -1.5


def buf(seconds):
    return [0.0] * int(seconds * RATE)


def add(dst, src, at=0.0, gain=1.0):
    o = int(at * RATE)
    need = o + len(src)
    if need > len(dst):
        dst.extend([0.0] * (need - len(dst)))
    for i, v in enumerate(src):
        dst[o + i] += v * gain
    return dst


def env_exp(n, decay, attack=0.003):
    """Fast attack, exponential decay (decay = time constant in s)."""
    a = max(1, int(attack * RATE))
    out = []
    for i in range(n):
        t = i / RATE
        e = min(1.0, i / a) * math.exp(-t / decay)
        out.append(e)
    return out


def tone(freq, seconds, decay=None, attack=0.004, partials=((1, 1.0),), f_end=None, vibrato=None,
         phase_seed=0):
    """Sum of sine partials with an optional glide (f_end) and vibrato (rate, depth)."""
    n = int(seconds * RATE)
    env = env_exp(n, decay if decay else seconds * 10, attack)
    out = [0.0] * n
    for mult, amp in partials:
        ph = phase_seed * 0.37 * mult
        for i in range(n):
            t = i / RATE
            f = freq if f_end is None else freq * (f_end / freq) ** (t / seconds)
            if vibrato:
                f *= 1 + vibrato[1] * math.sin(2 * math.pi * vibrato[0] * t)
            ph += 2 * math.pi * f * mult / RATE
            out[i] += amp * math.sin(ph) * env[i]
    return out


def noise(seconds, seed, decay=None, attack=0.001):
    rnd = random.Random(seed)
    n = int(seconds * RATE)
    env = env_exp(n, decay if decay else seconds * 10, attack)
    return [(rnd.random() * 2 - 1) * env[i] for i in range(n)]


def lowpass(x, cutoff):
    a = 1 - math.exp(-2 * math.pi * cutoff / RATE)
    y, out = 0.0, []
    for v in x:
        y += a * (v - y)
        out.append(y)
    return out


def highpass(x, cutoff):
    lp = lowpass(x, cutoff)
    return [a - b for a, b in zip(x, lp)]


def bandpass(x, lo, hi):
    return lowpass(highpass(x, lo), hi)


def fade(x, fin=0.002, fout=0.01):
    n = len(x)
    a, b = int(fin * RATE), int(fout * RATE)
    for i in range(min(a, n)):
        x[i] *= i / a
    for i in range(min(b, n)):
        x[n - 1 - i] *= i / b
    return x


def bell(freq, seconds, decay):
    """Bright bell: inharmonic partials that die away faster the higher they are."""
    parts = [(1.0, 1.0, decay), (2.0, 0.5, decay * 0.6), (2.76, 0.35, decay * 0.45),
             (4.07, 0.18, decay * 0.3), (5.4, 0.08, decay * 0.2)]
    out = [0.0] * int(seconds * RATE)
    for mult, amp, d in parts:
        add(out, tone(freq * mult, seconds, decay=d, attack=0.002), 0, amp)
    return out


def note(name):
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    n = names[name[0]]
    i = 1
    if name[1] in "#b":
        n += 1 if name[1] == "#" else -1
        i = 2
    octave = int(name[i:])
    return 440.0 * 2 ** ((n + 12 * (octave - 4)) / 12)


def soft_square(freq, seconds, decay, attack=0.01):
    return tone(freq, seconds, decay=decay, attack=attack,
                partials=((1, 1.0), (2, 0.18), (3, 0.3), (5, 0.12), (7, 0.05)))


# --- the effects ---------------------------------------------------------

def s_button():
    x = tone(1250, 0.07, decay=0.012, attack=0.0015, f_end=850)
    add(x, bandpass(noise(0.012, 1, decay=0.003), 2000, 6000), 0, 0.25)
    return x


def s_drop():
    x = tone(120, 0.26, decay=0.07, attack=0.002, f_end=70, partials=((1, 1.0), (2, 0.25)))
    add(x, lowpass(noise(0.08, 2, decay=0.02), 900), 0, 0.7)
    add(x, tone(640, 0.06, decay=0.015, attack=0.001), 0, 0.22)
    return x


def s_return():
    x = tone(640, 0.2, decay=0.08, attack=0.01, f_end=330, partials=((1, 1.0), (2, 0.15)))
    add(x, bandpass(noise(0.2, 3, decay=0.07, attack=0.03), 500, 2500), 0, 0.18)
    return x


def s_line_clear():
    x = buf(0.9)
    for k, n in enumerate(("C6", "E6", "G6", "C7")):
        add(x, bell(note(n), 0.9 - k * 0.045, 0.25), k * 0.045, 0.55 if k < 3 else 0.35)
    add(x, highpass(noise(0.3, 4, decay=0.08), 6000), 0, 0.08)
    return x


def s_ice_spread():
    rnd = random.Random(5)
    x = lowpass(highpass(noise(0.55, 5, decay=0.18, attack=0.12), 3000), 9000)
    x = [v * 0.35 for v in x]
    for k in range(7):
        f = rnd.uniform(2600, 4200)
        add(x, tone(f, 0.18, decay=0.05, attack=0.002), 0.04 + k * 0.06 + rnd.uniform(0, 0.02), 0.22)
    return x


def s_ice_break():
    rnd = random.Random(6)
    x = highpass(noise(0.12, 6, decay=0.025, attack=0.0005), 1500)
    add(x, lowpass(noise(0.05, 7, decay=0.012), 1200), 0, 0.6)
    for k in range(6):
        f = rnd.uniform(2800, 6500)
        add(x, tone(f, 0.3, decay=0.06, attack=0.001, partials=((1, 1.0), (2.4, 0.3))),
            0.015 + k * 0.035 + rnd.uniform(0, 0.02), 0.3)
    return x


def s_item():
    x = buf(0.6)
    for k, n in enumerate(("G5", "B5", "D6", "G6", "B6")):
        add(x, bell(note(n), 0.45, 0.12), k * 0.05, 0.45)
    add(x, highpass(noise(0.5, 8, decay=0.15, attack=0.05), 5000), 0, 0.12)
    return x


def s_pick():
    x = tone(480, 0.08, decay=0.025, attack=0.002, f_end=900, partials=((1, 1.0), (2, 0.12)))
    return x


def s_new_blocks():
    x = bandpass(noise(0.22, 9, decay=0.08, attack=0.05), 400, 3000)
    x = [v * 0.4 for v in x]
    for k, f in enumerate((660, 830, 990)):
        add(x, tone(f, 0.09, decay=0.03, attack=0.002, partials=((1, 1.0), (2, 0.2))), 0.05 + k * 0.07, 0.5)
    return x


def s_multi_start():
    x = buf(0.8)
    add(x, soft_square(note("G4"), 0.3, 0.15), 0, 0.5)
    add(x, soft_square(note("C5"), 0.5, 0.25), 0.18, 0.5)
    add(x, soft_square(note("E5"), 0.5, 0.25), 0.18, 0.3)
    add(x, bell(note("C6"), 0.5, 0.2), 0.18, 0.2)
    return lowpass(x, 5000)


def s_multi_win():
    x = buf(1.7)
    seq = (("C5", 0.0), ("E5", 0.12), ("G5", 0.24), ("C6", 0.36))
    for n, t in seq:
        add(x, soft_square(note(n), 0.3, 0.12), t, 0.4)
    for n in ("C5", "E5", "G5", "C6"):
        add(x, soft_square(note(n), 1.2, 0.45, attack=0.02), 0.52, 0.22)
    add(x, bell(note("C7"), 1.0, 0.3), 0.52, 0.15)
    return lowpass(x, 6000)


def s_multi_lose():
    x = buf(1.8)
    for k, n in enumerate(("G4", "F4", "D#4")):
        add(x, soft_square(note(n), 0.35, 0.16), k * 0.22, 0.42)
    add(x, soft_square(note("C4"), 1.1, 0.45, attack=0.02), 0.68, 0.42)
    add(x, soft_square(note("D#4"), 1.1, 0.45, attack=0.02), 0.68, 0.2)
    return lowpass(x, 3500)


def s_game_win():
    x = buf(2.2)
    for k, n in enumerate(("C5", "E5", "G5", "C6", "E6")):
        add(x, bell(note(n), 0.6, 0.2), k * 0.09, 0.42)
    for n in ("C5", "G5", "C6", "E6"):
        add(x, tone(note(n), 1.6, decay=0.55, attack=0.03, partials=((1, 1.0), (2, 0.3), (3, 0.1))),
            0.5, 0.2)
    add(x, highpass(noise(1.2, 10, decay=0.35, attack=0.1), 6000), 0.5, 0.07)
    return x


def s_game_lose():
    x = buf(2.0)
    for k, (n, d) in enumerate((("E4", 0.3), ("D#4", 0.3), ("D4", 0.3))):
        add(x, soft_square(note(n), d + 0.1, 0.2), k * 0.34, 0.42)
    add(x, tone(note("C#4"), 1.0, decay=0.5, attack=0.02, vibrato=(5.5, 0.012),
                partials=((1, 1.0), (2, 0.2), (3, 0.3), (5, 0.08))), 1.02, 0.42)
    return lowpass(x, 3000)


def s_result():
    x = bandpass(noise(0.3, 11, decay=0.12, attack=0.1), 300, 2500)
    x = [v * 0.5 for v in x]
    add(x, bell(note("E6"), 0.45, 0.14), 0.16, 0.35)
    add(x, bell(note("B6"), 0.4, 0.12), 0.22, 0.2)
    return x


def s_turn():
    x = buf(0.55)
    add(x, bell(note("E5"), 0.3, 0.12), 0, 0.5)
    add(x, bell(note("C5"), 0.4, 0.16), 0.15, 0.5)
    return x


EFFECTS = [
    (1, "button", s_button),
    (2, "drop", s_drop),
    (3, "return", s_return),
    (4, "line clear", s_line_clear),
    (5, "ice spread", s_ice_spread),
    (6, "ice break", s_ice_break),
    (7, "item", s_item),
    (8, "pick", s_pick),
    (9, "new blocks", s_new_blocks),
    (10, "two-player start", s_multi_start),
    (11, "two-player win", s_multi_win),
    (12, "two-player lose", s_multi_lose),
    (13, "game win", s_game_win),
    (14, "game lose", s_game_lose),
    (15, "result", s_result),
    (16, "turn", s_turn),
]


def biquad(x, b0, b1, b2, a1, a2):
    y, x1, x2, y1, y2 = [], 0.0, 0.0, 0.0, 0.0
    for v in x:
        o = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, o
        y.append(o)
    return y


def k_weight(x):
    """The two-stage K-weighting filter of ITU-R BS.1770 at our sample rate,
    so a bright click and a low thud are compared the way ears hear them."""
    f0, gain, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / RATE)
    vh = 10 ** (gain / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    x = biquad(x, (vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
               2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / RATE)
    a0 = 1 + k / q + k * k
    return biquad(x, 1.0, -2.0, 1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)


def loudest_window(x, seconds=0.1):
    """RMS of the loudest window of the K-weighted signal."""
    kx = k_weight(x)
    win = int(seconds * RATE)
    best = 0.0
    step = max(1, win // 4)
    for s in range(0, max(1, len(kx) - win + 1), step):
        seg = kx[s:s + win]
        r = math.sqrt(sum(v * v for v in seg) / win)
        best = max(best, r)
    return best


def normalise(x):
    best = loudest_window(x)
    peak = max(abs(v) for v in x) or 1.0
    g = 10 ** (TARGET_WINDOW_RMS_DB / 20) / (best or 1.0)
    g = min(g, 10 ** (PEAK_LIMIT_DB / 20) / peak)
    return [v * g for v in x]


def write_wav(path, x):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in x))


def main():
    out_dir = os.path.join(ROOT, "sound", "ogg")
    os.makedirs(out_dir, exist_ok=True)
    tmp = tempfile.mkdtemp(prefix="tess-snd-")
    for num, label, fn in EFFECTS:
        x = fade(fn())
        x = normalise(x)
        wav = os.path.join(tmp, "%d.wav" % num)
        write_wav(wav, x)
        dest = os.path.join(out_dir, "%d.ogg" % num)
        subprocess.run(["oggenc", "--quiet", "-q", "5", "--serial", str(1000 + num),
                        "-t", "Tessarinth %s" % label, "-o", dest, wav], check=True)
        print("%2d.ogg  %-17s %.2f s  loudest 100 ms (K-weighted) %.1f dB"
              % (num, label, len(x) / RATE, 20 * math.log10(loudest_window(x))))
    for f in os.listdir(tmp):
        os.remove(os.path.join(tmp, f))
    os.rmdir(tmp)


if __name__ == "__main__":
    sys.exit(main())
