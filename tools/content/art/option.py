"""Settings and pause popup pictures (res/option/, the privacy button)."""
import cairo

from .common import (ACCENT, GREEN, GREY_DARK, INK, ORANGE, PURPLE, RED, WHITE, Word, circle, darken,
                     draw_text, flat_body, lighten, rounded_rect, set_colour, surface)
from .glyphs import icon
from .widgets import PAD, button, round_button

BTN_W, BTN_H = 420, 96


def bg_tile(kind):
    w = h = 112
    W, H = w + 2 * PAD, h + 2 * PAD + 4
    s, ctx = surface(W, H)
    colours = {"day": "#8FD0F5", "night": "#3B4257", "auto": "#6E8FC8"}

    def body(c):
        rounded_rect(c, PAD, PAD, w, h, 30)
    flat_body(ctx, body, W, H, colours[kind])
    cx, cy = PAD + w / 2, PAD + h / 2 - 6
    if kind == "day":
        icon(ctx, "sun", cx, cy, 58, "#FFE27A")
        label = Word("LABEL_DAY")
    elif kind == "night":
        icon(ctx, "moonicon", cx, cy, 58, "#FFE9A8")
        label = Word("LABEL_NIGHT")
    else:
        icon(ctx, "sun", cx - 14, cy - 6, 40, "#FFE27A")
        icon(ctx, "moonicon", cx + 14, cy + 8, 40, "#FFE9A8")
        label = Word("LABEL_AUTO")
    draw_text(ctx, label, cx, PAD + h - 18, 18, WHITE, shadow=(0, 1.5, INK, 0.35), max_width=w - 12)
    return s


def bg_check():
    return round_button(40, GREEN, "check", 22)


def reward_button():
    """FREE GOLD on top; the lower strip stays light for the player's id,
    which the popup prints 30 points below the button's centre."""
    w, h = BTN_W, 104
    W, H = w + 2 * PAD, h + 2 * PAD + 4
    s, ctx = surface(W, H)
    colour = ORANGE

    def body(c):
        rounded_rect(c, PAD, PAD, w, h, 36)
    flat_body(ctx, body, W, H, colour)
    # id strip: centred 30 below the picture's centre
    cy_pic = H / 2
    strip_cy = cy_pic + 30
    rounded_rect(ctx, PAD + 70, strip_cy - 15, w - 140, 30, 15)
    set_colour(ctx, "#FFFFFF", 0.92)
    ctx.fill()
    from .widgets import coin
    coin(ctx, PAD + 46, PAD + 36, 20)
    draw_text(ctx, Word("LABEL_FREE_GOLD"), PAD + w / 2 + 10, PAD + 32, 32, WHITE,
              shadow=(0, 2, darken(colour, 0.45), 0.35), max_width=w - 150)
    return s


def pictures():
    return [
        ("res/option/bg_day.webp", (bg_tile, "day")),
        ("res/option/bg_auto.webp", (bg_tile, "auto")),
        ("res/option/bg_night.webp", (bg_tile, "night")),
        ("res/option/bg_check.webp", (bg_check,)),
        ("res/option/sound_on.webp", (button, BTN_W, BTN_H, ACCENT, Word("LABEL_SOUND_ON"), "speaker", 36)),
        ("res/option/sound_off.webp", (button, BTN_W, BTN_H, GREY_DARK, Word("LABEL_SOUND_OFF"), "mute", 36)),
        ("res/option/reward.webp", (reward_button,)),
        ("res/option/help.webp", (button, BTN_W, BTN_H, PURPLE, Word("LABEL_HELP"), "question", 36)),
        ("res/option/review.webp", (button, BTN_W, BTN_H, RED, Word("LABEL_RATE_US"), "starline", 36)),
        ("res/option/menu.webp", (button, BTN_W, BTN_H, GREY_DARK, Word("LABEL_MENU"), "home", 36)),
        ("res/option/retry.webp", (button, BTN_W, BTN_H, ORANGE, Word("LABEL_RETRY"), "retry", 36)),
        ("res/option/continue.webp", (button, BTN_W, BTN_H, GREEN, Word("LABEL_RESUME"), "play", 36)),
        ("res/gdpr/bt_option_gdpr.webp", (button, BTN_W, BTN_H, "#5B6374", Word("LABEL_PRIVACY"), "shield", 36)),
    ]
