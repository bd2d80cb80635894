#!/usr/bin/env python3
"""The map editor end to end through the real executable: a designer paints
a side-6 board with touches, types a colour goal, saves, clears and loads the
map again; the saved file, put among the game's maps, then plays as that stage.

usage: editor_play.py TESSARINTH
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

BIN = os.path.abspath(sys.argv[1])
NX, NY = 37.8 * 2 * 0.75, 38 * 2 * 0.4330127   # side-6 cell steps
L = 6
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAIL:", what)


def at(a, b, oy=380):
    x, y = a - (L - 1), b - (L - 1)
    z = -x - y
    return "%.1f %.1f" % (360 + x * NX, oy + (y - z) * NY)


def run(data, script, *args, env=None):
    path = os.path.join(data, "..", "run.script")
    with open(path, "w") as f:
        f.write(script)
    e = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", **(env or {}))
    p = subprocess.run([BIN, "--headless", "--data-dir", data, "--clock", "2026-05-01T12:00:00", "--seed", "7",
                        *args, "--script", path], capture_output=True, text=True, timeout=240, env=e)
    check(p.returncode == 0, "exit %d: %s" % (p.returncode, p.stderr[-800:]))


def cells(dump):
    with open(dump) as f:
        board = json.load(f)["board"]
    return {tuple(c["index"]): (c["code"], c["hits"], c["frozen"]) for c in board["cells"] if c["code"] != 99}


with tempfile.TemporaryDirectory() as tmp:
    data = os.path.join(tmp, "data")
    os.makedirs(data)
    painted = {(5, 3): (2, 1, False), (5, 4): (2, 1, True), (5, 5): (2, 1, False), (2, 7): (100, 3, False)}
    script = "\n".join([
        "frames 2",
        "tap 140 80", "frames 2",                             # SIZE: a fresh game's side 5 becomes 6
        "tap 300 1220", "tap 250 1220",                      # >| and >: level 7
        "tap 570 940",                                        # colour 2
        "drag %s %s 4" % (at(5, 3), at(5, 5)),
        "tap 310 1080", "tap 380 1090", "tap 380 1090",       # hp tool, 3 hits
        "tap " + at(2, 7),
        "tap 450 1010", "tap " + at(5, 4),                    # ice on (5, 4)
        "tap 150 940",                                        # the colour mission
        "tap 640 940", "type 15x", "key return",              # colour 2's goal
        "tap 400 1220",                                       # SAVE
        "tap 580 80",                                         # CLEAR
        "dump %s" % os.path.join(tmp, "cleared.json"),
        "tap 525 1220", "frames 2",                           # LOAD
        "dump %s" % os.path.join(tmp, "loaded.json"),
        "quit", ""])
    run(data, script, "--scene", "editor")
    saved = os.path.join(data, "0007.dat")
    check(os.path.exists(saved), "SAVE wrote 0007.dat in the data directory")
    check(cells(os.path.join(tmp, "cleared.json")) == {}, "CLEAR empties the board")
    with open(os.path.join(tmp, "loaded.json")) as f:
        check(json.load(f)["board"]["L"] == 6, "the editor is on side 6")
    loaded = cells(os.path.join(tmp, "loaded.json"))
    check(loaded == painted, "LOAD brings the painted cells back: %s" % loaded)

    # The saved file among the game's maps plays as stage 7 (resources from TESS_RESOURCE_DIR first).
    res = os.path.join(tmp, "res-root")
    os.makedirs(os.path.join(res, "res", "map"))
    shutil.copy(saved, os.path.join(res, "res", "map", "0007.dat"))
    play = os.path.join(tmp, "play")
    os.makedirs(play)
    run(play, "frames 30\ndump %s\nquit\n" % os.path.join(tmp, "stage.json"), "--scene", "stage", "7",
        env={"TESS_RESOURCE_DIR": res})
    with open(os.path.join(tmp, "stage.json")) as f:
        board = json.load(f)["board"]
    check(board["missionType"] == 8, "stage 7 has the colour mission")
    check(cells(os.path.join(tmp, "stage.json")) == painted, "stage 7 is the painted board")

print("editor_play: %d failure(s)" % len(failures))
sys.exit(1 if failures else 0)
