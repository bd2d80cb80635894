"""Popup frames, titles and popup buttons (res/popup/)."""
import math

import cairo

from .common import (ACCENT, GOLD, GREEN, GREY_DARK, INK, INK_SOFT, ORANGE, PAPER, PAPER_EDGE,
                     PURPLE, RED, WHITE, Word, circle, darken, draw_text, flat_body, lighten,
                     rounded_rect, set_colour, soft_shadow, stroke_path, surface, vgrad)
from .glyphs import icon
from .widgets import PAD, button, coin, pill_label, round_button, times_sign, title_ribbon


from .common import NIGHT_EDGE, NIGHT_INK, NIGHT_INK_SOFT, NIGHT_PAPER, NIGHT_SIDE  # noqa: F401


def frame(accent=None, night=False):
    """Nine-slice popup frame, 720 wide; rows 80..84 are the stretched strip.

    The panel's rounded corners live in the top and bottom 80 rows, the
    strip holds only the straight sides, shadow included."""
    W, H = 720, 164
    s, ctx = surface(W, H)
    x0, x1 = 18, W - 18
    top, bottom = 10, H - 14
    r = 34

    def body(c):
        rounded_rect(c, x0, top, x1 - x0, bottom - top, r)
    soft_shadow(ctx, body, blur=12, dy=5, alpha=0.32)
    ctx.save()
    ctx.translate(0, 4)
    body(ctx)
    set_colour(ctx, NIGHT_SIDE if night else "#C9D0DC")
    ctx.fill()
    ctx.restore()
    body(ctx)
    set_colour(ctx, NIGHT_PAPER if night else PAPER)
    ctx.fill()
    stroke_path(ctx, lambda c: rounded_rect(c, x0 + 1, top + 1, x1 - x0 - 2, bottom - top - 2, r - 1),
                NIGHT_EDGE if night else PAPER_EDGE, 2)
    if accent:
        ctx.save()
        body(ctx)
        ctx.clip()
        ctx.rectangle(0, top, W, 9)
        set_colour(ctx, accent)
        ctx.fill()
        ctx.restore()
    return s


def close_button():
    return round_button(60, INK_SOFT, "close", icon_size=26)


def more_button():
    return button(200, 84, PURPLE, Word("LABEL_MORE"), icon_name="grid", text_size=30, icon_size=30)


def continue_offer():
    """Continue for 500 gold: label on the left, price chip on the right."""
    w, h = 380, 100
    W, H = w + 2 * PAD, h + 2 * PAD + 4
    s, ctx = surface(W, H)

    def body(c):
        rounded_rect(c, PAD, PAD, w, h, h * 0.4)
    flat_body(ctx, body, W, H, ORANGE)
    cy = PAD + h / 2 - 1
    chip_x = PAD + w - 150
    draw_text(ctx, Word("LABEL_CONTINUE"), PAD + 26, cy, 36, WHITE, anchor="left",
              shadow=(0, 2, darken(ORANGE, 0.45), 0.35), max_width=chip_x - PAD - 26 - 8)
    rounded_rect(ctx, chip_x, PAD + 18, 132, h - 36, (h - 36) / 2)
    set_colour(ctx, darken(ORANGE, 0.25))
    ctx.fill()
    coin(ctx, chip_x + 30, cy, 19)
    draw_text(ctx, "500", chip_x + 56, cy, 30, WHITE, anchor="left")
    return s


def attack(active):
    """Turn marker: an arrow pointing at the other player; lit while active."""
    w = h = 56
    s, ctx = surface(w, h)
    cx, cy = w / 2, h / 2 - 1
    colour = ORANGE if active else "#8C93A1"
    if active:
        g = cairo.RadialGradient(cx, cy, 4, cx, cy, 28)
        g.add_color_stop_rgba(0, 1.0, 0.85, 0.4, 0.7)
        g.add_color_stop_rgba(1, 1.0, 0.75, 0.3, 0.0)
        ctx.set_source(g)
        ctx.paint()

    def body(c):
        circle(c, cx, cy, 19)
    flat_body(ctx, body, w, h, colour, blur=4, dy=2)
    ctx.move_to(cx - 7, cy - 9)
    ctx.line_to(cx + 4, cy)
    ctx.line_to(cx - 7, cy + 9)
    ctx.move_to(cx + 1, cy - 9)
    ctx.line_to(cx + 12, cy)
    ctx.line_to(cx + 1, cy + 9)
    set_colour(ctx, WHITE)
    ctx.set_line_width(4)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke()
    return s


def giftbox(w=220, h=220, ribbon=RED, box=PURPLE):
    s, ctx = surface(w, h)
    cx = w / 2
    bw, bh = w * 0.72, h * 0.48
    by = h * 0.42
    lid_h = h * 0.16

    def whole(c):
        rounded_rect(c, cx - bw / 2, by, bw, bh, 10)
    soft_shadow(ctx, whole, blur=10, dy=6, alpha=0.35)
    # box body
    rounded_rect(ctx, cx - bw / 2, by + 4, bw, bh, 10)
    set_colour(ctx, darken(box, 0.3))
    ctx.fill()
    rounded_rect(ctx, cx - bw / 2, by, bw, bh, 10)
    ctx.set_source(vgrad(by, by + bh, lighten(box, 0.1), darken(box, 0.08)))
    ctx.fill()
    # lid
    lw = bw * 1.1
    ly = by - lid_h * 0.7
    rounded_rect(ctx, cx - lw / 2, ly + 4, lw, lid_h, 8)
    set_colour(ctx, darken(box, 0.35))
    ctx.fill()
    rounded_rect(ctx, cx - lw / 2, ly, lw, lid_h, 8)
    set_colour(ctx, lighten(box, 0.15))
    ctx.fill()
    # ribbon
    rw = w * 0.13
    ctx.rectangle(cx - rw / 2, ly, rw, by + bh - ly)
    set_colour(ctx, ribbon)
    ctx.fill()
    ctx.rectangle(cx - rw / 2 + 3, ly, 4, by + bh - ly)
    set_colour(ctx, WHITE, 0.25)
    ctx.fill()
    # bow
    for sgn in (-1, 1):
        ctx.save()
        ctx.translate(cx, ly)
        ctx.scale(sgn, 1)
        ctx.move_to(0, 0)
        ctx.curve_to(w * 0.05, -h * 0.2, w * 0.32, -h * 0.2, w * 0.25, -h * 0.03)
        ctx.curve_to(w * 0.2, h * 0.02, w * 0.08, h * 0.02, 0, 0)
        ctx.close_path()
        set_colour(ctx, ribbon)
        ctx.fill_preserve()
        set_colour(ctx, darken(ribbon, 0.25))
        ctx.set_line_width(2)
        ctx.stroke()
        ctx.restore()
    circle(ctx, cx, ly, w * 0.05)
    set_colour(ctx, darken(ribbon, 0.15))
    ctx.fill()
    return s


def reward_gold():
    s, ctx = surface(72, 72)
    coin(ctx, 36, 34, 28)
    return s


def reward_x():
    return times_sign(40, 9, 11, 6)


def text_continue(night=False):
    w, h = 600, 120
    s, ctx = surface(w, h)
    draw_text(ctx, Word("LABEL_OUT_OF_MOVES"), w / 2, 38, 40, NIGHT_INK if night else INK, max_width=w - 20)
    draw_text(ctx, Word("LABEL_KEEP_PLAYING"), w / 2, 88, 26, NIGHT_INK_SOFT if night else INK_SOFT,
              weight="Regular", max_width=w - 20)
    return s


def pictures():
    return [
        ("res/popup/popup.webp", (frame,)),
        ("res/popup/popup2.webp", (frame, ACCENT)),
        ("res/popup/popup_night.webp", (frame, None, True)),
        ("res/popup/popup2_night.webp", (frame, ACCENT, True)),
        ("res/popup/close.webp", (close_button,)),
        ("res/popup/more.webp", (more_button,)),
        ("res/popup/button_yes.webp", (button, 200, 84, GREEN, Word("LABEL_YES"), "check", 32)),
        ("res/popup/button_no.webp", (button, 200, 84, GREY_DARK, Word("LABEL_NO"), "close", 32)),
        ("res/popup/button_ok.webp", (button, 240, 88, GREEN, Word("LABEL_OK"), "check", 34)),
        ("res/popup/button_play.webp", (button, 280, 96, GREEN, Word("LABEL_PLAY"), "play", 38)),
        ("res/popup/button_continue.webp", (continue_offer,)),
        ("res/popup/title_mission.webp", (title_ribbon, Word("LABEL_TITLE_MISSION"), ACCENT, 340)),
        ("res/popup/title_result.webp", (title_ribbon, Word("LABEL_TITLE_RESULT"), GREEN, 340)),
        ("res/popup/title_continue.webp", (title_ribbon, Word("LABEL_TITLE_CONTINUE"), ORANGE, 340)),
        ("res/popup/title_endless.webp", (title_ribbon, Word("LABEL_ENDLESS"), PURPLE, 340)),
        ("res/popup/title_option.webp", (title_ribbon, Word("LABEL_TITLE_OPTIONS"), ACCENT, 340)),
        ("res/popup/title_reward.webp", (title_ribbon, Word("LABEL_TITLE_REWARD"), GOLD_ORANGE, 340)),
        ("res/popup/title_multi.webp", (title_ribbon, Word("LABEL_VERSUS"), RED, 340)),
        ("res/popup/multi_attack0.webp", (attack, False)),
        ("res/popup/multi_attack1.webp", (attack, True)),
        ("res/popup/result_giftbox.webp", (giftbox,)),
        ("res/popup/reward_gold.webp", (reward_gold,)),
        ("res/popup/reward_x.webp", (reward_x,)),
        ("res/popup/text_continue.webp", (text_continue,)),
        ("res/popup/text_continue_night.webp", (text_continue, True)),
    ]


GOLD_ORANGE = "#E8A13A"
