"""Main menu, slide menu and daily attendance pictures."""
import math

import cairo

from palette import CELL_COLOURS, CELL_GLYPHS

from .common import (ACCENT, GOLD, GREEN, GREY_DARK, INK, INK_SOFT, NIGHT_EDGE, NIGHT_INK, NIGHT_INK_SOFT,
                     NIGHT_PAPER, ORANGE, PAPER, PAPER_EDGE,
                     PURPLE, RED, WHITE, Word, circle, darken, draw_text, flat_body, hexagon, lighten,
                     rounded_rect, set_colour, soft_shadow, stroke_path, surface, vgrad)
from .glyphs import draw_glyph, icon
from .widgets import PAD, button, cell_body, coin, panel, round_button


def title():
    """The game's name over a small cluster of cells."""
    w, h = 600, 250
    s, ctx = surface(w, h)
    cx = w / 2
    # seven-cell flower in the middle, top
    r = 26
    px, py = r * 1.5, r * math.sqrt(3)
    cells = [(0, 0), (-px, -py / 2), (-px, py / 2), (0, py), (px, py / 2), (px, -py / 2), (0, -py)]
    order = [1, 0, 2, 5, 3, 6, 7]
    for k, (dx, dy) in enumerate(cells):
        ci = order[k]
        x, y = cx + dx, 78 + dy

        def body(c, x=x, y=y):
            hexagon(c, x, y, r - 1.5, 3)
        soft_shadow(ctx, body, blur=6, dy=3, alpha=0.25)
        cell_body(ctx, x, y, r - 1.5, CELL_COLOURS[ci], lip=2.5, corner=3)
    draw_text(ctx, "TESSARINTH", cx, 186, 78, WHITE, outline=INK, outline_width=7,
              shadow=(0, 7, "#101828", 0.3), weight="Heavy", max_width=w - 20)
    draw_text(ctx, Word("LABEL_TAGLINE"), cx, 238, 22, ACCENT, outline=WHITE, outline_width=3,
              weight="Bold", max_width=w - 20)
    return s


def menu_button(label, colour, icon_name):
    w, h = 470, 124
    W, H = w + 2 * PAD, h + 2 * PAD + 4
    s, ctx = surface(W, H)

    def body(c):
        rounded_rect(c, PAD, PAD, w, h, 40)
    flat_body(ctx, body, W, H, colour)
    cy = PAD + h / 2 - 1
    # icon disc on the left
    circle(ctx, PAD + 66, cy, 42)
    set_colour(ctx, darken(colour, 0.18))
    ctx.fill()
    icon(ctx, icon_name, PAD + 66, cy, 50, WHITE)
    draw_text(ctx, label, PAD + w / 2 + 40, cy, 50, WHITE, max_width=w - 170,
              shadow=(0, 3, darken(colour, 0.5), 0.35), weight="Heavy")
    return s


def down_button(icon_name, colour):
    w, h = 108, 84
    W, H = w + 2 * PAD, h + 2 * PAD + 4
    s, ctx = surface(W, H)

    def body(c):
        rounded_rect(c, PAD, PAD, w, h, 28)
    flat_body(ctx, body, W, H, colour)
    icon(ctx, icon_name, PAD + w / 2, PAD + h / 2 - 1, 46, WHITE)
    return s


def slide_panel(night=False):
    w, h = 510, 1280
    s, ctx = surface(w, h)
    # edge shadow falling to the left is painted inside the panel's first pixels
    # (the game stretches row 700, plain body, over taller windows)
    rounded_rect(ctx, 0, 0, w + 40, h, 0)
    set_colour(ctx, NIGHT_PAPER if night else PAPER)
    ctx.fill()
    g = cairo.LinearGradient(0, 0, 18, 0)
    g.add_color_stop_rgba(0, 0, 0, 0, 0.18)
    g.add_color_stop_rgba(1, 0, 0, 0, 0)
    ctx.rectangle(0, 0, 18, h)
    ctx.set_source(g)
    ctx.fill()
    # header
    rounded_rect(ctx, 40, 120, w - 80, 190, 36)
    set_colour(ctx, "#33496A" if night else lighten(ACCENT, 0.82))
    ctx.fill()
    circle(ctx, w / 2, 186, 46)
    set_colour(ctx, ACCENT)
    ctx.fill()
    icon(ctx, "gamepad", w / 2, 186, 58, WHITE)
    draw_text(ctx, Word("LABEL_GAME_SERVICE"), w / 2, 264, 30, NIGHT_INK if night else INK, max_width=w - 120)
    # separator above the sign button (sign button at y 160 from the bottom)
    ctx.rectangle(60, h - 260, w - 120, 2)
    set_colour(ctx, NIGHT_EDGE if night else PAPER_EDGE)
    ctx.fill()
    return s


def slide_button(label, colour, icon_name):
    return button(400, 112, colour, label, icon_name, 32, icon_size=46)


# --- daily attendance ----------------------------------------------------

DAY_GIFTS = [("coin", 10), ("coin", 30), ("plus", 1), ("coin", 100), ("coin", 200), ("minus", 1),
             ("chest", 500)]
# stamp centres on the canvas (y up) and the card's placement
STAMPS = [(105, 770), (275, 770), (445, 770), (615, 770), (105, 570), (275, 570), (530, 570)]
CARD_W, CARD_H = 700, 700
CARD_CX, CARD_CY = 360, 640


def _to_card(x, y):
    return x - (CARD_CX - CARD_W / 2), (CARD_CY + CARD_H / 2) - y


def everyday_card(night=False):
    W, H = CARD_W, CARD_H
    s, ctx = surface(W, H)
    if night:
        panel(ctx, 10, 10, W - 20, H - 24, 40, colour=NIGHT_PAPER, edge=NIGHT_EDGE)
    else:
        panel(ctx, 10, 10, W - 20, H - 24, 40)
    ink, ink_soft = (NIGHT_INK, NIGHT_INK_SOFT) if night else (INK, INK_SOFT)
    # a day's box, the last day's (warm) box, and their edges
    box, box_last = ("#2C3240", "#4A4130") if night else ("#EEF2F7", "#FFF4DA")
    edge, edge_last = ("#4A5367", "#9A7E3C") if night else ("#D9DFE8", "#F2D48A")
    # header band
    ctx.save()
    rounded_rect(ctx, 10, 10, W - 20, H - 24, 40)
    ctx.clip()
    ctx.rectangle(10, 10, W - 20, 110)
    set_colour(ctx, ACCENT)
    ctx.fill()
    ctx.restore()
    draw_text(ctx, Word("LABEL_DAILY_REWARD"), W / 2, 64, 46, WHITE, weight="Heavy",
              shadow=(0, 3, darken(ACCENT, 0.5), 0.35), max_width=W - 80)
    for k, ((gx, gy), (kind, amount)) in enumerate(zip(STAMPS, DAY_GIFTS)):
        x, y = _to_card(gx, gy)
        bw = 150 if k < 6 else 320
        bh = 172
        rounded_rect(ctx, x - bw / 2, y - bh / 2, bw, bh, 22)
        set_colour(ctx, box if k < 6 else box_last)
        ctx.fill()
        stroke_path(ctx, lambda c, x=x, y=y, bw=bw, bh=bh: rounded_rect(c, x - bw / 2 + 1, y - bh / 2 + 1,
                                                                         bw - 2, bh - 2, 21),
                    edge if k < 6 else edge_last, 2)
        draw_text(ctx, Word("LABEL_DAY_N", k + 1), x, y - bh / 2 + 24, 22, ink_soft, max_width=bw - 16)
        iy = y + 6
        if kind == "coin":
            n = 1 if amount < 100 else (2 if amount < 200 else 3)
            for i in range(n):
                coin(ctx, x - (n - 1) * 14 + i * 28, iy - i * 2, 26)
        elif kind == "chest":
            for i, dx in enumerate((-60, -20, 20, 60)):
                coin(ctx, x + dx, iy + (6 if i in (0, 3) else -4), 26)
        else:
            hexagon(ctx, x, iy, 34, 5)
            set_colour(ctx, GREEN if kind == "plus" else RED)
            ctx.fill()
            icon(ctx, "hexplus" if kind == "plus" else "hammer", x, iy, 42, WHITE)
        label = ("%d" % amount) if kind in ("coin", "chest") else "x%d" % amount
        draw_text(ctx, label, x, y + bh / 2 - 26, 30, ink, weight="Heavy")
    return s


def gotit():
    """Stamp laid over a collected day."""
    w = h = 132
    s, ctx = surface(w, h)
    cx, cy = w / 2, h / 2
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(-14))
    circle(ctx, 0, 0, 54)
    set_colour(ctx, RED, 0.18)
    ctx.fill()
    circle(ctx, 0, 0, 54)
    set_colour(ctx, RED, 0.9)
    ctx.set_line_width(5)
    ctx.stroke()
    circle(ctx, 0, 0, 45)
    ctx.set_line_width(2)
    ctx.stroke()
    icon(ctx, "check", 0, -8, 52, RED, w=9)
    draw_text(ctx, Word("LABEL_GOT_IT"), 0, 26, 18, RED, weight="Heavy", max_width=72)
    ctx.restore()
    return s


def pictures():
    return [
        ("res/mainmenu/title.webp", (title,)),
        ("res/mainmenu/back.webp", (round_button, 64, INK_SOFT, "back", 30)),
        ("res/mainmenu/option.webp", (round_button, 64, INK_SOFT, "gear", 36)),
        # the map editor's entry, shown by development builds (--dev-menu)
        ("res/mainmenu/editor.webp", (round_button, 64, ORANGE, "pencil", 34)),
        ("res/mainmenu/menu_stage.webp", (menu_button, Word("LABEL_STAGE"), ACCENT, "hexgrid")),
        ("res/mainmenu/menu_endless.webp", (menu_button, Word("LABEL_ENDLESS"), PURPLE, "infinity")),
        ("res/mainmenu/menu_shop.webp", (menu_button, Word("LABEL_SHOP"), ORANGE, "bag")),
        # shown when the host has a match service to ask (the desktop with --match)
        ("res/mainmenu/menu_multi.webp", (menu_button, Word("LABEL_VERSUS"), RED, "versus")),
        ("res/mainmenu/down_more.webp", (down_button, "grid", GREY_DARK)),
        ("res/mainmenu/down_share.webp", (down_button, "share", GREEN)),
        ("res/mainmenu/down_face.webp", (down_button, "people", ACCENT)),
        ("res/mainmenu/down_goole.webp", (down_button, "gamepad", PURPLE)),
        ("res/etc/youtube_720x1280.webp", (down_button, "video", RED)),
        ("res/mainmenu/slide.webp", (slide_panel,)),
        ("res/mainmenu/slide_night.webp", (slide_panel, True)),
        ("res/mainmenu/slide_achieve.webp", (slide_button, Word("LABEL_ACHIEVEMENTS"), ORANGE, "trophy")),
        ("res/mainmenu/slide_leader.webp", (slide_button, Word("LABEL_LEADERBOARDS"), ACCENT, "podium")),
        ("res/mainmenu/slide_signin.webp", (slide_button, Word("LABEL_SIGN_IN"), GREEN, "signin")),
        ("res/mainmenu/slide_signout.webp", (slide_button, Word("LABEL_SIGN_OUT"), GREY_DARK, "signout")),
        ("res/everyday/everyday.webp", (everyday_card,)),
        ("res/everyday/everyday_night.webp", (everyday_card, True)),
        ("res/everyday/everyday_ok.webp", (button, 260, 88, GREEN, Word("LABEL_OK"), "check", 34)),
        ("res/everyday/gotit.webp", (gotit,)),
    ]
