#!/usr/bin/env python3
"""The board model against the independent rule model of play_game.py, move
for move over whole autoplayed endless games: the autoplayer logs the board
after every move (--turn-log), and every move is replayed on the independent
model from the board before it (the piece of the slot played, placed at its
anchor, the lines cleared, the score, the tray's other pieces).

usage: agree_autoplay.py TESSARINTH [--games N] [--seed S]
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import play_game as model  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--games", type=int, default=300)
    ap.add_argument("--seed", type=int, default=1)
    a = ap.parse_args()
    with tempfile.TemporaryDirectory() as data, tempfile.TemporaryDirectory() as tmp:
        log = os.path.join(tmp, "moves.jsonl")
        p = subprocess.run([a.binary, "--headless", "--data-dir", data, "--autoplay", "endless", "--games",
                            str(a.games), "--seed", str(a.seed), "--turn-log", log],
                           capture_output=True, text=True, timeout=1800)
        if p.returncode != 0:
            print("FAIL: the autoplay failed: " + p.stderr[-500:])
            return 1
        with open(log) as f:
            lines = [json.loads(t) for t in f]
    faults, moves, games = [], 0, 0
    prev = None
    for line in lines:
        b = line["board"]
        if b["moveCount"] == 1:
            games += 1
        if prev is not None and b["moveCount"] == prev["moveCount"] + 1:
            slot, (x, y) = line["slot"], line["anchor"]
            code = prev["tray"][slot]
            before = model.board_of(prev)
            where = "game %d move %d" % (games, b["moveCount"])
            if code is None or not model.fits(before, code, x, y):
                faults.append("%s: the independent model says slot %s does not fit at (%d, %d)" % (where, slot, x, y))
            else:
                after, gain, _ = model.place(before, code, x, y)
                if after != model.board_of(b):
                    faults.append("%s: the boards differ after %d at (%d, %d)" % (where, code, x, y))
                if b["score"] != prev["score"] + gain:
                    faults.append("%s: score %d, the independent model %d" % (where, b["score"], prev["score"] + gain))
                rest = [c for k, c in enumerate(prev["tray"]) if k != slot and c is not None]
                if rest and [c for c in b["tray"] if c is not None] != rest:
                    faults.append("%s: the tray's other pieces changed" % where)
            moves += 1
        prev = b
    print("agreement: %d games, %d moves replayed on the independent model, %d faults" % (games, moves, len(faults)))
    for f in faults[:20]:
        print("FAIL: " + f)
    print("%d passed, %d failed" % (moves - len(faults), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
