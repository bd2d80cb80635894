"""GDPR consent scene and withdrawal popup (res/gdpr/)."""
import math

import cairo

from .common import (ACCENT, GREEN, GREY_DARK, INK, INK_SOFT, NIGHT_EDGE, NIGHT_INK, NIGHT_INK_SOFT,
                     NIGHT_PAPER, RED, WHITE, Word, draw_text, lighten, rounded_rect, set_colour, surface)
from .glyphs import icon
from .widgets import button, panel


def board(night=False):
    w, h = 660, 790
    s, ctx = surface(w, h)
    if night:
        panel(ctx, 8, 8, w - 16, h - 22, 40, colour=NIGHT_PAPER, edge=NIGHT_EDGE)
    else:
        panel(ctx, 8, 8, w - 16, h - 22, 40)
    return s


def title(text, icon_name, night=False):
    w, h = 560, 84
    s, ctx = surface(w, h)
    draw_text(ctx, text, w / 2 + 26, h / 2, 40, NIGHT_INK if night else INK, max_width=w - 90)
    from .common import text_extent
    tw, _ = text_extent(ctx, text, 40)
    tw = min(tw, w - 90)
    icon(ctx, icon_name, w / 2 + 26 - tw / 2 - 34, h / 2, 44, lighten(ACCENT, 0.2) if night else ACCENT)
    return s


def content(text, night=False):
    w, h = 600, 250
    s, ctx = surface(w, h)
    draw_text(ctx, text, w / 2, h / 2, 25, NIGHT_INK_SOFT if night else INK_SOFT, weight="Regular", width=w - 20, spacing=5,
              fit_height=h - 10, balance=True, max_width=w - 20)
    return s


def learnmore(night=False):
    w, h = 200, 50
    s, ctx = surface(w, h)
    colour = lighten(ACCENT, 0.35) if night else ACCENT
    draw_text(ctx, Word("LABEL_LEARN_MORE"), w / 2, h / 2, 24, colour, max_width=w - 20)
    ctx.rectangle(22, h - 10, w - 44, 2)
    set_colour(ctx, colour, 0.5)
    ctx.fill()
    return s


def loading():
    w = h = 96
    s, ctx = surface(w, h)
    cx, cy = w / 2, h / 2
    for i in range(12):
        a = 2 * math.pi * i / 12 - math.pi / 2
        ctx.move_to(cx + math.cos(a) * 22, cy + math.sin(a) * 22)
        ctx.line_to(cx + math.cos(a) * 38, cy + math.sin(a) * 38)
        ctx.set_line_width(7)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.set_source_rgba(1, 1, 1, 0.15 + 0.85 * i / 11)
        ctx.stroke()
    return s




def pictures():
    return [
        ("res/gdpr/board.webp", (board,)),
        ("res/gdpr/title_gdpr.webp", (title, Word("LABEL_PRIVACY_TITLE"), "shield")),
        ("res/gdpr/content_gdpr.webp", (content, Word("LABEL_PRIVACY_TEXT"))),
        ("res/gdpr/title_notice.webp", (title, Word("LABEL_WITHDRAW_TITLE"), "info")),
        ("res/gdpr/content_notice.webp", (content, Word("LABEL_WITHDRAW_TEXT"))),
        ("res/gdpr/learnmore.webp", (learnmore,)),
        ("res/gdpr/bt_agree_a.webp", (button, 420, 96, GREEN, Word("LABEL_AGREE"), "check", 38)),
        ("res/gdpr/bt_agree_b.webp", (button, 290, 90, GREEN, Word("LABEL_AGREE"), "check", 34)),
        ("res/gdpr/bt_disagree.webp", (button, 290, 90, GREY_DARK, Word("LABEL_DISAGREE"), "close", 30)),
        ("res/gdpr/bt_yes.webp", (button, 290, 90, RED, Word("LABEL_YES"), "check", 34)),
        ("res/gdpr/bt_no.webp", (button, 290, 90, GREY_DARK, Word("LABEL_NO"), "close", 34)),
        ("res/gdpr/loading.webp", (loading,)),
        # the withdrawal popup at night (the consent scene keeps its day look)
        ("res/gdpr/board_night.webp", (board, True)),
        ("res/gdpr/title_gdpr_night.webp", (title, Word("LABEL_PRIVACY_TITLE"), "shield", True)),
        ("res/gdpr/content_gdpr_night.webp", (content, Word("LABEL_PRIVACY_TEXT"), True)),
        ("res/gdpr/title_notice_night.webp", (title, Word("LABEL_WITHDRAW_TITLE"), "info", True)),
        ("res/gdpr/content_notice_night.webp", (content, Word("LABEL_WITHDRAW_TEXT"), True)),
        ("res/gdpr/learnmore_night.webp", (learnmore, True)),
    ]
