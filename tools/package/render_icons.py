#!/usr/bin/env python3
"""Renders the desktop icon set (platform/linux/icons/hicolor/) from the game's
own art: the seven-cell flower of the title picture res/mainmenu/title.webp,
cut out above the lettering, centred on a square and scaled to each size.

usage: tools/package/render_icons.py      (needs dwebp and python3-cairo)
"""
import os
import subprocess
import sys
import tempfile

import cairo

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
APP_ID = "com.plovtek.tessarinth"
SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
# The flower stands above this row of the title picture; the lettering below.
FLOWER_BOTTOM = 152


def flower_box(surface):
    """The box of the flower's opaque pixels: (x0, y0, x1, y1)."""
    w, stride = surface.get_width(), surface.get_stride()
    data = surface.get_data()
    xs, ys = [], []
    for y in range(min(FLOWER_BOTTOM, surface.get_height())):
        row = y * stride
        for x in range(w):
            if data[row + 4 * x + 3] > 16:   # alpha (ARGB32, little-endian)
                xs.append(x)
                ys.append(y)
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def main():
    with tempfile.TemporaryDirectory() as tmp:
        png = os.path.join(tmp, "title.png")
        subprocess.run(["dwebp", "-quiet", os.path.join(ROOT, "res", "mainmenu", "title.webp"), "-o", png], check=True)
        title = cairo.ImageSurface.create_from_png(png)
    x0, y0, x1, y1 = flower_box(title)
    side = max(x1 - x0, y1 - y0)
    for size in SIZES:
        out = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
        cr = cairo.Context(out)
        # A small margin, as icon themes leave around their shapes.
        scale = size * 0.94 / side
        cr.translate(size / 2, size / 2)
        cr.scale(scale, scale)
        cr.translate(-(x0 + x1) / 2, -(y0 + y1) / 2)
        cr.rectangle(x0, y0, x1 - x0, y1 - y0)
        cr.clip()
        cr.set_source_surface(title, 0, 0)
        cr.get_source().set_filter(cairo.FILTER_BEST)
        cr.paint()
        folder = os.path.join(ROOT, "platform", "linux", "icons", "hicolor", "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        out.write_to_png(os.path.join(folder, APP_ID + ".png"))
        print("icon %dx%d" % (size, size))
    return 0


if __name__ == "__main__":
    sys.exit(main())
