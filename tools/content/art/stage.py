"""Stage picker pictures (res/stage/)."""
import math

from .common import (ACCENT, GOLD, GREEN, INK, INK_SOFT, WHITE, darken, draw_text, flat_body,
                     hexagon, lighten, rounded_rect, set_colour, surface)
from .glyphs import icon
from .popup import giftbox
from .widgets import PAD, coin

TILE_R = 72   # flat-topped hexagon tile: 144 wide, 125 tall, on a 170 by 160 grid


def tile(state):
    W, H = 2 * TILE_R + 2 * PAD, int(TILE_R * math.sqrt(3)) + 2 * PAD + 4
    s, ctx = surface(W, H)
    cx, cy = W / 2, PAD + TILE_R * math.sqrt(3) / 2
    colour = {"clear": GREEN, "open": ACCENT, "locked": "#8C93A1"}[state]

    def body(c):
        hexagon(c, cx, cy, TILE_R, 14)
    flat_body(ctx, body, W, H, colour)
    hexagon(ctx, cx, cy, TILE_R - 10, 10)
    set_colour(ctx, WHITE, 0.16)
    ctx.set_line_width(3)
    ctx.stroke()
    if state == "clear":
        icon(ctx, "check", cx, cy - 4, 62, WHITE, w=11)
        for dx in (-22, 0, 22):
            icon(ctx, "starline", cx + dx, cy + 38 - (4 if dx == 0 else 0), 20, "#FFE27A")
    elif state == "locked":
        icon(ctx, "lock", cx, cy + 40, 20, lighten(colour, 0.45))
    return s


def gift_tile_box():
    """The box sits above the tile's centre so the countdown pill, drawn
    30 points below the centre, does not cover it."""
    box = giftbox(88, 88)
    s, ctx = surface(88, 128)
    ctx.set_source_surface(box, 0, 4)
    ctx.paint()
    return s


def time_pill():
    w, h = 120, 30
    s, ctx = surface(w, h)
    rounded_rect(ctx, 1, 1, w - 2, h - 2, (h - 2) / 2)
    set_colour(ctx, INK, 0.85)
    ctx.fill()
    return s


def gold_bar():
    """Top bar gold display: the amount is drawn centred on it."""
    w, h = 250, 64
    W, H = w + 2 * PAD, h + 2 * PAD + 4
    s, ctx = surface(W, H)

    def body(c):
        rounded_rect(c, PAD, PAD, w, h, h / 2)
    flat_body(ctx, body, W, H, INK, gloss=0.06)
    coin(ctx, PAD + 32, PAD + h / 2 - 1, 22)
    # plus badge: tapping the bar opens the shop
    from .common import circle
    circle(ctx, PAD + w - 30, PAD + h / 2 - 1, 18)
    set_colour(ctx, GREEN)
    ctx.fill()
    t = 3.2
    rounded_rect(ctx, PAD + w - 40, PAD + h / 2 - 1 - t, 20, 2 * t, t)
    rounded_rect(ctx, PAD + w - 30 - t, PAD + h / 2 - 11, 2 * t, 20, t)
    set_colour(ctx, WHITE)
    ctx.fill()
    return s


def pictures():
    return [
        ("res/stage/stage_clear.webp", (tile, "clear")),
        ("res/stage/stage0.webp", (tile, "open")),
        ("res/stage/stage1.webp", (tile, "locked")),
        ("res/stage/giftbox.webp", (gift_tile_box,)),
        ("res/stage/giftbox_time.webp", (time_pill,)),
        ("res/stage/gold.webp", (gold_bar,)),
    ]
