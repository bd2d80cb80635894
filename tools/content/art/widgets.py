"""Reusable pieces of the house style: buttons, badges, ribbons, coins,
digit pictures and the hexagon cell body."""
import math

import cairo

from .common import (ACCENT, GOLD, GOLD_DARK, INK, WHITE, Word, circle, darken, draw_text, flat_body,
                     hexagon, lighten, rounded_polygon, rounded_rect, set_colour, soft_shadow, stroke_path,
                     surface, vgrad)
from .glyphs import icon

PAD = 10  # room around a raised body for its shadow and lip


def button(w, h, colour, label=None, icon_name=None, text_size=None, radius=None,
           text_colour=WHITE, icon_size=None, lang=None, icon_left=True, sub=None):
    """A raised rounded button; the picture is the body plus shadow room."""
    W, H = w + 2 * PAD, h + 2 * PAD + 4
    s, ctx = surface(W, H)
    r = radius if radius is not None else h * 0.42

    def body(c):
        rounded_rect(c, PAD, PAD, w, h, r)
    flat_body(ctx, body, W, H, colour)
    cy = PAD + h / 2 - 1
    ts = text_size or h * 0.42
    if icon_name and label:
        isz = icon_size or h * 0.5
        tw, _, _ = _measure(ctx, label, ts, lang)
        gap = isz * 0.35
        total = isz + gap + tw
        maxw = w - 2 * h * 0.32
        if (maxw - isz - gap) / tw < 0.62:
            # a long word keeps a readable size and gives up the icon
            icon_name = None
    if icon_name and label:
        if total > maxw:
            ts *= maxw / total
            tw *= maxw / total
            total = isz + gap + tw
        x0 = PAD + w / 2 - total / 2
        room = maxw - isz - gap + 4   # the scaled estimate may come out a few pixels short
        if icon_left:
            icon(ctx, icon_name, x0 + isz / 2, cy, isz, text_colour)
            draw_text(ctx, label, x0 + isz + gap, cy, ts, text_colour, anchor="left",
                      shadow=(0, 2, darken(colour, 0.45), 0.35), lang=lang, max_width=room,
                      nominal=text_size or h * 0.42)
        else:
            draw_text(ctx, label, x0, cy, ts, text_colour, anchor="left",
                      shadow=(0, 2, darken(colour, 0.45), 0.35), lang=lang, max_width=room,
                      nominal=text_size or h * 0.42)
            icon(ctx, icon_name, x0 + tw + gap + isz / 2, cy, isz, text_colour)
    elif icon_name:
        icon(ctx, icon_name, PAD + w / 2, cy, icon_size or h * 0.56, text_colour)
    elif label:
        draw_text(ctx, label, PAD + w / 2, cy, ts, text_colour, max_width=w - h * 0.5,
                  shadow=(0, 2, darken(colour, 0.45), 0.35), lang=lang)
    return s


def _measure(ctx, text, size, lang=None):
    from .common import text_extent
    w, h = text_extent(ctx, text, size, lang=lang)
    return w, h, size


def round_button(d, colour, icon_name, icon_size=None, icon_colour=WHITE):
    W = H = d + 2 * PAD
    s, ctx = surface(W, H + 4)

    def body(c):
        circle(c, W / 2, PAD + d / 2, d / 2)
    flat_body(ctx, body, W, H, colour)
    icon(ctx, icon_name, W / 2, PAD + d / 2, icon_size or d * 0.5, icon_colour)
    return s


def pill_label(w, h, colour, label, text_size=None, text_colour=WHITE, shadow=True, lang=None):
    W, H = w + 2 * PAD, h + 2 * PAD + 4
    s, ctx = surface(W, H)

    def body(c):
        rounded_rect(c, PAD, PAD, w, h, h / 2)
    flat_body(ctx, body, W, H, colour, shadow=shadow)
    draw_text(ctx, label, W / 2, PAD + h / 2 - 1, text_size or h * 0.5, text_colour,
              max_width=w - h * 0.6, shadow=(0, 2, darken(colour, 0.45), 0.3), lang=lang)
    return s


def title_ribbon(label, colour=ACCENT, w=380, h=72, lang=None):
    """Popup title: a pill that sits on the frame's top edge."""
    return pill_label(w, h, colour, label, text_size=h * 0.48, lang=lang)


def banner_text(text, w, h, colour, size, outline=INK, lang=None, icon_name=None):
    """Big outlined words (CLEAR!, FAILED, YOU WIN)."""
    s, ctx = surface(w, h)
    draw_text(ctx, text, w / 2, h / 2, size, colour, outline=WHITE, outline_width=size * 0.09,
              shadow=(0, size * 0.08, INK, 0.35), max_width=w - 20, lang=lang)
    return s


def coin(ctx, cx, cy, r):
    """A gold coin with a hex mark."""
    def body(c):
        circle(c, cx, cy, r)
    soft_shadow(ctx, body, 0, 0, blur=r * 0.3, dy=r * 0.1, alpha=0.25)
    circle(ctx, cx, cy + r * 0.08, r)
    set_colour(ctx, GOLD_DARK)
    ctx.fill()
    circle(ctx, cx, cy, r)
    ctx.set_source(vgrad(cy - r, cy + r, lighten(GOLD, 0.25), GOLD))
    ctx.fill()
    circle(ctx, cx, cy, r * 0.74)
    set_colour(ctx, GOLD_DARK, 0.55)
    ctx.set_line_width(max(1.5, r * 0.08))
    ctx.stroke()
    hexagon(ctx, cx, cy, r * 0.42, r * 0.06)
    set_colour(ctx, GOLD_DARK, 0.9)
    ctx.fill()
    hexagon(ctx, cx, cy - r * 0.04, r * 0.42, r * 0.06)
    set_colour(ctx, lighten(GOLD, 0.55))
    ctx.fill()


def crown(ctx, pts, corner, blur, dy, drop, shade, jewel_r):
    """A gold crown on the seven points `pts`: soft shadow, a darker rim `drop`
    below, the body, and a white jewel on each of the three tips."""
    def body(c):
        rounded_polygon(c, pts, corner)
    soft_shadow(ctx, body, blur=blur, dy=dy, alpha=0.3)
    ctx.save()
    ctx.translate(0, drop)
    body(ctx)
    set_colour(ctx, darken(GOLD, shade))
    ctx.fill()
    ctx.restore()
    body(ctx)
    set_colour(ctx, GOLD)
    ctx.fill()
    for x, y in (pts[1], pts[3], pts[5]):
        circle(ctx, x, y, jewel_r)
        set_colour(ctx, WHITE)
        ctx.fill()


def times_sign(size, arm, ink_width, white_width):
    """The "x" of counts: a white cross with a dark outline, centred in a square."""
    s, ctx = surface(size, size)
    cx = cy = size / 2
    for col, lw in ((INK, ink_width), (WHITE, white_width)):
        ctx.move_to(cx - arm, cy - arm)
        ctx.line_to(cx + arm, cy + arm)
        ctx.move_to(cx + arm, cy - arm)
        ctx.line_to(cx - arm, cy + arm)
        set_colour(ctx, col)
        ctx.set_line_width(lw)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.stroke()
    return s


def coin_picture(d):
    s, ctx = surface(d + 8, d + 10)
    coin(ctx, (d + 8) / 2, (d + 8) / 2, d / 2)
    return s


def digit_picture(ch, w, h, fill=WHITE, outline=INK, shadow=True, exact_width=False):
    """One character of a SpriteNumber set. The callers place characters on a
    pitch of w, so the glyph is sized to fill about 90 % of it; the picture
    is a little larger than w by h to leave room for the outline."""
    size = min(w * 0.9 / 0.57, h * 0.95 / 0.72)
    ow = max(1.2, size * 0.055)
    pw = w if exact_width else w + 4
    ph = h + 6
    s, ctx = surface(pw, ph)
    if ch == "s":
        # the separator between score and goal: a slash
        ctx.save()
        ctx.move_to(pw * 0.5 + w * 0.2, ph * 0.5 - size * 0.34)
        ctx.line_to(pw * 0.5 - w * 0.2, ph * 0.5 + size * 0.34)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        set_colour(ctx, outline)
        ctx.set_line_width(size * 0.13 + 2 * ow)
        ctx.stroke_preserve()
        set_colour(ctx, fill)
        ctx.set_line_width(size * 0.13)
        ctx.stroke()
        ctx.restore()
        return s
    if ch == "x":
        # a multiplication cross drawn as two strokes, sized like a digit's x-height
        ctx.save()
        d = size * 0.2
        cx, cy = pw / 2, ph / 2 + size * 0.04
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        for col, lw in ((outline, size * 0.13 + 2 * ow), (fill, size * 0.13)):
            ctx.move_to(cx - d, cy - d)
            ctx.line_to(cx + d, cy + d)
            ctx.move_to(cx + d, cy - d)
            ctx.line_to(cx - d, cy + d)
            set_colour(ctx, col)
            ctx.set_line_width(lw)
            ctx.stroke()
        ctx.restore()
        return s
    draw_text(ctx, ch, pw / 2, ph / 2, size, fill, outline=outline, outline_width=ow,
              shadow=(0, max(1, size * 0.04), INK, 0.3) if shadow else None)
    return s


def cell_body(ctx, cx, cy, r, colour, lip=3.0, corner=5.0):
    """The raised hexagon used for every coloured cell."""
    hexagon(ctx, cx, cy + lip, r, corner)
    set_colour(ctx, darken(colour, 0.28))
    ctx.fill()
    hexagon(ctx, cx, cy, r, corner)
    ctx.set_source(vgrad(cy - r, cy + r, lighten(colour, 0.12), darken(colour, 0.05)))
    ctx.fill()
    # inner bevel line
    hexagon(ctx, cx, cy, r - 4, max(1, corner - 1))
    set_colour(ctx, "#FFFFFF", 0.22)
    ctx.set_line_width(1.5)
    ctx.stroke()
    # top sheen
    ctx.save()
    hexagon(ctx, cx, cy, r, corner)
    ctx.clip()
    ctx.move_to(cx - r, cy - r * 0.15)
    ctx.curve_to(cx - r * 0.3, cy - r * 0.32, cx + r * 0.3, cy - r * 0.32, cx + r, cy - r * 0.15)
    ctx.line_to(cx + r, cy - r)
    ctx.line_to(cx - r, cy - r)
    ctx.close_path()
    set_colour(ctx, "#FFFFFF", 0.12)
    ctx.fill()
    ctx.restore()


def panel(ctx, x, y, w, h, r, colour="#FAFBFD", edge="#E3E7EE", shadow=True, blur=14, dy=6):
    def body(c):
        rounded_rect(c, x, y, w, h, r)
    if shadow:
        soft_shadow(ctx, body, 0, 0, blur=blur, dy=dy, alpha=0.30)
    body(ctx)
    set_colour(ctx, colour)
    ctx.fill()
    stroke_path(ctx, lambda c: rounded_rect(c, x + 1, y + 1, w - 2, h - 2, r - 1), edge, 2)
