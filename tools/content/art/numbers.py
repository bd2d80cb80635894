"""Digit sets for SpriteNumber: one picture per character, sized to the
cell pitch its callers use."""
from .common import GOLD, INK, WHITE, lighten
from .widgets import digit_picture

DIGITS = "0123456789"

# prefix: (cell width, cell height, characters, fill, outline)
SETS = {
    "res/ingame/num_score": (24, 30, DIGITS, WHITE, INK),
    "res/result/num_best": (24, 30, DIGITS, GOLD, INK),
    "res/result/num_point": (37, 44, DIGITS, WHITE, INK),
    "res/ingame/num_stage": (35, 42, DIGITS, "#7FD0FF", INK),
    "res/ingame/num_mission": (19, 22, DIGITS + "xs", WHITE, INK),
    "res/ingame/num_hp": (17, 21, DIGITS, WHITE, INK),
    "res/ingame/item_num": (14, 16, DIGITS + "x", WHITE, INK),
    "res/stage/num_gold": (19, 22, DIGITS, lighten(GOLD, 0.3), INK),
    "res/shop/gold_num": (30, 38, DIGITS, lighten(GOLD, 0.3), INK),
}

# Stage tile numbers: anchored at their left edge and advanced by their own
# width, so every digit has the same width.
TILE_DIGIT = (30, 42)


def pictures():
    out = []
    for prefix, (w, h, chars, fill, outline) in SETS.items():
        for ch in chars:
            out.append(("%s%s.webp" % (prefix, ch), (digit_picture, ch, w, h, fill, outline)))
    for ch in DIGITS:
        out.append(("res/stage/num_stage%s.webp" % ch,
                    (digit_picture, ch, TILE_DIGIT[0], TILE_DIGIT[1], WHITE, INK, True, True)))
    return out
