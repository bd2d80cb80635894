#!/usr/bin/env python3
"""Checks an installed game under PREFIX (a `cmake --install --prefix` tree, or
the usr/ of a .deb unpacked with dpkg -x) without touching the real system: the
files the desktop expects, the metainfo and the desktop entry validated, the
man page covering every flag, --version, and the installed executable run
headless from elsewhere, reaching the main menu on the installed content.

usage: check_installed.py PREFIX VERSION
Exits 77 (a skipped test) when appstreamcli is not installed.
"""
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

APP_ID = "com.plovtek.tessarinth"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAIL:", what)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def main():
    prefix, version = os.path.abspath(sys.argv[1]), sys.argv[2]
    if not shutil.which("appstreamcli"):
        print("appstreamcli not found (package appstream): skipped")
        return 77
    game = os.path.join(prefix, "bin", "tessarinth")
    share = os.path.join(prefix, "share")
    for path in (game, os.path.join(prefix, "bin", "tessarinth-match"),
                 os.path.join(share, "tessarinth", "res", "map", "0500.dat"),
                 os.path.join(share, "tessarinth", "txt", "en.txt"),
                 os.path.join(share, "tessarinth", "fonts", "arial.ttf")):
        check(os.path.isfile(path), "installed: " + path)
    for size in ICON_SIZES:
        icon = os.path.join(share, "icons", "hicolor", "%dx%d" % (size, size), "apps", APP_ID + ".png")
        check(os.path.isfile(icon) and png_size(icon) == (size, size), "icon %dx%d" % (size, size))

    desktop = os.path.join(share, "applications", APP_ID + ".desktop")
    check(os.path.isfile(desktop), "desktop entry installed")
    if shutil.which("desktop-file-validate") and os.path.isfile(desktop):
        p = subprocess.run(["desktop-file-validate", desktop], capture_output=True, text=True)
        check(p.returncode == 0 and not p.stdout.strip(), "desktop-file-validate: " + p.stdout + p.stderr)
    metainfo = os.path.join(share, "metainfo", APP_ID + ".metainfo.xml")
    p = subprocess.run(["appstreamcli", "validate", "--no-net", "--explain", metainfo], capture_output=True, text=True)
    check(p.returncode == 0, "appstreamcli validate: " + p.stdout + p.stderr)
    check(os.path.isfile(metainfo) and 'version="%s"' % version in open(metainfo).read(), "metainfo names " + version)

    # The man page lists every flag of --help.
    man = os.path.join(share, "man", "man6", "tessarinth.6")
    check(os.path.isfile(man), "man page installed")
    p = subprocess.run([game, "--help"], capture_output=True, text=True, timeout=60)
    flags = set(re.findall(r"(--[a-z][a-z-]*)", p.stdout))
    if os.path.isfile(man):
        text = open(man).read().replace("\\-", "-")
        check(not [f for f in flags if f not in text], "man page lacks %s" % sorted(f for f in flags if f not in text))
        check(version in text.splitlines()[0], "man page names " + version)

    p = subprocess.run([game, "--version"], capture_output=True, text=True, timeout=60)
    check(p.returncode == 0 and p.stdout == "tessarinth: version %s\n" % version, "--version: %r" % p.stdout)

    # Headless from another folder, nothing pointing at the sources: the first
    # launch's intro leads to stage 1; a second launch shows the main menu.
    env = {k: v for k, v in os.environ.items() if k not in ("TESS_RESOURCE_DIR", "TESS_SOURCE_DIR")}
    env.update(SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    with tempfile.TemporaryDirectory() as tmp:
        data = os.path.join(tmp, "data")
        os.mkdir(data)
        script = os.path.join(tmp, "menu.script")
        with open(script, "w") as f:
            f.write("wait 2\nscreenshot %s/menu.png\ndump %s/menu.json\nquit\n" % (tmp, tmp))
        args = [game, "--headless", "--data-dir", data, "--clock", "2026-05-01T12:00:00", "--seed", "1"]
        first = subprocess.run(args + ["--frames", "200"], cwd=tmp, env=env, capture_output=True, text=True, timeout=120)
        check(first.returncode == 0, "first launch: %d %s" % (first.returncode, first.stderr[-400:]))
        p = subprocess.run(args + ["--script", script], cwd=tmp, env=env, capture_output=True, text=True, timeout=120)
        check(p.returncode == 0, "second launch: %d %s" % (p.returncode, p.stderr[-400:]))
        try:
            with open(os.path.join(tmp, "menu.json")) as f:
                dump = json.load(f)
            check(dump["scene"] == "MainScene", "the installed game reaches the main menu, got " + dump["scene"])
            check(dump["resource_roots"] == [os.path.join(share, "tessarinth") + "/"],
                  "content from the installed prefix, got %s" % dump["resource_roots"])
            check(dump["missing_resources"] == [], "missing resources: %s" % dump["missing_resources"][:5])
            check(png_size(os.path.join(tmp, "menu.png")) is not None, "the menu was drawn")
        except (OSError, ValueError, KeyError) as e:
            check(False, "no state dump from the installed game (%s): %s" % (e, p.stderr[-400:]))
    print("installed game checks: " + ("ok" if not failures else "%d failed" % len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
