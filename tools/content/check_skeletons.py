#!/usr/bin/env python3
"""Validate the skeletal effects against docs/SKELETON-FORMAT.md and,
with --strip OUT.png, render a filmstrip of each animation.

This is a small reference player: the pose rules here (setup pose plus
timeline offsets, linear or stepped keys, parent-first world transforms)
are the ones the engine's runtime follows.
"""
import argparse
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))


class Invalid(Exception):
    pass


def read_atlas(path):
    page = None
    regions = {}
    version = None
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            parts = line.split()
            if version is None:
                if parts != ["atlas", "1"]:
                    raise Invalid("%s:%d: expected 'atlas 1'" % (path, n))
                version = 1
            elif parts[0] == "page" and len(parts) == 4:
                if page:
                    raise Invalid("%s:%d: a second page" % (path, n))
                page = (parts[1], int(parts[2]), int(parts[3]))
            elif parts[0] == "region" and len(parts) == 6:
                x, y, w, h = (int(v) for v in parts[2:])
                if page is None or x < 0 or y < 0 or w <= 0 or h <= 0 or x + w > page[1] or y + h > page[2]:
                    raise Invalid("%s:%d: region outside the page" % (path, n))
                if parts[1] in regions:
                    raise Invalid("%s:%d: region named twice" % (path, n))
                regions[parts[1]] = (x, y, w, h)
            else:
                raise Invalid("%s:%d: unknown line" % (path, n))
    if page is None:
        raise Invalid(path + ": no page")
    return page, regions


def sample(keys, t, fields):
    if not keys:
        return None
    if t <= keys[0]["time"]:
        return [keys[0].get(f, 0) for f in fields]
    for a, b in zip(keys, keys[1:]):
        if a["time"] <= t < b["time"]:
            if a.get("curve", "linear") == "stepped":
                return [a.get(f, 0) for f in fields]
            u = (t - a["time"]) / (b["time"] - a["time"])
            return [a.get(f, 0) + (b.get(f, 0) - a.get(f, 0)) * u for f in fields]
    return [keys[-1].get(f, 0) for f in fields]


def hex_rgba(h):
    if len(h) != 8:
        raise Invalid("colour must be rrggbbaa: " + h)
    return [int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4, 6)]


def sample_color(keys, t):
    if not keys:
        return None
    cols = [dict(time=k["time"], r=c[0], g=c[1], b=c[2], a=c[3], curve=k.get("curve", "linear"))
            for k in keys for c in [hex_rgba(k["color"])]]
    return sample(cols, t, ("r", "g", "b", "a"))


def validate(skel, regions):
    if skel.get("format") != "tessarinth-skeleton" or skel.get("version") != 1:
        raise Invalid("not a version 1 skeleton")
    names = []
    for i, b in enumerate(skel["bones"]):
        if i == 0:
            if "parent" in b:
                raise Invalid("the first bone is the root and has no parent")
        elif b.get("parent") not in names:
            raise Invalid("bone %s: parent must come earlier" % b["name"])
        if b["name"] in names:
            raise Invalid("bone named twice: " + b["name"])
        names.append(b["name"])
    slot_names = []
    for s in skel["slots"]:
        if s["bone"] not in names:
            raise Invalid("slot %s: unknown bone" % s["name"])
        if s.get("attachment") is not None and s["attachment"] not in regions:
            raise Invalid("slot %s: attachment not in the atlas" % s["name"])
        hex_rgba(s.get("color", "ffffffff"))
        slot_names.append(s["name"])
    if "animation" not in skel["animations"]:
        raise Invalid("no animation named 'animation'")
    for an, anim in skel["animations"].items():
        dur = anim["duration"]
        for group, known, kinds in (("bones", names, ("translate", "rotate", "scale")),
                                    ("slots", slot_names, ("color", "alpha"))):
            for target, tls in anim.get(group, {}).items():
                if target not in known:
                    raise Invalid("%s: timeline for unknown %s %s" % (an, group[:-1], target))
                for kind, keys in tls.items():
                    if kind not in kinds:
                        raise Invalid("%s: unknown timeline %s" % (an, kind))
                    times = [k["time"] for k in keys]
                    if not keys or times != sorted(times) or times[-1] > dur + 1e-9 or times[0] < 0:
                        raise Invalid("%s: keys of %s %s must be sorted within the duration" % (an, target, kind))
                    for k in keys:
                        if k.get("curve", "linear") not in ("linear", "stepped"):
                            raise Invalid("%s: unknown curve" % an)
    return names


def pose(skel, anim, t):
    """World transforms (a, b, c, d, tx, ty) of every bone, y up, and slot colours."""
    world = {}
    tls = anim.get("bones", {})
    for b in skel["bones"]:
        x, y = b.get("x", 0), b.get("y", 0)
        rot = b.get("rotation", 0)
        sx, sy = b.get("scaleX", 1), b.get("scaleY", 1)
        tl = tls.get(b["name"], {})
        v = sample(tl.get("translate"), t, ("x", "y"))
        if v:
            x, y = x + v[0], y + v[1]
        v = sample(tl.get("rotate"), t, ("angle",))
        if v:
            rot += v[0]
        v = sample(tl.get("scale"), t, ("x", "y"))
        if v:
            sx, sy = sx * v[0], sy * v[1]
        c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
        local = (c * sx, s * sx, -s * sy, c * sy, x, y)
        if "parent" in b:
            p = world[b["parent"]]
            local = (p[0] * local[0] + p[2] * local[1], p[1] * local[0] + p[3] * local[1],
                     p[0] * local[2] + p[2] * local[3], p[1] * local[2] + p[3] * local[3],
                     p[0] * local[4] + p[2] * local[5] + p[4], p[1] * local[4] + p[3] * local[5] + p[5])
        world[b["name"]] = local
    colours = {}
    stl = anim.get("slots", {})
    for s in skel["slots"]:
        col = hex_rgba(s.get("color", "ffffffff"))
        tl = stl.get(s["name"], {})
        v = sample_color(tl.get("color"), t)
        if v:
            col = v
        v = sample(tl.get("alpha"), t, ("value",))
        if v:
            col = col[:3] + [v[0]]
        colours[s["name"]] = col
    return world, colours


def filmstrip(name, skel, page_path, regions, out, frames=10, cell=240):
    import cairo
    import subprocess
    import tempfile
    anim = skel["animations"]["animation"]
    tmp = tempfile.mkdtemp()
    png = os.path.join(tmp, "page.png")
    subprocess.run(["dwebp", "-quiet", page_path, "-o", png], check=True)
    page = cairo.ImageSurface.create_from_png(png)
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, cell * frames, cell)
    ctx = cairo.Context(s)
    ctx.set_source_rgb(0.17, 0.19, 0.24)
    ctx.paint()
    for f in range(frames):
        t = anim["duration"] * f / (frames - 1)
        world, colours = pose(skel, anim, t)
        for sl in skel["slots"]:
            att = sl.get("attachment")
            if att is None:
                continue
            x, y, w, h = regions[att]
            a, b, c, d, tx, ty = world[sl["bone"]]
            col = colours[sl["name"]]
            ctx.save()
            ctx.translate(f * cell + cell / 2, cell / 2)
            ctx.scale(1, -1)              # skeleton space is y up
            ctx.transform(cairo.Matrix(a, b, c, d, tx, ty))
            ctx.scale(1, -1)              # region pixels are y down
            ctx.rectangle(-w / 2, -h / 2, w, h)
            ctx.clip()
            ctx.set_source_surface(page, -w / 2 - x, -h / 2 - y)
            ctx.paint_with_alpha(col[3])
            ctx.restore()
    s.write_to_png(out.replace(".png", "-%s.png" % name))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--strip", default=None, help="write filmstrips next to this path")
    a = ap.parse_args()
    ok = True
    for name in ("ice", "dust"):
        base = os.path.join(ROOT, "res", "spine", name)
        try:
            page, regions = read_atlas(base + ".atlas")
            with open(base + ".json", encoding="utf-8") as f:
                skel = json.load(f)
            validate(skel, regions)
            page_path = os.path.join(os.path.dirname(base), page[0])
            if not os.path.exists(page_path):
                raise Invalid("page picture missing: " + page[0])
            dur = skel["animations"]["animation"]["duration"]
            print("%s: %d bones, %d slots, %d regions, animation %.2f s - ok"
                  % (name, len(skel["bones"]), len(skel["slots"]), len(regions), dur))
            if a.strip:
                filmstrip(name, skel, page_path, regions, a.strip)
        except (Invalid, KeyError, ValueError) as e:
            print("%s: INVALID: %s" % (name, e))
            ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
