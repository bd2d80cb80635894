#!/usr/bin/env python3
"""Writes tests/board/fit_positions.txt: board positions with the answers of
the fit tests worked out here, cell by cell, by the plain rule (try every
anchor of the table and every cell of the shape), independently of the game.

Usage: tools/fit_positions.py > tests/board/fit_positions.txt
"""
import random

# The catalogue in deal order: code, then the cells' axial offsets (dx, dy).
SHAPES = [
    (0, [(0, 0)]),
    (100, [(0, 0), (-1, 1), (-1, 0), (0, -1), (1, -1), (1, 0), (0, 1)]),
    (200, [(0, 0), (-1, 0), (0, -1), (1, -1)]),
    (300, [(0, 0), (0, 1), (0, -1), (1, 0)]),
    (301, [(0, 0), (0, 1), (0, -1), (-1, 1)]),
    (302, [(0, 0), (0, 1), (0, -1), (1, -1)]),
    (303, [(0, 0), (0, 1), (0, -1), (-1, 0)]),
    (400, [(0, 0), (-1, 0), (1, 0)]),
    (401, [(0, 0), (-1, 1), (1, -1)]),
    (402, [(0, 0), (0, 1), (0, -1)]),
    (500, [(0, 0), (-2, 0), (-1, 0), (1, 0)]),
    (501, [(0, 0), (-1, 1), (1, -1), (2, -2)]),
    (502, [(0, 0), (0, 1), (0, -1), (0, -2)]),
    (600, [(0, 0), (-1, 0)]),
    (601, [(0, 0), (1, -1)]),
    (602, [(0, 0), (0, -1)]),
    (700, [(0, 0), (0, -1), (1, 0)]),
    (701, [(0, 0), (-1, 1), (0, -1)]),
    (702, [(0, 0), (0, 1), (1, -1)]),
    (703, [(0, 0), (-1, 0), (0, 1)]),
    (704, [(0, 0), (-1, 0), (1, -1)]),
    (705, [(0, 0), (-1, 1), (1, 0)]),
    (800, [(0, 0), (-2, 0), (-1, 0), (1, 0), (2, 0)]),
    (801, [(0, 0), (-2, 2), (-1, 1), (1, -1), (2, -2)]),
    (802, [(0, 0), (0, 2), (0, 1), (0, -1), (0, -2)]),
]
OFFSETS = dict(SHAPES)


def on_board(side, a, b):
    x, y = a - (side - 1), b - (side - 1)
    return abs(x) < side and abs(y) < side and abs(x + y) < side


def fits(side, free, offsets):
    n = 2 * side - 1
    for i in range(n):
        for j in range(n):
            if all(0 <= i + dx < n and 0 <= j + dy < n and free[i + dx][j + dy] for dx, dy in offsets):
                return True
    return False


def position(side, filled):
    n = 2 * side - 1
    free = [[on_board(side, a, b) and not filled(a, b) for b in range(n)] for a in range(n)]
    return free


def line(side, free, tray):
    n = 2 * side - 1
    board = "".join("x" if not on_board(side, a, b) else "." if free[a][b] else "#"
                    for a in range(n) for b in range(n))
    playable = any(fits(side, free, OFFSETS[c]) for c in tray)
    pickable = "".join("1" if fits(side, free, offs) else "0" for _, offs in SHAPES)
    return "%d %d %d %d %d %s %s" % (side, tray[0], tray[1], tray[2], playable, pickable, board)


def main():
    rng = random.Random(20260501)
    codes = [c for c, _ in SHAPES]
    print("# Fit-test positions with their answers by the plain rule (tools/fit_positions.py).")
    print("# side, three tray codes, checkPlayAble of that tray, isPickAble of every deal code")
    print("# in catalogue order (0 100 200 300..303 400..402 500..502 600..602 700..705 800..802),")
    print("# then the board row by row (first index outer): . free, # filled, x no cell.")
    # The benchmarks' worst cases.
    for side in (5, 6):
        c = side - 1
        print(line(side, position(side, lambda a, b: (((a - c) + 2 * (b - c)) % 5) == 0), [800, 801, 802]))
        print(line(side, position(side, lambda a, b: (a - b) % 3 == 0), [100, 800, 801]))
        print(line(side, position(side, lambda a, b: True), [0, 100, 800]))
        print(line(side, position(side, lambda a, b: False), [100, 802, 0]))
    # Random boards from nearly empty to full, where the answers flip.
    for k in range(400):
        side = 5 if k % 2 == 0 else 6
        density = 0.35 + 0.65 * (k % 50) / 49
        n = 2 * side - 1
        cells = [[rng.random() < density for _ in range(n)] for _ in range(n)]
        tray = [rng.choice(codes) for _ in range(3)]
        print(line(side, position(side, lambda a, b: cells[a][b]), tray))


main()
