#!/usr/bin/env python3
"""Tours every scene and popup the game can show, through the real
executable, and fails when any of them asks for a resource that is not there.

The stops are the screenshot scripts of tools/screens/*.script (the same ones
scripts/screenshots runs into docs/screenshots/) and the screen-less stops of
tests/tour/stops/*.script. Each runs headless with a fresh data directory, the
screenshots' fixed clock and seed, and the flags of its "# args:" line; a
"# prepare: NAME" line runs NAME.script first in the same data directory (a
second launch). A state dump is taken where the script quits, and its
`missing_resources` must be empty. Every screenshot a script asks for must be
written as a PNG. Every scene `--help` lists must be started by some stop.

usage: tour_test.py TESSARINTH [--keep DIR]
  --keep DIR  leave each stop's screenshots and dump in DIR/<stop>/
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SCREENS = os.path.join(ROOT, "tools", "screens")
STOPS = os.path.join(HERE, "stops")
CLOCK = "2026-05-01T12:00:00"
SEED = "7"


def header(text, key):
    m = re.search(r"^# %s: (.*)$" % key, text, re.M)
    return m.group(1).split() if m else []


def script_path(name, near):
    """A prepare name is looked up beside the script first, then in tools/screens."""
    for folder in (os.path.dirname(near), SCREENS, STOPS):
        p = os.path.join(folder, name + ".script")
        if os.path.exists(p):
            return p
    return None


def with_dump(text, dump):
    """The script with a state dump taken where it quits (or at its end)."""
    out, quits = [], False
    for line in text.splitlines():
        if line.strip() == "quit":
            out.append("dump " + dump)
            quits = True
        out.append(line)
    if not quits:
        out += ["dump " + dump, "quit"]
    return "\n".join(out) + "\n"


_cdn = []


def cdn_base():
    """The sample CDN of tools/cdn/ on loopback, started once for the tour (stops with it)."""
    if not _cdn:
        p = subprocess.Popen([sys.executable, os.path.join(ROOT, "tools", "cdn", "serve.py"), "--parent",
                              str(os.getpid())], stdout=subprocess.PIPE, text=True)
        _cdn.append(p.stdout.readline().strip())
    return _cdn[0]


def args_of(text):
    """The "# args:" flags; a "# cdn: local" stop gets the sample CDN's four addresses first."""
    args = header(text, "args")
    if header(text, "cdn") == ["local"]:
        base = cdn_base()
        args = ["--cdn", base, "--policy-host", base, "--gdpr-host", base, "--ip-check", base + "/ipcheck"] + [
            a.replace("@CDN@", base) for a in args]
    return args


def run(binary, script, data, cwd, dump):
    with open(script, encoding="utf-8") as f:
        text = f.read()
    runnable = os.path.join(data, "..", os.path.basename(script))
    with open(runnable, "w", encoding="utf-8") as f:
        f.write(with_dump(text, dump))
    cmd = [binary, "--headless", "--data-dir", data, "--clock", CLOCK, "--seed", SEED] + args_of(text) + [
        "--script", runnable]
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    try:
        p = subprocess.run(cmd, cwd=cwd, env=env, capture_output=True, text=True, timeout=240)
    except subprocess.TimeoutExpired:
        return None, "timed out", text
    if p.returncode != 0:
        return None, "exit %d: %s" % (p.returncode, p.stderr.strip()[-2000:]), text
    try:
        with open(dump, encoding="utf-8") as f:
            return json.load(f), None, text
    except (OSError, ValueError) as e:
        return None, "no state dump (%s)" % e, text


def scenes_of(binary):
    """The scene names of `--help` ("--scene NAME  start in a scene: intro, main, stage N, ...")."""
    p = subprocess.run([binary, "--help"], capture_output=True, text=True, timeout=60)
    lines = [l.removeprefix("tessarinth: ") for l in (p.stdout + p.stderr).splitlines()]
    for i, line in enumerate(lines):
        if line.strip().startswith("--scene"):
            listed = line.split(":", 1)[1]
            # The list may go on in the indented lines that follow.
            for more in lines[i + 1:]:
                if not more.startswith("    ") or more.strip().startswith("--"):
                    break
                listed += more
            return [w.split()[0] for w in listed.split(",") if w.strip()]
    return []


def tour(binary, keep):
    stops = [os.path.join(SCREENS, f) for f in sorted(os.listdir(SCREENS)) if f.endswith(".script")]
    stops += [os.path.join(STOPS, f) for f in sorted(os.listdir(STOPS)) if f.endswith(".script")]
    failures, passed, failed, started = [], 0, 0, set()
    for stop in stops:
        name = os.path.splitext(os.path.basename(stop))[0]
        where = os.path.relpath(stop, ROOT)
        problems = []
        with tempfile.TemporaryDirectory() as tmp:
            data, shots = os.path.join(tmp, "data"), os.path.join(tmp, "shots")
            os.makedirs(data)
            os.makedirs(shots)
            with open(stop, encoding="utf-8") as f:
                text = f.read()
            args = header(text, "args")
            if "--scene" in args and args.index("--scene") + 1 < len(args):
                started.add(args[args.index("--scene") + 1])
            prep = header(text, "prepare")
            if prep:
                prep_path = script_path(prep[0], stop)
                if not prep_path:
                    problems.append("prepare script %s.script not found" % prep[0])
                else:
                    prep_shots = os.path.join(tmp, "prep")
                    os.makedirs(prep_shots)
                    dump, err, _ = run(binary, prep_path, data, prep_shots, os.path.join(tmp, "prep.json"))
                    if err:
                        problems.append("prepare %s: %s" % (prep[0], err))
                    elif dump["missing_resources"]:
                        problems.append("prepare %s: missing %s" % (prep[0], ", ".join(dump["missing_resources"])))
            if not problems:
                dump_path = os.path.join(tmp, "dump.json")
                dump, err, text = run(binary, stop, data, shots, dump_path)
                if err:
                    problems.append(err)
                else:
                    if dump["missing_resources"]:
                        problems.append("missing_resources: " + ", ".join(dump["missing_resources"]))
                    for shot in re.findall(r"^screenshot (\S+)\s*$", text, re.M):
                        png = os.path.join(shots, shot)
                        ok = os.path.exists(png) and os.path.getsize(png) > 8
                        if ok:
                            with open(png, "rb") as f:
                                ok = f.read(8) == b"\x89PNG\r\n\x1a\n"
                        if not ok:
                            problems.append("screenshot %s was not written" % shot)
                    print("%s: scene %s, popups %s" % (where, dump.get("scene"), dump.get("popups")))
                    if keep:
                        dest = os.path.join(keep, name)
                        shutil.rmtree(dest, ignore_errors=True)
                        shutil.copytree(shots, dest)
                        shutil.copy(dump_path, os.path.join(dest, "dump.json"))
        if problems:
            failed += 1
            failures += ["%s: %s" % (where, p) for p in problems]
            for p in problems:
                print("FAIL: %s: %s" % (where, p))
        else:
            passed += 1

    scenes = scenes_of(binary)
    untoured = [s for s in scenes if s not in started]
    if not scenes:
        print("FAIL: --help lists no scenes")
        failed += 1
    for s in untoured:
        print("FAIL: no tour stop starts scene '%s' (add a script with '# args: --scene %s')" % (s, s))
        failed += 1
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    keep = sys.argv[sys.argv.index("--keep") + 1] if "--keep" in sys.argv else None
    return tour(os.path.abspath(sys.argv[1]), keep)


if __name__ == "__main__":
    sys.exit(main())
