#!/usr/bin/env python3
"""Three relays sharing a Redis of the test's own, all on 127.0.0.1, carry
bot matches from the load generator; one relay is killed mid-run and Redis
is restarted. The survivors must go on relaying, tell players whose match
the dead relay ran that they won, and pair again once Redis is back.

Every wait is bounded and every process is stopped at the end."""
import os
import re
import socket
import subprocess
import sys
import tempfile
import threading
import time

SERVER, LOADGEN = sys.argv[1], sys.argv[2]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def start_redis(port):
    # Redis has no time-out of its own: setpriv makes it end with this test, even a killed one.
    p = subprocess.Popen(["setpriv", "--pdeathsig", "KILL",
                          "redis-server", "--port", str(port), "--bind", "127.0.0.1", "--save", "",
                          "--appendonly", "no"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(300):
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
            return p
        except OSError:
            time.sleep(0.01)
    p.kill()
    sys.exit("redis-server did not start")


def main():
    work = tempfile.mkdtemp(prefix="match-cluster-")
    redis_port = free_port()
    procs = []
    redis = start_redis(redis_port)
    relays, logs, ports = [], [], []
    try:
        for i in range(3):
            log = os.path.join(work, f"relay{i}.log")
            out = open(log, "w")
            p = subprocess.Popen([SERVER, "--listen", "127.0.0.1:0", "--redis", f"127.0.0.1:{redis_port}",
                                  "--stop-after", "90"], stdout=out, stderr=subprocess.STDOUT)
            relays.append(p)
            logs.append(log)
            port = None
            for _ in range(500):
                m = re.search(r"listening on 127\.0\.0\.1:(\d+)", open(log).read())
                if m:
                    port = int(m.group(1))
                    break
                time.sleep(0.01)
            if not port:
                sys.exit(f"relay {i} did not start")
            ports.append(port)
        gen = subprocess.Popen([LOADGEN, "run", "--target", ",".join(f"127.0.0.1:{p}" for p in ports),
                                "--matches", "30", "--pace", "40", "--seconds", "9", "--warmup", "0.5"],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        procs.append(gen)
        # The faults come once every match is in play, however slow the machine is today.
        in_play = threading.Event()
        err_lines = []

        def read_err():
            for line in gen.stderr:
                err_lines.append(line)
                if "matches in play" in line:
                    in_play.set()
        reader = threading.Thread(target=read_err, daemon=True)
        reader.start()
        if not in_play.wait(timeout=60):
            sys.exit("the matches never all started")
        time.sleep(2.0)
        relays[1].kill()          # no goodbye: its links and players just go
        relays[1].wait(timeout=10)
        time.sleep(1.0)
        redis.kill()
        redis.wait(timeout=10)
        time.sleep(0.5)
        redis = start_redis(redis_port)
        out = gen.stdout.read()
        gen.wait(timeout=90)
        reader.join(timeout=10)
        print("".join(err_lines), end="")
        print(out, end="")
        if gen.returncode != 0:
            sys.exit(f"the load generator failed ({gen.returncode})")
        got = dict(kv.split("=", 1) for kv in out.split())
        for i in (0, 2):
            if relays[i].poll() is not None:
                print("".join(open(logs[i]).readlines()[-30:]))
                sys.exit(f"relay {i} died (exit status {relays[i].returncode})")
        text = [open(logs[i]).read() for i in (0, 2)]
        failures = []
        if int(got["results"]) < 1:
            failures.append("nobody was told it won when the relay went away")
        if not any("link with relay" in t for t in text):
            failures.append("no survivor noticed the dead relay")
        resumed = 0
        for t in text:
            ups = [m.end() for m in re.finditer(r"Redis at \S+ is up", t)]
            if len(ups) < 2:
                failures.append("a survivor did not reconnect to Redis")
                continue
            resumed += len(re.findall(r"match \d+ start", t[ups[-1]:]))
        if resumed < 1:
            failures.append("no match was paired after Redis came back")
        # (How many pairs play at the end is the load generator's affair: the
        # bots of the dead relay are gone, and their opponents ask again.)
        if float(got["events_per_s"]) <= 0:
            failures.append("play stopped")
        print(f"matches paired after the Redis restart: {resumed}")
        if failures:
            for i, log in enumerate(logs):
                print(f"--- relay {i}\n" + "".join(open(log).readlines()[-30:]))
            sys.exit("; ".join(failures))
        print("cluster run: 1 passed, 0 failed")
    finally:
        for p in procs + relays:
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    p.kill()
        redis.kill()
        redis.wait(timeout=10)


if __name__ == "__main__":
    main()
