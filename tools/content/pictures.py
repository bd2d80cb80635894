#!/usr/bin/env python3
"""Render every picture of the game into res/ and the contact sheet.

Usage: pictures.py [--only SUBSTRING] [--jobs N] [--no-sheet]

Each art module lists (path, (function, args...)); the function returns a
cairo surface. Pictures are written as lossless WebP through cwebp, or as
PNG where the path says .png. Rendering uses no clock and no randomness
without a fixed seed, so two runs give identical files.

Pictures that carry the game's words (art.common.Word) are drawn in English
into res/<path> and again, for every other text code whose words differ,
into res/<code>/<path>, which the game reads first in that language. Where
each word went is written to words.json beside this script; the content
check (ctest content) holds every word against its box from it.
"""
import argparse
import json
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
from art import common, i18n  # noqa: E402

MODULES = [ingame, numbers, popup, result, menus, option, stage, shop, etc, agree, gdpr,
           guide, flags, spine_pages]
WORDS_FILE = os.path.join(HERE, "words.json")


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


def local_name(name, code):
    """res/<path> of a picture in language `code`: res/<code>/<path>."""
    return name if code == "en" else "res/%s/%s" % (code, name[len("res/"):])


def render_one(args):
    name, job, tmp, code = args
    fn, fargs = job[0], job[1:]
    common.set_language(code)
    common.take_drawn()
    surf = fn(*fargs)
    drawn = common.take_drawn()
    out_name = local_name(name, code)
    png = os.path.join(tmp, out_name.replace("/", "__") + ".png")
    surf.write_to_png(png)
    dest = os.path.join(ROOT, out_name)
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    if name.endswith(".png"):
        shutil.copyfile(png, dest)
    elif name.endswith(".webp"):
        subprocess.run(["cwebp", "-quiet", "-lossless", "-z", "9", "-metadata", "none",
                        png, "-o", dest], check=True)
    else:
        raise SystemExit("unknown picture type: " + name)
    return name, code, out_name, png, surf.get_width(), surf.get_height(), drawn


def differs(drawn, code):
    """Whether the words of an English picture read differently in `code`."""
    return any(i18n.WORDS[d["key"]][code] != i18n.WORDS[d["key"]]["en"] for d in drawn)


def entry(name, code, served, w, h, drawn):
    return {"picture": name, "lang": code, "file": served, "size": [w, h], "words": drawn}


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
    others = [c for c in i18n.TEXT_CODES if c != "en"]
    with Pool(a.jobs) as pool:
        done = pool.map(render_one, [(n, j, tmp, "en") for n, j in pics], chunksize=4)
        jobs = dict(pics)
        english = {d[0]: d for d in done if d[6]}
        second = [(n, jobs[n], tmp, c) for n, d in sorted(english.items()) for c in others
                  if differs(d[6], c)]
        local = pool.map(render_one, second, chunksize=2)
    print("rendered %d pictures, %d of them with words, and %d language copies"
          % (len(done), len(english), len(local)))
    write_words(english, local, partial=bool(a.only))
    if not a.only:
        prune(set(d[2] for d in local), others)
    if not a.no_sheet and not a.only:
        import contact
        contact.make_sheet([d[:1] + d[3:6] for d in done],
                           os.path.join(ROOT, "docs", "art", "contact-sheet.png"))
    if not a.keep:
        shutil.rmtree(tmp)


def write_words(english, local, partial):
    """words.json: for every picture with words and every text code, the file
    the game reads and each word as drawn there (shared English pictures
    repeat the English measurements)."""
    entries = {}
    if partial and os.path.exists(WORDS_FILE):
        with open(WORDS_FILE, encoding="utf-8") as f:
            for e in json.load(f)["pictures"]:
                entries[(e["picture"], e["lang"])] = e
    own = {(d[0], d[1]): d for d in local}
    for name, d in english.items():
        for code in i18n.TEXT_CODES:
            src = own.get((name, code), d)
            entries[(name, code)] = entry(name, code, src[2], src[4], src[5], src[6])
    out = {"about": "Written by tools/content/pictures.py; read by the content check.",
           "languages": i18n.TEXT_CODES,
           "pictures": [entries[k] for k in sorted(entries)]}
    with open(WORDS_FILE, "w", encoding="utf-8", newline="\n") as f:
        json.dump(out, f, ensure_ascii=False, indent=1, sort_keys=True)
        f.write("\n")


def prune(keep, codes):
    """Language copies that no longer differ from English go."""
    for code in codes:
        top = os.path.join(ROOT, "res", code)
        for dirpath, _, files in os.walk(top):
            for fn in files:
                rel = os.path.relpath(os.path.join(dirpath, fn), ROOT).replace(os.sep, "/")
                if rel not in keep:
                    os.remove(os.path.join(dirpath, fn))


if __name__ == "__main__":
    main()
