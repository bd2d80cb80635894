#!/usr/bin/env python3
"""Screenshots of the game at five window sizes (and one with safe-area
insets): a round picture stays round within 2 % of its 720x1280 shape on each
screen (the gold counter's coin on the menu and the stage picker, a gold pack's
coin in the shop popup, the pause button of a board and of the two-player
board); the menu fills the window (no black bands); taps
in design coordinates still reach the buttons (the settings popup opens).

usage: shape_test.py TESSARINTH_BINARY
"""
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from compare_screens import read_png  # noqa: E402  (the one PNG reader of the screenshot tools)

BIN = sys.argv[1]
failures = []

SIZES = [(720, 1280, None), (1080, 2340, None), (1080, 2400, "110,0,70,0"), (1536, 2048, None), (1280, 720, None)]


def check(cond, what):
    print(("ok   " if cond else "FAIL ") + what)
    if not cond:
        failures.append(what)


def pixel(img, x, y):
    w, h, bpp, data = img
    o = (y * w + x) * bpp
    return data[o], data[o + 1], data[o + 2]


def layout(w, h, insets):
    """Window pixels of a root design point on the top bar (y from the top)."""
    t = [float(v) for v in insets.split(",")] if insets else [0, 0, 0, 0]
    f = min(w / 720, h / 1280)
    top_shift = (640 + h / (2 * f) - t[0] / f) - 1280

    def at(x, y, bar):
        y = y + (top_shift if bar else 0)
        return w / 2 + (x - 360) * f, h / 2 - (y - 640) * f
    return f, at


def is_gold(r, g, b):
    return r > 200 and g > 140 and b < 120


def is_blue(r, g, b):
    return r < 110 and 110 < g < 175 and b > 180


def round_aspect(img, w, h, insets, point, bar, half, colour):
    """Width over height of a round picture centred at the design `point` (on
    the top bar when `bar`), from the spread of its pixels of `colour` (second
    moments: steadier than a bounding box when it is only 25 pixels across)."""
    f, at = layout(w, h, insets)
    cx, cy = at(point[0], point[1], bar)
    half = half * f
    n = sx = sy = sxx = syy = 0
    for y in range(max(0, int(cy - half)), min(h, int(cy + half))):
        for x in range(max(0, int(cx - half)), min(w, int(cx + half))):
            if colour(*pixel(img, x, y)):
                n += 1
                sx += x
                sy += y
                sxx += x * x
                syy += y * y
    if n < 20:
        return None, n
    vx = sxx / n - (sx / n) ** 2
    vy = syy / n - (sy / n) ** 2
    return (vx / vy) ** 0.5, n


# Each run: the start scene, its script (screenshots into %(d)s), its flags.
RUNS = {
    "menu": (["--scene", "main"],
             # The day's stamp card first, then the settings button on the top
             # bar, then the shop from the menu.
             "wait 1.2\ntap 360 390\nwait 0.5\nscreenshot %(d)s/menu.png\n"
             "tap 670 1110 top\nwait 0.5\nscreenshot %(d)s/settings.png\n"
             "key back\nwait 0.5\ntap 360 410\nwait 0.5\nscreenshot %(d)s/shop.png\nquit\n"),
    "select": (["--scene", "select"], "wait 1\nscreenshot %(d)s/select.png\nquit\n"),
    "board": (["--scene", "endless"], "wait 0.5\nkey back\nwait 0.5\nscreenshot %(d)s/board.png\nquit\n"),
    "match": (["--scene", "main", "--country", "kr"],
              "host receive 39 text Rival\nhost gamestart 0 - 6465\nwait 0.4\nhost receive 2\nwait 5.0\n"
              "screenshot %(d)s/match.png\nquit\n"),
}

# Screen, its screenshot, and the round picture on it: centre, on the top bar, half its box, colour.
ROUND = [
    ("menu", "menu.png", (266, 1110), True, 32, is_gold),
    ("stage select", "select.png", (266, 1110), True, 32, is_gold),
    ("shop popup", "shop.png", (120, 900), False, 40, is_gold),
    ("board", "board.png", (680, 1110), True, 40, is_blue),
    # its pause button: the players' marks carry arrows that are not round
    ("two-player board", "match.png", (680, 1110), True, 40, is_blue),
]


def main():
    reference = {}
    for w, h, insets in SIZES:
        name = "%dx%d%s" % (w, h, " safe " + insets if insets else "")
        shots = {}
        with tempfile.TemporaryDirectory() as tmp:
            def launch(run):
                flags, text = RUNS[run]
                script = os.path.join(tmp, run + ".txt")
                data = os.path.join(tmp, run + "-data")
                os.makedirs(data)
                with open(script, "w") as f:
                    f.write(text % {"d": tmp})
                cmd = [BIN, "--headless", "--size", "%dx%d" % (w, h), "--data-dir", data, "--clock", "2026-05-01T12:00:00",
                       "--seed", "7"] + flags + ["--script", script]
                if insets:
                    cmd += ["--safe-area", insets]
                return run, subprocess.run(cmd, capture_output=True, text=True, timeout=120)
            # The runs of one size at once: each has its own data folder.
            with ThreadPoolExecutor(max_workers=2) as pool:
                for run, p in pool.map(launch, RUNS):
                    check(p.returncode == 0, "%s %s: the run ends well (%s)" % (name, run, p.stderr.strip()[-200:]))
            for shot in os.listdir(tmp):
                if shot.endswith(".png"):
                    shots[shot] = read_png(os.path.join(tmp, shot))
        for screen, shot, point, bar, half, colour in ROUND:
            img = shots.get(shot)
            check(img is not None, "%s %s: the screenshot was taken" % (name, screen))
            if img is None:
                continue
            check(img[0] == w and img[1] == h, "%s %s: the screenshot is the window's size (%dx%d)" % (name, screen, img[0], img[1]))
            aspect, count = round_aspect(img, w, h, insets, point, bar, half, colour)
            check(aspect is not None, "%s %s: the round picture is found (%d pixels)" % (name, screen, count))
            if aspect is None:
                continue
            ref = reference.setdefault(screen, aspect)
            check(abs(aspect / ref - 1) <= 0.02,
                  "%s %s: the round picture keeps its shape: %.3f wide per high against %.3f at 720x1280 (%d pixels)"
                  % (name, screen, aspect, ref, count))
        menu, settings = shots.get("menu.png"), shots.get("settings.png")
        if not menu or not settings:
            continue
        corners = [pixel(menu, x, y) for x, y in ((1, 1), (w - 2, 1), (1, h - 2), (w - 2, h - 2), (1, h // 2), (w // 2, 1))]
        check(all(sum(c) > 600 for c in corners), "%s: the day background fills the window to its edges: %s" % (name, corners))
        # The settings popup's dimmer darkens the whole window, corners included.
        dim = [pixel(settings, x, y) for x, y in ((1, 1), (w - 2, h - 2), (w // 2, 1), (1, h // 2))]
        check(all(sum(c) < 300 for c in dim), "%s: the tap on the top bar opened the settings popup over the whole window: %s" % (name, dim))
    print("all passed" if not failures else "%d failed" % len(failures))
    sys.exit(1 if failures else 0)


main()
