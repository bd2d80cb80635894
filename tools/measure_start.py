#!/usr/bin/env python3
"""Start-up time and peak memory of the game beside a bare SDL GL program.

Usage: measure_start.py GAME [BARE] [RUNS]

GAME is the tessarinth binary, BARE the bench's bare_gl_frame (default: next
to GAME under bench/). Each program is started RUNS times (default 20) on a
fresh data directory, after one warm-up run; the figures are the medians of
the wall time from the start of the process to its exit and the peak
resident memory of each run:

- headless start, nothing drawn: tessarinth --headless --frames 1
- first drawn frame: tessarinth --headless --render --frames 1 (the GL driver
  is loaded and the first frame is drawn and completed)
- the floor: bare_gl_frame (SDL alone: the same hidden window, renderer and
  720 x 1280 target, one frame drawn and completed)
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def measure(cmd, runs, fresh_dir=False):
    times, peaks = [], []
    for i in range(runs + 1):
        with tempfile.TemporaryDirectory() as data:
            full = cmd + (["--data-dir", data] if fresh_dir else [])
            t0 = time.perf_counter()
            p = subprocess.Popen(full, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            _, status, usage = os.wait4(p.pid, 0)
            elapsed = (time.perf_counter() - t0) * 1000
            p.returncode = os.waitstatus_to_exitcode(status)
            if p.returncode != 0:
                sys.exit("%s failed with %d" % (" ".join(full), p.returncode))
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
    headless = measure([game, "--headless", "--frames", "1"], runs, fresh_dir=True)
    report("headless start, nothing drawn", headless)
    if not os.path.exists(bare):
        return
    drawn = measure([game, "--headless", "--render", "--frames", "1"], runs, fresh_dir=True)
    floor = measure([bare], runs)
    report("game, first drawn frame", drawn)
    report("bare SDL GL program, one frame", floor)
    print("game / bare: time %.2fx, memory %+.1f MB" % (drawn[0] / floor[0], drawn[3] - floor[3]))


main()
