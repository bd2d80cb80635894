#!/usr/bin/env python3
"""Print how far apart the nine cell colours stay under colour-vision
deficiency simulation. Exits non-zero when any pair falls below the floor."""
import sys

from cvd import KINDS, de2000, hex2rgb, rgb2hex, rgb2lab, simulate
from palette import BOARD_SLOT, CELLS

FLOOR = 12.0  # CIEDE2000; about where side-by-side colours stop being confusable


def main():
    cols = [c[1] for c in CELLS]
    ok = True
    print("Simulated colours (Machado 2009, full severity):")
    print("%-10s %-10s" % ("cell", "glyph") + "".join("%-14s" % k for k in KINDS))
    for name, hx, glyph in CELLS:
        row = "%-10s %-10s" % (name, glyph)
        for k in KINDS:
            row += "%-14s" % rgb2hex(simulate(hex2rgb(hx), k))
        print(row)
    print()
    print("%-14s %-10s %-22s %s" % ("vision", "min dE00", "closest pair", "min dE00 to empty slot"))
    for k in KINDS:
        labs = [rgb2lab(simulate(hex2rgb(c), k)) for c in cols]
        slot = rgb2lab(simulate(hex2rgb(BOARD_SLOT), k))
        best = (1e9, None)
        for i in range(len(labs)):
            for j in range(i + 1, len(labs)):
                d = de2000(labs[i], labs[j])
                if d < best[0]:
                    best = (d, (i, j))
        sd = min(de2000(l, slot) for l in labs)
        i, j = best[1]
        print("%-14s %-10.1f %-22s %.1f" % (k, best[0], CELLS[i][0] + " / " + CELLS[j][0], sd))
        if best[0] < FLOOR:
            ok = False
    print()
    print("PASS" if ok else "FAIL", "(floor %.0f)" % FLOOR)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
