"""What the end-to-end test scripts share: a tally of checks, where a board
cell stands on the design canvas, and one headless run of the game on a
script that writes state dumps.

A script imports it after putting this folder on its path:
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
"""
import json
import os
import subprocess
import tempfile

L = 5                       # board cells along an edge
S = 2 * L - 1               # array size
NEXT_X = 46 * 2 * 0.75      # cell step on the canvas
NEXT_Y = 46 * 2 * 0.4330127
SLOTS = [(125.0, 155.0), (360.0, 155.0), (595.0, 155.0)]   # tray slots on the canvas
LIFT = 200.0                # the lifted piece floats this far above the finger

failures = []


def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAIL:", what)
    return cond


def canvas(a, b):
    """Canvas centre of board cell (a, b)."""
    x, y = a - (L - 1), b - (L - 1)
    z = -x - y
    return 360 + x * NEXT_X, 690 + (y * NEXT_Y - NEXT_Y * z)


def run_script(binary, lines, args, dumps=("d.json",), timeout=120, cwd=None):
    """Runs `binary` headless with a fresh data folder on the script `lines`
    ($TMP stands for the run's temporary folder), then returns the dumps
    named in `dumps` (files in $TMP), parsed. A failed run ends the test."""
    with tempfile.TemporaryDirectory() as tmp, tempfile.TemporaryDirectory() as data:
        path = os.path.join(tmp, "play.script")
        with open(path, "w") as f:
            f.write("\n".join(lines).replace("$TMP", tmp) + "\nquit\n")
        cmd = [binary, "--headless", "--data-dir", data, *args, "--script", path]
        p = subprocess.run(cmd, capture_output=True, text=True, timeout=timeout, cwd=cwd or tmp)
        if p.returncode != 0:
            print(p.stderr)
            raise SystemExit("tessarinth exited with %d" % p.returncode)
        out = []
        for name in dumps:
            with open(os.path.join(tmp, name)) as f:
                out.append(json.load(f))
        return out
