#!/usr/bin/env python3
"""Start-up time and peak memory of the game beside a bare SDL GL program.

Usage: measure_start.py GAME [BARE] [RUNS]

GAME is the tessarinth binary, BARE the bench's bare_gl_frame (default: next
to GAME under bench/). Each program is started RUNS times (default 20), after
one warm-up run; the figures are the medians of the wall time and of each
run's peak resident memory:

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


def measure(cmd, runs, data_dir=None, until_line=None):
    """Median wall time (to exit, or until the program prints `until_line`) and peak memory."""
    times, peaks = [], []
    env = dict(os.environ, TESS_REPORT_FIRST_FRAME="1")
    for i in range(runs + 1):
        with tempfile.TemporaryDirectory() as fresh:
            full = cmd + (["--data-dir", data_dir or fresh] if data_dir is not False else [])
            t0 = time.perf_counter()
            p = subprocess.Popen(full, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
            elapsed = None
            for line in p.stdout:
                if until_line and line.decode(errors="replace").strip() == until_line:
                    elapsed = (time.perf_counter() - t0) * 1000
            _, status, usage = os.wait4(p.pid, 0)
            if elapsed is None:
                elapsed = (time.perf_counter() - t0) * 1000
            if os.waitstatus_to_exitcode(status) != 0:
                sys.exit("%s failed with %d" % (" ".join(full), os.waitstatus_to_exitcode(status)))
        if i:  # the first run warms the disk cache
            times.append(elapsed)
            peaks.append(usage.ru_maxrss / 1024)
    return statistics.median(times), min(times), max(times), statistics.median(peaks)


def report(label, m):
    print("%-36s median %6.1f ms (%.1f to %.1f), peak memory %6.1f MB" % (label, m[0], m[1], m[2], m[3]))


def main():
    game = sys.argv[1]
    bare = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(game), "bench", "bare_gl_frame")
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    os.environ.setdefault("SDL_VIDEODRIVER", "offscreen")
    os.environ.setdefault("SDL_AUDIODRIVER", "dummy")
    headless = measure([game, "--headless", "--frames", "1"], runs)
    report("headless start, nothing drawn", headless)
    if not os.path.exists(bare):
        return
    drawn = [game, "--headless", "--render", "--frames", "1"]
    first = measure(drawn, runs, until_line="first frame")
    floor = measure([bare], runs, data_dir=False, until_line="first frame")
    with tempfile.TemporaryDirectory() as played:
        subprocess.run(drawn + ["--data-dir", played], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        later = measure(drawn, runs, data_dir=played, until_line="first frame")
    report("game, first launch, first frame", first)
    report("game, a later launch, first frame", later)
    report("bare SDL GL program, its frame", floor)
    print("game / bare: first launch %.2fx, later launch %.2fx; memory %+.1f MB"
          % (first[0] / floor[0], later[0] / floor[0], first[3] - floor[3]))


main()
