#!/usr/bin/env python3
"""Writes the sample CDN of tools/cdn/site/: the policy document, the
promotion's catalogue and category document, and the pictures of fourteen
fictional apps of the publisher (twelve of them shown in every country), drawn in the game's house style.

    tools/cdn/make_site.py          # needs python3-cairo, python3-gi, cwebp (scripts/deps: TESS_CONTENT_PKGS)

Addresses in the documents start with CDN_BASE; tools/cdn/serve.py puts the
address it really serves at in their place, so the tree works on any port.
Reproducible: no clock, no randomness, cwebp without metadata.
"""
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "content"))

from art.common import (ACCENT, GREEN, INK, PAPER, WHITE, darken, draw_text, flat_body,  # noqa: E402
                        hexagon, lighten, rounded_rect, set_colour, soft_shadow, surface, vgrad)
from art.glyphs import draw_glyph, icon  # noqa: E402
from art.widgets import button, round_button  # noqa: E402

SITE = os.path.join(HERE, "site")
CDN_BASE = "http://cdn.invalid"   # replaced by the serving address
OWN_APP = "com.plovtek.tessarinth"

# The publisher's other games: id, name, colour, glyph. Invented for the sample.
APPS = [
    ("com.plovtek.pebblepath", "Pebble Path", "#3E8FD8", "circle"),
    ("com.plovtek.lumenlines", "Lumen Lines", "#F0A03A", "sun"),
    ("com.plovtek.orbitops", "Orbit Ops", "#8A6BD8", "ring"),
    ("com.plovtek.tidaltiles", "Tidal Tiles", "#2FA7B8", "grid"),
    ("com.plovtek.cinderquest", "Cinder Quest", "#E0605A", "shield"),
    ("com.plovtek.maplemerge", "Maple Merge", "#C97E1E", "hexplus"),
    ("com.plovtek.prismpop", "Prism Pop", "#D0509A", "diamond"),
    ("com.plovtek.nimbusnine", "Nimbus Nine", "#6F8FB8", "moonicon"),
    ("com.plovtek.runerally", "Rune Rally", "#3DAE7A", "star"),
    ("com.plovtek.fjordfisher", "Fjord Fisher", "#2C6FB0", "heart"),
    ("com.plovtek.cobaltcubes", "Cobalt Cubes", "#4A5BC8", "square"),
    ("com.plovtek.petalpush", "Petal Push", "#E58AB0", "gift"),
    ("com.plovtek.quartzquarry", "Quartz Quarry", "#737B8A", "hammer"),
    ("com.plovtek.saffronstack", "Saffron Stack", "#D39A1C", "coinstack"),
]
# Shown to everyone but the US, and only in Korea and Japan: the filters at work.
FILTERS = {"com.plovtek.orbitops": ("all", "US"), "com.plovtek.fjordfisher": ("KR|JP", "empty")}

ICON = 180            # icon pictures
FRAME = (212, 212)    # the frame behind each icon (tall grid: 236 x 229 per cell)


def write_webp(surf, name):
    tmp = tempfile.NamedTemporaryFile(suffix=".png", delete=False)
    tmp.close()
    surf.write_to_png(tmp.name)
    dest = os.path.join(SITE, name)
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    subprocess.run(["cwebp", "-quiet", "-lossless", "-z", "9", "-metadata", "none", tmp.name, "-o", dest],
                   check=True)
    os.unlink(tmp.name)


def write_text(name, text):
    dest = os.path.join(SITE, name)
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    with open(dest, "w", encoding="utf-8") as f:
        f.write(text)


def app_icon(name, colour, glyph_name):
    s, ctx = surface(ICON, ICON)
    pad = 8

    def body(c):
        rounded_rect(c, pad, pad, ICON - 2 * pad, ICON - 2 * pad, 34)
    flat_body(ctx, body, ICON, ICON, colour)
    # A ring of small hexagons behind the glyph, the publisher's mark.
    set_colour(ctx, lighten(colour, 0.25), 0.55)
    for i in range(6):
        a = math.radians(60 * i + 30)
        hexagon(ctx, ICON / 2 + 44 * math.cos(a), ICON / 2 - 22 + 44 * math.sin(a), 13, corner=2)
        ctx.fill()
    # Cell glyphs are shapes; the others are the UI pictograms.
    if glyph_name in ("circle", "star", "triangle", "square", "diamond", "plus", "heart", "ring", "moon"):
        draw_glyph(ctx, glyph_name, ICON / 2, ICON / 2 - 22, 64, WHITE)
    else:
        icon(ctx, glyph_name, ICON / 2, ICON / 2 - 22, 64, WHITE)
    draw_text(ctx, name, ICON / 2, ICON - 56, 22, WHITE, max_width=ICON - 30,
              shadow=(0, 2, darken(colour, 0.5), 0.4))
    return s


def background(w, h):
    s, ctx = surface(w, h)
    ctx.set_source(vgrad(0, h, "#2C3E66", "#17213A"))
    ctx.rectangle(0, 0, w, h)
    ctx.fill()
    # Soft hexagons scattered in a fixed pattern.
    for i in range(40):
        x = (i * 173) % w
        y = (i * 311) % h
        set_colour(ctx, WHITE, 0.035 + 0.02 * (i % 3))
        hexagon(ctx, x, y, 26 + (i * 7) % 40, corner=6)
        ctx.fill()
    head = 150 if h > w else 120
    # Clear of the close button in the top right corner.
    draw_text(ctx, "More games from Plovtek", w / 2 - 30, head / 2 + 10, 42, WHITE,
              shadow=(0, 3, INK, 0.5), max_width=w - 220)
    return s


def frame():
    w, h = FRAME
    s, ctx = surface(w, h)

    def body(c):
        rounded_rect(c, 6, 6, w - 12, h - 12, 30)
    soft_shadow(ctx, body, w, h, blur=8, dy=4, alpha=0.35)
    set_colour(ctx, PAPER, 0.16)
    body(ctx)
    ctx.fill()
    return s


def installed_mark():
    w, h = 140, 36
    s, ctx = surface(w, h)

    def body(c):
        rounded_rect(c, 4, 4, w - 8, h - 8, (h - 8) / 2)
    flat_body(ctx, body, w, h, GREEN, shadow=False)
    icon(ctx, "check", 24, h / 2, 18, WHITE)
    draw_text(ctx, "Installed", 78, h / 2 - 1, 18, WHITE)
    return s


def documents():
    policy = {"version": 20250601, "chkday": 7}
    catalogue = {
        "APPS": {OWN_APP: "puzzle"},
        "CATEGORYS": {"puzzle": CDN_BASE + "/moregame/puzzle.json"},
    }
    for app_id, _, _, _ in APPS:
        catalogue["APPS"][app_id] = "puzzle"
    img = CDN_BASE + "/moregame/img/"
    packages = []
    for app_id, _, _, _ in APPS:
        allow, deny = FILTERS.get(app_id, ("all", "empty"))
        packages.append({"AOS_PACKAGE": app_id, "iOS_APPID": "empty", "AOS_ALLOW_CONTRY_CODE": allow,
                         "AOS_DENY_CONTRY_CODE": deny, "IMG_URL": img + app_id.split(".")[-1]})
    # The game itself is in the list too and is never shown on its own page.
    packages.append({"AOS_PACKAGE": OWN_APP, "AOS_ALLOW_CONTRY_CODE": "all", "AOS_DENY_CONTRY_CODE": "empty",
                     "IMG_URL": img + "tessarinth"})
    category = {
        "DENY_APPID": "empty",
        "RATE": 100,
        "BG_IMG_URL_COL": img + "bg_col",
        "BG_IMG_URL_ROW": img + "bg_row",
        "GOTIT_IMG_URL": img + "installed",
        "ICONBACK_IMG_URL": img + "frame",
        "MORE_IMG_URL": img + "more",
        "START_IMG_URL": img + "start",
        "X_IMG_URL": img + "close",
        "PACKAGE": packages,
    }
    write_text("policy_ver_check/policy.json", json.dumps(policy, indent=2) + "\n")
    write_text("moregame/main.json", json.dumps(catalogue, indent=2) + "\n")
    write_text("moregame/puzzle.json", json.dumps(category, indent=2) + "\n")


PAGE = """<!doctype html>
<html lang="{lang}"><head><meta charset="utf-8"><title>{title}</title></head>
<body style="font-family: sans-serif; max-width: 40em; margin: 2em auto; line-height: 1.5">
<h1>{title}</h1>
<p>{body}</p>
<p><small>A sample page of the local test CDN (tools/cdn). The real pages come from the publisher's web host.</small></p>
</body></html>
"""


def pages():
    write_text("terms/index.html", PAGE.format(lang="ko", title="이용약관 (Terms of service)",
                                              body="Sample terms of service for Tessarinth."))
    write_text("personal/index.html", PAGE.format(lang="ko", title="개인정보 처리방침 (Privacy policy)",
                                                 body="Sample privacy policy for Tessarinth."))
    write_text("GdprServer/aosdesc.html", PAGE.format(lang="en", title="How we use your data",
                                                     body="Sample GDPR information page for Tessarinth."))


def main():
    if os.path.isdir(SITE):
        shutil.rmtree(SITE)
    documents()
    pages()
    for app_id, name, colour, g in APPS:
        write_webp(app_icon(name, colour, g), "moregame/img/%s.webp" % app_id.split(".")[-1])
    write_webp(app_icon("Tessarinth", ACCENT, "hexgrid"), "moregame/img/tessarinth.webp")
    write_webp(background(720, 1280), "moregame/img/bg_col.webp")
    write_webp(background(1280, 720), "moregame/img/bg_row.webp")
    write_webp(frame(), "moregame/img/frame.webp")
    write_webp(installed_mark(), "moregame/img/installed.webp")
    write_webp(button(250, 90, ACCENT, "More games"), "moregame/img/more.webp")
    write_webp(button(250, 90, GREEN, "Start", icon_name="play"), "moregame/img/start.webp")
    write_webp(round_button(84, "#E0605A", "close"), "moregame/img/close.webp")
    total = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(SITE) for f in fs)
    print("tools/cdn/site: %d files, %.0f KiB" % (sum(len(fs) for _, _, fs in os.walk(SITE)), total / 1024))


if __name__ == "__main__":
    main()
