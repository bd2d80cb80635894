#!/usr/bin/env python3
"""Writes the stage proof into docs/STAGES.md and its win-rate curve.

usage: report.py AUTOPLAY_OUTPUT TRIES SEED SECONDS
Reads the autoplayer's lines ("stage 17: colour, won 9/10, mean moves 43.2")
and the maps under res/map/, replaces the part of docs/STAGES.md between its
proof markers, and draws docs/art/stages-winrate.png (win rate per stage and
its moving average).
"""
import os
import re
import struct
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
DOC = os.path.join(ROOT, "docs", "STAGES.md")
PNG = os.path.join(ROOT, "docs", "art", "stages-winrate.png")
BEGIN, END = "<!-- proof begin -->", "<!-- proof end -->"
WINDOW = 25
NAMES = {1: "score", 2: "life", 4: "ice", 8: "colour"}


def read_map(stage):
    with open(os.path.join(ROOT, "res", "map", "%04d.dat" % stage), "rb") as f:
        d = f.read()
    line, kind = struct.unpack_from("<ii", d, 0)
    pos = 8
    goals = []
    if kind in (1, 4):
        goals = [struct.unpack_from("<i", d, pos)[0]]
        pos += 4
    elif kind != 2:
        goals = list(struct.unpack_from("<9i", d, pos))
        pos += 36
    hp = hits = frozen = filled = 0
    n = 2 * line - 1
    for _ in range(n * n):
        code = struct.unpack_from("<i", d, pos)[0]
        pos += 4
        if code == 99:
            continue
        h = struct.unpack_from("<i", d, pos)[0]
        ice = d[pos + 4]
        pos += 5
        filled += 1
        frozen += ice != 0
        if code == 100:
            hp += 1
            hits += h
    if kind == 1:
        goal = "score %d" % goals[0]
    elif kind == 2:
        goal = "%d hp blocks, %d hits" % (hp, hits)
    elif kind == 4:
        goal = "break %d ice" % goals[0]
    else:
        goal = ", ".join("%d of colour %d" % (g, c) for c, g in enumerate(goals) if g > 0)
    return line, kind, goal, filled, frozen


def main():
    out, tries, seed, seconds = sys.argv[1], int(sys.argv[2]), sys.argv[3], float(sys.argv[4])
    rows = []
    for text in open(out):
        # The game's lines start with its name; scripts/stage-proof takes it off.
        m = re.match(r"(?:tessarinth: )?stage (\d+): (\w+), won (\d+)/(\d+), mean moves ([\d.]+)", text)
        if m:
            rows.append((int(m[1]), m[2], int(m[3]), int(m[4]), float(m[5])))
    rows.sort()
    stages = [r[0] for r in rows]
    rates = [100.0 * r[2] / r[3] for r in rows]
    avg = []
    for i in range(len(rates)):
        lo, hi = max(0, i - WINDOW // 2), min(len(rates), i + WINDOW // 2 + 1)
        avg.append(sum(rates[lo:hi]) / (hi - lo))

    fig, ax = plt.subplots(figsize=(10, 4.2), dpi=100)
    ax.scatter(stages, rates, s=6, color="#3E8FD8", alpha=0.45, label="win rate per stage (%d tries)" % tries)
    ax.plot(stages, avg, color="#E0605A", linewidth=2.2, label="moving average over %d stages" % WINDOW)
    ax.set_xlim(0, 501)
    ax.set_ylim(-2, 102)
    ax.set_xlabel("stage")
    ax.set_ylabel("autoplayer's games won (%)")
    ax.grid(True, alpha=0.3)
    ax.legend(loc="lower left")
    fig.tight_layout()
    os.makedirs(os.path.dirname(PNG), exist_ok=True)
    fig.savefig(PNG, metadata={"Software": None})

    games = sum(r[3] for r in rows)
    won = sum(r[2] for r in rows)
    never = [r[0] for r in rows if r[2] == 0]
    lines = [BEGIN, ""]
    lines.append("Made with `scripts/stage-proof` (%d tries per stage, seed %s): **%d of %d stages won at least "
                 "once**, %d of %d games won (%.1f %%), %.0f s of play." %
                 (tries, seed, len(rows) - len(never), len(rows), won, games, 100.0 * won / games, seconds))
    first = [r for r in rows if r[0] <= 20]
    if first:
        lines.append("")
        lines.append("Stages 1-20: %d of %d games won (%.0f %%)." %
                     (sum(r[2] for r in first), sum(r[3] for r in first),
                      100.0 * sum(r[2] for r in first) / sum(r[3] for r in first)))
    if never:
        lines.append("")
        lines.append("Never won: " + ", ".join(map(str, never)) + ".")
    lines += ["", "![Win rate per stage and its moving average](art/stages-winrate.png)", ""]
    lines += ["| Stages | " + " | ".join(NAMES[k] for k in (1, 2, 4, 8)) + " | all |", "|---" * 6 + "|"]
    for lo in range(1, 501, 50):
        band = [r for r in rows if lo <= r[0] < lo + 50]
        cells = []
        for k in (1, 2, 4, 8):
            sel = [r for r in band if r[1] == NAMES[k]]
            cells.append("%.0f %%" % (100.0 * sum(r[2] for r in sel) / sum(r[3] for r in sel)) if sel else "-")
        cells.append("%.0f %%" % (100.0 * sum(r[2] for r in band) / sum(r[3] for r in band)))
        lines.append("| %d-%d | %s |" % (lo, lo + 49, " | ".join(cells)))
    lines += ["", "<details><summary>Every stage</summary>", "",
              "| Stage | Side | Mission | Goal | Start (cells, ice) | Won | Mean moves |", "|---|---|---|---|---|---|---|"]
    for s, mission, w, n, moves in rows:
        line, kind, goal, filled, frozen = read_map(s)
        lines.append("| %d | %d | %s | %s | %d, %d | %d/%d | %.1f |" % (s, line, mission, goal, filled, frozen, w, n, moves))
    lines += ["", "</details>", "", END]

    text = open(DOC).read()
    if BEGIN in text:
        text = text[:text.index(BEGIN)] + "\n".join(lines) + text[text.index(END) + len(END):]
    else:
        text = text.rstrip("\n") + "\n\n" + "\n".join(lines) + "\n"
    with open(DOC, "w") as f:
        f.write(text)
    print("docs/STAGES.md and docs/art/stages-winrate.png written")
    return 1 if never else 0


if __name__ == "__main__":
    sys.exit(main())
