#!/usr/bin/env python3
"""Screenshots of the main menu at five window sizes (and one with safe-area
insets): the coin of the gold counter, a round picture, stays round within 2 %
of its 720x1280 shape; the menu fills the window (no black bands); taps in
design coordinates still reach the buttons (the settings popup opens).

usage: shape_test.py TESSARINTH_BINARY
"""
import os
import subprocess
import sys
import tempfile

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


def coin_aspect(img, w, h, insets):
    """Width over height of the gold coin at the left of the gold counter, from
    the spread of its yellow pixels (second moments: steadier than a bounding
    box when the coin is only 25 pixels across)."""
    f, at = layout(w, h, insets)
    cx, cy = at(266, 1110, True)
    half = 32 * f
    n = sx = sy = sxx = syy = 0
    for y in range(int(cy - half), int(cy + half)):
        for x in range(int(cx - half), int(cx + half)):
            r, g, b = pixel(img, x, y)
            if r > 200 and g > 140 and b < 120:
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


def main():
    reference = None
    for w, h, insets in SIZES:
        name = "%dx%d%s" % (w, h, " safe " + insets if insets else "")
        with tempfile.TemporaryDirectory() as tmp:
            script = os.path.join(tmp, "s.txt")
            with open(script, "w") as f:
                # The day's stamp card first, then the settings button on the top bar.
                f.write("wait 1.2\ntap 360 390\nwait 0.5\nscreenshot %s/menu.png\n"
                        "tap 670 1110 top\nwait 0.5\nscreenshot %s/settings.png\nquit\n" % (tmp, tmp))
            cmd = [BIN, "--headless", "--size", "%dx%d" % (w, h), "--data-dir", tmp, "--clock", "2026-05-01T12:00:00",
                   "--seed", "7", "--scene", "main", "--script", script]
            if insets:
                cmd += ["--safe-area", insets]
            p = subprocess.run(cmd, capture_output=True, text=True, timeout=120)
            check(p.returncode == 0, "%s: the run ends well (%s)" % (name, p.stderr.strip()[-200:]))
            if p.returncode != 0:
                continue
            menu = read_png(os.path.join(tmp, "menu.png"))
            settings = read_png(os.path.join(tmp, "settings.png"))
        check(menu[0] == w and menu[1] == h, "%s: the screenshot is the window's size (%dx%d)" % (name, menu[0], menu[1]))
        aspect, width = coin_aspect(menu, w, h, insets)
        check(aspect is not None, "%s: the coin is found" % name)
        if aspect is None:
            continue
        if reference is None:
            reference = aspect
        check(abs(aspect / reference - 1) <= 0.02,
              "%s: the coin keeps its shape: %.3f wide per high against %.3f at 720x1280 (%d pixels)" % (name, aspect, reference, width))
        corners = [pixel(menu, x, y) for x, y in ((1, 1), (w - 2, 1), (1, h - 2), (w - 2, h - 2), (1, h // 2), (w // 2, 1))]
        check(all(sum(c) > 600 for c in corners), "%s: the day background fills the window to its edges: %s" % (name, corners))
        # The settings popup's dimmer darkens the whole window, corners included.
        dim = [pixel(settings, x, y) for x, y in ((1, 1), (w - 2, h - 2), (w // 2, 1), (1, h // 2))]
        check(all(sum(c) < 300 for c in dim), "%s: the tap on the top bar opened the settings popup over the whole window: %s" % (name, dim))
    print("all passed" if not failures else "%d failed" % len(failures))
    sys.exit(1 if failures else 0)


main()
