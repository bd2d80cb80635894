#!/usr/bin/env python3
"""Write the two skeletal effects: res/spine/{ice,dust}.{atlas,json}.

The atlas pages themselves are pictures (art/spine_pages.py, rendered by
pictures.py). The format is described in docs/SKELETON-FORMAT.md.
Randomness comes from a fixed seed, so the files are the same every run.
"""
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

from art.spine_pages import PAGES, layout  # noqa: E402


def r3(v):
    v = round(v, 3)
    return 0 if v == 0 else v


def atlas_text(name):
    pw, ph, rects = layout(name)
    lines = ["# Tessarinth atlas: one page, named rectangles (x y w h, pixels, origin top left)",
             "atlas 1",
             "page %s %d %d" % (PAGES[name]["page"], pw, ph)]
    for n, x, y, w, h in rects:
        lines.append("region %s %d %d %d %d" % (n, x, y, w, h))
    return "\n".join(lines) + "\n"


class Skeleton:
    def __init__(self, name):
        self.name = name
        self.bones = [{"name": "root"}]
        self.slots = []
        self.bone_tl = {}
        self.slot_tl = {}

    def bone(self, name, x=0.0, y=0.0, rotation=0.0, sx=1.0, sy=1.0, parent="root"):
        b = {"name": name, "parent": parent}
        if x or y:
            b["x"], b["y"] = r3(x), r3(y)
        if rotation:
            b["rotation"] = r3(rotation)
        if sx != 1.0 or sy != 1.0:
            b["scaleX"], b["scaleY"] = r3(sx), r3(sy)
        self.bones.append(b)
        return name

    def slot(self, name, bone, attachment, color="ffffffff"):
        self.slots.append({"name": name, "bone": bone, "attachment": attachment, "color": color})

    def translate(self, bone, keys):
        self.bone_tl.setdefault(bone, {})["translate"] = [self._key(k, ("x", "y")) for k in keys]

    def rotate(self, bone, keys):
        self.bone_tl.setdefault(bone, {})["rotate"] = [self._key(k, ("angle",)) for k in keys]

    def scale(self, bone, keys):
        self.bone_tl.setdefault(bone, {})["scale"] = [self._key(k, ("x", "y")) for k in keys]

    def alpha(self, slot, keys):
        self.slot_tl.setdefault(slot, {})["alpha"] = [self._key(k, ("value",)) for k in keys]

    def color(self, slot, keys):
        out = []
        for k in keys:
            d = {"time": r3(k[0]), "color": k[1]}
            if len(k) > 2 and k[2] == "stepped":
                d["curve"] = "stepped"
            out.append(d)
        self.slot_tl.setdefault(slot, {})["color"] = out

    @staticmethod
    def _key(k, names):
        d = {"time": r3(k[0])}
        for i, n in enumerate(names):
            d[n] = r3(k[1 + i])
        if len(k) > 1 + len(names) and k[1 + len(names)] == "stepped":
            d["curve"] = "stepped"
        return d

    def to_json(self, duration):
        doc = {
            "format": "tessarinth-skeleton",
            "version": 1,
            "name": self.name,
            "atlas": self.name + ".atlas",
            "bones": self.bones,
            "slots": self.slots,
            "animations": {
                "animation": {
                    "duration": duration,
                    "bones": self.bone_tl,
                    "slots": self.slot_tl,
                }
            },
        }
        return json.dumps(doc, indent=1, ensure_ascii=True) + "\n"


def ease_out_keys(t0, t1, p0, p1, steps=3):
    """Keys along a quadratic ease-out from p0 to p1 (tuples)."""
    keys = []
    for i in range(steps + 1):
        u = i / steps
        e = 1 - (1 - u) ** 2
        keys.append((t0 + (t1 - t0) * u,) + tuple(a + (b - a) * e for a, b in zip(p0, p1)))
    return keys


def blink(sk, slot, start, period, count):
    keys = [(0, 0, "stepped")]
    t = start
    for _ in range(count):
        keys.append((t, 1, "stepped"))
        keys.append((t + period / 2, 0, "stepped"))
        t += period
    sk.alpha(slot, keys)


def ice():
    """Ice cover breaking: a flash, a ring and six shards flying off."""
    rnd = random.Random(5)
    sk = Skeleton("ice")
    dur = 0.55
    sk.bone("ring")
    sk.slot("ring", "ring", "ring", "ffffffff")
    sk.scale("ring", [(0, 0.35, 0.35), (0.4, 1.3, 1.3)])
    sk.alpha("ring", [(0, 0.9), (0.4, 0)])
    sk.bone("flash")
    sk.slot("flash", "flash", "flash")
    sk.scale("flash", [(0, 0.5, 0.5), (0.12, 1.2, 1.2), (0.3, 1.4, 1.4)])
    sk.alpha("flash", [(0, 1), (0.08, 1), (0.3, 0)])
    shards = ["shard_a", "shard_b", "shard_c"]
    for k in range(6):
        a = math.radians(k * 60 + 15 + rnd.uniform(-12, 12))
        d = rnd.uniform(62, 84)
        name = "shard%d" % k
        sk.bone(name, rotation=math.degrees(a))
        sk.slot(name, name, shards[k % 3])
        sk.translate(name, ease_out_keys(0, 0.45, (math.cos(a) * 8, math.sin(a) * 8),
                                         (math.cos(a) * d, math.sin(a) * d - 10)))
        spin = rnd.choice((-1, 1)) * rnd.uniform(90, 200)
        sk.rotate(name, [(0, 0), (0.5, spin)])
        sk.scale(name, [(0, 1, 1), (0.5, 0.5, 0.5)])
        sk.alpha(name, [(0, 1), (0.3, 1), (0.5, 0)])
    for j, (x, y) in enumerate(((-28, 22), (30, 26), (-22, -30), (26, -20))):
        name = "sparkle%d" % j
        sk.bone(name, x=x, y=y)
        sk.slot(name, name, "sparkle")
        sk.scale(name, [(0, 0.6, 0.6), (0.5, 1.0, 1.0)])
        blink(sk, name, 0.04 + j * 0.05, 0.16, 3 if j < 2 else 2)
    return sk.to_json(dur)


def dust():
    """Gift box opening: a flash, a ring, a puff of cloud and confetti."""
    rnd = random.Random(11)
    sk = Skeleton("dust")
    dur = 0.85
    sk.bone("ring")
    sk.slot("ring", "ring", "ring")
    sk.scale("ring", [(0, 0.3, 0.3), (0.45, 1.7, 1.7)])
    sk.alpha("ring", [(0, 0.9), (0.45, 0)])
    sk.bone("flash")
    sk.slot("flash", "flash", "flash")
    sk.scale("flash", [(0, 0.4, 0.4), (0.25, 1.8, 1.8)])
    sk.alpha("flash", [(0, 1), (0.1, 1), (0.35, 0)])
    for k in range(8):
        a = math.radians(k * 45 + rnd.uniform(-15, 15))
        d = rnd.uniform(105, 140)
        name = "puff%d" % k
        sk.bone(name, rotation=rnd.uniform(0, 360))
        sk.slot(name, name, "puff")
        sk.translate(name, ease_out_keys(0, 0.6, (math.cos(a) * 10, math.sin(a) * 10),
                                         (math.cos(a) * d, math.sin(a) * d * 0.8 + 10)))
        s0 = rnd.uniform(0.45, 0.6)
        s1 = rnd.uniform(1.1, 1.4)
        sk.scale(name, [(0, s0, s0), (0.6, s1, s1)])
        sk.rotate(name, [(0, 0), (0.8, rnd.choice((-1, 1)) * 40)])
        sk.alpha(name, [(0, 0.95), (0.3, 0.85), (0.8, 0)])
    confetti = ["confetti_r", "confetti_b", "confetti_g", "confetti_y"]
    for k in range(10):
        name = "confetti%d" % k
        sk.bone(name, rotation=rnd.uniform(0, 180))
        sk.slot(name, name, confetti[k % 4])
        vx = rnd.uniform(-220, 220)
        vy = rnd.uniform(380, 560)
        g = 1100.0
        keys = []
        for t in (0, 0.15, 0.3, 0.45, 0.6, 0.75, 0.85):
            keys.append((t, vx * t, vy * t - 0.5 * g * t * t))
        sk.translate(name, keys)
        sk.rotate(name, [(0, 0), (0.85, rnd.choice((-1, 1)) * rnd.uniform(360, 720))])
        sk.alpha(name, [(0, 1), (0.6, 1), (0.85, 0)])
    for k in range(5):
        name = "star%d" % k
        sk.bone(name)
        sk.slot(name, name, "star")
        x = (k - 2) * 55 + rnd.uniform(-15, 15)
        y = 120 + rnd.uniform(0, 70) - abs(k - 2) * 20
        sk.translate(name, ease_out_keys(0, 0.5, (0, 0), (x, y)) + [(0.85, x * 1.1, y - 30)])
        sk.rotate(name, [(0, 0), (0.85, rnd.choice((-1, 1)) * 180)])
        sk.scale(name, [(0, 0.3, 0.3), (0.2, 1.1, 1.1), (0.85, 0.8, 0.8)])
        sk.alpha(name, [(0, 1), (0.55, 1), (0.85, 0)])
    for j, (x, y) in enumerate(((-90, 60), (95, 40), (-60, -70), (70, -80))):
        name = "sparkle%d" % j
        sk.bone(name, x=x, y=y)
        sk.slot(name, name, "sparkle")
        sk.color(name, [(0, "fff6d6ff")])
        blink(sk, name, 0.1 + j * 0.06, 0.2, 3)
    return sk.to_json(dur)


def main():
    out = os.path.join(ROOT, "res", "spine")
    os.makedirs(out, exist_ok=True)
    for name, fn in (("ice", ice), ("dust", dust)):
        with open(os.path.join(out, name + ".atlas"), "w", encoding="utf-8", newline="\n") as f:
            f.write(atlas_text(name))
        with open(os.path.join(out, name + ".json"), "w", encoding="utf-8", newline="\n") as f:
            f.write(fn())
    print("wrote res/spine/ice and res/spine/dust skeletons")


if __name__ == "__main__":
    main()
