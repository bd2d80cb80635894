#!/usr/bin/env python3
"""End-to-end checks of the desktop executable: flags, scripts, the launch flow.

usage: cli_test.py TESSARINTH_BINARY
"""
import fcntl
import json
import os
import re
import subprocess
import sys
import tempfile

BIN = sys.argv[1]
failures = []


def run(args, script=None, data=None, env=None):
    with tempfile.TemporaryDirectory() as tmp:
        cmd = [BIN, "--headless"] + args
        if data is not None:
            cmd += ["--data-dir", data]
        if script is not None:
            path = os.path.join(tmp, "s.txt")
            with open(path, "w") as f:
                f.write(script.replace("$TMP", tmp))
            cmd += ["--script", path]
        p = subprocess.run(cmd, capture_output=True, text=True, timeout=120,
                           env=None if env is None else dict(os.environ, **env))
        dumps = {}
        for name in sorted(os.listdir(tmp)):
            if name.endswith(".json"):
                with open(os.path.join(tmp, name)) as f:
                    dumps[name] = json.load(f)
        return p, dumps


def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAIL:", what)


# Bad flags and bad script lines exit 2 with a clear message.
p, _ = run(["--bogus"])
check(p.returncode == 2 and "unknown flag '--bogus'" in p.stderr and "usage:" in p.stderr, "unknown flag")
p, _ = run([], script="wait 0.1\n\nteleport 1 2\n")
check(p.returncode == 2 and "script:3: unknown command 'teleport'" in p.stderr, "bad script line")

with tempfile.TemporaryDirectory() as data:
    clock = ["--clock", "2026-03-01T12:00:00"]
    # First launch: the intro waits its ten ticks, then stage 1 starts.
    p, d = run(clock, data=data, script="frames 59\ndump $TMP/a.json\nframes 40\ndump $TMP/b.json\nquit\n")
    check(p.returncode == 0, "first launch runs: " + p.stderr[-500:])
    if p.returncode == 0:
        check(d["a.json"]["scene"] == "IntroScene", "intro is showing at frame 59")
        check(d["b.json"]["scene"] == "GameScene", "first launch goes to the board, got " + d["b.json"]["scene"])
        check(d["b.json"]["game"]["gameMode"] == 1, "first launch plays stage mode")
        check(d["b.json"]["time"] - d["a.json"]["time"] in (0, 1), "the game clock follows the frames")
    # Second launch: the main menu.
    p, d = run(clock, data=data, script="frames 100\ndump $TMP/c.json\nquit\n")
    check(p.returncode == 0, "second launch runs")
    if p.returncode == 0:
        check(d["c.json"]["scene"] == "MainScene", "second launch goes to the menu, got " + d["c.json"]["scene"])

# A consent flow that is still running keeps the intro on screen.
with tempfile.TemporaryDirectory() as data:
    p, d = run(["--clock", "2026-03-01T12:00:00"], data=data,
               script="host set consent_delay 3\nframes 150\ndump $TMP/a.json\nframes 100\ndump $TMP/b.json\nquit\n")
    check(p.returncode == 0, "consent delay run")
    if p.returncode == 0:
        check(d["a.json"]["scene"] == "IntroScene", "intro waits for the consent flow")
        check(d["b.json"]["scene"] == "GameScene", "intro leaves once the consent flow has ended")

# Stage 1 starts with a dealt tray under its mission popup (then the first
# guide tip); the back key pauses, and leaving asks first.
with tempfile.TemporaryDirectory() as data:
    p, d = run(["--scene", "stage", "1", "--clock", "2026-03-01T12:00:00"], data=data,
               script="frames 60\ndump $TMP/a.json\nwait 5\nkey back\nframes 2\ndump $TMP/b.json\n"
                      "tap 360 380\nwait 0.5\ndump $TMP/c.json\ntap 560 175\nframes 40\ndump $TMP/d.json\nquit\n")
    check(p.returncode == 0, "stage 1 runs")
    if p.returncode == 0:
        check(any(c is not None for c in d["a.json"]["board"]["tray"]), "stage 1 deals a tray")
        classes = lambda dump: [x["class"] for x in dump["popups"]]
        check(classes(d["a.json"]) == ["StageStartPopup"], "the mission shows as the stage starts, got %s" % classes(d["a.json"]))
        check(classes(d["b.json"]) == ["PausePopup"], "back on a board pauses, got %s" % classes(d["b.json"]))
        check(classes(d["c.json"]) == ["PausePopup", "ChoicePopup"], "the menu button asks first, got %s" % classes(d["c.json"]))
        check(d["d.json"]["scene"] == "MainScene", "yes leaves for the menu, got " + d["d.json"]["scene"])

# The end of an endless game keeps its best score.
with tempfile.TemporaryDirectory() as data:
    p = subprocess.run([BIN, "--headless", "--autoplay", "endless", "--games", "1", "--seed", "2", "--data-dir", data],
                       capture_output=True, text=True, timeout=120)
    check(p.returncode == 0 and "1 games" in p.stdout, "autoplay one game")
    p, d = run(["--scene", "main"], data=data, script="frames 2\ndump $TMP/a.json\nquit\n")
    check(p.returncode == 0 and d["a.json"]["player"]["endlessBestScore"] > 0, "the endless best survives a restart")

# The stage autoplayer: one line per stage and a summary; bad ranges refused.
with tempfile.TemporaryDirectory() as data:
    p = subprocess.run([BIN, "--headless", "--autoplay", "stage", "--stages", "1-3", "--tries", "2", "--seed", "3",
                        "--data-dir", data], capture_output=True, text=True, timeout=120)
    lines = [l for l in p.stdout.splitlines() if l.startswith("tessarinth: stage ")]
    check(p.returncode in (0, 3) and len(lines) == 3 and "stage 1: score, won " in lines[0] and "/2, mean moves" in lines[0]
          and "autoplay: stages 1-3, 2 tries each:" in p.stdout, "stage autoplay: " + p.stdout[-300:] + p.stderr[-300:])
    for bad in (["--stages", "0-3"], ["--stages", "5-2"], ["--stages", "1-501"], ["--tries", "0"]):
        p = subprocess.run([BIN, "--headless", "--autoplay", "stage"] + bad, capture_output=True, text=True, timeout=60)
        check(p.returncode == 2 and bad[0] in p.stderr, "refused: " + " ".join(bad) + ": " + p.stderr[-200:])

# A second game on the same data directory says so and exits without touching the save.
with tempfile.TemporaryDirectory() as data:
    p, _ = run(["--scene", "main"], data=data, script="frames 2\nquit\n")
    before = open(os.path.join(data, "info.dat"), "rb").read() if os.path.exists(os.path.join(data, "info.dat")) else None
    with open(os.path.join(data, ".lock"), "a") as held:
        fcntl.flock(held, fcntl.LOCK_EX | fcntl.LOCK_NB)   # as a running game holds it
        p, _ = run(["--scene", "main"], data=data, script="frames 2\nquit\n")
        check(p.returncode == 1 and "is in use" in p.stderr and data in p.stderr, "second instance refused: " + p.stderr[-300:])
    after = open(os.path.join(data, "info.dat"), "rb").read() if os.path.exists(os.path.join(data, "info.dat")) else None
    check(before == after, "the refused instance left the save alone")
    p, _ = run(["--scene", "main"], data=data, script="frames 2\nquit\n")
    check(p.returncode == 0, "the lock goes with the game that held it")

# A data directory that cannot be used says what is wrong with it, not that
# another game holds it; taking one clears the temporary files of unfinished writes.
with tempfile.TemporaryDirectory() as base:
    plain = os.path.join(base, "plain")
    open(plain, "w").close()
    p, _ = run(["--scene", "main"], data=plain, script="frames 2\nquit\n")
    check(p.returncode == 1 and "is a file, not a directory" in p.stderr and "in use" not in p.stderr,
          "a file as the data directory: " + p.stderr[-300:])
    p, _ = run(["--scene", "main"], data=os.path.join(plain, "below"), script="frames 2\nquit\n")
    check(p.returncode == 1 and "a part of the path is a file" in p.stderr and "in use" not in p.stderr,
          "a path through a file: " + p.stderr[-300:])
with tempfile.TemporaryDirectory() as data:
    for name in ("remote_save.json.tmpA1b2C3", "info.dat.tmpzzzzzz", "settings.json.tmpQwErTy"):
        open(os.path.join(data, name), "w").close()
    p, _ = run(["--scene", "main"], data=data, script="frames 2\nquit\n")
    stale = [n for n in os.listdir(data) if ".tmp" in n]
    check(p.returncode == 0 and not stale, "stale temporary files removed at start: %s" % stale)

# A match's flags: the host's "KR" and an opponent's record saying "jp" both find their
# pictures, on the panel and in the start popup.
with tempfile.TemporaryDirectory() as data:
    p, d = run(["--scene", "main", "--country", "KR"], data=data,
               script="host receive 39 text Rival\nhost gamestart 0 - 6a70\nwait 1.5\ndump $TMP/a.json\nquit\n")
    check(p.returncode == 0, "match start runs: " + p.stderr[-300:])
    if p.returncode == 0:
        a = d["a.json"]
        check([x["class"] for x in a["popups"]] == ["MultiStartPopup"], "the start popup shows its players")
        check("my flag : KR" in p.stderr and "enemy flag : jp" in p.stderr, "both flags drawn: " + p.stderr[-300:])
        check(a["missing_resources"] == [], "no picture missing: %s" % a["missing_resources"])

# Failures that used to be silent say what is wrong on stderr.
with tempfile.TemporaryDirectory() as data, tempfile.TemporaryDirectory() as empty:
    p = subprocess.run([BIN, "--headless", "--script", empty], capture_output=True, text=True, timeout=60)
    check(p.returncode == 2 and "is a directory" in p.stderr, "--script naming a directory: " + p.stderr[-300:])
    p, _ = run(["--frames", "5"], data=data, env={"TESS_RESOURCE_DIR": empty})
    check(p.returncode == 1 and "no res/ folder in " + empty in p.stderr, "no res/ folder: " + p.stderr[-300:])
    os.symlink(os.path.join(os.environ.get("TESS_SOURCE_DIR", "."), "res"), os.path.join(empty, "res"))
    p, _ = run(["--scene", "main"], data=data, env={"TESS_RESOURCE_DIR": empty}, script="frames 2\nquit\n")
    check(p.returncode == 0 and "text table: neither txt/" in p.stderr, "no txt/ folder: " + p.stderr[-300:])
    p, _ = run([], script="wait 1e30\n")
    check(p.returncode == 2 and "script:1: wait needs seconds from 0 to 86400" in p.stderr, "wait 1e30 refused")

# SIGTERM ends a headless run at the next game or frame, with the save written
# (SDL's own handler used to swallow it: the process never ended).
with tempfile.TemporaryDirectory() as data:
    import signal, time
    p = subprocess.Popen([BIN, "--headless", "--autoplay", "endless", "--games", "1000000", "--data-dir", data],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    time.sleep(1.0)
    p.send_signal(signal.SIGTERM)
    try:
        out, _ = p.communicate(timeout=20)
        check(p.returncode == 0 and "autoplay:" in out, "SIGTERM ends an autoplay run cleanly: %d" % p.returncode)
        check(os.path.exists(os.path.join(data, "info.dat")), "the save is written on the way out")
    except subprocess.TimeoutExpired:
        p.kill()
        check(False, "SIGTERM did not end the autoplay run")
    with tempfile.NamedTemporaryFile("w", suffix=".script", delete=False) as f:
        f.write("wait 86400\n")
    p = subprocess.Popen([BIN, "--headless", "--data-dir", data, "--scene", "main", "--script", f.name],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    p.send_signal(signal.SIGINT)
    try:
        p.wait(timeout=20)
        check(p.returncode == 0, "SIGINT ends a scripted run cleanly: %d" % p.returncode)
    except subprocess.TimeoutExpired:
        p.kill()
        check(False, "SIGINT did not end the scripted run")
    os.unlink(f.name)

# Every line the game prints, on either stream, starts with its name: flag errors,
# usage, the version, script errors, the log, refusals and the autoplayer's results.
PREFIX = "tessarinth: "
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "CMakeLists.txt")) as f:
    version = re.search(r"project\(tessarinth VERSION ([0-9.]+)", f.read()).group(1)
p = subprocess.run([BIN, "--version"], capture_output=True, text=True, timeout=60)
check(p.returncode == 0 and p.stdout == PREFIX + "version " + version + "\n" and p.stderr == "",
      "--version prints the project's version: %r %r" % (p.stdout, p.stderr))
printed = []
for args in (["--bogus"], ["--help"], ["--version"], ["--frames", "x"]):
    p = subprocess.run([BIN] + args, capture_output=True, text=True, timeout=60)
    printed.append((" ".join(args), p.stdout + p.stderr))
with tempfile.TemporaryDirectory() as data:
    p, _ = run(["--data-dir", data], script="wait 0.1\nteleport 1 2\n")
    printed.append(("a bad script line", p.stdout + p.stderr))
    p, _ = run(["--data-dir", data, "--autoplay", "stage", "--stages", "1-2", "--seed", "1"])
    printed.append(("stage autoplay", p.stdout + p.stderr))
    p, _ = run(["--data-dir", data, "--autoplay", "endless", "--games", "1", "--seed", "1"])
    printed.append(("endless autoplay", p.stdout + p.stderr))
with tempfile.TemporaryDirectory() as data:
    p, _ = run(["--frames", "30"], data=data)   # a first run logs the missing save
    printed.append(("a first run", p.stdout + p.stderr))
    with open(os.path.join(data, ".lock"), "a") as held:
        fcntl.flock(held, fcntl.LOCK_EX | fcntl.LOCK_NB)
        p, _ = run(["--frames", "2"], data=data)
        printed.append(("a data dir in use", p.stdout + p.stderr))
for what, text in printed:
    check(text.strip() != "", what + " prints something")
    bare = [l for l in text.splitlines() if not l.startswith(PREFIX)]
    check(not bare, what + ": lines without the prefix: %r" % bare[:3])

print("cli checks: " + ("ok" if not failures else "%d failed" % len(failures)))
sys.exit(1 if failures else 0)
