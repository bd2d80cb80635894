"""Kill trials for what the player owns: the game buys item packs, takes store
reports (some repeated, some for products we do not sell), pays the daily
attendance gift, records won stages and two-player wins, and pays continues,
each on a script; it is killed with SIGKILL at a random moment. While it runs,
every record that reaches the disk is read as it lands; after every
kill, info.dat is read with kill_test's own decoder (not the game's code) and
its gold, items, cleared stage, win count, attendance step and gift-box
counter (like those of every record seen while it ran) must be exactly the
state after some whole number of the trial's actions, in order: nothing half done, nothing lost, nothing paid twice. The
ledger of those actions, summed over all trials, must equal the last record.

Used by kill_test.py --economy MODES (purchase, attendance, result, continue,
or all).
"""
import json
import os
import random
import signal
import struct
import subprocess
import time

# Item packs of the shop's item tab: (button y, gold, item field, count).
ITEM_PACKS = [(790, 500, "item_plus", 3), (630, 1000, "item_plus", 9), (320, 1200, "item_minus", 3),
              (160, 2700, "item_minus", 9)]
PRODUCTS = [("tessarinth_gold_2000", 500), ("tessarinth_gold_5000", 1250), ("tessarinth_gold_10000", 2750),
            ("tessarinth_gold_20000", 6000), ("tessarinth_gold_50000", 16250), ("tessarinth_gold_100000", 35000)]
ATTENDANCE = [("gold", 10), ("gold", 30), ("item_plus", 1), ("gold", 100), ("gold", 200), ("item_minus", 1),
              ("gold", 500)]
CONTINUE_PRICE = 500
MULTI_WIN_GOLD = 30
# The fields a trial may change, with the defaults of a record that lacks them.
FIELDS = {"gold": 100, "item_plus": 3, "item_minus": 3, "clearlevel": 0, "win_count": 0, "attendance_count": -1,
          "bonus_reward_playcount": 0}
# Purchases, results and continues run on one day; the attendance trials on
# later days, one a trial, so only they ever open the daily card.
PLAIN_CLOCK = "2026-06-01T12:00:00"
FIRST_ATTENDANCE = (2028, 1, 1)


def encode(record):
    text = json.dumps(record, indent=3).encode()
    total = sum(c - 256 if c >= 128 else c for c in text)
    return struct.pack("<q", len(text)) + text + struct.pack("<q", total)


def state(record):
    return tuple(record.get(k, d) for k, d in FIELDS.items())


def as_dict(s):
    return dict(zip(FIELDS, s))


def day_clock(n):
    t = time.mktime((FIRST_ATTENDANCE[0], FIRST_ATTENDANCE[1], FIRST_ATTENDANCE[2] + n, 12, 0, 0, 0, 0, -1))
    return time.strftime("%Y-%m-%dT%H:%M:%S", time.localtime(t))


def gap(rng):
    """Real time between two actions: headless frames are nearly free, so
    without it every action would fall in the same few milliseconds and the
    kills would land before or after all of them."""
    return "sleep %d" % rng.randint(2, 25)


def purchase_trial(rng, s):
    """Item packs bought with double taps, store reports with repeats and unknown ids."""
    lines = ["frames 5", "tap 360 410", "frames 13", "tap 530 1040"]
    states = [s]
    cur = as_dict(s)
    tokens = set()
    last_credit = {}   # product -> frame of its last credit
    frame = 0
    for _ in range(rng.randint(2, 8)):
        if rng.random() < 0.6:
            y, price, field, count = rng.choice(ITEM_PACKS)
            for _ in range(rng.choice([1, 1, 2])):            # a double tap buys twice, each whole
                lines.append("tap 360 %d" % y)
                cur["gold"] -= price
                cur[field] += count
                states.append(state(cur))
        else:
            product, gold = rng.choice(PRODUCTS)
            report = rng.choice([product, product + "|GPA.%d" % rng.randint(1, 10 ** 9)])
            for _ in range(rng.choice([1, 1, 2, 3])):         # a host that repeats itself
                lines.append("host receive 36 text " + report)
                # Credited once per order token; without one, once within half a second.
                if "|" in report:
                    paid = report not in tokens
                    tokens.add(report)
                else:
                    paid = product not in last_credit or (frame - last_credit[product]) / 60.0 >= 0.5
                if paid:
                    last_credit[product] = frame
                    cur["gold"] += gold
                    states.append(state(cur))
            if rng.random() < 0.3:
                lines.append("host receive 36 text tessarinth_gold_%d" % rng.randint(1, 999))   # not ours
        wait = rng.choice([0, 0, 1, 2, 5, 40])
        lines.append("frames %d" % wait)
        frame += wait
        lines.append(gap(rng))
    lines += ["frames 30", "quit"]
    return ["--scene", "main", "--clock", PLAIN_CLOCK], lines, states, None


def attendance_trial(rng, s, day):
    cur = as_dict(s)
    step = (cur["attendance_count"] + 1) % 7
    field, amount = ATTENDANCE[step]
    states = [s]
    cur[field] += amount
    cur["attendance_count"] = step
    states.append(state(cur))
    close = rng.choice(["tap 360 390", "key back"])
    lines = ["frames %d" % rng.randint(3, 90), gap(rng), close]
    if rng.random() < 0.5:
        lines.append(close)                                    # a second press while it closes
    lines += ["frames 30", "quit"]
    return ["--scene", "main", "--clock", day_clock(day)], lines, states, None


def result_trial(rng, s):
    cur = as_dict(s)
    states = [s]
    if rng.random() < 0.5:
        # A won stage: the level and the gift box's counter move together.
        stage = min(cur["clearlevel"] + 1, 500)
        cur["clearlevel"] = max(cur["clearlevel"], stage)
        cur["bonus_reward_playcount"] += 1
        states.append(state(cur))
        args = ["--scene", "stage", str(stage), "--clock", PLAIN_CLOCK]
        lines = ["frames %d" % rng.randint(5, 30), gap(rng), "end won", "wait 1.5", gap(rng), "wait 1.5", "quit"]
    else:
        # A two-player win: the count and the gold move together.
        cur["win_count"] += 1
        cur["gold"] += MULTI_WIN_GOLD
        states.append(state(cur))
        args = ["--scene", "main", "--clock", PLAIN_CLOCK]
        lines = ["frames 10", "host gamestart 1 - 6a70", "wait 3", gap(rng), "end won", "wait 2", gap(rng), "wait 2",
                 "quit"]
    return args, lines, states, None


def continue_trial(rng, s):
    cur = as_dict(s)
    states = [s]
    stage = min(cur["clearlevel"] + 1, 500)
    lines = ["frames 30"]
    for _ in range(rng.randint(1, 3)):
        lines += ["end lost", "wait 2.5"]
        lines += ["tap 360 440"] * rng.choice([1, 2, 2, 3])    # taps in one frame: one continue
        cur["gold"] -= CONTINUE_PRICE
        states.append(state(cur))
        lines += ["wait 1", gap(rng)]
    lines.append("quit")
    return ["--scene", "stage", str(stage), "--clock", PLAIN_CLOCK], lines, states, None


def calibrate(binary, data, tmp, args, lines):
    """How long a mode's run takes uncut, measured on a copy of the data folder."""
    import shutil
    scratch = os.path.join(tmp, "calibrate")
    shutil.rmtree(scratch, ignore_errors=True)
    shutil.copytree(data, scratch)
    script = os.path.join(tmp, "calibrate.script")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    with open(script + ".start", "w") as f:
        f.write("quit\n")
    longest, startup = 0.0, 0.0
    for _ in range(3):
        t0 = time.time()
        subprocess.run([binary, "--headless", "--data-dir", scratch, *args, "--script", script],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        longest = max(longest, time.time() - t0)
        t0 = time.time()
        subprocess.run([binary, "--headless", "--data-dir", scratch, *args, "--script", script + ".start"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        startup = max(startup, time.time() - t0)
    shutil.rmtree(scratch, ignore_errors=True)
    return startup, longest


def start_record(binary, data, tmp):
    """Starts the game on the record once (as the next launch would), then reads it."""
    script = os.path.join(tmp, "restart.script")
    with open(script, "w") as f:
        f.write("frames 2\nquit\n")
    p = subprocess.run([binary, "--headless", "--scene", "main", "--clock", PLAIN_CLOCK, "--data-dir", data,
                        "--script", script], capture_output=True, text=True, timeout=120)
    return p.returncode, p.stderr[-400:]


def economy_trials(a, decode_info_dat):
    rng = random.Random(a.seed)
    modes = ["purchase", "attendance", "result", "continue"] if a.economy == "all" else a.economy.split(",")
    failures = []
    stats = {"trials": 0, "killed": 0, "finished": 0, "halfway": 0, "states_checked": 0, "records_seen": 0,
             "half_records_seen": 0, "run_seconds": {}}
    mid = []   # records seen on disk mid-run that are no whole step
    for m in modes:
        stats[m] = 0
    # Gold by what paid or took it, summed over the whole steps each trial kept.
    ledger = {"store": 0, "item packs": 0, "attendance": 0, "two-player wins": 0, "continues": 0, "stages won": 0}
    began = time.time()
    with __import__("tempfile").TemporaryDirectory() as data, __import__("tempfile").TemporaryDirectory() as tmp:
        info = os.path.join(data, "info.dat")
        # Gold enough for every pack and continue, no daily card before the attendance days.
        first = {"save_ver": 1, "gold": 50000000, "item_plus": 3, "item_minus": 3, "clearlevel": 4,
                 "playCount": 3, "user_agree": True, "attendance_day": 126 * 1000 + 151, "review_count": 2}
        with open(info, "wb") as f:
            f.write(encode(first))
        start = state(first)
        s = start
        day = 0
        longest = {}
        for trial in range(1, a.trials + 1):
            stats["trials"] += 1
            mode = rng.choice(modes)
            stats[mode] += 1
            if mode == "purchase":
                args, lines, states, delay = purchase_trial(rng, s)
            elif mode == "attendance":
                args, lines, states, delay = attendance_trial(rng, s, day)
                day += 1
            elif mode == "result":
                args, lines, states, delay = result_trial(rng, s)
            else:
                args, lines, states, delay = continue_trial(rng, s)
            # Kills spread over the whole run: up to a little past how long
            # this mode's uncut runs take.
            if mode not in longest:
                longest[mode] = calibrate(a.binary, data, tmp, args, lines)
            startup, whole = longest[mode]
            # Most kills land while the script plays (after the start-up), some anywhere.
            delay = rng.uniform(0.8 * startup, 1.1 * whole) if rng.random() < 0.8 else rng.uniform(0.0, 1.1 * whole)
            script = os.path.join(tmp, "trial.script")
            with open(script, "w") as f:
                f.write("\n".join(lines) + "\n")
            p = subprocess.Popen([a.binary, "--headless", "--data-dir", data, "--seed", str(trial), *args,
                                  "--script", script], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            # Until the kill, every record that reaches the disk is read as it
            # lands (the file is replaced by a rename, so a read sees a whole one).
            finished = False
            deadline = time.time() + delay
            seen = {s}
            while time.time() < deadline and p.poll() is None:
                polled = decode_info_dat(info)
                if isinstance(polled, dict) and state(polled) not in seen:
                    seen.add(state(polled))
                    stats["records_seen"] += 1
                    if state(polled) not in states:
                        stats["half_records_seen"] += 1
                        mid.append("trial %d (%s): a record on disk while it ran, %s, is none of its whole steps" % (
                            trial, mode, as_dict(state(polled))))
                time.sleep(0.0003)
            if p.poll() is not None:
                stats["finished"] += 1
                finished = True
                if p.returncode != 0:
                    failures.append("trial %d (%s): the game exited with %d before the kill" % (trial, mode, p.returncode))
                    print("FAIL:", failures[-1], flush=True)
                    break
            else:
                p.send_signal(signal.SIGKILL)
                p.wait()
                stats["killed"] += 1

            def fail(msg):
                failures.append("trial %d (%s, kill after %.3f s): %s" % (trial, mode, delay, msg))
                print("FAIL:", failures[-1], flush=True)

            record = decode_info_dat(info)
            if not isinstance(record, dict):
                fail("info.dat does not decode: " + record)
                break
            got = state(record)
            stats["states_checked"] += 1
            if got not in states:
                fail("the record %s is none of the trial's whole steps %s" % (as_dict(got), [as_dict(x) for x in states]))
                break
            if finished and got != states[-1]:
                fail("a run that ended by itself left %s, not its last step %s" % (as_dict(got), as_dict(states[-1])))
                break
            kept = states.index(got)
            if 0 < kept < len(states) - 1:
                stats["halfway"] += 1
            for before, after in zip(states[:kept], states[1:kept + 1]):
                b, c = as_dict(before), as_dict(after)
                kind = ("attendance" if c["attendance_count"] != b["attendance_count"] else
                        "two-player wins" if c["win_count"] != b["win_count"] else
                        "stages won" if c["clearlevel"] != b["clearlevel"] or c["bonus_reward_playcount"] != b["bonus_reward_playcount"] else
                        "item packs" if c["item_plus"] != b["item_plus"] or c["item_minus"] != b["item_minus"] else
                        "store" if c["gold"] > b["gold"] else "continues")
                ledger[kind] += c["gold"] - b["gold"]
            # The next launch starts on it and keeps it.
            rc, err = start_record(a.binary, data, tmp)
            if rc != 0:
                fail("restart failed (%d): %s" % (rc, err))
                break
            after = decode_info_dat(info)
            if not isinstance(after, dict) or state(after) != got:
                fail("the restart changed the record: %s" % (after if isinstance(after, str) else as_dict(state(after))))
                break
            s = got
            if any(".tmp" in n or ".bad" in n for n in os.listdir(data)):
                fail("left in the data folder: %s" % sorted(os.listdir(data)))
                break

        final = decode_info_dat(info)
        total = as_dict(start)["gold"] + sum(ledger.values())
        if not isinstance(final, dict) or final.get("gold") != total:
            fail("the gold on file is not the first gold plus the ledger (%d)" % total)
    for m in mid[:10]:
        print("FAIL:", m, flush=True)
    failures += mid
    stats["run_seconds"] = {m: [round(t[0], 3), round(t[1], 3)] for m, t in longest.items()}
    stats["seconds"] = round(time.time() - began, 1)
    stats["ledger"] = ledger
    stats["first_gold"] = as_dict(start)["gold"]
    stats["final"] = as_dict(s)
    stats["seed"] = a.seed
    stats["failures"] = len(failures)
    print("economy kill trials: " + json.dumps(stats), flush=True)
    if a.report:
        with open(a.report, "w") as f:
            json.dump(stats, f, indent=2)
            f.write("\n")
    return 1 if failures else 0
