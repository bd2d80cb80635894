"""Publisher logo for the intro screen (res/etc/CI_plovtek.png)."""
import math

from palette import CELL_COLOURS

from .common import INK, draw_text, hexagon, surface
from .widgets import cell_body


def logo():
    w, h = 420, 200
    s, ctx = surface(w, h)
    # three interlocking cells as the mark
    r = 30
    cx, cy = 92, 100
    for (dx, dy, ci) in ((0, -r * 0.87, 5), (-r * 1.5 * 0.87, r * 0.5 * 0.87, 6), (r * 1.5 * 0.87, r * 0.5 * 0.87, 1)):
        cell_body(ctx, cx + dx, cy + dy, r - 2, CELL_COLOURS[ci], lip=3, corner=4)
    draw_text(ctx, "plovtek", 150, 96, 66, INK, anchor="left", weight="Bold")
    draw_text(ctx, "GAMES", 154, 146, 20, "#737B8A", anchor="left", weight="Bold")
    return s


def pictures():
    return [("res/etc/CI_plovtek.png", (logo,))]
