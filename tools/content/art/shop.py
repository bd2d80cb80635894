"""Shop pictures (res/shop/), including the per-language item texts."""
import cairo

from .common import (ACCENT, GOLD, GREEN, GREY_DARK, INK, INK_SOFT, NIGHT_EDGE, NIGHT_INK, NIGHT_INK_SOFT,
                     NIGHT_PAPER, NIGHT_SIDE, PAPER, PAPER_EDGE, RED, WHITE,
                     Word, circle, darken, draw_text, flat_body, hexagon, lighten, rounded_rect,
                     set_colour, soft_shadow, stroke_path, surface)
from .glyphs import icon
from .widgets import PAD, coin, times_sign
from . import i18n


# Night: the panel, the pack buttons and the text boxes in the night slate.
NIGHT_WELL, NIGHT_TAB, NIGHT_TAB_LIP = "#2C3240", "#4A5367", "#323948"


def shop_board(night=False):
    """Nine-slice: 110 rows of header, a 10-row strip, 110 rows of bottom."""
    W, H = 697, 230
    s, ctx = surface(W, H)
    r = 40
    x0, y0, x1, y1 = 8, 6, W - 8, H - 12

    def body(c):
        rounded_rect(c, x0, y0, x1 - x0, y1 - y0, r)
    soft_shadow(ctx, body, blur=10, dy=5, alpha=0.35)
    ctx.save()
    ctx.translate(0, 4)
    body(ctx)
    set_colour(ctx, NIGHT_SIDE if night else "#C9D0DC")
    ctx.fill()
    ctx.restore()
    body(ctx)
    set_colour(ctx, "#333A4A" if night else "#EEF1F6")
    ctx.fill()
    ctx.save()
    body(ctx)
    ctx.clip()
    ctx.rectangle(0, 0, W, 104)
    set_colour(ctx, ACCENT)
    ctx.fill()
    ctx.rectangle(0, 100, W, 4)
    set_colour(ctx, darken(ACCENT, 0.2))
    ctx.fill()
    ctx.restore()
    icon(ctx, "bag", 64, 56, 44, WHITE)
    draw_text(ctx, Word("LABEL_SHOP"), 100, 56, 44, WHITE, anchor="left", weight="Heavy",
              shadow=(0, 3, darken(ACCENT, 0.5), 0.35), max_width=W - 140)
    return s


def tab(label, selected, icon_name, night=False):
    w, h = 320, 84
    W, H = w + 2 * PAD, h + 2 * PAD + 4
    s, ctx = surface(W, H)

    def body(c):
        rounded_rect(c, PAD, PAD, w, h, 28)
    if selected:
        flat_body(ctx, body, W, H, ACCENT, blur=6, dy=3)
        fg = WHITE
    else:
        if night:
            flat_body(ctx, body, W, H, NIGHT_TAB, dark=NIGHT_TAB_LIP, shadow=False, gloss=0.0)
            fg = NIGHT_INK_SOFT
        else:
            flat_body(ctx, body, W, H, "#DCE1EA", dark="#C3CAD6", shadow=False, gloss=0.0)
            fg = INK_SOFT
    cy = PAD + h / 2 - 1
    icon(ctx, icon_name, PAD + 70, cy, 34, fg)
    # the word keeps clear of the icon (its right edge at PAD + 87)
    draw_text(ctx, label, PAD + w / 2 + 20, cy, 34, fg, max_width=2 * (w / 2 + 20 - 97))
    return s


def gold_button(night=False):
    """Pack button: the amount sits on the light left part, the price (white
    text) on the green chip at the right."""
    w, h = 620, 128
    W, H = w + 2 * PAD, h + 2 * PAD + 4
    s, ctx = surface(W, H)

    def body(c):
        rounded_rect(c, PAD, PAD, w, h, 34)
    if night:
        flat_body(ctx, body, W, H, NIGHT_PAPER, dark=NIGHT_SIDE, gloss=0.0)
        stroke_path(ctx, lambda c: rounded_rect(c, PAD + 1, PAD + 1, w - 2, h - 2, 33), NIGHT_EDGE, 2)
    else:
        flat_body(ctx, body, W, H, WHITE, dark="#C9D0DC", gloss=0.0)
        stroke_path(ctx, lambda c: rounded_rect(c, PAD + 1, PAD + 1, w - 2, h - 2, 33), PAPER_EDGE, 2)
    cx = PAD + w / 2
    chip_x0 = cx + 72
    chip_x1 = PAD + w - 12
    rounded_rect(ctx, chip_x0, PAD + 14, chip_x1 - chip_x0, h - 28, 26)
    set_colour(ctx, darken(GREEN, 0.2))
    ctx.fill()
    rounded_rect(ctx, chip_x0, PAD + 12, chip_x1 - chip_x0, h - 30, 26)
    set_colour(ctx, GREEN)
    ctx.fill()
    # amount well behind the digits
    rounded_rect(ctx, cx - 292, PAD + 18, 352, h - 36, 24)
    set_colour(ctx, NIGHT_WELL if night else "#EEF2F7")
    ctx.fill()
    return s


def gold_icon():
    s, ctx = surface(76, 76)
    coin(ctx, 38, 36, 30)
    return s


def gold_x():
    return times_sign(34, 7, 9, 5)


def item_icon(kind):
    w = h = 96
    s, ctx = surface(w, h)
    colour = GREEN if kind == "plus" else RED

    def body(c):
        hexagon(c, w / 2, h / 2 - 2, 40, 7)
    flat_body(ctx, body, w, h, colour, blur=6, dy=3)
    if kind == "plus":
        hexagon(ctx, w / 2, h / 2 - 2, 22, 4)
        set_colour(ctx, GOLD)
        ctx.fill()
        t = 4
        rounded_rect(ctx, w / 2 - 11, h / 2 - 2 - t, 22, 2 * t, t)
        rounded_rect(ctx, w / 2 - t, h / 2 - 13, 2 * t, 22, t)
        set_colour(ctx, WHITE)
        ctx.fill()
    else:
        icon(ctx, "hammer", w / 2, h / 2 - 2, 44, WHITE)
    return s


def text_box(night=False):
    w, h = 640, 124
    s, ctx = surface(w, h)
    rounded_rect(ctx, 2, 2, w - 4, h - 4, 26)
    set_colour(ctx, NIGHT_PAPER if night else WHITE)
    ctx.fill()
    stroke_path(ctx, lambda c: rounded_rect(c, 3, 3, w - 6, h - 6, 25), NIGHT_EDGE if night else PAPER_EDGE, 2)
    return s


def item_text(lang, which, night=False):
    """Item description centred in the text box: a name and one line."""
    w, h = 600, 108
    s, ctx = surface(w, h)
    name, desc = i18n.SHOP[which][lang]
    pl = i18n.PANGO_LANG[lang]
    colour = GREEN if which == "item1" else RED
    draw_text(ctx, name, w / 2, 22, 27, lighten(colour, 0.25) if night else darken(colour, 0.15), lang=pl,
              max_width=w - 20)
    draw_text(ctx, desc, w / 2, 70, 23, NIGHT_INK if night else INK, weight="Regular", lang=pl, width=w - 20,
              fit_height=74, max_width=w - 20, balance=True)
    return s


def pictures():
    out = [
        ("res/shop/shop_board.webp", (shop_board,)),
        ("res/shop/tab_cash0.webp", (tab, Word("LABEL_GOLD"), True, "coinstack")),
        ("res/shop/tab_cash1.webp", (tab, Word("LABEL_GOLD"), False, "coinstack")),
        ("res/shop/tab_item0.webp", (tab, Word("LABEL_ITEMS"), True, "hexplus")),
        ("res/shop/tab_item1.webp", (tab, Word("LABEL_ITEMS"), False, "hexplus")),
        ("res/shop/button_gold.webp", (gold_button,)),
        ("res/shop/gold.webp", (gold_icon,)),
        ("res/shop/gold_x.webp", (gold_x,)),
        ("res/shop/item0.webp", (item_icon, "plus")),
        ("res/shop/item1.webp", (item_icon, "minus")),
        ("res/shop/text_box.webp", (text_box,)),
        ("res/shop/shop_board_night.webp", (shop_board, True)),
        ("res/shop/tab_cash1_night.webp", (tab, Word("LABEL_GOLD"), False, "coinstack", True)),
        ("res/shop/tab_item1_night.webp", (tab, Word("LABEL_ITEMS"), False, "hexplus", True)),
        ("res/shop/button_gold_night.webp", (gold_button, True)),
        ("res/shop/text_box_night.webp", (text_box, True)),
    ]
    for lang in i18n.GUIDE_LANGS:
        for which in ("item1", "item2"):
            out.append(("res/shop/%s_%s.webp" % (lang, which), (item_text, lang, which)))
            out.append(("res/shop/%s_%s_night.webp" % (lang, which), (item_text, lang, which, True)))
    return out
