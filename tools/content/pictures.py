#!/usr/bin/env python3
"""Render every picture of the game into res/ and the contact sheet.

Usage: pictures.py [--only SUBSTRING] [--jobs N] [--no-sheet]

Each art module lists (path, (function, args...)); the function returns a
cairo surface. Pictures are written as lossless WebP through cwebp, or as
PNG where the path says .png. Rendering uses no clock and no randomness
without a fixed seed, so two runs give identical files.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from multiprocessing import Pool

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

from art import (agree, etc, flags, gdpr, guide, ingame, menus, numbers,  # noqa: E402
                 option, popup, result, shop, spine_pages, stage)

MODULES = [ingame, numbers, popup, result, menus, option, stage, shop, etc, agree, gdpr,
           guide, flags, spine_pages]


def all_pictures():
    seen = set()
    out = []
    for m in MODULES:
        for name, job in m.pictures():
            if name in seen:
                raise SystemExit("picture listed twice: " + name)
            seen.add(name)
            out.append((name, job))
    return out


def render_one(args):
    name, job, tmp = args
    fn, fargs = job[0], job[1:]
    surf = fn(*fargs)
    png = os.path.join(tmp, name.replace("/", "__") + ".png")
    surf.write_to_png(png)
    dest = os.path.join(ROOT, name)
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    if name.endswith(".png"):
        shutil.copyfile(png, dest)
    elif name.endswith(".webp"):
        subprocess.run(["cwebp", "-quiet", "-lossless", "-z", "9", "-metadata", "none",
                        png, "-o", dest], check=True)
    else:
        raise SystemExit("unknown picture type: " + name)
    return name, png, surf.get_width(), surf.get_height()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--only", default=None)
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--no-sheet", action="store_true")
    ap.add_argument("--keep", default=None, help="keep the intermediate PNGs in this folder")
    a = ap.parse_args()
    pics = all_pictures()
    if a.only:
        pics = [p for p in pics if a.only in p[0]]
    tmp = a.keep or tempfile.mkdtemp(prefix="tess-art-")
    os.makedirs(tmp, exist_ok=True)
    with Pool(a.jobs) as pool:
        done = pool.map(render_one, [(n, j, tmp) for n, j in pics], chunksize=4)
    print("rendered %d pictures" % len(done))
    if not a.no_sheet and not a.only:
        import contact
        contact.make_sheet(done, os.path.join(ROOT, "docs", "art", "contact-sheet.png"))
    if not a.keep:
        shutil.rmtree(tmp)


if __name__ == "__main__":
    main()
