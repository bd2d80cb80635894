"""Guide tip pictures (res/guide/<lang>_<tip>.webp): a small diagram on the
left and the tip in the player's language on the right. They are shown on
a translucent black band 720 by 300, so text is light."""
import math

import cairo

from palette import CELL_COLOURS, CELL_GLYPHS

from . import i18n
from .common import GOLD, INK, WHITE, draw_text, set_colour, surface
from .glyphs import icon
from .ingame import CELL_H, CELL_W, cell, cell_hp, cell_ice, line_marker
from .widgets import digit_picture

W, H = 700, 280
ART_W = 250


def _put(ctx, surf, x, y, scale):
    ctx.save()
    ctx.translate(x - surf.get_width() * scale / 2, y - surf.get_height() * scale / 2)
    ctx.scale(scale, scale)
    ctx.set_source_surface(surf, 0, 0)
    ctx.get_source().set_filter(cairo.FILTER_GOOD)
    ctx.paint()
    ctx.restore()


def _glow_line(ctx, pts, colour="#FFE08A"):
    ctx.save()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for wdt, a in ((26, 0.18), (14, 0.35), (5, 0.9)):
        ctx.move_to(*pts[0])
        for p in pts[1:]:
            ctx.line_to(*p)
        set_colour(ctx, colour, a)
        ctx.set_line_width(wdt)
        ctx.stroke()
    ctx.restore()


def _cells(i):
    return cell(CELL_COLOURS[i], CELL_GLYPHS[i])


def art(ctx, tip):
    cx, cy = ART_W / 2, H / 2
    s = 0.56
    px, py = 69 * s * 1.1, 79.67 * s * 1.1
    if tip == "line":
        # a falling slanted row of five
        pts = []
        for k, ci in enumerate((0, 3, 5, 6, 1)):
            x = cx + (k - 2) * px
            y = cy + (k - 2) * py / 2
            _put(ctx, _cells(ci), x, y, s)
            pts.append((x, y))
        _glow_line(ctx, [pts[0], pts[-1]])
    elif tip == "vertical":
        pts = []
        for k, ci in enumerate((5, 2, 7, 4)):
            y = cy + (k - 1.5) * py
            _put(ctx, _cells(ci), cx - 20, y, s)
            pts.append((cx - 20, y))
        _glow_line(ctx, [pts[0], pts[-1]])
        ax = cx + 48
        ctx.move_to(ax, cy - 90)
        ctx.line_to(ax, cy + 90)
        set_colour(ctx, WHITE)
        ctx.set_line_width(6)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.stroke()
        for sgn in (-1, 1):
            ctx.move_to(ax - 14, cy + sgn * 74)
            ctx.line_to(ax, cy + sgn * 92)
            ctx.line_to(ax + 14, cy + sgn * 74)
            ctx.set_line_join(cairo.LINE_JOIN_ROUND)
            ctx.stroke()
    elif tip == "color":
        # The tip opens stage 5, which asks for one colour: show just that one.
        _put(ctx, _cells(5), cx, cy - 22, 0.9)
        for j, ch in enumerate("x9"):
            d = digit_picture(ch, 22, 26)
            _put(ctx, d, cx - 11 + j * 22, cy + 48, 1.0)
    elif tip == "frozen":
        base = _cells(6)
        _put(ctx, base, cx - 30, cy + 10, 1.25)
        _put(ctx, cell_ice(), cx - 30, cy + 10, 1.25)
        icon(ctx, "hammer", cx + 62, cy - 58, 58, WHITE)
        # spreading hint: a faint second ice cell
        _put(ctx, cell_ice(), cx + 70, cy + 58, 0.6)
    elif tip == "solid":
        hp = cell_hp()
        _put(ctx, hp, cx, cy, 1.5)
        d = digit_picture("3", 26, 32)
        _put(ctx, d, cx, cy - 2, 1.4)
    elif tip == "score":
        for k, (dx, dy, ci) in enumerate(((-px, -py / 2, 3), (0, 0, 8), (px, -py / 2, 1),
                                          (0, py, 5), (-px, py / 2, 2), (px, py / 2, 7))):
            _put(ctx, _cells(ci), cx + dx - 10, cy + dy - 6, s)
        draw_text(ctx, "+24", cx + 60, cy - 86, 42, GOLD, outline=INK, outline_width=3.5)
        for (x, y, r) in ((cx - 84, cy - 84, 13), (cx + 92, cy + 40, 10), (cx - 96, cy + 86, 9)):
            icon(ctx, "starline", x, y, 2 * r, GOLD)


def tip_picture(lang, tip):
    s, ctx = surface(W, H)
    art(ctx, tip)
    title, text = i18n.GUIDE[tip][lang]
    pl = i18n.PANGO_LANG[lang]
    tx = ART_W + 10
    tw = W - tx - 16
    draw_text(ctx, title, tx, 64, 40, GOLD, anchor="left", lang=pl, max_width=tw,
              shadow=(0, 2, "#000000", 0.4))
    draw_text(ctx, text, tx + tw / 2, 172, 29, WHITE, weight="Regular", lang=pl, width=tw,
              align="left", fit_height=150, spacing=2, balance=True)
    return s


def pictures():
    out = []
    for lang in i18n.GUIDE_LANGS:
        for tip in ("line", "color", "frozen", "solid", "vertical", "score"):
            out.append(("res/guide/%s_%s.webp" % (lang, tip), (tip_picture, lang, tip)))
    return out
