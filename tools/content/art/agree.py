"""Terms and privacy agreement screen (res/agree/*.png). Only Korean players
see it, so its words are Korean. A first launch in the evening shows it on
the night background, so its cards have night versions ("_night")."""
import cairo

from .common import (ACCENT, GREEN, INK, INK_SOFT, NIGHT_EDGE, NIGHT_INK, NIGHT_INK_SOFT, NIGHT_PAPER,
                     PAPER, PAPER_EDGE, WHITE, darken, draw_text, flat_body, lighten, rounded_rect, set_colour,
                     soft_shadow, stroke_path, surface)
from .glyphs import icon
from .widgets import PAD, button, panel

BW, BH = 680, 860          # board; rows and buttons are placed in its coordinates
ROW_W, ROW_H = 600, 70
NIGHT_CARD = "#444C5F"     # the cards on the night board, a step lighter than it


def board(night=False):
    s, ctx = surface(BW, BH)
    if night:
        panel(ctx, 8, 8, BW - 16, BH - 20, 40, colour=NIGHT_PAPER, edge=NIGHT_EDGE)
    else:
        panel(ctx, 8, 8, BW - 16, BH - 20, 40, colour="#F3F5F9")
    # note between the rows and the OK button (board y 250 from the bottom)
    draw_text(ctx, "두 항목에 모두 동의하시면 게임을 시작할 수 있습니다.", BW / 2, BH - 250, 22,
              NIGHT_INK_SOFT if night else INK_SOFT, weight="Regular", lang="ko", max_width=BW - 80)
    return s


def inboard(night=False):
    w, h = 640, 290
    s, ctx = surface(w, h)
    rounded_rect(ctx, 0, 0, w, h, 30)
    set_colour(ctx, NIGHT_CARD if night else WHITE)
    ctx.fill()
    stroke_path(ctx, lambda c: rounded_rect(c, 1, 1, w - 2, h - 2, 29), NIGHT_EDGE if night else PAPER_EDGE, 2)
    icon(ctx, "shield", w / 2, 62, 58, lighten(ACCENT, 0.2) if night else ACCENT)
    draw_text(ctx, "이용약관 동의", w / 2, 130, 38, NIGHT_INK if night else INK, lang="ko")
    draw_text(ctx, "Tessarinth를 이용하시려면 아래 약관에 동의해 주세요.\n'보기'를 누르면 전문을 확인할 수 있습니다.",
              w / 2, 210, 23, NIGHT_INK_SOFT if night else INK_SOFT, weight="Regular", lang="ko", width=w - 60,
              spacing=6)
    return s


def row(label, night=False):
    s, ctx = surface(ROW_W, ROW_H)
    rounded_rect(ctx, 1, 1, ROW_W - 2, ROW_H - 2, 18)
    set_colour(ctx, NIGHT_CARD if night else WHITE)
    ctx.fill()
    stroke_path(ctx, lambda c: rounded_rect(c, 1, 1, ROW_W - 2, ROW_H - 2, 18), NIGHT_EDGE if night else PAPER_EDGE, 2)
    # the check box; the tick picture is drawn on it, 30 from the row's left edge
    rounded_rect(ctx, 12, ROW_H / 2 - 18, 36, 36, 9)
    set_colour(ctx, "#323947" if night else "#EEF1F6")
    ctx.fill()
    stroke_path(ctx, lambda c: rounded_rect(c, 12, ROW_H / 2 - 18, 36, 36, 9), "#7D879B" if night else "#B7BFCC", 2.5)
    draw_text(ctx, label, 64, ROW_H / 2, 24, NIGHT_INK if night else INK, anchor="left", lang="ko", max_width=400)
    return s


def link(night=False):
    w, h = 88, 44
    s, ctx = surface(w, h)
    colour = lighten(ACCENT, 0.35) if night else ACCENT
    rounded_rect(ctx, 2, 2, w - 4, h - 4, (h - 4) / 2)
    set_colour(ctx, NIGHT_CARD if night else WHITE)
    ctx.fill()
    stroke_path(ctx, lambda c: rounded_rect(c, 2, 2, w - 4, h - 4, (h - 4) / 2), colour, 2.5)
    draw_text(ctx, "보기", w / 2, h / 2, 22, colour, lang="ko")
    return s


def check():
    w = h = 40
    s, ctx = surface(w, h)
    rounded_rect(ctx, 2, 2, 36, 36, 9)
    set_colour(ctx, GREEN)
    ctx.fill()
    icon(ctx, "check", w / 2, h / 2, 26, WHITE, w=4.5)
    return s


def ok_button():
    return button(600, 100, ACCENT, "동의하고 시작하기", None, 38, lang="ko")


def pictures():
    return [
        ("res/agree/Board.png", (board,)),
        ("res/agree/InBoard.png", (inboard,)),
        ("res/agree/CheckButton_Service.png", (row, "서비스 이용약관 동의 (필수)")),
        ("res/agree/CheckButton_Privacy.png", (row, "개인정보 수집 및 이용 동의 (필수)")),
        ("res/agree/LinkButton.png", (link,)),
        ("res/agree/Check.png", (check,)),
        ("res/agree/OkButton.png", (ok_button,)),
        # the night background's cards (the tick and the OK button stand on either)
        ("res/agree/Board_night.png", (board, True)),
        ("res/agree/InBoard_night.png", (inboard, True)),
        ("res/agree/CheckButton_Service_night.png", (row, "서비스 이용약관 동의 (필수)", True)),
        ("res/agree/CheckButton_Privacy_night.png", (row, "개인정보 수집 및 이용 동의 (필수)", True)),
        ("res/agree/LinkButton_night.png", (link, True)),
    ]
