#!/usr/bin/env python3
"""Two-player matches end to end: the real tessarinth-match server on
127.0.0.1 and two headless games, each driven by the autoplayer through real
touches (`--autoplay match`). After every turn both sides' boards, trays and
scores must be the same; each match must end with one winner and one loser,
agreeing with the server and with the rules.

usage: match_e2e.py TESSARINTH TESSARINTH_MATCH RUN
  RUN: whole  two whole matches
       clock  one side lets its clock run out on its third turn
       drop   one side's process is killed mid-match
"""
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from gamerun import check, failures  # noqa: E402

GAME, SERVER, RUN = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3]
SPEED = "30"
L = 5
S = 2 * L - 1
CELLS = {(a, b) for a in range(S) for b in range(S) if abs(-(a - L + 1) - (b - L + 1)) <= L - 1}
# Axial offsets of every shape the tray deals, anchor first (an independent copy for the end test).
SHAPES = {
    0: [(0, 0)], 100: [(0, 0), (-1, 1), (-1, 0), (0, -1), (1, -1), (1, 0), (0, 1)],
    200: [(0, 0), (-1, 0), (0, -1), (1, -1)],
    300: [(0, 0), (0, 1), (0, -1), (1, 0)], 301: [(0, 0), (0, 1), (0, -1), (-1, 1)],
    302: [(0, 0), (0, 1), (0, -1), (1, -1)], 303: [(0, 0), (0, 1), (0, -1), (-1, 0)],
    400: [(0, 0), (-1, 0), (1, 0)], 401: [(0, 0), (-1, 1), (1, -1)], 402: [(0, 0), (0, 1), (0, -1)],
    500: [(0, 0), (-2, 0), (-1, 0), (1, 0)], 501: [(0, 0), (-1, 1), (1, -1), (2, -2)],
    502: [(0, 0), (0, 1), (0, -1), (0, -2)],
    600: [(0, 0), (-1, 0)], 601: [(0, 0), (1, -1)], 602: [(0, 0), (0, -1)],
    700: [(0, 0), (0, -1), (1, 0)], 701: [(0, 0), (-1, 0), (0, 1)], 702: [(0, 0), (-1, 1), (0, 1)],
    703: [(0, 0), (1, -1), (0, -1)], 704: [(0, 0), (-1, 0), (-1, 1)], 705: [(0, 0), (1, -1), (1, 0)],
    800: [(0, 0), (-2, 0), (-1, 0), (1, 0), (2, 0)], 801: [(0, 0), (-2, 2), (-1, 1), (1, -1), (2, -2)],
    802: [(0, 0), (0, 2), (0, 1), (0, -1), (0, -2)],
}

def start_server(work):
    log = open(os.path.join(work, "server.log"), "w")
    # Quick bots send far faster than people: the test lifts the flood limit, and a dropped peer is noticed in 2 s.
    p = subprocess.Popen([SERVER, "--listen", "127.0.0.1:0", "--stop-after", "240", "--seed", "5",
                          "--flood-rate", "100000", "--flood-burst", "100000", "--peer-timeout", "2000"],
                         stdout=log, stderr=subprocess.STDOUT)
    for _ in range(100):
        text = open(os.path.join(work, "server.log")).read()
        m = re.search(r"listening on 127\.0\.0\.1:(\d+)", text)
        if m:
            return p, int(m.group(1))
        time.sleep(0.05)
    p.kill()
    sys.exit("the server did not start")


def start_game(work, name, port, matches, seed, *extra):
    out = open(os.path.join(work, name + ".out"), "w")
    err = open(os.path.join(work, name + ".err"), "w")
    return subprocess.Popen([GAME, "--headless", "--data-dir", os.path.join(work, name), "--country", name[:2],
                             "--match", "127.0.0.1:%d" % port, "--autoplay", "match", "--games", str(matches),
                             "--seed", str(seed), "--speed", SPEED, "--name", name,
                             "--turn-log", os.path.join(work, name + ".jsonl"), *extra],
                            stdout=out, stderr=err)


def wait(p, seconds, what):
    try:
        return p.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        p.kill()
        check(False, what + " did not finish in time")
        return None


def turns(work, name):
    out = {}
    path = os.path.join(work, name + ".jsonl")
    if os.path.exists(path):
        for line in open(path):
            t = json.loads(line)
            out[(t["match"], t["turn"])] = t
    return out


def results(work, name):
    """match number -> (first, turns, score, result) from the game's printed lines."""
    out = {}
    for line in open(os.path.join(work, name + ".out")):
        m = re.match(r"tessarinth: match (\d+): (me|opponent) first, (\d+) turns, score (\d+), (win|lose)", line)
        if m:
            out[int(m.group(1))] = (m.group(2), int(m.group(3)), int(m.group(4)), m.group(5))
    return out


def same_boards(work, a, b, complete=True):
    ta, tb = turns(work, a), turns(work, b)
    keys = sorted(set(ta) & set(tb))
    check(len(keys) > 0, "both sides logged turns")
    if complete:
        check(set(ta) == set(tb), "both sides logged the same turns (%d vs %d)" % (len(ta), len(tb)))
    for k in keys:
        x, y = ta[k], tb[k]
        if not check((x["cells"], x["tray"], x["score"]) == (y["cells"], y["tray"], y["score"]),
                     "match %d turn %d: the boards differ" % k):
            break
        check(x["myTurn"] != y["myTurn"] or k[1] == max(t for (m, t) in keys if m == k[0]),
              "match %d turn %d: exactly one side is to move" % k)
    return ta


def nothing_fits(turn):
    filled = set()
    for c in turn["cells"]:
        a, b = c.split(":")[0].split(",")
        filled.add((int(a), int(b)))
    for code in turn["tray"]:
        if code is None:
            continue
        for (a, b) in CELLS:
            if all((a + dx, b + dy) in CELLS and (a + dx, b + dy) not in filled for dx, dy in SHAPES[code]):
                return False
    return True


def opposite(ra, rb, match):
    if not check(match in ra and match in rb, "match %d: both sides printed a result" % match):
        return
    check({ra[match][3], rb[match][3]} == {"win", "lose"}, "match %d: one winner and one loser" % match)
    check({ra[match][0], rb[match][0]} == {"me", "opponent"}, "match %d: one side moved first" % match)
    check(ra[match][1:3] == rb[match][1:3], "match %d: the same turns and score on both sides" % match)


def server_lines(work):
    return open(os.path.join(work, "server.log")).read()


def run_whole(work):
    server, port = start_server(work)
    a = start_game(work, "alice", port, 2, 1)
    b = start_game(work, "bob", port, 2, 2)
    check(wait(a, 200, "alice") == 0, "alice exits 0")
    check(wait(b, 200, "bob") == 0, "bob exits 0")
    server.terminate()
    server.wait()
    ta = same_boards(work, "alice", "bob")
    ra, rb = results(work, "alice"), results(work, "bob")
    log = server_lines(work)
    for m in (1, 2):
        opposite(ra, rb, m)
        check("match %d start" % m in log and "match %d end: winner" % m in log, "the server logged match %d" % m)
        winner = "alice" if ra.get(m, ("",) * 4)[3] == "win" else "bob"
        check(re.search(r"match %d end: winner %s\b" % (m, winner), log), "match %d: the server agrees on the winner" % m)
        # No clock ran out: the game ended because no tray piece fitted after the last move.
        last = max((k for k in ta if k[0] == m), default=None)
        if check(last is not None, "match %d logged" % m):
            check(nothing_fits(ta[last]), "match %d ended with no tray piece fitting anywhere" % m)
            check(ta[last]["myTurn"] == (ra[m][3] == "win"),
                  "match %d: the side whose placement left no fit lost" % m)


def run_clock(work):
    server, port = start_server(work)
    a = start_game(work, "alice", port, 1, 1, "--let-clock-run-out", "3")
    b = start_game(work, "bob", port, 1, 2)
    check(wait(a, 120, "alice") == 0, "alice exits 0")
    check(wait(b, 120, "bob") == 0, "bob exits 0")
    server.terminate()
    server.wait()
    same_boards(work, "alice", "bob")
    ra, rb = results(work, "alice"), results(work, "bob")
    opposite(ra, rb, 1)
    check(ra.get(1, ("",) * 4)[3] == "lose", "the side whose clock ran out lost")
    check("match 1 end: winner bob (time ran out)" in server_lines(work), "the server saw the time run out")
    ta = turns(work, "alice")
    check(ta and ta[max(ta)]["tray"].count(None) < 3 and not nothing_fits(ta[max(ta)]),
          "the match ended with pieces that still fitted")


def run_drop(work):
    server, port = start_server(work)
    a = start_game(work, "alice", port, 1, 1)
    b = start_game(work, "bob", port, 3, 2)
    deadline = time.time() + 60
    while time.time() < deadline and len(turns(work, "alice")) < 8 and a.poll() is None:
        time.sleep(0.05)
    check(a.poll() is None, "the match was still on when the opponent went")
    b.send_signal(signal.SIGKILL)
    b.wait()
    check(wait(a, 60, "alice") == 0, "alice exits 0")
    server.terminate()
    server.wait()
    same_boards(work, "alice", "bob", complete=False)
    ra = results(work, "alice")
    check(ra.get(1, ("",) * 4)[3] == "win", "the side left alone won")
    check(re.search(r"match 1: #\d+ \(bob\) dropped", server_lines(work)), "the server saw the drop")


def main():
    work = tempfile.mkdtemp(prefix="tess-e2e-match-")
    try:
        {"whole": run_whole, "clock": run_clock, "drop": run_drop}[RUN](work)
        if failures:
            for name in ("server.log", "alice.err", "bob.err", "alice.out", "bob.out"):
                path = os.path.join(work, name)
                if os.path.exists(path):
                    print("--- " + name)
                    print(open(path).read()[-3000:])
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
    sys.exit(1 if failures else 0)


main()
