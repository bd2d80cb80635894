"""Contact sheet: every picture on one page, grouped by folder, on a grey
checker so transparent parts show. Large pictures are scaled down to fit
their tile; the label gives the file name and the real size."""
import math
import os
import re

import cairo

from art.common import draw_text, set_colour, surface
from art.i18n import GUIDE_LANGS

TILE = 132
LABEL = 22
COLS = 16
SMALL_TILE = 88          # flags


def _group(name):
    parts = name.split("/")
    m = re.match(r"^([a-z_]+)_item[12]\.webp$", parts[-1])
    if name.startswith("res/shop/") and m and m.group(1) in GUIDE_LANGS:
        return "res/shop/ (per language)"
    return "/".join(parts[:-1]) + "/"


def _checker(ctx, x, y, w, h, night=False):
    ctx.save()
    ctx.rectangle(x, y, w, h)
    ctx.clip()
    a, b = ("#3A404D", "#323845") if night else ("#D7DBE2", "#C9CED7")
    set_colour(ctx, a)
    ctx.paint()
    set_colour(ctx, b)
    step = 8
    for i in range(int(w // step) + 1):
        for j in range(int(h // step) + 1):
            if (i + j) % 2:
                ctx.rectangle(x + i * step, y + j * step, step, step)
    ctx.fill()
    ctx.restore()


def make_sheet(done, out_path, cols=COLS):
    groups = {}
    order = []
    for name, png, w, h in done:
        g = _group(name)
        if g not in groups:
            groups[g] = []
            order.append(g)
        groups[g].append((name, png, w, h))
    # layout pass
    width = cols * TILE + 20
    y = 10
    layout = []
    for g in order:
        if g.startswith("res/guide") or "per language" in g:
            tw, th, label = 2 * TILE, 2 * TILE * 280 // 700 + 8, 0     # wide text pictures
        elif g.startswith("res/flag"):
            tw, th, label = SMALL_TILE, SMALL_TILE * 2 // 3 + 8, 0
        else:
            tw, th, label = TILE, TILE, LABEL
        per_row = max(1, (width - 20) // tw)
        rows = int(math.ceil(len(groups[g]) / per_row))
        layout.append((g, y, tw, th, label, per_row))
        y += 30 + rows * (th + label)
    height = y + 10
    s, ctx = surface(width, height)
    set_colour(ctx, "#F3F5F8")
    ctx.paint()
    for g, gy, tw, th, label, per_row in layout:
        draw_text(ctx, "%s  (%d)" % (g, len(groups[g])), 12, gy + 14, 17, "#2C313C", anchor="left")
        for k, (name, png, w, h) in enumerate(groups[g]):
            cx = 10 + (k % per_row) * tw
            cy = gy + 30 + (k // per_row) * (th + label)
            # light-on-dark pictures are shown on the night background
            night = ("_w." in name or name.startswith("res/guide/") or name.endswith("loading.webp")
                     or name.startswith("res/spine/"))
            _checker(ctx, cx + 2, cy + 2, tw - 4, th - 4, night)
            img = cairo.ImageSurface.create_from_png(png)
            sc = min((tw - 8) / w, (th - 8) / h, 1.0)
            ctx.save()
            ctx.translate(cx + tw / 2 - w * sc / 2, cy + th / 2 - h * sc / 2)
            ctx.scale(sc, sc)
            ctx.set_source_surface(img, 0, 0)
            ctx.get_source().set_filter(cairo.FILTER_GOOD)
            ctx.paint()
            ctx.restore()
            if label:
                base = os.path.basename(name)
                draw_text(ctx, base, cx + tw / 2, cy + th + 5, 10, "#2C313C", weight="Regular",
                          max_width=tw - 4)
                draw_text(ctx, "%dx%d" % (w, h), cx + tw / 2, cy + th + 16, 9, "#737B8A",
                          weight="Regular")
    os.makedirs(os.path.dirname(out_path), exist_ok=True)
    s.write_to_png(out_path)
    print("contact sheet %dx%d -> %s" % (width, height, os.path.relpath(out_path)))
