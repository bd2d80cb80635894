"""Board scene pictures: cells, overlays, board plates, head-up display."""
import math

import cairo

from palette import CELL_COLOURS, CELL_GLYPHS

from .common import (smooth_a8, ACCENT, BOARD_PLATE, BOARD_RIM, BOARD_SLOT, GOLD, GREEN, INK, ORANGE,
                     PURPLE, RED, WHITE, Word, circle, darken, draw_text, flat_body, hex_points, hexagon,
                     lighten, luminance, mix, rounded_polygon, rounded_rect, set_colour,
                     soft_shadow, stroke_path, surface, vgrad)
from .glyphs import draw_glyph, icon
from .widgets import PAD, cell_body, crown, pill_label, round_button

CELL_W, CELL_H = 92, 80
CELL_R = 43.0          # cell hexagon circumradius: 46 is the exact pitch, minus a gap
CX, CY = CELL_W / 2, 38.5


def glyph_colour(colour):
    """Glyphs are a deep shade of the face on light colours and white on dark."""
    if luminance(colour) > 0.45:
        return darken(colour, 0.5), 0.75
    return "#FFFFFF", 0.9


def cell(colour, glyph):
    s, ctx = surface(CELL_W, CELL_H)
    cell_body(ctx, CX, CY, CELL_R, colour)
    gc, ga = glyph_colour(colour)
    draw_glyph(ctx, glyph, CX, CY + 0.5, 30, gc, ga)
    return s


def cell_special_plus():
    s, ctx = surface(CELL_W, CELL_H)
    cell_body(ctx, CX, CY, CELL_R, GOLD)
    hexagon(ctx, CX, CY, CELL_R - 9, 4)
    set_colour(ctx, "#FFFFFF", 0.85)
    ctx.set_line_width(3)
    ctx.stroke()
    t = 5.5
    rounded_rect(ctx, CX - 15, CY - t, 30, 2 * t, t)
    rounded_rect(ctx, CX - t, CY - 15, 2 * t, 30, t)
    set_colour(ctx, "#FFFFFF")
    ctx.fill()
    return s


def cell_special_remover():
    """See-through, so that the cells a lifted remover would hit show under it."""
    s, ctx = surface(CELL_W, CELL_H)
    hexagon(ctx, CX, CY + 3, CELL_R, 5)
    set_colour(ctx, darken(RED, 0.35), 0.45)
    ctx.fill()
    hexagon(ctx, CX, CY, CELL_R, 5)
    set_colour(ctx, RED, 0.42)
    ctx.fill()
    hexagon(ctx, CX, CY, CELL_R - 1.5, 5)
    set_colour(ctx, RED, 0.95)
    ctx.set_line_width(3)
    ctx.stroke()
    hexagon(ctx, CX, CY, CELL_R - 8, 3)
    ctx.set_dash([7, 5])
    set_colour(ctx, "#FFFFFF", 0.9)
    ctx.set_line_width(3)
    ctx.stroke()
    ctx.set_dash([])
    icon(ctx, "hammer", CX, CY, 34, WHITE)
    return s


def cell_hp():
    s, ctx = surface(CELL_W, CELL_H)
    steel = "#7B8497"
    cell_body(ctx, CX, CY, CELL_R, steel)
    hexagon(ctx, CX, CY, CELL_R - 11, 3)
    ctx.set_source(vgrad(CY - 30, CY + 30, darken(steel, 0.35), darken(steel, 0.15)))
    ctx.fill()
    hexagon(ctx, CX, CY, CELL_R - 11, 3)
    set_colour(ctx, "#FFFFFF", 0.25)
    ctx.set_line_width(1.5)
    ctx.stroke()
    # bolts at four corners of the frame
    for a in (30, 150, 210, 330):
        x = CX + (CELL_R - 5.5) * math.cos(math.radians(a))
        y = CY + (CELL_R - 5.5) * math.sin(math.radians(a))
        circle(ctx, x, y, 2.6)
        set_colour(ctx, lighten(steel, 0.5))
        ctx.fill()
    return s


def cell_ice():
    s, ctx = surface(CELL_W, CELL_H)
    hexagon(ctx, CX, CY, CELL_R + 0.5, 5)
    ctx.set_source(vgrad(CY - CELL_R, CY + CELL_R, "#E9F8FF", "#9FD8F2", 0.62, 0.55))
    ctx.fill()
    # facets
    ctx.save()
    hexagon(ctx, CX, CY, CELL_R, 5)
    ctx.clip()
    for pts, a in (([(CX - 30, CY - 38), (CX - 4, CY - 6), (CX - 44, CY + 4)], 0.35),
                   ([(CX + 10, CY - 40), (CX + 2, CY - 8), (CX + 40, CY - 16)], 0.22),
                   ([(CX - 8, CY + 40), (CX + 4, CY + 6), (CX + 36, CY + 30)], 0.25)):
        rounded_polygon(ctx, pts, 2)
        set_colour(ctx, "#FFFFFF", a)
        ctx.fill()
    # cracks
    ctx.set_line_width(1.6)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    set_colour(ctx, "#FFFFFF", 0.8)
    for line in ([(CX - 2, CY - 4), (CX - 18, CY - 22), (CX - 24, CY - 36)],
                 [(CX - 2, CY - 4), (CX + 20, CY + 6), (CX + 42, CY + 4)],
                 [(CX - 2, CY - 4), (CX - 8, CY + 18), (CX - 20, CY + 36)],
                 [(CX + 20, CY + 6), (CX + 26, CY + 24)]):
        ctx.move_to(*line[0])
        for p in line[1:]:
            ctx.line_to(*p)
        ctx.stroke()
    ctx.restore()
    hexagon(ctx, CX, CY, CELL_R - 1.5, 4.5)
    set_colour(ctx, "#4FB3E0", 0.95)
    ctx.set_line_width(3)
    ctx.stroke()
    hexagon(ctx, CX, CY, CELL_R - 5, 3.5)
    set_colour(ctx, "#FFFFFF", 0.85)
    ctx.set_line_width(2)
    ctx.stroke()
    return s


def cell_gray():
    s, ctx = surface(CELL_W, CELL_H)
    hexagon(ctx, CX, CY + 1.5, CELL_R + 0.5, 5)
    set_colour(ctx, "#7D8494", 0.8)
    ctx.fill()
    return s


def highlight(kind):
    """Shown behind a shrunk cell that a drop would clear."""
    s, ctx = surface(CELL_W, CELL_H)
    if kind == "b":
        inner, edge = "#FFE08A", "#E0A526"
    else:
        inner, edge = "#FFFFFF", "#BFD9F2"
    hexagon(ctx, CX, CY, CELL_R, 5)
    g = cairo.RadialGradient(CX, CY, 4, CX, CY, CELL_R)
    g.add_color_stop_rgba(0, *mix_rgba(inner, 0.95))
    g.add_color_stop_rgba(0.7, *mix_rgba(inner, 0.8))
    g.add_color_stop_rgba(1, *mix_rgba(edge, 0.95))
    ctx.set_source(g)
    ctx.fill()
    hexagon(ctx, CX, CY, CELL_R - 1.5, 4.5)
    set_colour(ctx, edge)
    ctx.set_line_width(3)
    ctx.stroke()
    return s


def mix_rgba(h, a):
    from .common import rgb
    return rgb(h, a)


def line_marker(kind):
    """Outline ring: the last-move marker and the tutorial's target marker.
    Both lie on the slate board whatever the background, so both rings are
    light: gold by day (like the day highlight), white by night."""
    s, ctx = surface(CELL_W, CELL_H)
    if kind == "b":
        outer, inner = GOLD, INK
    else:
        outer, inner = "#FFFFFF", INK
    hexagon(ctx, CX, CY, CELL_R - 3, 4)
    set_colour(ctx, inner, 0.55)
    ctx.set_line_width(9)
    ctx.stroke()
    hexagon(ctx, CX, CY, CELL_R - 3, 4)
    set_colour(ctx, outer, 0.95)
    ctx.set_line_width(5)
    ctx.stroke()
    return s


def gameover_frame(k):
    """Loss cover, frame k of 9: a slate hexagon growing from the centre."""
    s, ctx = surface(CELL_W, CELL_H)
    t = (k + 1) / 9.0
    ease = 1 - (1 - t) ** 2
    r = CELL_R * (0.2 + 0.8 * ease) + (0.5 if k == 8 else 0)
    hexagon(ctx, CX, CY, r, 5 * ease)
    set_colour(ctx, "#5A6170", 0.55 + 0.37 * t)
    ctx.fill()
    if k >= 5:
        a = (k - 4) / 4.0
        ctx.set_line_width(1.6)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        set_colour(ctx, "#2C313C", 0.6 * a)
        for line in ([(CX - 4, CY - 2), (CX - 20, CY - 16), (CX - 26, CY - 30)],
                     [(CX - 4, CY - 2), (CX + 16, CY + 8), (CX + 34, CY + 6)],
                     [(CX - 4, CY - 2), (CX - 8, CY + 20)]):
            ctx.move_to(*line[0])
            for p in line[1:]:
                ctx.line_to(*p)
            ctx.stroke()
    if k == 8:
        hexagon(ctx, CX, CY, CELL_R - 4, 4)
        set_colour(ctx, "#FFFFFF", 0.12)
        ctx.set_line_width(2)
        ctx.stroke()
    return s


# --- the board plates ----------------------------------------------------

def _board_cells(L, pitch_x, pitch_y):
    """Canvas offsets (y up) of every cell of a side-L board."""
    out = []
    for x in range(1 - L, L):
        for y in range(L - 1 - max(x, 0), -L - min(x, 0), -1):
            z = -x - y
            if max(abs(x), abs(y), abs(z)) <= L - 1:
                out.append((x * pitch_x, (2 * y + x) * pitch_y / 2))
    return out


def _hull(points):
    pts = sorted(set(points))

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])
    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def board(L, pitch_x, pitch_y):
    """A plate with one sunken slot per cell, centred on the centre cell.

    pitch_x is the column distance and pitch_y the distance between two
    cells of one column, in picture pixels."""
    cells = _board_cells(L, pitch_x, pitch_y)
    r_tile = pitch_x / 1.5           # exact tiling radius
    corners = []
    for (x, y) in cells:
        for (px, py) in hex_points(x, -y, r_tile):
            corners.append((round(px, 3), round(py, 3)))
    hull = _hull(corners)
    margin = 14.0
    ext_x = max(abs(p[0]) for p in hull) + margin
    ext_y = max(abs(p[1]) for p in hull) + margin
    padx, pady = 18, 22
    W = int(math.ceil(ext_x + padx)) * 2
    H = int(math.ceil(ext_y + pady)) * 2
    s, ctx = surface(W, H)
    cx, cy = W / 2, H / 2

    def grown(grow):
        """Mask of the hull grown by `grow` pixels with round corners."""
        ms, mc = surface(W, H)
        mc.translate(cx, cy)
        mc.move_to(*hull[0])
        for p in hull[1:]:
            mc.line_to(*p)
        mc.close_path()
        mc.set_source_rgba(0, 0, 0, 1)
        mc.fill_preserve()
        mc.set_line_width(2 * grow)
        mc.set_line_join(cairo.LINE_JOIN_ROUND)
        mc.stroke()
        return ms

    outer = grown(margin)
    inner = grown(margin - 3)
    soft_shadow_mask(ctx, outer, blur=16, dy=8, alpha=0.35)
    ctx.save()
    ctx.translate(0, 5)
    set_colour(ctx, darken(BOARD_PLATE, 0.35))
    ctx.mask_surface(outer, 0, 0)
    ctx.restore()
    set_colour(ctx, BOARD_RIM)
    ctx.mask_surface(outer, 0, 0)
    ctx.set_source(vgrad(cy - ext_y, cy + ext_y, lighten(BOARD_PLATE, 0.05), darken(BOARD_PLATE, 0.05)))
    ctx.mask_surface(inner, 0, 0)
    # slots
    r_slot = r_tile - 3.2
    for (x, y) in cells:
        px, py = cx + x, cy - y
        hexagon(ctx, px, py, r_slot, 5)
        set_colour(ctx, BOARD_SLOT)
        ctx.fill()
        # inner shadow at the top edge, light at the bottom edge
        ctx.save()
        hexagon(ctx, px, py, r_slot, 5)
        ctx.clip()
        hexagon(ctx, px, py + 3, r_slot, 5)
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        ctx.rectangle(px - 60, py - 60, 120, 120)
        set_colour(ctx, "#000000", 0.22)
        ctx.fill()
        ctx.restore()
        hexagon(ctx, px, py, r_slot - 0.5, 5)
        set_colour(ctx, "#FFFFFF", 0.05)
        ctx.set_line_width(1)
        ctx.stroke()
    return s


def soft_shadow_mask(ctx, mask_surface, blur=12, dy=6, alpha=0.3, colour="#101828"):
    """Soft shadow of an already rasterised shape."""
    W, H = mask_surface.get_width(), mask_surface.get_height()
    f = max(1.0, blur / 2.5)
    sw, sh = int(math.ceil(W / f)) + 2, int(math.ceil(H / f)) + 2
    small = cairo.ImageSurface(cairo.FORMAT_A8, sw, sh)
    sc = cairo.Context(small)
    sc.scale(1 / f, 1 / f)
    sc.translate(0, dy)
    sc.set_source_surface(mask_surface, 0, 0)
    sc.paint()
    soft = smooth_a8(small)
    ctx.save()
    ctx.scale(f, f)
    pat = cairo.SurfacePattern(soft)
    pat.set_filter(cairo.FILTER_BILINEAR)
    from .common import rgb
    ctx.set_source_rgba(*rgb(colour, alpha))
    ctx.mask(pat)
    ctx.restore()


# --- head-up display -----------------------------------------------------

def gauge(fill):
    """Score gauge track (fill False) and its fill (fill True), same size, so
    the fill lines up when anchored at the track's lower left corner."""
    w, h = 400, 44
    s, ctx = surface(w, h)
    inset = 5
    if not fill:
        def body(c):
            rounded_rect(c, 3, 3, w - 6, h - 8, (h - 8) / 2)
        soft_shadow(ctx, body, blur=5, dy=2, alpha=0.25)
        body(ctx)
        set_colour(ctx, "#2F3543")
        ctx.fill()
        rounded_rect(ctx, 3 + inset - 1, 3 + inset - 1, w - 6 - 2 * inset + 2, h - 8 - 2 * inset + 2,
                     (h - 8 - 2 * inset) / 2)
        set_colour(ctx, "#1F2430")
        ctx.fill()
        body(ctx)
        set_colour(ctx, "#FFFFFF", 0.25)
        ctx.set_line_width(1.5)
        ctx.stroke()
    else:
        x, y, ww, hh = 3 + inset, 3 + inset, w - 6 - 2 * inset, h - 8 - 2 * inset
        rounded_rect(ctx, x, y, ww, hh, hh / 2)
        g = cairo.LinearGradient(x, 0, x + ww, 0)
        from .common import rgb
        g.add_color_stop_rgba(0, *rgb("#3DAE7A"))
        g.add_color_stop_rgba(1, *rgb("#7BD36A"))
        ctx.set_source(g)
        ctx.fill()
        rounded_rect(ctx, x + 4, y + 3, ww - 8, hh * 0.32, hh * 0.16)
        set_colour(ctx, "#FFFFFF", 0.3)
        ctx.fill()
    return s


def stage_label():
    w, h = 118, 30
    s, ctx = surface(w, h)
    draw_text(ctx, Word("LABEL_STAGE"), w / 2, h / 2, 22, "#FFFFFF", outline=INK, outline_width=2.2,
              shadow=(0, 1.5, INK, 0.3), max_width=w - 8)
    return s


def mode_endless():
    """Crown with BEST: sits between the score and the best score."""
    w, h = 92, 72
    s, ctx = surface(w, h)
    cx = w / 2
    pts = [(cx - 30, 40), (cx - 34, 12), (cx - 15, 26), (cx, 6), (cx + 15, 26), (cx + 34, 12), (cx + 30, 40)]
    crown(ctx, pts, corner=3, blur=5, dy=2, drop=3, shade=0.25, jewel_r=4)
    draw_text(ctx, Word("LABEL_BEST"), cx, 56, 19, "#FFFFFF", outline=INK, outline_width=2.2, max_width=w - 6)
    return s


def pause_button():
    return round_button(64, ACCENT, "pause")


def item_button(kind):
    """Round item buttons below the board: minus (remover), plus (one cell)."""
    d = 94
    colour = RED if kind == "minus" else GREEN
    W = d + 2 * PAD
    s, ctx = surface(W, W + 4)

    def body(c):
        circle(c, W / 2, PAD + d / 2, d / 2)
    flat_body(ctx, body, W, W, colour)
    cx, cy = W / 2, PAD + d / 2
    if kind == "plus":
        hexagon(ctx, cx, cy, 28, 5)
        set_colour(ctx, GOLD)
        ctx.fill()
        t = 5
        rounded_rect(ctx, cx - 13, cy - t, 26, 2 * t, t)
        rounded_rect(ctx, cx - t, cy - 13, 2 * t, 26, t)
        set_colour(ctx, "#FFFFFF")
        ctx.fill()
    else:
        icon(ctx, "hammer", cx, cy, 50, "#FFFFFF")
    return s


def item_cancel():
    return round_button(40, INK, "close", icon_size=20)


def multi_flag_bg():
    """Frame behind an 80x52 flag; kept narrow so the turn marker beside it
    (70 points from its centre) does not overlap it."""
    w, h = 96, 74
    s, ctx = surface(w, h)

    def body(c):
        rounded_rect(c, 3, 3, w - 6, h - 10, 9)
    flat_body(ctx, body, w, h, "#FFFFFF", dark="#C9CFDA", blur=5, dy=2)
    rounded_rect(ctx, 7, 7, w - 14, h - 18, 5)
    set_colour(ctx, "#DDE2EA")
    ctx.fill()
    return s


def multi_nickname():
    w, h = 184, 40
    s, ctx = surface(w, h)

    def body(c):
        rounded_rect(c, 2, 3, w - 4, h - 8, (h - 8) / 2)
    soft_shadow(ctx, body, blur=5, dy=2, alpha=0.3)
    body(ctx)
    set_colour(ctx, INK, 0.88)
    ctx.fill()
    body(ctx)
    set_colour(ctx, "#FFFFFF", 0.25)
    ctx.set_line_width(1.5)
    ctx.stroke()
    return s


def multi_gage():
    w, h = 175, 28
    s, ctx = surface(w, h)
    rounded_rect(ctx, 0, 2, w, h - 4, (h - 4) / 2)
    g = cairo.LinearGradient(0, 0, w, 0)
    from .common import rgb
    g.add_color_stop_rgba(0, *rgb("#F0A03A", 0.85))
    g.add_color_stop_rgba(1, *rgb("#F5C242", 0.85))
    ctx.set_source(g)
    ctx.fill()
    return s


def multi_vs():
    w, h = 96, 76
    s, ctx = surface(w, h)
    draw_text(ctx, "VS", w / 2, h / 2, 46, ORANGE, outline="#FFFFFF", outline_width=4,
              shadow=(0, 3, INK, 0.4), weight="Bold Italic")
    return s


def multi_warning():
    """Nine-slice red vignette; the centre 44x44 is stretched and stays clear."""
    w = h = 220
    s, ctx = surface(w, h)
    from .common import rgb
    for i in range(44):
        t = i / 44.0
        a = 0.55 * (1 - t) ** 1.8
        ctx.rectangle(i, i, w - 2 * i, h - 2 * i)
        ctx.rectangle(i + 1, i + 1, w - 2 * i - 2, h - 2 * i - 2)
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        ctx.set_source_rgba(*rgb("#E53935", a))
        ctx.fill()
    return s


def pictures():
    out = []
    for i, (c, g) in enumerate(zip(CELL_COLOURS, CELL_GLYPHS)):
        out.append(("res/ingame/hexa%d.webp" % i, (cell, c, g)))
    out += [
        ("res/ingame/hexa100.webp", (cell_special_plus,)),
        ("res/ingame/hexa101.webp", (cell_special_remover,)),
        ("res/ingame/hexa_hp.webp", (cell_hp,)),
        ("res/ingame/hexa_ice.webp", (cell_ice,)),
        ("res/ingame/hexa_gray.webp", (cell_gray,)),
        ("res/ingame/made_b.webp", (highlight, "b")),
        ("res/ingame/made_w.webp", (highlight, "w")),
        ("res/ingame/line_b.webp", (line_marker, "b")),
        ("res/ingame/line_w.webp", (line_marker, "w")),
    ]
    for k in range(9):
        out.append(("res/ingame/hexa_gameover%d.webp" % k, (gameover_frame, k)))
    out += [
        ("res/ingame/hexa_board.webp", (board, 5, 69.0, 2 * 39.83717)),
        # drawn at 0.82 for the side-6 board, so its pitch is the side-6 pitch / 0.82
        ("res/ingame/hexa_board2.webp", (board, 6, 56.7 / 0.82, 2 * 32.90897 / 0.82)),
        ("res/ingame/mission_gage0.webp", (gauge, False)),
        ("res/ingame/mission_gage1.webp", (gauge, True)),
        ("res/ingame/stage.webp", (stage_label,)),
        ("res/ingame/mode_endless.webp", (mode_endless,)),
        ("res/ingame/pause.webp", (pause_button,)),
        ("res/ingame/item_minus.webp", (item_button, "minus")),
        ("res/ingame/item_plus.webp", (item_button, "plus")),
        ("res/ingame/item_cancel.webp", (item_cancel,)),
        ("res/ingame/multi_flag_bg.webp", (multi_flag_bg,)),
        ("res/ingame/multi_nickname.webp", (multi_nickname,)),
        ("res/ingame/multi_gage.webp", (multi_gage,)),
        ("res/ingame/multi_vs.webp", (multi_vs,)),
        ("res/ingame/multi_warning.webp", (multi_warning,)),
    ]
    return out
