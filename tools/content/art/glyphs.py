"""Small vector icons: the nine cell glyphs and the UI pictograms."""
import math

import cairo

from .common import (circle, hexagon, polygon, rounded_polygon, rounded_rect, set_colour,
                     star_points)


def glyph_path(ctx, name, cx, cy, s):
    """Path of a cell glyph of nominal size s (about its width) at (cx, cy)."""
    h = s / 2
    if name == "circle":
        circle(ctx, cx, cy, h * 0.82)
    elif name == "star":
        rounded_polygon(ctx, star_points(cx, cy + h * 0.06, h * 1.02, h * 0.44), h * 0.08)
    elif name == "triangle":
        rounded_polygon(ctx, [(cx, cy - h * 0.92), (cx + h * 0.98, cy + h * 0.76),
                              (cx - h * 0.98, cy + h * 0.76)], h * 0.16)
    elif name == "square":
        rounded_rect(ctx, cx - h * 0.74, cy - h * 0.74, h * 1.48, h * 1.48, h * 0.2)
    elif name == "diamond":
        rounded_polygon(ctx, [(cx, cy - h), (cx + h * 0.78, cy), (cx, cy + h), (cx - h * 0.78, cy)],
                        h * 0.12)
    elif name == "plus":
        t = h * 0.36
        rounded_polygon(ctx, [(cx - t, cy - h * 0.9), (cx + t, cy - h * 0.9), (cx + t, cy - t),
                              (cx + h * 0.9, cy - t), (cx + h * 0.9, cy + t), (cx + t, cy + t),
                              (cx + t, cy + h * 0.9), (cx - t, cy + h * 0.9), (cx - t, cy + t),
                              (cx - h * 0.9, cy + t), (cx - h * 0.9, cy - t), (cx - t, cy - t)],
                        h * 0.1)
    elif name == "heart":
        r = h * 0.48
        ctx.move_to(cx, cy + h * 0.92)
        ctx.curve_to(cx - h * 0.35, cy + h * 0.55, cx - h * 1.0, cy + h * 0.15, cx - h * 0.98, cy - h * 0.3)
        ctx.arc(cx - r, cy - h * 0.3, r, math.pi, 2 * math.pi)
        ctx.arc(cx + r, cy - h * 0.3, r, math.pi, 2 * math.pi)
        ctx.curve_to(cx + h * 1.0, cy + h * 0.15, cx + h * 0.35, cy + h * 0.55, cx, cy + h * 0.92)
        ctx.close_path()
    elif name == "ring":
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        circle(ctx, cx, cy, h * 0.88)
        circle(ctx, cx, cy, h * 0.46)
    elif name == "moon":
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        ctx.new_sub_path()
        ctx.arc(cx, cy, h * 0.9, 0, 2 * math.pi)
        ctx.close_path()
        ctx.new_sub_path()
        ctx.arc(cx + h * 0.45, cy - h * 0.3, h * 0.72, 0, 2 * math.pi)
        ctx.close_path()
    else:
        raise ValueError(name)


def draw_glyph(ctx, name, cx, cy, s, colour, alpha=1.0):
    ctx.save()
    ctx.new_path()
    if name == "moon":
        # crescent: disc minus an offset disc, drawn with a clip to avoid the
        # bit of the second disc that pokes out
        ctx.new_sub_path()
        ctx.arc(cx, cy, s / 2 * 0.9, 0, 2 * math.pi)
        ctx.clip()
        ctx.new_path()
        glyph_path(ctx, name, cx, cy, s)
    else:
        glyph_path(ctx, name, cx, cy, s)
    set_colour(ctx, colour, alpha)
    ctx.fill()
    ctx.restore()


# --- UI pictograms (stroked line icons, drawn at size s centred on cx, cy) ---

def _pen(ctx, colour, w, alpha=1.0):
    set_colour(ctx, colour, alpha)
    ctx.set_line_width(w)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)


def _person(ctx, x, cy, h, head_y, head_r, half, shoulder, foot):
    """A filled head and shoulders at x; the lengths are fractions of h below cy."""
    circle(ctx, x, cy + h * head_y, h * head_r)
    ctx.fill()
    ctx.move_to(x - h * half, cy + h * foot)
    ctx.curve_to(x - h * half, cy + h * shoulder, x + h * half, cy + h * shoulder, x + h * half, cy + h * foot)
    ctx.close_path()
    ctx.fill()


def icon(ctx, name, cx, cy, s, colour="#FFFFFF", w=None, alpha=1.0):
    w = w or max(2.0, s * 0.11)
    h = s / 2
    ctx.save()
    # Glyphs that punch holes draw into their own group, so the holes show
    # the button under the glyph and not whatever lies behind the picture.
    punches = name in ("gamepad", "video")
    if punches:
        ctx.push_group()
    ctx.new_path()
    _pen(ctx, colour, w, alpha)
    if name == "pause":
        for dx in (-0.3, 0.3):
            rounded_rect(ctx, cx + dx * h * 1.25 - h * 0.16, cy - h * 0.62, h * 0.32, h * 1.24, h * 0.1)
        ctx.fill()
    elif name == "play":
        rounded_polygon(ctx, [(cx - h * 0.5, cy - h * 0.7), (cx + h * 0.72, cy), (cx - h * 0.5, cy + h * 0.7)],
                        h * 0.12)
        ctx.fill()
    elif name == "back":
        ctx.move_to(cx + h * 0.6, cy)
        ctx.line_to(cx - h * 0.55, cy)
        ctx.stroke()
        ctx.move_to(cx - h * 0.05, cy - h * 0.55)
        ctx.line_to(cx - h * 0.6, cy)
        ctx.line_to(cx - h * 0.05, cy + h * 0.55)
        ctx.stroke()
    elif name == "next":
        ctx.move_to(cx - h * 0.6, cy)
        ctx.line_to(cx + h * 0.55, cy)
        ctx.stroke()
        ctx.move_to(cx + h * 0.05, cy - h * 0.55)
        ctx.line_to(cx + h * 0.6, cy)
        ctx.line_to(cx + h * 0.05, cy + h * 0.55)
        ctx.stroke()
    elif name == "close":
        for a, b in (((-1, -1), (1, 1)), ((1, -1), (-1, 1))):
            ctx.move_to(cx + a[0] * h * 0.5, cy + a[1] * h * 0.5)
            ctx.line_to(cx + b[0] * h * 0.5, cy + b[1] * h * 0.5)
        ctx.stroke()
    elif name == "check":
        ctx.move_to(cx - h * 0.6, cy + h * 0.02)
        ctx.line_to(cx - h * 0.15, cy + h * 0.48)
        ctx.line_to(cx + h * 0.65, cy - h * 0.45)
        ctx.stroke()
    elif name == "gear":
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        pts = []
        n = 8
        for i in range(n * 4):
            a = 2 * math.pi * i / (n * 4)
            r = h * (0.9 if (i % 4) in (1, 2) else 0.66)
            pts.append((cx + r * math.cos(a + math.pi / (n * 4)), cy + r * math.sin(a + math.pi / (n * 4))))
        rounded_polygon(ctx, pts, h * 0.05)
        circle(ctx, cx, cy, h * 0.3)
        ctx.fill()
    elif name == "retry":
        ctx.arc(cx, cy, h * 0.58, math.radians(-60), math.radians(230))
        ctx.stroke()
        a = math.radians(-60)
        ex, ey = cx + h * 0.58 * math.cos(a), cy + h * 0.58 * math.sin(a)
        polygon(ctx, [(ex + h * 0.32, ey - h * 0.12), (ex - h * 0.2, ey - h * 0.3), (ex - h * 0.02, ey + h * 0.28)])
        ctx.fill()
    elif name == "home":
        ctx.move_to(cx - h * 0.7, cy - h * 0.02)
        ctx.line_to(cx, cy - h * 0.68)
        ctx.line_to(cx + h * 0.7, cy - h * 0.02)
        ctx.stroke()
        ctx.move_to(cx - h * 0.48, cy - h * 0.18)
        ctx.line_to(cx - h * 0.48, cy + h * 0.62)
        ctx.line_to(cx + h * 0.48, cy + h * 0.62)
        ctx.line_to(cx + h * 0.48, cy - h * 0.18)
        ctx.stroke()
    elif name == "share":
        pts = [(cx + h * 0.48, cy - h * 0.52), (cx - h * 0.45, cy), (cx + h * 0.48, cy + h * 0.52)]
        ctx.move_to(*pts[0])
        ctx.line_to(*pts[1])
        ctx.line_to(*pts[2])
        ctx.stroke()
        for p in pts:
            circle(ctx, p[0], p[1], h * 0.22)
            ctx.fill()
    elif name == "grid":
        for i in range(2):
            for j in range(2):
                rounded_rect(ctx, cx - h * 0.7 + i * h * 0.78, cy - h * 0.7 + j * h * 0.78,
                             h * 0.62, h * 0.62, h * 0.14)
        ctx.fill()
    elif name == "people":
        circle(ctx, cx - h * 0.28, cy - h * 0.32, h * 0.26)
        ctx.fill()
        circle(ctx, cx + h * 0.36, cy - h * 0.24, h * 0.21)
        ctx.fill()
        ctx.move_to(cx - h * 0.8, cy + h * 0.62)
        ctx.curve_to(cx - h * 0.8, cy + h * 0.02, cx + h * 0.24, cy + h * 0.02, cx + h * 0.24, cy + h * 0.62)
        ctx.close_path()
        ctx.fill()
        ctx.move_to(cx + h * 0.34, cy + h * 0.62)
        ctx.line_to(cx + h * 0.82, cy + h * 0.62)
        ctx.curve_to(cx + h * 0.82, cy + h * 0.12, cx + h * 0.3, cy + h * 0.0, cx + h * 0.12, cy + h * 0.18)
        ctx.curve_to(cx + h * 0.3, cy + h * 0.3, cx + h * 0.34, cy + h * 0.45, cx + h * 0.34, cy + h * 0.62)
        ctx.close_path()
        ctx.fill()
    elif name == "video":
        rounded_rect(ctx, cx - h * 0.85, cy - h * 0.6, h * 1.7, h * 1.2, h * 0.32)
        ctx.fill()
        ctx.save()
        ctx.set_operator(cairo.OPERATOR_CLEAR)
        rounded_polygon(ctx, [(cx - h * 0.24, cy - h * 0.32), (cx + h * 0.38, cy), (cx - h * 0.24, cy + h * 0.32)],
                        h * 0.06)
        ctx.fill()
        ctx.restore()
    elif name == "trophy":
        ctx.move_to(cx - h * 0.5, cy - h * 0.7)
        ctx.line_to(cx + h * 0.5, cy - h * 0.7)
        ctx.curve_to(cx + h * 0.5, cy + h * 0.05, cx + h * 0.2, cy + h * 0.2, cx, cy + h * 0.2)
        ctx.curve_to(cx - h * 0.2, cy + h * 0.2, cx - h * 0.5, cy + h * 0.05, cx - h * 0.5, cy - h * 0.7)
        ctx.close_path()
        ctx.fill()
        ctx.move_to(cx - h * 0.5, cy - h * 0.55)
        ctx.curve_to(cx - h * 0.95, cy - h * 0.55, cx - h * 0.9, cy - h * 0.05, cx - h * 0.4, cy - h * 0.08)
        ctx.stroke()
        ctx.move_to(cx + h * 0.5, cy - h * 0.55)
        ctx.curve_to(cx + h * 0.95, cy - h * 0.55, cx + h * 0.9, cy - h * 0.05, cx + h * 0.4, cy - h * 0.08)
        ctx.stroke()
        rounded_rect(ctx, cx - h * 0.1, cy + h * 0.15, h * 0.2, h * 0.35, 1)
        ctx.fill()
        rounded_rect(ctx, cx - h * 0.42, cy + h * 0.5, h * 0.84, h * 0.22, h * 0.06)
        ctx.fill()
    elif name == "podium":
        for i, (dx, hh) in enumerate(((-0.58, 0.7), (0.0, 1.2), (0.58, 0.95))):
            rounded_rect(ctx, cx + dx * h - h * 0.26, cy + h * 0.7 - hh * h, h * 0.52, hh * h, h * 0.08)
        ctx.fill()
    elif name == "gamepad":
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        rounded_rect(ctx, cx - h * 0.9, cy - h * 0.45, h * 1.8, h * 0.95, h * 0.45)
        t = h * 0.1
        bx, by = cx - h * 0.45, cy + h * 0.02
        rounded_rect(ctx, bx - h * 0.26, by - t, h * 0.52, 2 * t, t * 0.5)
        ctx.fill()
        ctx.save()
        ctx.set_operator(cairo.OPERATOR_CLEAR)
        rounded_rect(ctx, bx - h * 0.26, by - t, h * 0.52, 2 * t, t * 0.5)
        rounded_rect(ctx, bx - t, by - h * 0.26, 2 * t, h * 0.52, t * 0.5)
        ctx.fill()
        circle(ctx, cx + h * 0.42, cy - h * 0.08, h * 0.11)
        circle(ctx, cx + h * 0.6, cy + h * 0.12, h * 0.11)
        ctx.fill()
        ctx.restore()
    elif name == "signin":
        _person(ctx, cx, cy, h, -0.3, 0.3, 0.68, 0.02, 0.72)
    elif name == "versus":
        # two equal players, one each side of a spark
        for side in (-1, 1):
            _person(ctx, cx + side * h * 0.68, cy, h, -0.28, 0.26, 0.42, 0.04, 0.7)
        for x, y in ((0.16, -0.92), (-0.2, -0.06), (0.02, -0.06), (-0.1, 0.62), (0.22, -0.24), (0.0, -0.24)):
            ctx.line_to(cx + h * x, cy + h * y)
        ctx.close_path()
        ctx.fill()
    elif name == "signout":
        ctx.move_to(cx + h * 0.05, cy - h * 0.7)
        ctx.line_to(cx - h * 0.65, cy - h * 0.7)
        ctx.line_to(cx - h * 0.65, cy + h * 0.7)
        ctx.line_to(cx + h * 0.05, cy + h * 0.7)
        ctx.stroke()
        ctx.move_to(cx - h * 0.2, cy)
        ctx.line_to(cx + h * 0.7, cy)
        ctx.stroke()
        ctx.move_to(cx + h * 0.38, cy - h * 0.32)
        ctx.line_to(cx + h * 0.72, cy)
        ctx.line_to(cx + h * 0.38, cy + h * 0.32)
        ctx.stroke()
    elif name == "speaker" or name == "mute":
        polygon(ctx, [(cx - h * 0.75, cy - h * 0.25), (cx - h * 0.4, cy - h * 0.25), (cx, cy - h * 0.62),
                      (cx, cy + h * 0.62), (cx - h * 0.4, cy + h * 0.25), (cx - h * 0.75, cy + h * 0.25)])
        ctx.fill()
        if name == "speaker":
            for r in (0.35, 0.62):
                ctx.new_sub_path()
                ctx.arc(cx + h * 0.05, cy, h * r, math.radians(-45), math.radians(45))
                ctx.stroke()
        else:
            ctx.move_to(cx + h * 0.25, cy - h * 0.28)
            ctx.line_to(cx + h * 0.8, cy + h * 0.28)
            ctx.move_to(cx + h * 0.8, cy - h * 0.28)
            ctx.line_to(cx + h * 0.25, cy + h * 0.28)
            ctx.stroke()
    elif name == "question":
        ctx.arc(cx, cy - h * 0.3, h * 0.36, math.radians(200), math.radians(400))
        ctx.curve_to(cx + h * 0.25, cy - h * 0.05, cx, cy - h * 0.0, cx, cy + h * 0.22)
        ctx.stroke()
        circle(ctx, cx, cy + h * 0.6, w * 0.7)
        ctx.fill()
    elif name == "heartline":
        ctx.move_to(cx, cy + h * 0.7)
        ctx.curve_to(cx - h * 0.3, cy + h * 0.4, cx - h * 0.9, cy + h * 0.05, cx - h * 0.85, cy - h * 0.3)
        ctx.arc(cx - h * 0.42, cy - h * 0.3, h * 0.43, math.pi, 2 * math.pi)
        ctx.arc(cx + h * 0.42, cy - h * 0.3, h * 0.43, math.pi, 2 * math.pi)
        ctx.curve_to(cx + h * 0.9, cy + h * 0.05, cx + h * 0.3, cy + h * 0.4, cx, cy + h * 0.7)
        ctx.close_path()
        ctx.fill()
    elif name == "starline":
        rounded_polygon(ctx, star_points(cx, cy + h * 0.06, h * 0.92, h * 0.4), h * 0.08)
        ctx.fill()
    elif name == "shield":
        ctx.move_to(cx, cy - h * 0.8)
        ctx.line_to(cx + h * 0.7, cy - h * 0.52)
        ctx.curve_to(cx + h * 0.7, cy + h * 0.2, cx + h * 0.4, cy + h * 0.6, cx, cy + h * 0.82)
        ctx.curve_to(cx - h * 0.4, cy + h * 0.6, cx - h * 0.7, cy + h * 0.2, cx - h * 0.7, cy - h * 0.52)
        ctx.close_path()
        ctx.fill()
    elif name == "lock":
        rounded_rect(ctx, cx - h * 0.62, cy - h * 0.1, h * 1.24, h * 0.9, h * 0.16)
        ctx.fill()
        ctx.new_sub_path()
        ctx.arc(cx, cy - h * 0.16, h * 0.38, math.pi, 2 * math.pi)
        ctx.stroke()
    elif name == "eye":
        ctx.move_to(cx - h * 0.9, cy)
        ctx.curve_to(cx - h * 0.45, cy - h * 0.62, cx + h * 0.45, cy - h * 0.62, cx + h * 0.9, cy)
        ctx.curve_to(cx + h * 0.45, cy + h * 0.62, cx - h * 0.45, cy + h * 0.62, cx - h * 0.9, cy)
        ctx.close_path()
        ctx.stroke()
        circle(ctx, cx, cy, h * 0.26)
        ctx.fill()
    elif name == "hand":
        # a tapping finger
        rounded_rect(ctx, cx - h * 0.16, cy - h * 0.8, h * 0.32, h * 1.0, h * 0.16)
        ctx.fill()
        rounded_rect(ctx, cx - h * 0.5, cy - h * 0.1, h * 1.05, h * 0.9, h * 0.3)
        ctx.fill()
    elif name == "gift":
        rounded_rect(ctx, cx - h * 0.75, cy - h * 0.25, h * 1.5, h * 0.35, h * 0.06)
        ctx.fill()
        rounded_rect(ctx, cx - h * 0.62, cy + h * 0.14, h * 1.24, h * 0.66, h * 0.06)
        ctx.fill()
    elif name == "hammer":
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(math.radians(-40))
        rounded_rect(ctx, -h * 0.12, -h * 0.35, h * 0.24, h * 1.2, h * 0.1)
        ctx.fill()
        rounded_rect(ctx, -h * 0.6, -h * 0.75, h * 1.2, h * 0.45, h * 0.12)
        ctx.fill()
        ctx.restore()
    elif name == "pencil":
        # a pencil over a hexagon outline: the map editor
        hexagon(ctx, cx - h * 0.12, cy + h * 0.12, h * 0.62, h * 0.1)
        ctx.stroke()
        ctx.save()
        ctx.translate(cx + h * 0.1, cy - h * 0.1)
        ctx.rotate(math.radians(45))
        rounded_rect(ctx, -h * 0.16, -h * 0.85, h * 0.32, h * 1.05, h * 0.06)
        ctx.fill()
        polygon(ctx, [(-h * 0.16, h * 0.3), (h * 0.16, h * 0.3), (0, h * 0.62)])
        ctx.fill()
        ctx.restore()
    elif name == "hexplus":
        hexagon(ctx, cx, cy, h * 0.9, h * 0.12)
        ctx.stroke()
        t = h * 0.13
        rounded_rect(ctx, cx - h * 0.42, cy - t, h * 0.84, 2 * t, t)
        rounded_rect(ctx, cx - t, cy - h * 0.42, 2 * t, h * 0.84, t)
        ctx.fill()
    elif name == "sun":
        circle(ctx, cx, cy, h * 0.36)
        ctx.fill()
        for i in range(8):
            a = math.radians(45 * i)
            ctx.move_to(cx + math.cos(a) * h * 0.55, cy + math.sin(a) * h * 0.55)
            ctx.line_to(cx + math.cos(a) * h * 0.82, cy + math.sin(a) * h * 0.82)
        ctx.stroke()
    elif name == "moonicon":
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        ctx.save()
        circle(ctx, cx, cy, h * 0.72)
        ctx.clip()
        circle(ctx, cx, cy, h * 0.72)
        circle(ctx, cx + h * 0.38, cy - h * 0.28, h * 0.58)
        ctx.fill()
        ctx.restore()
    elif name == "auto":
        ctx.save()
        circle(ctx, cx, cy, h * 0.62)
        ctx.stroke()
        ctx.move_to(cx, cy - h * 0.62)
        ctx.arc(cx, cy, h * 0.62, -math.pi / 2, math.pi / 2)
        ctx.close_path()
        ctx.fill()
        ctx.restore()
    elif name == "info":
        circle(ctx, cx, cy - h * 0.52, w * 0.75)
        ctx.fill()
        ctx.move_to(cx, cy - h * 0.15)
        ctx.line_to(cx, cy + h * 0.65)
        ctx.stroke()
    elif name == "infinity":
        ctx.move_to(cx, cy)
        ctx.curve_to(cx + h * 0.25, cy - h * 0.45, cx + h * 0.85, cy - h * 0.45, cx + h * 0.85, cy)
        ctx.curve_to(cx + h * 0.85, cy + h * 0.45, cx + h * 0.25, cy + h * 0.45, cx, cy)
        ctx.curve_to(cx - h * 0.25, cy - h * 0.45, cx - h * 0.85, cy - h * 0.45, cx - h * 0.85, cy)
        ctx.curve_to(cx - h * 0.85, cy + h * 0.45, cx - h * 0.25, cy + h * 0.45, cx, cy)
        ctx.stroke()
    elif name == "bag":
        rounded_rect(ctx, cx - h * 0.66, cy - h * 0.3, h * 1.32, h * 1.05, h * 0.18)
        ctx.fill()
        ctx.new_sub_path()
        ctx.arc(cx, cy - h * 0.3, h * 0.34, math.pi, 2 * math.pi)
        ctx.stroke()
    elif name == "hexgrid":
        for dx, dy in ((0, 0), (-0.52, -0.3), (0.52, -0.3), (0, -0.6), (-0.52, 0.3), (0.52, 0.3), (0, 0.6)):
            hexagon(ctx, cx + dx * h, cy + dy * h, h * 0.27, h * 0.04)
        ctx.fill()
    elif name == "coinstack":
        for i in range(3):
            rounded_rect(ctx, cx - h * 0.6, cy + h * 0.35 - i * h * 0.38, h * 1.2, h * 0.3, h * 0.15)
        ctx.fill()
    else:
        raise ValueError(name)
    if punches:
        ctx.pop_group_to_source()
        ctx.paint()
    ctx.restore()
