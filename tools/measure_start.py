#!/usr/bin/env python3
"""Start-up time and peak memory of the game beside a bare SDL GL program.

Usage: measure_start.py [--ref DRAW_REF] GAME [BARE] [RUNS]

--ref names the shared reference program draw_ref, built from its one source
file; its one-frame form (`draw_ref =160`, start to exit) then runs in the
same rounds and the game's first frame is given against it as well.

GAME is the tessarinth binary, BARE the bench's bare_gl_frame (default: next
to GAME under bench/). Each program is started RUNS times (default 20), after
one warm-up run; the figures are the medians of the wall time and of each
run's peak resident memory. The drawn cases run in rounds, one of each per
round, so a drifting load weighs on all of them alike:

- headless start, nothing drawn: tessarinth --headless --frames 1, start to
  exit, on a fresh data directory
- first drawn frame: tessarinth --headless --render --frames 1 from the start
  of the process until its first frame is drawn and completed (it prints
  "first frame" then, with TESS_REPORT_FIRST_FRAME set), on a fresh data
  directory (a first launch) and on one a run has used (a later launch)
- the floor: bare_gl_frame (SDL alone: the same hidden window, renderer and
  720 x 1280 target), until its frame is drawn and completed
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run_once(cmd, data_dir=None, until_line=None):
    """Wall time (to exit, or until the program prints `until_line`) and peak memory of one run.

    data_dir None: a fresh data directory; False: none given."""
    env = dict(os.environ, TESS_REPORT_FIRST_FRAME="1")
    with tempfile.TemporaryDirectory() as fresh:
        full = cmd + (["--data-dir", data_dir or fresh] if data_dir is not False else [])
        t0 = time.perf_counter()
        p = subprocess.Popen(full, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
        elapsed = None
        for line in p.stdout:
            if until_line and elapsed is None and line.decode(errors="replace").strip().removeprefix("tessarinth: ") == until_line:
                elapsed = (time.perf_counter() - t0) * 1000
        _, status, usage = os.wait4(p.pid, 0)
        if elapsed is None:
            elapsed = (time.perf_counter() - t0) * 1000
        if os.waitstatus_to_exitcode(status) != 0:
            sys.exit("%s failed with %d" % (" ".join(full), os.waitstatus_to_exitcode(status)))
    return elapsed, usage.ru_maxrss / 1024


def measure_interleaved(cases, runs):
    """Runs each case once per round, round after round, so that a machine
    whose load drifts weighs on every case alike. The first round warms the
    disk cache and is not counted. Returns, per case, the median, least and
    most time, the median peak memory, and the per-round times."""
    times = [[] for _ in cases]
    peaks = [[] for _ in cases]
    for i in range(runs + 1):
        for k, (cmd, data_dir, until_line) in enumerate(cases):
            elapsed, peak = run_once(cmd, data_dir, until_line)
            if i:
                times[k].append(elapsed)
                peaks[k].append(peak)
    return [(statistics.median(t), min(t), max(t), statistics.median(m), t) for t, m in zip(times, peaks)]


def measure(cmd, runs, data_dir=None, until_line=None):
    return measure_interleaved([(cmd, data_dir, until_line)], runs)[0]


def report(label, m):
    print("%-36s median %6.1f ms (%.1f to %.1f), peak memory %6.1f MB" % (label, m[0], m[1], m[2], m[3]))


def main():
    args = sys.argv[1:]
    ref = None
    if len(args) >= 2 and args[0] == "--ref":
        ref, args = args[1], args[2:]
    if not args or args[0] in ("-h", "--help"):
        sys.exit(__doc__)
    game = args[0]
    bare = args[1] if len(args) > 1 else os.path.join(os.path.dirname(game), "bench", "bare_gl_frame")
    runs = int(args[2]) if len(args) > 2 else 20
    os.environ.setdefault("SDL_VIDEODRIVER", "offscreen")
    os.environ.setdefault("SDL_AUDIODRIVER", "dummy")
    headless = measure([game, "--headless", "--frames", "1"], runs)
    report("headless start, nothing drawn", headless)
    if not os.path.exists(bare):
        return
    drawn = [game, "--headless", "--render", "--frames", "1"]
    with tempfile.TemporaryDirectory() as played:
        subprocess.run(drawn + ["--data-dir", played], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        cases = [(drawn, None, "first frame"), (drawn, played, "first frame"), ([bare], False, "first frame")]
        if ref:
            cases.append(([ref, "=160"], False, None))
        results = measure_interleaved(cases, runs)
        first, later, floor = results[:3]
    report("game, first launch, first frame", first)
    report("game, a later launch, first frame", later)
    report("bare SDL GL program, its frame", floor)
    # The median of each round's own ratio as well: the cases of a round ran
    # back to back, under the same load.
    def per_round(case):
        return statistics.median(a / b for a, b in zip(case[4], floor[4]))
    print("game / bare: first launch %.2fx, later launch %.2fx (per round: %.2fx, %.2fx); memory %+.1f MB"
          % (first[0] / floor[0], later[0] / floor[0], per_round(first), per_round(later), first[3] - floor[3]))
    if ref:
        anchor = results[3]
        report("draw_ref =160, start to exit", anchor)
        print("game / draw_ref =160: first launch %.2fx, later launch %.2fx (per round: %.2fx, %.2fx); memory %+.1f MB"
              % (first[0] / anchor[0], later[0] / anchor[0],
                 statistics.median(a / b for a, b in zip(first[4], anchor[4])),
                 statistics.median(a / b for a, b in zip(later[4], anchor[4])), first[3] - anchor[3]))


main()
