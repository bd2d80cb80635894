#!/usr/bin/env python3
"""The monkey: a short soak from every start, and its own detectors.

Usage: monkey_test.py TESSARINTH_BINARY [EVENTS]

- Every start the shell can open takes EVENTS random events (default 3000)
  without a crash, a sanitizer report, a hang or growing memory; so do the
  promotion and consent pages served by the sample CDN (127.0.0.1 only) and
  a match against the computer.
- The same seed plays the same events: two runs report the same frames.
- Each kind of finding is reported with the command that repeats it: a
  crash (signal) with its event, a hang, memory that keeps growing.
"""
import os
import re
import subprocess
import sys

binary = sys.argv[1]
events = sys.argv[2] if len(sys.argv) > 2 else "3000"
env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
failures = []


def run(args, fault=None):
    e = dict(env)
    if fault:
        e["TESS_MONKEY_FAULT"] = fault
    p = subprocess.run([binary] + args, env=e, capture_output=True, text=True, timeout=1200)
    return p.returncode, p.stdout, p.stderr


def check(ok, what, out=""):
    if not ok:
        failures.append(what + ("\n" + out if out else ""))


# Every start, a few thousand events each.
rc, out, err = run(["--monkey", events, "--seed", "1"])
starts = re.findall(r"^tessarinth: monkey: \[([^\]]+)\] (\d+) events", out, re.M)
check(rc == 0 and "nothing found" in out, "the soak found something", out + err)
check(len(starts) >= 13 and all(n == events for _, n in starts), "not every start ran all its events", out)
check({"launch", "main", "endless", "stage 1"} <= {s for s, _ in starts}, "a start is missing", out)

# The screens that need a server: the promotion and consent pages from the
# sample CDN (on 127.0.0.1), and a match against the computer.
cdn = subprocess.Popen([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                                                     "cdn", "serve.py"), "--parent", str(os.getpid())],
                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
base = cdn.stdout.readline().strip()
hosts = ["--cdn", base, "--policy-host", base, "--gdpr-host", base, "--ip-check", base + "/ipcheck"]
for start in (["more"], ["gdpr"], ["agree", "--lang", "ko-KR"]):
    rc, out, err = run(["--monkey", events, "--seed", "3", "--scene"] + start + hosts)
    check(rc == 0 and "nothing found" in out, "the soak from %s with the sample CDN found something" % start[0],
          out + err)
    if start[0] == "more":
        check(re.search(r"screens:.*MoreScene", out), "the promotion page was not reached", out)
cdn.terminate()
rc, out, err = run(["--monkey", events, "--seed", "3", "--scene", "main", "--match", "bot"])
check(rc == 0 and "nothing found" in out, "the soak with a match against the computer found something", out + err)
check(re.search(r"popups:.*Multi", out), "the match was not reached", out)

# The same seed, the same game.
def frames(args):
    _, o, _ = run(args)
    return re.findall(r"(\d+) events, (\d+) frames", o), re.findall(r"screens:.*", o)


a = frames(["--monkey", "600", "--seed", "9", "--scene", "main"])
b = frames(["--monkey", "600", "--seed", "9", "--scene", "main"])
check(a == b and a[0], "two runs with one seed differ: %s / %s" % (a, b))

# Each detector, with the line that repeats the run.
repeat = "repeat with: tessarinth --headless --monkey 300 --seed 4 --scene endless"
rc, out, err = run(["--monkey", "300", "--seed", "4", "--scene", "endless"], "crash:50")
# Under AddressSanitizer (abort_on_error=1) the planted SIGSEGV ends as its abort, signal 6.
check(rc == 1 and re.search(r"start 'endless': (CRASHED with signal (11|6)|ENDED with status \d+).* at event 50,", out)
      and repeat in out, "a crash is not reported", out + err)
rc, out, err = run(["--monkey", "300", "--seed", "4", "--scene", "endless"], "hang:20")
check(rc == 1 and re.search(r"event 20: hang: a frame took [0-9.]+ s \(1\.2", err) and repeat in out, "a hang is not reported",
      out + err)
rc, out, err = run(["--monkey", "300", "--seed", "4", "--scene", "endless"], "grow")
check(rc == 1 and "memory grows" in err and repeat in out, "growing memory is not reported", out + err)

# Bad counts are refused with a message.
rc, out, err = run(["--monkey", "0"])
check(rc == 2 and "--monkey needs a number of events" in err, "--monkey 0 is not refused", err)
rc, out, err = run(["--monkey", "10", "--autoplay", "endless"])
check(rc == 2 and "--monkey plays alone" in err, "--monkey with --autoplay is not refused", err)

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
