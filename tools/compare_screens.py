#!/usr/bin/env python3
"""Runs the screenshot scripts with two builds and compares the pictures pixel
for pixel, to show that a drawing change keeps the look.

Usage: compare_screens.py BEFORE_BINARY AFTER_BINARY [SCRIPT_NAME ...]

Every tools/screens/*.script (or only the named ones) runs headless with each
binary the way scripts/screenshots runs it (fresh data directory, fixed clock
and seed, the script's "# args:" and "# prepare:" lines). Each screenshot pair
is decoded and compared; a difference prints how many pixels differ and by
how much at most. Exit status 1 when any picture differs. Scripts marked
"# cdn: local" get the sample CDN of tools/cdn/ on 127.0.0.1, as there.
TESS_COMPARE_ARGS adds options to both runs: "--render" draws every frame, so
each screenshot follows drawn frames (what is kept from frame to frame, such
as the picture under an open popup, is then in the screenshots too).
"""
import glob
import os
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def read_png(path):
    """RGBA8 or RGB8 pixels of a non-interlaced PNG, as (width, height, channels, bytes)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s: not a PNG" % path)
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError("%s: only 8-bit RGB(A) non-interlaced PNGs" % path)
            ch = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * ch
    out = bytearray(stride * h)
    prev = bytearray(stride)
    for y in range(h):
        ft = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - ch] if i >= ch else 0
            b = prev[i]
            c = prev[i - ch] if i >= ch else 0
            if ft == 1:
                line[i] = (line[i] + a) & 255
            elif ft == 2:
                line[i] = (line[i] + b) & 255
            elif ft == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 255
            elif ft == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out[y * stride:(y + 1) * stride] = line
        prev = line
    return w, h, ch, bytes(out)


CDN = []   # the sample CDN's address, once started


def cdn_base():
    """Serves tools/cdn/ on 127.0.0.1 for the scripts that ask for it ("# cdn: local")."""
    if not CDN:
        p = subprocess.Popen([sys.executable, os.path.join(ROOT, "tools/cdn/serve.py"), "--parent", str(os.getpid())],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        CDN.append(p.stdout.readline().strip())
    return CDN[0]


def script_args(script):
    args, prep, cdn = [], None, False
    for line in open(script):
        if line.startswith("# args: ") and not args:
            args = line[len("# args: "):].split()
        if line.startswith("# prepare: ") and prep is None:
            prep = line[len("# prepare: "):].strip()
        cdn = cdn or line.startswith("# cdn: local")
    if cdn:
        base = cdn_base()
        args = ["--cdn", base, "--policy-host", base, "--gdpr-host", base, "--ip-check", base + "/ipcheck"] + \
            [a.replace("@CDN@", base) for a in args]
    return args, prep


# More options for both runs, e.g. TESS_COMPARE_ARGS=--render draws every
# frame, so a screenshot follows drawn frames (pictures kept between frames).
EXTRA_ARGS = os.environ.get("TESS_COMPARE_ARGS", "").split()


def run(binary, script, data, out_dir):
    args, _ = script_args(script)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    subprocess.run([binary, "--headless", "--data-dir", data, "--clock", "2026-05-01T12:00:00", "--seed", "7"]
                   + args + EXTRA_ARGS + ["--script", script], cwd=out_dir, env=env, check=True,
                   stdout=subprocess.DEVNULL)


def shots(binary, script, out_dir):
    with tempfile.TemporaryDirectory() as data:
        _, prep = script_args(script)
        if prep:
            with tempfile.TemporaryDirectory() as scratch:
                run(binary, os.path.join(ROOT, "tools/screens", prep + ".script"), data, scratch)
        run(binary, script, data, out_dir)


def main():
    if len(sys.argv) < 3 or sys.argv[1].startswith("-"):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    before, after = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    names = sys.argv[3:]
    scripts = sorted(glob.glob(os.path.join(ROOT, "tools/screens/*.script")))
    if names:
        scripts = [s for s in scripts if os.path.basename(s)[:-7] in names]
    differ = 0
    for script in scripts:
        with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
            shots(before, script, a)
            shots(after, script, b)
            for png in sorted(os.listdir(a)):
                if not png.endswith(".png"):
                    continue
                wa, ha, ca, pa = read_png(os.path.join(a, png))
                wb, hb, cb, pb = read_png(os.path.join(b, png))
                if (wa, ha, ca) != (wb, hb, cb):
                    print("%s: sizes differ" % png)
                    differ += 1
                    continue
                diff = [i // ca for i in range(len(pa)) if pa[i] != pb[i]]
                if not diff:
                    print("%s: identical" % png)
                    continue
                worst = max(abs(pa[i] - pb[i]) for i in range(len(pa)))
                print("%s: %d pixels differ, by at most %d" % (png, len(set(diff)), worst))
                differ += 1
    sys.exit(1 if differ else 0)


if __name__ == "__main__":
    main()
