#!/usr/bin/env python3
"""Kill trials: the game is killed with SIGKILL at random moments while it
autoplays endless games or while a random player taps and drags through the
menus and the board, all on one data directory. After every kill:

- "info.dat" (once it exists) decodes with an independent reader of its bytes
  (little-endian 64-bit length, the JSON object, the 64-bit sum of the bytes
  read as signed) and nothing was moved aside as broken;
- its "save_ver" never goes backwards, and neither do the endless best score
  and the cleared stage;
- the game starts on it: a restart loads exactly that record (its dump shows
  the file's version and best score), and leaves no temporary file behind.

usage: kill_test.py TESSARINTH [--trials N] [--seed S] [--report FILE] [--economy MODES]

With --economy the trials are those of economy_trials.py instead: purchases,
attendance gifts, results and continues, with the gold and items accounted for.
"""
import argparse
import json
import os
import random
import signal
import struct
import subprocess
import sys
import tempfile
import time


def decode_info_dat(path):
    """The record as a dict, or a text saying what is wrong."""
    with open(path, "rb") as f:
        b = f.read()
    if len(b) < 16:
        return "only %d bytes" % len(b)
    (n,) = struct.unpack_from("<q", b, 0)
    if n < 0 or n + 16 != len(b):
        return "length %d in a file of %d bytes" % (n, len(b))
    text = b[8:8 + n]
    (stored,) = struct.unpack_from("<q", b, 8 + n)
    total = sum(c - 256 if c >= 128 else c for c in text)
    if stored != total:
        return "checksum %d, bytes sum to %d" % (stored, total)
    try:
        record = json.loads(text.decode("utf-8"))
    except ValueError as e:
        return "not JSON: %s" % e
    if not isinstance(record, dict):
        return "not a JSON object"
    return record


def menu_script(rng, tmp):
    """A random player from the intro: menu buttons, tray drags, back keys."""
    lines = ["frames %d" % rng.randint(40, 80)]
    for _ in range(rng.randint(10, 40)):
        r = rng.random()
        if r < 0.15:
            lines.append("tap 360 580")          # the endless button
        elif r < 0.25:
            lines.append("tap 360 750")          # stage mode
        elif r < 0.65:
            x = rng.choice([125, 360, 595])       # a tray slot to somewhere on the board
            lines.append("drag %d 155 %d %d %d" % (x, rng.randint(60, 660), rng.randint(220, 900), rng.randint(3, 8)))
        elif r < 0.75:
            lines.append("key back")
        elif r < 0.9:
            lines.append("tap %d %d" % (rng.randint(0, 720), rng.randint(0, 1280)))
        else:
            lines.append("cancel")
        lines.append("frames %d" % rng.randint(1, 40))
    lines.append("quit")
    path = os.path.join(tmp, "menu.script")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    return path


def start_dump(binary, data, tmp, scene=("main",), frames=2):
    """Starts the game on the data directory in `scene`; its state dump after `frames` frames."""
    dump = os.path.join(tmp, "start.json")
    script = os.path.join(tmp, "start.script")
    with open(script, "w") as f:
        f.write("frames %d\ndump %s\nquit\n" % (frames, dump))
    p = subprocess.run([binary, "--headless", "--scene", *scene, "--data-dir", data, "--script", script],
                       capture_output=True, text=True, timeout=120)
    if p.returncode != 0 or not os.path.exists(dump):
        return None, "restart failed (%d): %s" % (p.returncode, p.stderr[-400:])
    with open(dump) as f:
        return json.load(f), None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--trials", type=int, default=12)
    ap.add_argument("--seed", type=int, default=int(time.time()))
    ap.add_argument("--report")
    ap.add_argument("--economy", help="purchase, attendance, result, continue (comma-separated) or all")
    a = ap.parse_args()
    if a.economy:
        from economy_trials import economy_trials
        sys.exit(economy_trials(a, decode_info_dat))
    rng = random.Random(a.seed)
    failures = []
    stats = {"trials": 0, "killed": 0, "finished": 0, "autoplay": 0, "menu": 0,
             "killed_mid_write": 0, "version_rose": 0, "restarts_on_record": 0}
    last = {"save_ver": 0, "endless_best": 0, "clearlevel": 0}
    began = time.time()

    with tempfile.TemporaryDirectory() as data, tempfile.TemporaryDirectory() as tmp:
        info = os.path.join(data, "info.dat")
        for trial in range(1, a.trials + 1):
            stats["trials"] += 1
            seed = rng.randint(1, 2 ** 31)
            mode = "autoplay" if rng.random() < 0.5 else "menu"
            stats[mode] += 1
            if mode == "autoplay":
                cmd = [a.binary, "--headless", "--data-dir", data, "--autoplay", "endless", "--games", "100000",
                       "--seed", str(seed)]
                delay = rng.uniform(0.02, 1.5)
            else:
                cmd = [a.binary, "--headless", "--data-dir", data, "--seed", str(seed),
                       "--script", menu_script(rng, tmp)]
                # The launch's write lands a few tens of milliseconds after the
                # start: aim part of the kills at it.
                delay = rng.uniform(0.01, 0.05) if rng.random() < 0.4 else rng.uniform(0.0, 0.6)
            p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                p.wait(timeout=delay)
                stats["finished"] += 1
            except subprocess.TimeoutExpired:
                p.send_signal(signal.SIGKILL)
                p.wait()
                stats["killed"] += 1

            def fail(msg):
                failures.append("trial %d (%s, seed %d, kill after %.3f s): %s" % (trial, mode, seed, delay, msg))
                print("FAIL:", failures[-1], flush=True)

            names = os.listdir(data)
            if any(n.startswith("info.dat.tmp") for n in names):
                stats["killed_mid_write"] += 1
            if any(n.startswith("info.dat.bad") for n in names):
                fail("a record was kept aside as broken: %s" % sorted(names))
                break
            if not os.path.exists(info):
                if last["save_ver"] > 0:
                    fail("info.dat is gone")
                    break
                continue
            record = decode_info_dat(info)
            if not isinstance(record, dict):
                fail("info.dat does not decode: " + record)
                break
            for key in ("save_ver", "endless_best", "clearlevel"):
                if record.get(key, 0) < last[key]:
                    fail("%s went back from %d to %d" % (key, last[key], record.get(key, 0)))
            if record["save_ver"] > last["save_ver"]:
                stats["version_rose"] += 1

            dump, err = start_dump(a.binary, data, tmp)
            if err:
                fail(err)
                break
            player = dump["player"]
            if player["saveVersion"] < record["save_ver"] or player["endlessBestScore"] != record.get("endless_best", 0):
                fail("the restart did not start on the record: version %d best %d, file %d best %d" % (
                    player["saveVersion"], player["endlessBestScore"], record["save_ver"], record.get("endless_best", 0)))
            else:
                stats["restarts_on_record"] += 1
            if any(n.startswith("info.dat.tmp") for n in os.listdir(data)):
                fail("a temporary file survived the restart")
            after = decode_info_dat(info)
            if isinstance(after, dict):
                for key in last:
                    last[key] = max(last[key], after.get(key, 0))

    stats["seconds"] = round(time.time() - began, 1)
    stats["final"] = last
    stats["seed"] = a.seed
    stats["failures"] = len(failures)
    print("kill trials: " + json.dumps(stats), flush=True)
    if a.report:
        with open(a.report, "w") as f:
            json.dump(stats, f, indent=2)
            f.write("\n")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
