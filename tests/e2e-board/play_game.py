#!/usr/bin/env python3
"""Plays one endless game to its end through the real executable, the way a
player does it: a drag from a tray slot onto the board per move. After every
move the state dump is compared with an independent model of the rules
(placement, line clearing, score, tray, end of play).

A script cannot wait for the game's answer, so every move replays the game
from the start with one more drag: with a fixed clock and seed the game is
the same each time.

usage: play_game.py TESSARINTH [--screens DIR]
  --screens DIR  also write the board screenshots and the scripts that make them
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from gamerun import LIFT, L, S, SLOTS, canvas, check, failures, run_script  # noqa: E402

BIN = os.path.abspath(sys.argv[1])
SCREENS = sys.argv[sys.argv.index("--screens") + 1] if "--screens" in sys.argv else None
CLOCK = "2026-05-01T12:00:00" if SCREENS else "2026-01-01T12:00:00"
SEED = "7"
SETTLE = "wait 0.5"   # the new tray arrives in 0.3 s

# Axial offsets of every shape, anchor first.
SHAPES = {
    0: [(0, 0)],
    100: [(0, 0), (-1, 1), (-1, 0), (0, -1), (1, -1), (1, 0), (0, 1)],
    200: [(0, 0), (-1, 0), (0, -1), (1, -1)],
    300: [(0, 0), (0, 1), (0, -1), (1, 0)],
    301: [(0, 0), (0, 1), (0, -1), (-1, 1)],
    302: [(0, 0), (0, 1), (0, -1), (1, -1)],
    303: [(0, 0), (0, 1), (0, -1), (-1, 0)],
    400: [(0, 0), (-1, 0), (1, 0)],
    401: [(0, 0), (-1, 1), (1, -1)],
    402: [(0, 0), (0, 1), (0, -1)],
    500: [(0, 0), (-2, 0), (-1, 0), (1, 0)],
    501: [(0, 0), (-1, 1), (1, -1), (2, -2)],
    502: [(0, 0), (0, 1), (0, -1), (0, -2)],
    600: [(0, 0), (-1, 0)],
    601: [(0, 0), (1, -1)],
    602: [(0, 0), (0, -1)],
    700: [(0, 0), (0, -1), (1, 0)],
    701: [(0, 0), (-1, 1), (0, -1)],
    702: [(0, 0), (0, 1), (1, -1)],
    703: [(0, 0), (-1, 0), (0, 1)],
    704: [(0, 0), (-1, 0), (1, -1)],
    705: [(0, 0), (-1, 1), (1, 0)],
    800: [(0, 0), (-2, 0), (-1, 0), (1, 0), (2, 0)],
    801: [(0, 0), (-2, 2), (-1, 1), (1, -1), (2, -2)],
    802: [(0, 0), (0, 2), (0, 1), (0, -1), (0, -2)],
}

CELLS = {(a, b) for a in range(S) for b in range(S)
         if abs(-(a - L + 1) - (b - L + 1)) <= L - 1}

def lines():
    """Every board line as a list of cells: equal first index, equal second, equal sum."""
    out = []
    for k in range(S):
        out.append([(k, b) for b in range(S) if (k, b) in CELLS])
        out.append([(a, k) for a in range(S) if (a, k) in CELLS])
        out.append([(a, k + L - 1 - a) for a in range(S) if (a, k + L - 1 - a) in CELLS])
    return out


LINES = lines()


def fits(filled, code, a, b):
    return all((a + dx, b + dy) in CELLS and (a + dx, b + dy) not in filled for dx, dy in SHAPES[code])


def place(filled, code, a, b):
    """The model's move: new filled map and the score gain."""
    board = dict(filled)
    for dx, dy in SHAPES[code]:
        board[(a + dx, b + dy)] = code // 100
    complete = [ln for ln in LINES if all(c in board for c in ln)]
    cleared = {c for ln in complete for c in ln}
    for c in cleared:
        del board[c]
    factor = len(complete) + 1 if len(complete) >= 2 else 1
    return board, len(SHAPES[code]) + len(cleared) * factor, len(complete)


def choose(filled, tray):
    """Greedy: the biggest gain, then the snuggest spot; first found on ties."""
    best = None
    for slot, code in enumerate(tray):
        if code is None:
            continue
        for a, b in sorted(CELLS):
            if not fits(filled, code, a, b):
                continue
            _, gain, complete = place(filled, code, a, b)
            snug = 0
            for dx, dy in SHAPES[code]:
                for nx, ny in ((-1, 1), (-1, 0), (0, -1), (1, -1), (1, 0), (0, 1)):
                    n = (a + dx + nx, b + dy + ny)
                    snug += n not in CELLS or n in filled
            value = (gain, snug)
            if best is None or value > best[0]:
                best = (value, slot, a, b, complete)
    return best


def run(lines_of_script, dumps=("d.json",), section="board"):
    wholes = run_script(BIN, lines_of_script, ["--clock", CLOCK, "--seed", SEED, "--scene", "endless"],
                        dumps=dumps, timeout=300, cwd=SCREENS)
    return [w[section] if section else w for w in wholes]


def drag_line(slot, anchor_offset, a, b, steps=6):
    x, y = canvas(a, b)
    fx, fy = x - anchor_offset[0], y - anchor_offset[1] - LIFT
    sx, sy = SLOTS[slot]
    return "drag %.3f %.3f %.3f %.3f %d" % (sx, sy, fx, fy, steps), (sx, sy, fx, fy)


def board_of(dump):
    return {tuple(c["index"]): c["code"] for c in dump["cells"] if c["hits"] > 0}


def save_screen(name, script_lines):
    """Keeps the script that makes a screenshot, and makes it."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "screens", name + ".script")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("# %s (generated by tests/e2e-board/play_game.py --screens)\n" % name)
        f.write("# args: --scene endless\n")
        f.write("\n".join(script_lines) + "\nquit\n")
    run(script_lines, dumps=())


def main():
    script = ["wait 0.5"]
    (dump,) = run(script + ["dump $TMP/d.json"])
    # A greeting popup over the board goes away with the back key.
    while dump["popups"]:
        script += ["key back", "frames 2"]
        (dump,) = run(script + ["dump $TMP/d.json"])
    check(dump["L"] == L and dump["score"] == 0 and dump["moveCount"] == 0, "fresh endless board")
    check(len(dump["cells"]) == 61 and all(c["hits"] == 0 and c["code"] == 99 for c in dump["cells"]), "61 empty cells")
    check(dump["traySelectable"] and dump["myTurn"] and dump["missionType"] == 0, "tray ready")

    filled, score, moves = {}, 0, 0
    shots = {"endless-drag": False, "endless-double-clear": False}
    while True:
        tray = dump["tray"]
        check(len(tray) == 3 and any(c is not None for c in tray), "tray holds pieces")
        choice = choose(filled, tray)
        if choice is None:
            check(dump["modes"]["gameOverShown"], "no piece fits: the game is over")
            break
        check(not dump["modes"]["gameOverShown"], "a piece fits: the game goes on (move %d)" % moves)
        _, slot, a, b, complete = choice
        code = tray[slot]
        line, (sx, sy, fx, fy) = drag_line(slot, dump["trayAnchorOffsets"][slot], a, b)

        if SCREENS and not shots["endless-drag"] and complete >= 1 and len(filled) >= 12:
            # Hold the piece a little off its spot, as a finger would: the
            # shadows snap to the cells, the lines it would clear light up.
            hx, hy = fx + 20, fy - 16
            hold = ["down %.3f %.3f" % (sx, sy)]
            for i in range(1, 7):
                hold += ["frames 1", "move %.3f %.3f" % (sx + (hx - sx) * i / 6, sy + (hy - sy) * i / 6)]
            save_screen("endless-drag", script + hold + ["frames 2", "screenshot endless-drag.png"])
            shots["endless-drag"] = True

        before_tray = list(tray)
        filled, gain, complete = place(filled, code, a, b)
        score += gain
        moves += 1
        script += [line, SETTLE]
        if SCREENS and not shots["endless-double-clear"] and complete >= 2:
            save_screen("endless-double-clear", script[:-1] + ["frames 33", "screenshot endless-double-clear.png"])
            shots["endless-double-clear"] = True
        (dump,) = run(script + ["dump $TMP/d.json"])

        what = "move %d (code %d at %d,%d)" % (moves, code, a, b)
        check(dump["moveCount"] == moves, what + ": move count")
        check(dump["score"] == score, what + ": score %d, want %d" % (dump["score"], score))
        if not check(board_of(dump) == filled, what + ": board content"):
            got = board_of(dump)
            print("  only in the game:", sorted(set(got) - set(filled)), "only in the model:", sorted(set(filled) - set(got)))
        check(all(not c["frozen"] for c in dump["cells"]), what + ": no ice in endless")
        left = [c for i, c in enumerate(before_tray) if i != slot]
        if all(c is None for c in left):
            new = dump["tray"]
            check(all(c in SHAPES for c in new), what + ": a new tray of three")
            check(any(any(fits(filled, c, x, y) for x, y in CELLS) for c in new if c is not None),
                  what + ": one piece of the new tray fits")
        else:
            want = [None if i == slot else c for i, c in enumerate(before_tray)]
            check(dump["tray"] == want, what + ": tray %s, want %s" % (dump["tray"], want))
        if failures:
            break

    # After the end the losing overlay has played and the game rests under
    # its result, which paid a gold piece per 35 points and kept the best.
    end = script + ["wait 1.5", "dump $TMP/d.json"]
    (whole,) = run(end, section=None)
    last = whole["board"]
    check(last["modes"]["gameOverShown"] and last["moveCount"] == moves and last["score"] == score, "the game rests")
    check(whole["popups"] == [{"class": "GameoverPopup", "view": "result"}], "the result shows: %s" % whole["popups"])
    result = whole["result"]
    check(result is not None and result["mode"] == 2 and result["score"] == score, "the result section: %s" % result)
    if result:
        check(result["gold"] == score // 35 and whole["player"]["gold"] == 100 + score // 35, "the gold paid")
        check(result["now"]["endlessBestScore"] == score == whole["player"]["endlessBestScore"], "the best kept")
    if SCREENS:
        save_screen("endless-gameover", script + ["wait 0.5", "screenshot endless-gameover.png"])
        save_screen("popup-endless-best", script + ["wait 1.3", "screenshot popup-endless-best.png"])
        for name, done in shots.items():
            check(done, "screenshot " + name)
    print("played %d moves, score %d" % (moves, score))
    if failures:
        sys.exit(1)


if __name__ == "__main__":
    main()
