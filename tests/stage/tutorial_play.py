#!/usr/bin/env python3
"""Plays the stage-1 tutorial end to end through the real executable, the way
a new player meets it: each guided piece dragged from the middle tray slot
onto its pulsing markers. After every step the state dump is checked: the
piece may go only on the marked cells, each guided drop completes a line,
step 3 frees every cell, and after the fourth piece nothing of the tutorial
happens any more.

A script cannot wait for the game's answer, so every step replays the game
from the start with one more drag (fixed clock and seed: the same game).

usage: tutorial_play.py TESSARINTH
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from gamerun import LIFT, SLOTS, canvas, check, failures, run_script  # noqa: E402

BIN = os.path.abspath(sys.argv[1])
STEPS = [  # the middle piece and the cells it must cover
    (501, {(0, 8), (1, 7), (2, 6), (3, 5)}),
    (800, {(4, 4), (5, 4), (6, 4), (7, 4), (8, 4)}),
    (602, {(4, 4), (4, 5)}),
]
ANCHORS = [(1, 7), (6, 4), (4, 5)]   # where each piece's anchor cell lands on its marks

def run(script):
    (dump,) = run_script(BIN, script + ["dump $TMP/d.json"],
                         ["--clock", "2026-01-01T12:00:00", "--seed", "7", "--scene", "stage", "1"])
    return dump


def drag(dump, slot, a, b):
    off = dump["board"]["trayAnchorOffsets"][slot]
    x, y = canvas(a, b)
    sx, sy = SLOTS[slot]
    return "drag %.3f %.3f %.3f %.3f 6" % (sx, sy, x - off[0], y - off[1] - LIFT)


def filled(dump):
    return {tuple(c["index"]) for c in dump["board"]["cells"] if c["hits"] > 0}


def usable(dump):
    return {tuple(c["index"]) for c in dump["board"]["cells"] if c["usable"]}


def tips(dump):
    return [p for p in dump["popups"] if p.get("class") == "GuidePopup"]


def tip_views(dump):
    return [p.get("view") for p in tips(dump)]


def main():
    # Popups over the board go by themselves: the stage start after 2 s, a guide
    # tip after 2.5 s.
    script = ["wait 1"]
    dump = run(script)
    for _ in range(10):
        if not dump["popups"]:
            break
        script += ["wait 2.6"] if tips(dump) else ["wait 1.5"]
        dump = run(script)
    check(dump["mission"]["type"] == 1 and dump["mission"]["tutorialStep"] == 0, "stage 1, step 0")
    all_cells = {tuple(c["index"]) for c in dump["board"]["cells"]}
    score = 0
    for step, (piece, marks) in enumerate(STEPS):
        check(dump["board"]["tray"] == [None, piece, None], "step %d deals only %d in the middle" % (step, piece))
        check(usable(dump) == marks, "step %d: only the marked cells are usable" % step)
        check(not (filled(dump) & marks), "step %d: the marked cells are empty" % step)
        before = filled(dump)
        # Beside the marks the piece is refused and goes home.
        a, b = ANCHORS[step]
        wrong = run(script + [drag(dump, 1, a - 1 if a > 1 else a + 1, b), "wait 0.5"])
        check(wrong["board"]["moveCount"] == step and wrong["board"]["tray"][1] == piece,
              "step %d: a drop beside the marks is refused" % step)
        script += [drag(dump, 1, a, b), "wait 0.5"]
        dump = run(script)
        check(dump["board"]["moveCount"] == step + 1, "step %d: the guided drop lands" % step)
        # Every placed cell cleared with its line, and only that line went.
        gain = dump["board"]["score"] - score
        score = dump["board"]["score"]
        check(not (filled(dump) & marks), "step %d: the drop's line cleared" % step)
        check(gain == len(marks) + 9, "step %d: gain %d is the piece plus one full line of 9" % (step, gain))
        check(len(before - filled(dump)) == 9 - len(marks), "step %d: the rest of the line cleared" % step)
        if step == 0:
            check(not tips(dump), "no tip at step 1")
        if step == 1:
            # Step 2 shows the "vertical" tip; it takes every touch until it goes.
            check(tip_views(dump) == ["vertical"], "step 2 shows the vertical tip")
            script += ["wait 2.6"]
            dump = run(script)
            check(not tips(dump), "the tip goes after 2.5 s")
    check(dump["mission"]["tutorialStep"] == 3, "three pieces placed")
    check(usable(dump) == all_cells, "step 3: every cell usable again")
    check(tip_views(dump) == ["score"], "step 3 shows the score tip")
    check(filled(dump) == set(), "the tutorial leaves an empty board")
    tray = dump["board"]["tray"]
    check(sum(c is not None for c in tray) == 3, "step 3: a full random tray")

    # The fourth piece: the first that fits, anywhere.
    script += ["wait 3"]
    dump = run(script)
    slot = next(k for k, c in enumerate(tray) if c is not None)
    script += [drag(dump, slot, 4, 4), "wait 3"]
    dump = run(script)
    check(dump["board"]["moveCount"] == 4, "the fourth piece lands")
    check(dump["mission"]["tutorialStep"] == 4, "step 4")
    check(usable(dump) == all_cells, "after the fourth piece every cell stays usable")
    check(not tips(dump), "after the fourth piece no tip")
    rest = [c for k, c in enumerate(tray) if k != slot]
    check([c for k, c in enumerate(dump["board"]["tray"]) if k != slot] == rest, "the rest of the tray is untouched")

    if failures:
        print("%d checks failed" % len(failures))
        return 1
    print("stage-1 tutorial: every check passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
