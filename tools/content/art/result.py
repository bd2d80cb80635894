"""Result popup pictures (res/result/)."""
import math

from .common import (ACCENT, GOLD, GREEN, GREY_DARK, INK, ORANGE, RED, WHITE, Word, circle, darken,
                     draw_text, flat_body, lighten, rounded_polygon, rounded_rect, set_colour,
                     soft_shadow, surface)
from .glyphs import icon
from .widgets import PAD, button, coin, crown, pill_label, round_button


def banner(text, colour, w=460, h=110, size=72):
    s, ctx = surface(w, h)
    draw_text(ctx, text, w / 2, h / 2, size, colour, outline=WHITE, outline_width=6,
              shadow=(0, 6, INK, 0.3), max_width=w - 24, weight="Heavy")
    return s


def win_crown():
    w, h = 170, 80
    s, ctx = surface(w, h)
    cx = w / 2
    pts = [(cx - 44, 66), (cx - 52, 22), (cx - 22, 42), (cx, 10), (cx + 22, 42), (cx + 52, 22), (cx + 44, 66)]
    crown(ctx, pts, corner=4, blur=6, dy=3, drop=4, shade=0.3, jewel_r=6)
    # laurel dots either side
    for sgn in (-1, 1):
        for i in range(4):
            a = math.radians(200 - i * 22)
            x = cx + sgn * (64 + 8 * math.cos(a))
            y = 58 - i * 12
            ctx.save()
            ctx.translate(x, y)
            ctx.rotate(sgn * math.radians(30 + i * 10))
            ctx.scale(1, 0.55)
            circle(ctx, 0, 0, 9)
            ctx.restore()
            set_colour(ctx, GREEN)
            ctx.fill()
    return s


def new_badge():
    w, h = 104, 52
    s, ctx = surface(w, h)

    def body(c):
        rounded_rect(c, 6, 6, w - 12, h - 14, (h - 14) / 2)
    flat_body(ctx, body, w, h, RED, blur=5, dy=2)
    draw_text(ctx, Word("LABEL_NEW"), w / 2, 6 + (h - 14) / 2, 24, WHITE, weight="Heavy", max_width=w - 26)
    return s


def reward_bubble():
    """Gold reward that floats up: coin and plus on the left, the number
    (placed by the game at x 150, y 60 from the lower left) on the right."""
    w, h = 320, 120
    s, ctx = surface(w, h)

    def body(c):
        rounded_rect(c, 10, 18, w - 20, h - 40, (h - 40) / 2)
    flat_body(ctx, body, w, h, INK, blur=8, dy=4, gloss=0.06)
    coin(ctx, 62, 58, 26)
    for col, lw in ((INK, 10), (GOLD, 6)):
        ctx.move_to(116, 48)
        ctx.line_to(116, 68)
        ctx.move_to(106, 58)
        ctx.line_to(126, 58)
        set_colour(ctx, col)
        ctx.set_line_width(lw)
        import cairo
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.stroke()
    return s


def small_continue():
    return button(160, 60, ORANGE, Word("LABEL_CONTINUE"), "play", 22, icon_size=20)


def view_board():
    return button(220, 70, INK, Word("LABEL_BOARD"), "eye", 28, icon_size=36)


def view_back():
    return button(300, 64, ACCENT, Word("LABEL_TAP_TO_RETURN"), "back", 24, icon_size=26)


def pictures():
    return [
        ("res/result/button_continue.webp", (small_continue,)),
        ("res/result/button_menu.webp", (button, 220, 92, GREY_DARK, Word("LABEL_MENU"), "home", 34)),
        ("res/result/button_next.webp", (button, 220, 92, GREEN, Word("LABEL_NEXT"), "next", 34, None, WHITE,
                                          None, None, False)),
        ("res/result/button_retry.webp", (button, 220, 92, ACCENT, Word("LABEL_RETRY"), "retry", 34)),
        ("res/result/button_share.webp", (round_button, 64, ACCENT, "share", 30)),
        ("res/result/clear.webp", (banner, Word("LABEL_CLEAR"), GREEN)),
        ("res/result/fail.webp", (banner, Word("LABEL_FAILED"), RED)),
        ("res/result/lose.webp", (banner, Word("LABEL_YOU_LOSE"), GREY_DARK, 500)),
        ("res/result/win0.webp", (banner, Word("LABEL_YOU_WIN"), ORANGE, 500)),
        ("res/result/win1.webp", (win_crown,)),
        ("res/result/new.webp", (new_badge,)),
        ("res/result/reward.webp", (reward_bubble,)),
        ("res/result/view0.webp", (view_board,)),
        ("res/result/view1.webp", (view_back,)),
    ]
