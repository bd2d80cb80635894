"""The nine cell colours and their glyphs.

The colours were picked by a local search around a hand-chosen rainbow so
that every pair stays at least 14 CIEDE2000 apart under normal vision and
under simulated protanopia, deuteranopia and tritanopia (check_colours.py
prints the table). Each colour also carries a glyph, so colour missions do
not depend on colour vision at all.
"""

# (name, hex, glyph)
CELLS = [
    ("brick", "#B54941", "circle"),
    ("orange", "#E66E1F", "star"),
    ("lemon", "#FEEF47", "triangle"),
    ("sage", "#A8CD7D", "square"),
    ("pine", "#54927C", "diamond"),
    ("sky", "#77D6F9", "plus"),
    ("lavender", "#9687EA", "heart"),
    ("violet", "#804ED3", "ring"),
    ("rose", "#F2A0B5", "moon"),
]

CELL_COLOURS = [c[1] for c in CELLS]
CELL_GLYPHS = [c[2] for c in CELLS]

# Empty board slot colour the cells must stand out against.
BOARD_SLOT = "#363C4A"
