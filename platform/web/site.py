#!/usr/bin/env python3
"""Writes the web app's files beside the built module (docs/WEB.md).

The page, its script and manifest are copied; the icons are drawn; the game's
fonts are copied as web fonts (the CJK face cut down to the characters of the
game's texts, so the page does not carry 20 MB of it); the service worker
gets the list of every file and a version made from their contents.
"""
import argparse
import hashlib
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import zlib

PAGE_FILES = ["index.html", "shell.js", "manifest.webmanifest"]
MODULE_FILES = ["tessarinth.js", "tessarinth.wasm", "tessarinth.data"]

# (CSS family, weight, fontconfig pattern): the desktop's label families.
SYSTEM_FONTS = [
    ("Noto Sans", "400", "Noto Sans:style=Regular"),
    ("Noto Sans", "700", "Noto Sans:style=Bold"),
    ("Noto Sans CJK JP", "400", "Noto Sans CJK JP:style=Regular"),
    ("Noto Sans CJK JP", "700", "Noto Sans CJK JP:style=Bold"),
    ("Noto Sans Devanagari", "400", "Noto Sans Devanagari:style=Regular"),
    ("Noto Sans Devanagari", "700", "Noto Sans Devanagari:style=Bold"),
    ("Noto Sans Thai", "400", "Noto Sans Thai:style=Regular"),
    ("Noto Sans Thai", "700", "Noto Sans Thai:style=Bold"),
]
# The repository's own faces: a label naming "fonts/arial.ttf" uses "tess-arial".
REPO_FONT_FAMILIES = {"DejaVuSans.ttf": "DejaVu Sans"}


def fc_match(pattern):
    try:
        out = subprocess.run(["fc-match", "-f", "%{file}\n%{family}\n%{style}", pattern],
                             capture_output=True, text=True, check=True).stdout.split("\n")
    except (OSError, subprocess.CalledProcessError):
        return None
    want_family = pattern.split(":")[0]
    want_style = pattern.split("style=")[-1]
    if len(out) < 3 or want_family not in out[1].split(",") or want_style not in out[2]:
        return None
    return out[0]


def text_characters(source):
    chars = set(chr(c) for c in range(0x20, 0x7f))
    txt = os.path.join(source, "txt")
    for name in sorted(os.listdir(txt)):
        with open(os.path.join(txt, name), encoding="utf-8", errors="replace") as f:
            chars.update(f.read())
    # Hangul letters for names typed on a Korean phone, and the common marks.
    chars.update(chr(c) for c in range(0x3130, 0x3190))
    chars.update(chr(c) for c in range(0x3000, 0x3040))
    chars.update(chr(c) for c in range(0xff00, 0xfff0))
    return "".join(sorted(c for c in chars if c.isprintable()))


def subset_cjk(path, family, out_path, chars):
    from fontTools import subset
    from fontTools.ttLib import TTCollection, TTFont
    if path.endswith(".ttc"):
        fonts = TTCollection(path).fonts
        font = next((f for f in fonts if family in [n.toUnicode() for n in f["name"].names if n.nameID == 1]),
                    fonts[0])
    else:
        font = TTFont(path)
    opts = subset.Options()
    opts.layout_features = ["*"]
    opts.name_IDs = ["*"]
    opts.notdef_outline = True
    sub = subset.Subsetter(opts)
    sub.populate(text=chars)
    sub.subset(font)
    font.save(out_path)


def write_fonts(source, out):
    fonts_out = os.path.join(out, "fonts")
    os.makedirs(fonts_out, exist_ok=True)
    listing = []
    chars = None
    for family, weight, pattern in SYSTEM_FONTS:
        path = fc_match(pattern)
        if not path:
            print("site.py: no %s on this machine; the browser's own font stands in" % pattern, file=sys.stderr)
            continue
        base = family.replace(" ", "") + "-" + weight
        if "CJK" in family:
            name = base + ".otf"
            dest = os.path.join(fonts_out, name)
            stamp = dest + ".src"
            key = "%s %d" % (path, os.path.getmtime(path))
            if chars is None:
                chars = text_characters(source)
            key += " " + hashlib.sha256(chars.encode()).hexdigest()[:16]
            if not (os.path.exists(dest) and os.path.exists(stamp) and open(stamp).read() == key):
                subset_cjk(path, family, dest, chars)
                with open(stamp, "w") as f:
                    f.write(key)
        else:
            name = base + os.path.splitext(path)[1]
            shutil.copyfile(path, os.path.join(fonts_out, name))
        listing.append({"family": family, "weight": weight, "file": name})
    for name in sorted(os.listdir(os.path.join(source, "fonts"))):
        if not name.lower().endswith((".ttf", ".otf")):
            continue
        shutil.copyfile(os.path.join(source, "fonts", name), os.path.join(fonts_out, name))
        family = REPO_FONT_FAMILIES.get(name, "tess-" + os.path.splitext(name)[0])
        listing.append({"family": family, "weight": "400", "file": name})
    with open(os.path.join(fonts_out, "fonts.json"), "w") as f:
        json.dump(listing, f, indent=1)
    return ["fonts/fonts.json"] + ["fonts/" + e["file"] for e in listing]


# --- icons: seven hexagons, drawn here so the build needs no picture tools -------
COLORS = [(235, 87, 87), (242, 153, 74), (242, 201, 76), (111, 207, 151), (86, 204, 242), (47, 128, 237),
          (155, 81, 224)]


def hex_inside(px, py, cx, cy, r):
    # A flat-topped hexagon of circumradius r.
    x, y = abs(px - cx), abs(py - cy)
    return y <= r * math.sqrt(3) / 2 and x * math.sqrt(3) / 2 + y / 2 <= r * math.sqrt(3) / 2


def draw_icon(size, maskable):
    bg = (27, 31, 58)
    scale = 0.30 if maskable else 0.38   # a maskable icon keeps its art in the middle 80 %
    r = size * scale / 2.2
    c = size / 2
    centres = [(c, c)]
    for k in range(6):
        a = math.radians(30 + 60 * k)
        centres.append((c + math.cos(a) * r * math.sqrt(3) * 1.04, c + math.sin(a) * r * math.sqrt(3) * 1.04))
    rows = []
    sub = [(0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)]
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            acc = [0, 0, 0]
            for sx, sy in sub:
                px, py = x + sx, y + sy
                col = bg
                for i, (hx, hy) in enumerate(centres):
                    if abs(px - hx) <= r and abs(py - hy) <= r and hex_inside(px, py, hx, hy, r * 0.94):
                        col = COLORS[i]
                        break
                acc[0] += col[0]
                acc[1] += col[1]
                acc[2] += col[2]
            row += bytes([acc[0] // 4, acc[1] // 4, acc[2] // 4, 255])
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_icons(out):
    icons = os.path.join(out, "icons")
    os.makedirs(icons, exist_ok=True)
    me = os.path.getmtime(__file__)
    names = []
    for name, size, maskable in [("icon-192.png", 192, False), ("icon-512.png", 512, False),
                                 ("maskable-512.png", 512, True)]:
        path = os.path.join(icons, name)
        if not os.path.exists(path) or os.path.getmtime(path) < me:
            with open(path, "wb") as f:
                f.write(draw_icon(size, maskable))
        names.append("icons/" + name)
    return names


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    page = os.path.join(a.source, "platform", "web", "page")
    os.makedirs(a.out, exist_ok=True)
    for name in PAGE_FILES:
        shutil.copyfile(os.path.join(page, name), os.path.join(a.out, name))
    files = PAGE_FILES + [f for f in MODULE_FILES if os.path.exists(os.path.join(a.out, f))]
    files += write_icons(a.out)
    files += write_fonts(a.source, a.out)
    digest = hashlib.sha256()
    for f in files:
        digest.update(f.encode())
        with open(os.path.join(a.out, f), "rb") as fh:
            digest.update(hashlib.sha256(fh.read()).digest())
    with open(os.path.join(page, "sw.js")) as f:
        sw = f.read()
    sw = sw.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(["./"] + files))
    with open(os.path.join(a.out, "sw.js"), "w") as f:
        f.write(sw)


if __name__ == "__main__":
    main()
