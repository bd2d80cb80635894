"""Terms and privacy agreement screen (res/agree/*.png). Only Korean players
see it, so its words are Korean."""
import cairo

from .common import (ACCENT, GREEN, INK, INK_SOFT, PAPER, PAPER_EDGE, WHITE, darken, draw_text,
                     flat_body, rounded_rect, set_colour, soft_shadow, stroke_path, surface)
from .glyphs import icon
from .widgets import PAD, button, panel

BW, BH = 680, 860          # board; rows and buttons are placed in its coordinates
ROW_W, ROW_H = 600, 70


def board():
    s, ctx = surface(BW, BH)
    panel(ctx, 8, 8, BW - 16, BH - 20, 40, colour="#F3F5F9")
    # note between the rows and the OK button (board y 250 from the bottom)
    draw_text(ctx, "두 항목에 모두 동의하시면 게임을 시작할 수 있습니다.", BW / 2, BH - 250, 22, INK_SOFT,
              weight="Regular", lang="ko", max_width=BW - 80)
    return s


def inboard():
    w, h = 640, 290
    s, ctx = surface(w, h)
    rounded_rect(ctx, 0, 0, w, h, 30)
    set_colour(ctx, WHITE)
    ctx.fill()
    stroke_path(ctx, lambda c: rounded_rect(c, 1, 1, w - 2, h - 2, 29), PAPER_EDGE, 2)
    icon(ctx, "shield", w / 2, 62, 58, ACCENT)
    draw_text(ctx, "이용약관 동의", w / 2, 130, 38, INK, lang="ko")
    draw_text(ctx, "Tessarinth를 이용하시려면 아래 약관에 동의해 주세요.\n'보기'를 누르면 전문을 확인할 수 있습니다.",
              w / 2, 210, 23, INK_SOFT, weight="Regular", lang="ko", width=w - 60, spacing=6)
    return s


def row(label):
    s, ctx = surface(ROW_W, ROW_H)
    rounded_rect(ctx, 1, 1, ROW_W - 2, ROW_H - 2, 18)
    set_colour(ctx, WHITE)
    ctx.fill()
    stroke_path(ctx, lambda c: rounded_rect(c, 1, 1, ROW_W - 2, ROW_H - 2, 18), PAPER_EDGE, 2)
    # the check box; the tick picture is drawn on it, 30 from the row's left edge
    rounded_rect(ctx, 12, ROW_H / 2 - 18, 36, 36, 9)
    set_colour(ctx, "#EEF1F6")
    ctx.fill()
    stroke_path(ctx, lambda c: rounded_rect(c, 12, ROW_H / 2 - 18, 36, 36, 9), "#B7BFCC", 2.5)
    draw_text(ctx, label, 64, ROW_H / 2, 24, INK, anchor="left", lang="ko", max_width=400)
    return s


def link():
    w, h = 88, 44
    s, ctx = surface(w, h)
    rounded_rect(ctx, 2, 2, w - 4, h - 4, (h - 4) / 2)
    set_colour(ctx, WHITE)
    ctx.fill()
    stroke_path(ctx, lambda c: rounded_rect(c, 2, 2, w - 4, h - 4, (h - 4) / 2), ACCENT, 2.5)
    draw_text(ctx, "보기", w / 2, h / 2, 22, ACCENT, lang="ko")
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
    ]
