"""Atlas pages of the two skeletal effects (res/spine/ice.webp, dust.webp).

Each region is drawn into its own rectangle of one page; spine.py writes
the matching .atlas text from the same layout, so page and atlas cannot
drift apart.
"""
import math

import cairo

from .common import GOLD, circle, hexagon, rgb, rounded_polygon, set_colour, star_points, surface

GAP = 2


def _shard(ctx, w, h, pts):
    rounded_polygon(ctx, [(x * w, y * h) for x, y in pts], 1.5)
    g = cairo.LinearGradient(0, 0, w, h)
    g.add_color_stop_rgba(0, *rgb("#FFFFFF", 0.98))
    g.add_color_stop_rgba(1, *rgb("#9FDCF7", 0.92))
    ctx.set_source(g)
    ctx.fill_preserve()
    set_colour(ctx, "#4FB3E0", 0.95)
    ctx.set_line_width(1.5)
    ctx.stroke()


def shard_a(ctx, w, h):
    _shard(ctx, w, h, [(0.1, 0.3), (0.55, 0.05), (0.95, 0.45), (0.5, 0.95)])


def shard_b(ctx, w, h):
    _shard(ctx, w, h, [(0.05, 0.6), (0.4, 0.05), (0.95, 0.3), (0.7, 0.95)])


def shard_c(ctx, w, h):
    _shard(ctx, w, h, [(0.1, 0.1), (0.9, 0.25), (0.35, 0.95)])


def glow(ctx, w, h, colour="#FFFFFF"):
    g = cairo.RadialGradient(w / 2, h / 2, 0, w / 2, h / 2, w / 2)
    g.add_color_stop_rgba(0, *rgb(colour, 1.0))
    g.add_color_stop_rgba(0.35, *rgb(colour, 0.8))
    g.add_color_stop_rgba(1, *rgb(colour, 0.0))
    ctx.set_source(g)
    ctx.paint()


def ice_flash(ctx, w, h):
    glow(ctx, w, h, "#E6F7FF")
    hexagon(ctx, w / 2, h / 2, w * 0.3, 3)
    set_colour(ctx, "#FFFFFF", 0.9)
    ctx.fill()


def ring(ctx, w, h, colour="#BFE8FA"):
    circle(ctx, w / 2, h / 2, w / 2 - 5)
    set_colour(ctx, colour, 0.9)
    ctx.set_line_width(6)
    ctx.stroke()
    circle(ctx, w / 2, h / 2, w / 2 - 5)
    set_colour(ctx, "#FFFFFF", 0.9)
    ctx.set_line_width(2)
    ctx.stroke()


def sparkle(ctx, w, h, colour="#FFFFFF"):
    pts = star_points(w / 2, h / 2, w / 2 - 1, w * 0.12, 4, -90)
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()
    set_colour(ctx, colour)
    ctx.fill()


def puff(ctx, w, h):
    for (x, y, r, a) in ((0.5, 0.55, 0.34, 0.9), (0.32, 0.5, 0.24, 0.85), (0.68, 0.48, 0.26, 0.85),
                         (0.5, 0.32, 0.24, 0.8)):
        g = cairo.RadialGradient(x * w, y * h, 0, x * w, y * h, r * w)
        g.add_color_stop_rgba(0, 1, 1, 1, a)
        g.add_color_stop_rgba(0.7, 0.96, 0.95, 0.98, a * 0.8)
        g.add_color_stop_rgba(1, 0.92, 0.92, 0.96, 0)
        ctx.set_source(g)
        circle(ctx, x * w, y * h, r * w)
        ctx.fill()


def confetti(ctx, w, h, colour):
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.rotate(math.radians(20))
    ctx.rectangle(-w * 0.3, -h * 0.18, w * 0.6, h * 0.36)
    set_colour(ctx, colour)
    ctx.fill()
    ctx.restore()


def gold_star(ctx, w, h):
    pts = star_points(w / 2, h / 2 + 1, w / 2 - 2, w * 0.2, 5, -90)
    rounded_polygon(ctx, pts, 1.5)
    set_colour(ctx, GOLD)
    ctx.fill_preserve()
    set_colour(ctx, "#FFFFFF", 0.8)
    ctx.set_line_width(1.5)
    ctx.stroke()


PAGES = {
    "ice": {
        "page": "ice.webp",
        "regions": [
            ("flash", 96, 96, ice_flash),
            ("ring", 120, 120, ring),
            ("shard_a", 34, 30, shard_a),
            ("shard_b", 30, 34, shard_b),
            ("shard_c", 26, 26, shard_c),
            ("sparkle", 28, 28, sparkle),
        ],
    },
    "dust": {
        "page": "dust.webp",
        "regions": [
            ("puff", 96, 96, puff),
            ("ring", 150, 150, lambda c, w, h: ring(c, w, h, "#FFE7A8")),
            ("flash", 120, 120, lambda c, w, h: glow(c, w, h, "#FFF3C4")),
            ("star", 34, 34, gold_star),
            ("sparkle", 28, 28, lambda c, w, h: sparkle(c, w, h, "#FFF6D6")),
            ("confetti_r", 22, 14, lambda c, w, h: confetti(c, w, h, "#E0605A")),
            ("confetti_b", 22, 14, lambda c, w, h: confetti(c, w, h, "#3E8FD8")),
            ("confetti_g", 22, 14, lambda c, w, h: confetti(c, w, h, "#3DAE7A")),
            ("confetti_y", 22, 14, lambda c, w, h: confetti(c, w, h, "#F5C242")),
        ],
    },
}


def layout(name):
    """Shelf-pack the regions: returns (page width, page height, [(name, x, y, w, h)])."""
    regs = PAGES[name]["regions"]
    order = sorted(range(len(regs)), key=lambda i: (-regs[i][2], regs[i][0]))
    page_w = 256
    x = y = GAP
    shelf = 0
    placed = {}
    for i in order:
        n, w, h, _ = regs[i]
        if x + w + GAP > page_w:
            x = GAP
            y += shelf + GAP
            shelf = 0
        placed[n] = (x, y, w, h)
        x += w + GAP
        shelf = max(shelf, h)
    page_h = y + shelf + GAP
    page_h = 1 << (page_h - 1).bit_length()
    return page_w, page_h, [(n,) + placed[n] for n, _, _, _ in regs]


def page(name):
    pw, ph, rects = layout(name)
    s, ctx = surface(pw, ph)
    fns = {r[0]: r[3] for r in PAGES[name]["regions"]}
    for n, x, y, w, h in rects:
        ctx.save()
        ctx.rectangle(x, y, w, h)
        ctx.clip()
        ctx.translate(x, y)
        fns[n](ctx, w, h)
        ctx.restore()
    return s


def pictures():
    return [("res/spine/%s" % PAGES[n]["page"], (page, n)) for n in ("ice", "dust")]
