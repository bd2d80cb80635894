#!/usr/bin/env python3
"""Resume trials: the game autoplays endless or stage games on one data
directory with a move log (--turn-log: the board dump after every move, written
once the kept game is on disk) and is killed with SIGKILL at a random moment.
After every kill the game is started on the same directory and opened in the
same mode; its state dump must show:

- the board, tray, score and move count of the last kept game in the log, or
  of the one before it (a line is written just before its game goes to the
  writer, and the autoplayer waits for the disk before its next move), or a
  fresh game when the log's last line is the end of a game;
- "info.dat" progress that never went back ("save_ver", the endless best and
  the cleared stage), and nothing moved aside as broken.

usage: resume_test.py TESSARINTH [--trials N] [--seed S] [--report FILE]
"""
import argparse
import glob
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kill_test import decode_info_dat, start_dump  # noqa: E402

# Stages to play: both board sides, each mission, none the tutorial (stage 1 is never kept).
STAGES = [4, 37, 120, 260, 499]


def board_of(dump):
    """What must come back: cells, tray, score, moves, side."""
    b = dump["board"]
    cells = sorted((c["index"][0], c["index"][1], c["code"], c["hits"], c["frozen"], c["usable"]) for c in b["cells"])
    return {"L": b["L"], "cells": cells, "tray": b["tray"], "score": b["score"], "moves": b["moveCount"]}


def read_log(path):
    lines = []
    if os.path.exists(path):
        with open(path) as f:
            for text in f:
                try:
                    lines.append(json.loads(text))
                except ValueError:
                    break   # a line the kill cut short
    return lines


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--trials", type=int, default=8)
    ap.add_argument("--seed", type=int, default=int(time.time()))
    ap.add_argument("--report")
    a = ap.parse_args()
    rng = random.Random(a.seed)
    failures = []
    stats = {"trials": 0, "endless": 0, "stage": 0, "resumed_last_logged": 0, "resumed_one_before": 0,
             "fresh_after_end": 0, "fresh_without_moves": 0, "moves_logged": 0}
    last = {"save_ver": 0, "endless_best": 0, "clearlevel": 0}
    history = []
    began = time.time()
    with tempfile.TemporaryDirectory() as data, tempfile.TemporaryDirectory() as tmp:
        info = os.path.join(data, "info.dat")
        for trial in range(1, a.trials + 1):
            stats["trials"] += 1
            seed = rng.randint(1, 2 ** 31)
            endless = rng.random() < 0.5
            stage = rng.choice(STAGES)
            log = os.path.join(tmp, "moves%d.jsonl" % trial)
            if endless:
                stats["endless"] += 1
                play = ["--autoplay", "endless", "--games", "100000"]
                scene = ["endless"]
            else:
                stats["stage"] += 1
                play = ["--autoplay", "stage", "--stages", "%d-%d" % (stage, stage), "--tries", "100000"]
                scene = ["stage", str(stage)]
            p = subprocess.Popen([a.binary, "--headless", "--data-dir", data, "--seed", str(seed), "--turn-log", log,
                                  *play], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(rng.uniform(0.3, 2.0))
            p.send_signal(signal.SIGKILL)
            p.wait()
            # One game file across the trials: the log of every trial so far, in order.
            logged = read_log(log)
            stats["moves_logged"] += len(logged)
            history.extend(logged)
            moves = history
            dump, err = start_dump(a.binary, data, tmp, scene, frames=60)  # frames for the board to come in
            what = "trial %d (%s, seed %d)" % (trial, " ".join(scene), seed)
            if err:
                failures.append("%s: %s" % (what, err))
                continue
            got = board_of(dump)
            if not moves:
                stats["fresh_without_moves"] += 1
                if got["moves"] != 0:
                    failures.append("%s: a game came back although none was played" % what)
            else:
                want = board_of(moves[-1])
                ended = not moves[-1]["kept"]   # the game ended or was left: nothing to come back to
                if got == want and not ended:
                    stats["resumed_last_logged"] += 1
                elif ended and got["moves"] == 0:
                    stats["fresh_after_end"] += 1
                elif len(moves) > 1 and moves[-2]["kept"] and got == board_of(moves[-2]):
                    stats["resumed_one_before"] += 1
                elif len(moves) > 1 and not moves[-2]["kept"] and got["moves"] == 0:
                    stats["fresh_after_end"] += 1   # the first move of a new game was not on disk yet
                else:
                    failures.append("%s: came back with %d moves, score %d; the log's last move: %d moves, score %d%s; "
                                    "%d lines, last modes %s"
                                    % (what, got["moves"], got["score"], want["moves"], want["score"],
                                       " (same counts, other cells or tray)" if got["moves"] == want["moves"] else "",
                                       len(moves), json.dumps(moves[-1]["board"]["modes"])))
            # The save: never back, never set aside.
            if glob.glob(os.path.join(data, "*.bad*")):
                failures.append("%s: a file was kept aside: %s" % (what, glob.glob(os.path.join(data, "*.bad*"))))
                break
            if os.path.exists(info):
                record = decode_info_dat(info)
                if isinstance(record, str):
                    failures.append("%s: info.dat: %s" % (what, record))
                    break
                for key in last:
                    value = int(record.get(key, 0))
                    if value < last[key]:
                        failures.append("%s: %s went back from %d to %d" % (what, key, last[key], value))
                    last[key] = max(last[key], value)
    stats["seconds"] = round(time.time() - began, 1)
    stats["seed"] = a.seed
    print("resume trials: " + json.dumps(stats), flush=True)
    if a.report:
        with open(a.report, "w") as f:
            json.dump(stats, f, indent=2)
    for f in failures[:20]:
        print("FAIL: " + f)
    if failures:
        print("%d of %d trials failed" % (len(failures), stats["trials"]))
        return 1
    print("%d passed, 0 failed" % stats["trials"])
    return 0


if __name__ == "__main__":
    sys.exit(main())
