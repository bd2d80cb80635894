"""Country flags for the two-player panel (res/flag/<CODE>.webp), one per
ISO 3166-1 alpha-2 code in upper case plus "none".

These are simplified: stripes, crosses, discs, stars and triangles at
small size, enough to tell the flags apart at 80 by 52. Territories without
a flag of their own at this size show their sovereign's flag, as the
flag itself does officially for most of them.

Coordinates in the designs are fractions of the flag's width (x) and
height (y, from the top); radii and band widths are fractions of the height.
"""
import math

import cairo

from .common import circle, rgb, rounded_rect, star_points, surface

FW, FH = 80, 52

# colours
R = "#D52B1E"
W = "#FFFFFF"
B = "#0A3D91"
NAVY = "#012169"
LB = "#4BA3E3"
SKY = "#6CACE4"
G = "#128A3E"
Y = "#FCD116"
K = "#1A1A1A"
O = "#F08A24"
DR = "#8D1B3D"
GOLDC = "#D4A017"
CRIM = "#C8102E"


# --- design helpers ------------------------------------------------------

def H(*cols, w=None):
    return [("h", list(cols), w)]


def V(*cols, w=None):
    return [("v", list(cols), w)]


def bg(c):
    return [("bg", c)]


def star(cx, cy, r, c, n=5, rot=-90):
    return [("star", cx, cy, r, c, n, rot)]


def disc(cx, cy, r, c):
    return [("disc", cx, cy, r, c)]


def rect(x0, y0, x1, y1, c):
    return [("rect", x0, y0, x1, y1, c)]


def poly(pts, c):
    return [("poly", pts, c)]


def hoist_tri(c, depth=0.4):
    return poly([(0, 0), (depth, 0.5), (0, 1)], c)


def crescent(cx, cy, r, c, off=0.28, r2=0.82, angle=0):
    return [("crescent", cx, cy, r, c, off, r2, angle)]


def nordic(bgc, crossc, inner=None, w=0.22, wi=0.11):
    out = bg(bgc) + [("cross", 0.36, 0.5, w, crossc)]
    if inner:
        out += [("cross", 0.36, 0.5, wi, inner)]
    return out


def uk(x0=0, y0=0, x1=1, y1=1):
    return [("uk", x0, y0, x1, y1)]


def ensign(c=NAVY, badge=None, stars=None):
    out = bg(c) + uk(0, 0, 0.5, 0.5)
    if badge:
        out += disc(0.74, 0.5, 0.2, badge)
    if stars:
        out += stars
    return out


def french():
    return V("#0055A4", W, "#EF4135")


def diag(c, width, up=True):
    return [("diag", c, width, up)]


def stripes(n, c1, c2, y0=0, y1=1, x0=0, x1=1):
    return [("stripes", n, c1, c2, y0, y1, x0, x1)]


def cross(cx, cy, w, c):
    return [("cross", cx, cy, w, c)]


def saltire(w, c):
    return [("saltire", w, c)]


def ring(cx, cy, r, w, c):
    return [("ring", cx, cy, r, w, c)]


def sun(cx, cy, r, c, rays=12, ray_len=1.6):
    return [("sun", cx, cy, r, c, rays, ray_len)]


def serrate(x, n, c):
    return [("serrate", x, n, c)]


def clip(pts, ops):
    return [("clip", pts, ops)]


def southern_cross(c=W, x=0.75, s=1.0, r=0.06):
    pts = [(x, 0.22), (x - 0.1 * s, 0.48), (x + 0.1 * s, 0.42), (x, 0.78), (x + 0.05 * s, 0.58)]
    out = []
    for i, (px, py) in enumerate(pts):
        out += star(px, py, r if i < 4 else r * 0.6, c, 7 if i < 4 else 5)
    return out


US = (stripes(13, "#B22234", W) + rect(0, 0, 0.4, 7 / 13, "#3C3B6E") +
      [("dots", 0.02, 0.04, 0.38, 0.5, 5, 4, W)])
NORWAY = nordic("#BA0C2F", W, "#00205B", 0.24, 0.12)
AUSTRALIA = ensign(NAVY, stars=star(0.25, 0.75, 0.12, W, 7) + southern_cross(W, 0.76))

DESIGNS = {
    "ad": V("#10069F", "#FEDD00", "#D50032") + disc(0.5, 0.5, 0.14, "#C7A34A"),
    "ae": H("#00732F", W, K) + rect(0, 0, 0.25, 1, "#FF0000"),
    "af": V(K, "#BE0000", "#007A36") + ring(0.5, 0.5, 0.17, 0.05, W),
    "ag": bg("#CE1126") + poly([(0, 0), (1, 0), (0.5, 1)], K) +
          clip([(0, 0), (1, 0), (0.5, 1)], rect(0, 0.42, 1, 0.62, "#0072C6") + rect(0, 0.62, 1, 1, W) +
               sun(0.5, 0.42, 0.13, "#FCD116", 12, 1.7)),
    "ai": ensign(NAVY, badge=W),
    "al": bg("#E41E20") + [("eagle", 0.5, 0.5, 0.36, K)],
    "am": H("#D90012", "#0033A0", "#F2A800"),
    "ao": H("#CC092F", K) + ring(0.5, 0.5, 0.2, 0.06, "#FFCB00") + star(0.55, 0.42, 0.08, "#FFCB00"),
    "aq": bg("#3A7DCE") + [("blob", 0.5, 0.5, 0.3, W)],
    "ar": H(SKY, W, SKY) + sun(0.5, 0.5, 0.09, "#F6B40E", 12, 1.7),
    "as": bg("#002B7F") + poly([(1, 0), (0, 0.5), (1, 1)], "#BF0A30") +
          poly([(1, 0.1), (0.15, 0.5), (1, 0.9)], W) + [("eagle", 0.72, 0.5, 0.22, "#8B5A2B")],
    "at": H("#C8102E", W, "#C8102E"),
    "au": AUSTRALIA,
    "aw": bg("#418FDE") + rect(0, 0.64, 1, 0.7, "#FBE122") + rect(0, 0.76, 1, 0.82, "#FBE122") +
          star(0.17, 0.28, 0.16, W, 4, -90) + star(0.17, 0.28, 0.12, "#EF3340", 4, -90),
    "ax": nordic("#0064AD", "#FFD300", "#DA0E15"),
    "az": H("#00B5E2", "#EF3340", "#509E2F") + crescent(0.47, 0.5, 0.15, W) + star(0.57, 0.5, 0.06, W, 8),
    "ba": bg("#002395") + poly([(0.27, 0), (0.8, 0), (0.8, 1)], "#FECB00") +
          [("starline", 0.2, 0.0, 0.73, 1.0, 7, 0.05, W)],
    "bb": V("#00267F", "#FFC726", "#00267F") + [("trident", 0.5, 0.5, 0.4, K)],
    "bd": bg("#006A4E") + disc(0.45, 0.5, 0.3, "#F42A41"),
    "be": V(K, "#FDDA24", "#EF3340"),
    "bf": H("#EF2B2D", "#009E49") + star(0.5, 0.5, 0.16, "#FCD116"),
    "bg": H(W, "#00966E", "#D62612"),
    "bh": bg("#CE1126") + serrate(0.3, 5, W),
    "bi": bg(W) + poly([(0, 0), (1, 0), (0.5, 0.5)], "#CE1126") + poly([(0, 1), (1, 1), (0.5, 0.5)], "#CE1126") +
          poly([(0, 0), (0.5, 0.5), (0, 1)], "#1EB53A") + poly([(1, 0), (0.5, 0.5), (1, 1)], "#1EB53A") +
          saltire(0.14, W) + disc(0.5, 0.5, 0.28, W) + star(0.5, 0.38, 0.07, "#CE1126", 6) +
          star(0.43, 0.58, 0.07, "#CE1126", 6) + star(0.57, 0.58, 0.07, "#CE1126", 6),
    "bj": H("#FCD116", "#E8112D") + rect(0, 0, 0.4, 1, "#008751"),
    "bl": french(),
    "bm": bg("#CF142B") + uk(0, 0, 0.5, 0.5) + disc(0.74, 0.52, 0.2, W),
    "bn": bg("#F7E017") + [("band", 0, 0.22, 1, 0.62, 0.14, W), ("band", 0, 0.38, 1, 0.78, 0.14, K)] +
          disc(0.5, 0.5, 0.17, "#CF1126"),
    "bo": H("#DA291C", "#F4E400", "#007934"),
    "bq": bg(W) + poly([(0, 0), (0.55, 0), (0, 0.75)], "#FCD116") + poly([(1, 1), (0.35, 1), (1, 0.2)], "#012A87") +
          star(0.3, 0.32, 0.1, "#DC171D", 6),
    "br": bg("#009C3B") + poly([(0.5, 0.1), (0.92, 0.5), (0.5, 0.9), (0.08, 0.5)], "#FFDF00") +
          disc(0.5, 0.5, 0.24, "#002776") + [("band", 0.32, 0.44, 0.68, 0.5, 0.05, W)],
    "bs": H("#00778B", "#FFC72C", "#00778B") + hoist_tri(K, 0.42),
    "bt": poly([(0, 0), (1, 0), (0, 1)], "#FFD520") + poly([(1, 0), (1, 1), (0, 1)], "#FF4E12") +
          [("band", 0.22, 0.7, 0.78, 0.3, 0.13, W)],
    "bv": NORWAY,
    "bw": bg("#75AADB") + rect(0, 0.38, 1, 0.62, W) + rect(0, 0.42, 1, 0.58, K),
    "by": H("#C8313E", "#4AA657", w=[2, 1]) + rect(0, 0, 0.14, 1, W) +
          [("diamonds", 0.07, 6, 0.06, "#C8313E")],
    "bz": bg("#003F87") + rect(0, 0, 1, 0.1, "#CE1126") + rect(0, 0.9, 1, 1, "#CE1126") + disc(0.5, 0.5, 0.28, W) +
          ring(0.5, 0.5, 0.28, 0.03, "#3A7728"),
    "ca": V("#D80621", W, "#D80621", w=[1, 2, 1]) + [("maple", 0.5, 0.52, 0.3, "#D80621")],
    "cc": bg("#008000") + disc(0.35, 0.5, 0.2, "#FFE000") + southern_cross("#FFE000", 0.8, 0.8, 0.05) +
          crescent(0.55, 0.3, 0.09, "#FFE000"),
    "cd": bg("#007FFF") + diag("#F7D618", 0.42) + diag("#CE1021", 0.3) + star(0.16, 0.24, 0.14, "#F7D618"),
    "cf": H("#003082", W, "#289728", "#FFCE00") + rect(0.43, 0, 0.57, 1, "#D21034") + star(0.14, 0.12, 0.09, "#FFCE00"),
    "cg": poly([(0, 0), (0.75, 0), (0, 1)], "#009543") + poly([(1, 0), (1, 1), (0.25, 1)], "#DC241F") +
          [("band", 0.0, 1.0, 1.0, 0.0, 0.34, "#FBDE4A")],
    "ch": bg("#DA291C") + rect(0.44, 0.2, 0.56, 0.8, W) + rect(0.32, 0.41, 0.68, 0.59, W),
    "ci": V("#F77F00", W, "#009E60"),
    "ck": ensign(NAVY) + ring(0.74, 0.5, 0.22, 0.0, W) + [("starring", 0.74, 0.5, 0.24, 15, 0.04, W)],
    "cl": H(W, "#D52B1E") + rect(0, 0, 0.34, 0.5, "#0039A6") + star(0.17, 0.25, 0.12, W),
    "cm": V("#007A5E", "#CE1126", "#FCD116") + star(0.5, 0.5, 0.14, "#FCD116"),
    "cn": bg("#EE1C25") + star(0.17, 0.26, 0.15, "#FFFF00") + star(0.33, 0.1, 0.05, "#FFFF00") +
          star(0.4, 0.2, 0.05, "#FFFF00") + star(0.4, 0.35, 0.05, "#FFFF00") + star(0.33, 0.45, 0.05, "#FFFF00"),
    "co": H("#FCD116", "#003893", "#CE1126", w=[2, 1, 1]),
    "cr": H("#002B7F", W, "#CE1126", W, "#002B7F", w=[1, 1, 2, 1, 1]),
    "cu": stripes(5, "#002A8F", W) + hoist_tri("#CF142B", 0.44) + star(0.15, 0.5, 0.12, W),
    "cv": bg("#003893") + rect(0, 0.5, 1, 0.58, W) + rect(0, 0.58, 1, 0.67, "#CF2027") + rect(0, 0.67, 1, 0.75, W) +
          [("starring", 0.38, 0.62, 0.22, 10, 0.04, "#F7D116")],
    "cw": bg("#002B7F") + rect(0, 0.62, 1, 0.75, "#F9E814") + star(0.12, 0.14, 0.07, W) + star(0.22, 0.3, 0.1, W),
    "cx": poly([(0, 0), (1, 0), (1, 1)], "#1C8A42") + poly([(0, 0), (0, 1), (1, 1)], "#0021AD") +
          disc(0.5, 0.5, 0.18, "#FFC639") + southern_cross(W, 0.2, 0.6, 0.04),
    "cy": bg(W) + [("blob", 0.5, 0.42, 0.2, "#D57800")] +
          [("band", 0.32, 0.78, 0.47, 0.7, 0.05, "#4E5B31"), ("band", 0.68, 0.78, 0.53, 0.7, 0.05, "#4E5B31")],
    "cz": H(W, "#D7141A") + hoist_tri("#11457E", 0.5),
    "de": H(K, "#DD0000", "#FFCE00"),
    "dj": H("#6AB2E7", "#12AD2B") + hoist_tri(W, 0.45) + star(0.15, 0.5, 0.1, "#D7141A"),
    "dk": nordic("#C8102E", W, None, 0.16),
    "dm": bg("#006B3F") + cross(0.5, 0.5, 0.2, "#FCD116") + cross(0.5, 0.5, 0.13, K) + cross(0.5, 0.5, 0.06, W) +
          disc(0.5, 0.5, 0.2, "#D41C30"),
    "do": rect(0, 0, 0.5, 0.5, "#002D62") + rect(0.5, 0, 1, 0.5, "#CE1126") + rect(0, 0.5, 0.5, 1, "#CE1126") +
          rect(0.5, 0.5, 1, 1, "#002D62") + cross(0.5, 0.5, 0.16, W) + disc(0.5, 0.5, 0.07, "#2E7D32"),
    "dz": V("#006233", W) + crescent(0.5, 0.5, 0.26, "#D21034", 0.3, 0.8) + star(0.59, 0.5, 0.1, "#D21034"),
    "ec": H("#FFDD00", "#034EA2", "#ED1C24", w=[2, 1, 1]) + disc(0.5, 0.5, 0.14, "#6F4E37"),
    "ee": H("#0072CE", K, W),
    "eg": H("#CE1126", W, K) + [("eagle", 0.5, 0.5, 0.2, "#C09300")],
    "eh": H(K, W, "#007A3D") + hoist_tri("#C4111B", 0.45) + crescent(0.55, 0.5, 0.12, "#C4111B") +
          star(0.6, 0.5, 0.05, "#C4111B"),
    "er": poly([(0, 0), (1, 0), (1, 0.5), (0, 0)], "#4CA64C") + poly([(0, 1), (1, 1), (1, 0.5)], "#418FDE") +
          poly([(0, 0), (1, 0.5), (0, 1)], "#EA0437") + ring(0.22, 0.5, 0.18, 0.05, "#FFC726"),
    "es": H("#AA151B", "#F1BF00", "#AA151B", w=[1, 2, 1]) + rect(0.24, 0.36, 0.34, 0.64, "#AA151B"),
    "et": H("#078930", "#FCDD09", "#DA121A") + disc(0.5, 0.5, 0.24, "#0F47AF") + star(0.5, 0.5, 0.16, "#FCDD09"),
    "fi": nordic(W, "#002F6C", None, 0.2),
    "fj": ensign("#68BFE5", badge=W),
    "fk": ensign(NAVY, badge="#6CACE4"),
    "fm": bg("#75B2DD") + star(0.5, 0.22, 0.1, W) + star(0.5, 0.78, 0.1, W) + star(0.35, 0.5, 0.1, W) +
          star(0.65, 0.5, 0.1, W),
    "fo": nordic(W, "#0065BD", "#ED2939", 0.26, 0.12),
    "fr": french(),
    "ga": H("#009E60", "#FCD116", "#3A75C4"),
    "gb": uk(),
    "gd": bg("#CE1126") + clip([(0.1, 0.15), (0.9, 0.15), (0.9, 0.85), (0.1, 0.85)],
                               poly([(0.1, 0.15), (0.9, 0.15), (0.5, 0.5)], "#FCD116") +
                               poly([(0.1, 0.85), (0.9, 0.85), (0.5, 0.5)], "#FCD116") +
                               poly([(0.1, 0.15), (0.5, 0.5), (0.1, 0.85)], "#007A5E") +
                               poly([(0.9, 0.15), (0.5, 0.5), (0.9, 0.85)], "#007A5E")) +
          disc(0.5, 0.5, 0.12, "#CE1126") + star(0.5, 0.5, 0.07, "#FCD116") +
          star(0.3, 0.075, 0.05, "#FCD116") + star(0.5, 0.075, 0.05, "#FCD116") + star(0.7, 0.075, 0.05, "#FCD116") +
          star(0.3, 0.925, 0.05, "#FCD116") + star(0.5, 0.925, 0.05, "#FCD116") + star(0.7, 0.925, 0.05, "#FCD116"),
    "ge": bg(W) + cross(0.5, 0.5, 0.2, "#FF0000") +
          [("smallcross", x, y, 0.1, "#FF0000") for x, y in ((0.22, 0.22), (0.78, 0.22), (0.22, 0.78), (0.78, 0.78))],
    "gf": french(),
    "gg": bg(W) + cross(0.5, 0.5, 0.24, "#E8112D") + cross(0.5, 0.5, 0.1, "#F9DD16"),
    "gh": H("#CE1126", "#FCD116", "#006B3F") + star(0.5, 0.5, 0.16, K),
    "gi": H(W, "#DA000C", w=[2, 1]) + rect(0.4, 0.3, 0.6, 0.62, "#DA000C"),
    "gl": H(W, "#C8102E") + [("halfdisc", 0.37, 0.5, 0.3, "#C8102E", W)],
    "gm": H("#CE1126", W, "#0C1C8C", W, "#3A7728", w=[6, 1, 4, 1, 6]),
    "gn": V("#CE1126", "#FCD116", "#009460"),
    "gp": french(),
    "gq": H("#3E9A00", W, "#E32118") + hoist_tri("#0073CE", 0.3) + disc(0.55, 0.5, 0.1, "#7F7F7F"),
    "gr": stripes(9, "#0D5EAF", W) + rect(0, 0, 0.37, 5 / 9, "#0D5EAF") +
          [("subcross", 0, 0, 0.37, 5 / 9, 1 / 9, W)],
    "gs": ensign(NAVY, badge="#6CACE4"),
    "gt": V("#4997D0", W, "#4997D0") + ring(0.5, 0.5, 0.14, 0.04, "#4C8C2B"),
    "gu": bg("#C62139") + rect(0.04, 0.06, 0.96, 0.94, "#00297B") + [("oval", 0.5, 0.5, 0.18, 0.3, "#6DB6E3")],
    "gw": H("#FCD116", "#009E49") + rect(0, 0, 0.33, 1, "#CE1126") + star(0.165, 0.5, 0.13, K),
    "gy": bg("#009E49") + poly([(0, 0), (1, 0.5), (0, 1)], W) + poly([(0, 0.05), (0.95, 0.5), (0, 0.95)], "#FCD116") +
          poly([(0, 0), (0.5, 0.5), (0, 1)], K) + poly([(0, 0.07), (0.44, 0.5), (0, 0.93)], "#CE1126"),
    "hk": bg("#DE2910") + [("bauhinia", 0.5, 0.5, 0.3, W)],
    "hm": AUSTRALIA,
    "hn": H("#0073CF", W, "#0073CF") + star(0.5, 0.5, 0.06, "#0073CF") + star(0.38, 0.42, 0.06, "#0073CF") +
          star(0.62, 0.42, 0.06, "#0073CF") + star(0.38, 0.58, 0.06, "#0073CF") + star(0.62, 0.58, 0.06, "#0073CF"),
    "hr": H("#FF0000", W, "#171796") + [("checker", 0.42, 0.3, 0.58, 0.66, 5, "#FF0000", W)],
    "ht": H("#00209F", "#D21034") + rect(0.38, 0.34, 0.62, 0.66, W) + disc(0.5, 0.5, 0.1, "#016A16"),
    "hu": H("#CD2A3E", W, "#436F4D"),
    "id": H("#FF0000", W),
    "ie": V("#169B62", W, "#FF883E"),
    "il": bg(W) + rect(0, 0.1, 1, 0.24, "#0038B8") + rect(0, 0.76, 1, 0.9, "#0038B8") +
          [("hexagram", 0.5, 0.5, 0.2, 0.035, "#0038B8")],
    "im": bg("#CF142B") + [("triskele", 0.5, 0.5, 0.3, W)],
    "in": H("#FF9933", W, "#138808") + [("wheel", 0.5, 0.5, 0.13, "#000080")],
    "io": stripes(11, W, "#0B2A5C", 0.0, 1.0) + uk(0, 0, 0.5, 0.5),
    "iq": H("#CE1126", W, K) + [("script", 0.5, 0.5, 0.26, "#007A3D")],
    "ir": H("#239F40", W, "#DA0000") + [("tulip", 0.5, 0.5, 0.12, "#DA0000")],
    "is": nordic("#02529C", W, "#DC1E35", 0.24, 0.12),
    "it": V("#009246", W, "#CE2B37"),
    "je": bg(W) + saltire(0.13, "#DF112D") + [("shield", 0.5, 0.26, 0.14, "#DF112D")],
    "jm": bg("#009B3A") + poly([(0, 0), (0.5, 0.5), (0, 1)], K) + poly([(1, 0), (0.5, 0.5), (1, 1)], K) +
          saltire(0.16, "#FED100"),
    "jo": H(K, W, "#007A3D") + hoist_tri("#CE1126", 0.5) + star(0.17, 0.5, 0.09, W, 7),
    "jp": bg(W) + disc(0.5, 0.5, 0.3, "#BC002D"),
    "ke": H(K, W, "#BB0000", W, "#006600", w=[6, 1, 6, 1, 6]) + [("oval", 0.5, 0.5, 0.13, 0.38, "#BB0000")] +
          [("oval", 0.5, 0.5, 0.05, 0.3, K)],
    "kg": bg("#E8112D") + sun(0.5, 0.5, 0.18, "#FFEF00", 20, 1.6) + disc(0.5, 0.5, 0.13, "#E8112D") +
          disc(0.5, 0.5, 0.1, "#FFEF00"),
    "kh": H("#032EA1", "#E00025", "#032EA1", w=[1, 2, 1]) + [("temple", 0.5, 0.5, 0.22, W)],
    "ki": H("#CE1126", "#003F87", w=[1, 1]) + [("waves", 0.5, 0.75, 3, W)] + sun(0.5, 0.42, 0.1, "#FCD116", 12, 1.7),
    "km": H("#FFC61E", W, "#CE1126", "#3A75C4") + hoist_tri("#3D8E33", 0.45) + crescent(0.14, 0.5, 0.16, W) +
          [("starcol", 0.2, 0.32, 0.68, 4, 0.04, W)],
    "kn": poly([(0, 0), (1, 0), (0, 1)], "#009E49") + poly([(1, 0), (1, 1), (0, 1)], "#CE1126") +
          [("band", 0.0, 1.0, 1.0, 0.0, 0.36, "#FCD116"), ("band", 0.0, 1.0, 1.0, 0.0, 0.26, K)] +
          star(0.38, 0.62, 0.08, W) + star(0.62, 0.38, 0.08, W),
    "kp": H("#024FA2", W, "#ED1C27", W, "#024FA2", w=[6, 1, 17, 1, 6]) + disc(0.32, 0.5, 0.2, W) +
          star(0.32, 0.5, 0.19, "#ED1C27"),
    "kr": bg(W) + [("taegeuk", 0.5, 0.5, 0.25)] +
          [("trigram", x, y, a) for x, y, a in ((0.22, 0.23, 56), (0.78, 0.23, -56), (0.22, 0.77, -56),
                                                (0.78, 0.77, 56))],
    "kw": H("#007A3D", W, "#CE1126") + poly([(0, 0), (0.25, 0.33), (0.25, 0.67), (0, 1)], K),
    "ky": ensign(NAVY, badge=W),
    "kz": bg("#00AFCA") + sun(0.52, 0.42, 0.12, "#FEC50C", 24, 1.5) + [("eagle", 0.52, 0.66, 0.14, "#FEC50C")] +
          rect(0.05, 0.08, 0.09, 0.92, "#FEC50C"),
    "la": H("#CE1126", "#002868", "#CE1126", w=[1, 2, 1]) + disc(0.5, 0.5, 0.2, W),
    "lb": H("#ED1C24", W, "#ED1C24", w=[1, 2, 1]) + [("cedar", 0.5, 0.5, 0.22, "#00A651")],
    "lc": bg("#65CFFF") + poly([(0.5, 0.12), (0.72, 0.9), (0.28, 0.9)], W) + poly([(0.5, 0.2), (0.68, 0.9), (0.32, 0.9)], K) +
          poly([(0.5, 0.5), (0.72, 0.9), (0.28, 0.9)], "#FCD116"),
    "li": H("#002B7F", "#CE1126") + [("crown", 0.25, 0.25, 0.14, "#FFD83D")],
    "lk": bg("#FFBE29") + rect(0.04, 0.06, 0.14, 0.94, "#00534E") + rect(0.14, 0.06, 0.24, 0.94, "#EB7400") +
          rect(0.27, 0.06, 0.96, 0.94, "#8D153A") + [("lion", 0.6, 0.5, 0.22, "#FFBE29")],
    "lr": stripes(11, "#BF0A30", W) + rect(0, 0, 0.3, 5 / 11, "#002868") + star(0.15, 0.23, 0.12, W),
    "ls": H("#00209F", W, "#009543", w=[3, 4, 3]) + [("hat", 0.5, 0.5, 0.16, K)],
    "lt": H("#FDB913", "#006A44", "#C1272D"),
    "lu": H("#ED2939", W, "#00A1DE"),
    "lv": H("#9E3039", W, "#9E3039", w=[2, 1, 2]),
    "ly": H("#E70013", K, "#239E46", w=[1, 2, 1]) + crescent(0.48, 0.5, 0.13, W) + star(0.55, 0.5, 0.06, W),
    "ma": bg("#C1272D") + [("pentagram", 0.5, 0.5, 0.22, 0.04, "#006233")],
    "mc": H("#CE1126", W),
    "md": V("#0046AE", "#FFD200", "#CC092F") + [("shield", 0.5, 0.5, 0.16, "#B07E3F")],
    "me": bg("#D3AE3B") + rect(0.04, 0.06, 0.96, 0.94, "#C40308") + [("eagle", 0.5, 0.5, 0.28, "#D3AE3B")],
    "mf": french(),
    "mg": H("#FC3D32", "#007E3A") + rect(0, 0, 0.33, 1, W),
    "mh": bg("#003893") + [("band", 0.0, 1.0, 1.0, 0.15, 0.1, "#DD7500"), ("band", 0.0, 1.0, 1.0, 0.3, 0.1, W)] +
          star(0.2, 0.25, 0.15, W, 12),
    "mk": bg("#CE2028") + [("mkrays", 0.5, 0.5, "#F9D616")] + disc(0.5, 0.5, 0.16, "#F9D616") +
          disc(0.5, 0.5, 0.13, "#CE2028") + disc(0.5, 0.5, 0.11, "#F9D616"),
    "ml": V("#14B53A", "#FCD116", "#CE1126"),
    "mm": H("#FECB00", "#34B233", "#EA2839") + star(0.5, 0.54, 0.33, W),
    "mn": V("#C4272F", "#015197", "#C4272F") + [("soyombo", 0.165, 0.5, 0.3, "#F9CF02")],
    "mo": bg("#00785E") + [("lotus", 0.5, 0.58, 0.22, W)] + star(0.5, 0.2, 0.08, "#FBD116") +
          star(0.36, 0.28, 0.05, "#FBD116") + star(0.64, 0.28, 0.05, "#FBD116") +
          star(0.42, 0.23, 0.05, "#FBD116") + star(0.58, 0.23, 0.05, "#FBD116"),
    "mp": bg("#0071BC") + ring(0.5, 0.5, 0.3, 0.06, "#F0A84B") + [("oval", 0.5, 0.5, 0.08, 0.24, "#9A9A9A")] +
          star(0.5, 0.45, 0.1, W),
    "mq": french(),
    "mr": bg("#006233") + rect(0, 0, 1, 0.15, "#D01C1F") + rect(0, 0.85, 1, 1, "#D01C1F") +
          crescent(0.5, 0.45, 0.22, "#FFC400", 0.3, 0.8, 90) + star(0.5, 0.38, 0.08, "#FFC400"),
    "ms": ensign(NAVY, badge="#6CACE4"),
    "mt": V(W, "#CF142B") + [("smallcross", 0.12, 0.18, 0.12, "#A0A0A0")],
    "mu": H("#EA2839", "#1A206D", "#FFD500", "#00A551"),
    "mv": bg("#D21034") + rect(0.17, 0.25, 0.83, 0.75, "#007E3A") + crescent(0.52, 0.5, 0.17, W, 0.3, 0.8, 0),
    "mw": H(K, "#CE1126", "#339E35") + sun(0.5, 0.26, 0.1, "#CE1126", 31, 1.8),
    "mx": V("#006847", W, "#CE1126") + disc(0.5, 0.5, 0.14, "#8C6239"),
    "my": stripes(14, "#CC0001", W) + rect(0, 0, 0.5, 8 / 14, "#010066") + crescent(0.17, 0.29, 0.18, "#FFCC00") +
          star(0.32, 0.29, 0.13, "#FFCC00", 14),
    "mz": H("#007168", K, "#FCE100", w=[5, 5, 5]) + rect(0, 0.31, 1, 0.35, W) + rect(0, 0.65, 1, 0.69, W) +
          hoist_tri("#D21034", 0.45) + star(0.14, 0.5, 0.12, "#FCE100"),
    "na": poly([(0, 0), (0.85, 0), (0, 1)], "#003580") + poly([(1, 0), (1, 1), (0.15, 1)], "#009543") +
          [("band", 0.0, 1.0, 1.0, 0.0, 0.36, W), ("band", 0.0, 1.0, 1.0, 0.0, 0.27, "#D21034")] +
          sun(0.2, 0.25, 0.09, "#FFCE00", 12, 1.8),
    "nc": H("#0035AD", "#ED4135", "#009543") + disc(0.38, 0.5, 0.3, "#FAE600") + ring(0.38, 0.5, 0.3, 0.03, K) +
          rect(0.36, 0.28, 0.4, 0.72, K),
    "ne": H("#E05206", W, "#0DB02B") + disc(0.5, 0.5, 0.12, "#E05206"),
    "nf": V("#007934", W, "#007934", w=[7, 9, 7]) + [("cedar", 0.5, 0.5, 0.3, "#007934")],
    "ng": V("#008751", W, "#008751"),
    "ni": H("#0067C6", W, "#0067C6") + poly([(0.5, 0.4), (0.57, 0.58), (0.43, 0.58)], "#C8A800"),
    "nl": H("#AE1C28", W, "#21468B"),
    "no": NORWAY,
    "np": [("nepal",)],
    "nr": bg("#002B7F") + rect(0, 0.46, 1, 0.54, "#FFC61E") + star(0.25, 0.72, 0.1, W, 12),
    "nu": bg("#FCD116") + uk(0, 0, 0.5, 0.5) + disc(0.25, 0.25, 0.09, "#012169") + star(0.25, 0.25, 0.07, "#FCD116"),
    "nz": ensign(NAVY, stars=[x for p in ((0.75, 0.22, 0.08), (0.66, 0.45, 0.08), (0.86, 0.42, 0.07), (0.75, 0.78, 0.09))
                              for x in star(p[0], p[1], p[2] + 0.03, W) + star(p[0], p[1], p[2], "#C8102E")]),
    "om": H(W, "#DB161B", "#008000") + rect(0, 0, 0.3, 1, "#DB161B") + [("smallcross", 0.12, 0.17, 0.1, W)],
    "pa": rect(0, 0, 0.5, 0.5, W) + rect(0.5, 0, 1, 0.5, "#DA121A") + rect(0, 0.5, 0.5, 1, "#072357") +
          rect(0.5, 0.5, 1, 1, W) + star(0.25, 0.25, 0.12, "#072357") + star(0.75, 0.75, 0.12, "#DA121A"),
    "pe": V("#D91023", W, "#D91023"),
    "pf": H("#CE1126", W, "#CE1126", w=[1, 2, 1]) + disc(0.5, 0.5, 0.17, "#FF9C00") +
          rect(0.4, 0.52, 0.6, 0.62, "#083D9C"),
    "pg": poly([(0, 0), (1, 0), (1, 1)], "#CE1126") + poly([(0, 0), (0, 1), (1, 1)], K) +
          [("bird", 0.7, 0.32, 0.18, "#FCD116")] + southern_cross(W, 0.26, 0.7, 0.05),
    "ph": H("#0038A8", "#CE1126") + hoist_tri(W, 0.45) + sun(0.15, 0.5, 0.08, "#FCD116", 8, 1.9) +
          star(0.05, 0.12, 0.05, "#FCD116") + star(0.05, 0.88, 0.05, "#FCD116") + star(0.35, 0.5, 0.05, "#FCD116"),
    "pk": bg("#01411C") + rect(0, 0, 0.25, 1, W) + crescent(0.63, 0.5, 0.3, W, 0.25, 0.85, -45) +
          star(0.72, 0.38, 0.1, W),
    "pl": H(W, "#DC143C"),
    "pm": french(),
    "pn": ensign(NAVY, badge="#6CACE4"),
    "pr": stripes(5, "#ED0000", W) + hoist_tri("#0050F0", 0.45) + star(0.15, 0.5, 0.13, W),
    "ps": H(K, W, "#009736") + hoist_tri("#EE2A35", 0.4),
    "pt": V("#046A38", "#DA291C", w=[2, 3]) + disc(0.4, 0.5, 0.2, "#FFE900") + disc(0.4, 0.5, 0.13, "#DA291C") +
          rect(0.36, 0.38, 0.44, 0.62, W),
    "pw": bg("#0099FF") + disc(0.45, 0.5, 0.3, "#FFDE00"),
    "py": H("#D52B1E", W, "#0038A8") + ring(0.5, 0.5, 0.12, 0.03, "#6C8C3C"),
    "qa": bg("#8D1B3D") + serrate(0.36, 9, W),
    "re": french(),
    "ro": V("#002B7F", "#FCD116", "#CE1126"),
    "rs": H("#C6363C", "#0C4076", W) + [("shield", 0.33, 0.47, 0.2, "#C6363C")] + cross(0.33, 0.47, 0.0, W) +
          [("smallcross", 0.33, 0.47, 0.12, W)],
    "ru": H(W, "#0039A6", "#D52B1E"),
    "rw": H("#00A1DE", "#FAD201", "#20603D", w=[2, 1, 1]) + sun(0.82, 0.28, 0.09, "#FAD201", 24, 1.6),
    "sa": bg("#006C35") + [("script", 0.5, 0.42, 0.3, W)] + rect(0.28, 0.68, 0.72, 0.72, W),
    "sb": poly([(0, 0), (1, 0), (0, 1)], "#0051BA") + poly([(1, 0), (1, 1), (0, 1)], "#215B33") +
          [("band", 0.0, 1.0, 1.0, 0.0, 0.08, "#FCD116")] +
          [x for p in ((0.1, 0.15), (0.3, 0.15), (0.2, 0.3), (0.1, 0.45), (0.3, 0.45)) for x in star(p[0], p[1], 0.07, W)],
    "sc": [("fan", ["#003F87", "#FCD856", "#D62828", W, "#007A3D"])],
    "sd": H("#D21034", W, K) + hoist_tri("#007229", 0.4),
    "se": nordic("#006AA7", "#FECC00", None, 0.2),
    "sg": H("#EF3340", W) + crescent(0.17, 0.26, 0.16, W, 0.3, 0.85) +
          [("starring", 0.26, 0.26, 0.09, 5, 0.035, W)],
    "sh": ensign(NAVY, badge="#6CACE4"),
    "si": H(W, "#0000FF", "#FF0000") + [("shield", 0.27, 0.36, 0.15, "#0000FF")],
    "sj": NORWAY,
    "sk": H(W, "#0B4EA2", "#EE1C25") + [("shield", 0.33, 0.5, 0.22, W)] + [("shield", 0.33, 0.5, 0.19, "#EE1C25")] +
          [("smallcross", 0.33, 0.45, 0.12, W)],
    "sl": H("#1EB53A", W, "#0072C6"),
    "sm": H(W, "#5EB6E4") + [("shield", 0.5, 0.5, 0.16, "#E2B54A")],
    "sn": V("#00853F", "#FDEF42", "#E31B23") + star(0.5, 0.5, 0.14, "#00853F"),
    "so": bg("#4189DD") + star(0.5, 0.5, 0.24, W),
    "sr": H("#377E3F", W, "#B40A2D", W, "#377E3F", w=[2, 1, 4, 1, 2]) + star(0.5, 0.5, 0.16, "#ECC81D"),
    "ss": H(K, W, "#DA121A", W, "#078930", w=[6, 1, 6, 1, 6]) + hoist_tri("#0F47AF", 0.4) + star(0.13, 0.5, 0.1, "#FCDD09"),
    "st": H("#12AD2B", "#FFCE00", "#12AD2B", w=[2, 3, 2]) + hoist_tri("#D21034", 0.3) + star(0.48, 0.5, 0.09, K) +
          star(0.7, 0.5, 0.09, K),
    "sv": H("#0F47AF", W, "#0F47AF") + ring(0.5, 0.5, 0.12, 0.03, "#D4A017"),
    "sx": H("#DC171D", "#012A87") + hoist_tri(W, 0.45) + disc(0.17, 0.5, 0.1, "#F9D90F"),
    "sy": H("#CE1126", W, K) + star(0.36, 0.5, 0.1, "#007A3D") + star(0.64, 0.5, 0.1, "#007A3D"),
    "sz": H("#3E5EB9", "#FFD900", "#B10C0C", "#FFD900", "#3E5EB9", w=[3, 1, 6, 1, 3]) +
          [("oval", 0.5, 0.5, 0.36, 0.17, W)] + clip([(0.5, 0), (1, 0), (1, 1), (0.5, 1)],
                                                      [("oval", 0.5, 0.5, 0.36, 0.17, K)]),
    "tc": ensign(NAVY, badge="#FCD116"),
    "td": V("#002664", "#FECB00", "#C60C30"),
    "tf": bg("#002395") + rect(0.02, 0.03, 0.38, 0.38, W) + rect(0.02, 0.03, 0.14, 0.38, "#0055A4") +
          rect(0.26, 0.03, 0.38, 0.38, "#EF4135") + star(0.65, 0.62, 0.06, W) + star(0.78, 0.5, 0.06, W) +
          star(0.8, 0.74, 0.06, W) + star(0.58, 0.82, 0.06, W) + star(0.7, 0.9, 0.05, W),
    "tg": stripes(5, "#006A4E", "#FFCE00") + rect(0, 0, 0.4, 0.6, "#D21034") + star(0.2, 0.3, 0.17, W),
    "th": H("#A51931", W, "#2D2A4A", W, "#A51931", w=[1, 1, 2, 1, 1]),
    "tj": H("#CC0000", W, "#006600", w=[2, 3, 2]) + [("crown", 0.5, 0.48, 0.11, "#F8C300")],
    "tk": bg("#00247D") + [("canoe", 0.5, 0.7, 0.3, "#FED100")] + southern_cross(W, 0.2, 0.6, 0.04),
    "tl": bg("#DC241F") + poly([(0, 0), (0.5, 0.5), (0, 1)], "#FFC726") + poly([(0, 0), (0.33, 0.5), (0, 1)], K) +
          star(0.11, 0.5, 0.1, W),
    "tm": bg("#00843D") + rect(0.14, 0, 0.3, 1, "#D22630") + crescent(0.43, 0.22, 0.12, W) +
          [("starcol", 0.5, 0.14, 0.34, 3, 0.03, W)],
    "tn": bg("#E70013") + disc(0.5, 0.5, 0.25, W) + crescent(0.5, 0.5, 0.19, "#E70013", 0.25, 0.82) +
          star(0.54, 0.5, 0.1, "#E70013"),
    "to": bg("#C10000") + rect(0, 0, 0.42, 0.5, W) + rect(0.17, 0.08, 0.25, 0.42, "#C10000") +
          rect(0.08, 0.21, 0.34, 0.29, "#C10000"),
    "tr": bg("#E30A17") + crescent(0.4, 0.5, 0.25, W, 0.25, 0.8) + star(0.55, 0.5, 0.11, W),
    "tt": bg("#CE1126") + [("band", 0.0, 0.0, 1.0, 1.0, 0.45, W), ("band", 0.0, 0.0, 1.0, 1.0, 0.33, K)],
    "tv": ensign("#00B0F0") + [x for p in ((0.6, 0.7), (0.7, 0.55), (0.8, 0.75), (0.9, 0.3), (0.65, 0.35),
                                           (0.85, 0.52), (0.72, 0.85), (0.92, 0.85), (0.55, 0.9))
                               for x in star(p[0], p[1], 0.05, "#FFD700")],
    "tw": bg("#FE0000") + rect(0, 0, 0.5, 0.5, "#000095") + sun(0.25, 0.25, 0.09, W, 12, 1.7) +
          disc(0.25, 0.25, 0.085, "#000095") + disc(0.25, 0.25, 0.07, W),
    "tz": poly([(0, 0), (1, 0), (0, 1)], "#1EB53A") + poly([(1, 0), (1, 1), (0, 1)], "#00A3DD") +
          [("band", 0.0, 1.0, 1.0, 0.0, 0.38, "#FCD116"), ("band", 0.0, 1.0, 1.0, 0.0, 0.28, K)],
    "ua": H("#0057B7", "#FFD700"),
    "ug": H(K, "#FCDC04", "#D90000", K, "#FCDC04", "#D90000") + disc(0.5, 0.5, 0.2, W) +
          [("bird", 0.5, 0.5, 0.14, "#9C9C9C")],
    "um": US,
    "us": US,
    "uy": stripes(9, W, "#0038A8") + rect(0, 0, 0.37, 5 / 9, W) + sun(0.185, 0.28, 0.08, "#FCD116", 16, 1.7),
    "uz": H("#0099B5", W, "#1EB53A") + rect(0, 0.32, 1, 0.35, "#CE1126") + rect(0, 0.65, 1, 0.68, "#CE1126") +
          crescent(0.15, 0.16, 0.11, W) + [("starcol", 0.3, 0.08, 0.24, 3, 0.03, W)],
    "va": V("#FFE000", W) + [("keys", 0.75, 0.5, 0.22, "#C0A060")],
    "vc": V("#0072C6", "#FCD116", "#009E60", w=[1, 2, 1]) +
          [x for p in ((0.4, 0.38), (0.6, 0.38), (0.5, 0.62)) for x in poly(
              [(p[0], p[1] - 0.14), (p[0] + 0.06, p[1]), (p[0], p[1] + 0.14), (p[0] - 0.06, p[1])], "#009E60")],
    "ve": H("#FFCC00", "#00247D", "#CF142B") + [("stararc", 0.5, 0.62, 0.3, 8, 0.045, W)],
    "vg": ensign(NAVY, badge="#00843D"),
    "vi": bg(W) + [("eagle", 0.5, 0.5, 0.3, "#F4C300")] + rect(0.12, 0.35, 0.2, 0.65, "#0053A5") +
          rect(0.82, 0.35, 0.88, 0.65, "#0053A5"),
    "vn": bg("#DA251D") + star(0.5, 0.5, 0.3, "#FFFF00"),
    "vu": H("#D21034", "#009543") + poly([(0, 0), (0.45, 0.5), (0, 1)], "#FDCE12") +
          poly([(0, 0.08), (0.39, 0.5), (0, 0.92)], K) + rect(0.39, 0.44, 1, 0.56, "#FDCE12") +
          rect(0.39, 0.47, 1, 0.53, K),
    "wf": bg("#ED2939") + rect(0, 0, 0.38, 0.38, W) + rect(0, 0, 0.126, 0.38, "#0055A4") +
          rect(0.253, 0, 0.38, 0.38, "#ED2939") + [("saltirebox", 0.68, 0.6, 0.14, W)],
    "ws": bg("#CE1126") + rect(0, 0, 0.5, 0.5, "#002B7F") + star(0.25, 0.12, 0.06, W) + star(0.15, 0.27, 0.06, W) +
          star(0.35, 0.24, 0.06, W) + star(0.25, 0.4, 0.07, W) + star(0.3, 0.3, 0.035, W),
    "ye": H("#CE1126", W, K),
    "yt": french(),
    "za": [("za",)],
    "zm": bg("#198A00") + rect(0.7, 0.33, 0.8, 1, "#DE2010") + rect(0.8, 0.33, 0.9, 1, K) +
          rect(0.9, 0.33, 1, 1, "#EF7D00") + [("bird", 0.85, 0.18, 0.12, "#EF7D00")],
    "zw": H("#319208", "#FFD200", "#DE2010", K, "#DE2010", "#FFD200", "#319208") +
          poly([(0, 0), (0.48, 0.5), (0, 1)], K) + poly([(0, 0.04), (0.44, 0.5), (0, 0.96)], W) +
          star(0.14, 0.5, 0.14, "#DE2010") + [("bird", 0.15, 0.5, 0.09, "#FFD200")],
}

ISO_CODES = """ad ae af ag ai al am ao aq ar as at au aw ax az ba bb bd be bf bg bh bi bj bl bm bn bo bq br bs
bt bv bw by bz ca cc cd cf cg ch ci ck cl cm cn co cr cu cv cw cx cy cz de dj dk dm do dz ec ee eg eh er es et
fi fj fk fm fo fr ga gb gd ge gf gg gh gi gl gm gn gp gq gr gs gt gu gw gy hk hm hn hr ht hu id ie il im in io
iq ir is it je jm jo jp ke kg kh ki km kn kp kr kw ky kz la lb lc li lk lr ls lt lu lv ly ma mc md me mf mg mh
mk ml mm mn mo mp mq mr ms mt mu mv mw mx my mz na nc ne nf ng ni nl no np nr nu nz om pa pe pf pg ph pk pl pm
pn pr ps pt pw py qa re ro rs ru rw sa sb sc sd se sg sh si sj sk sl sm sn so sr ss st sv sx sy sz tc td tf tg
th tj tk tl tm tn to tr tt tv tw tz ua ug um us uy uz va vc ve vg vi vn vu wf ws ye yt za zm zw""".split()


# --- renderer ------------------------------------------------------------

def _P(x, y):
    return x * FW, y * FH


def _path_poly(ctx, pts):
    ctx.move_to(*_P(*pts[0]))
    for p in pts[1:]:
        ctx.line_to(*_P(*p))
    ctx.close_path()


def _fill(ctx, c):
    ctx.set_source_rgba(*rgb(c))
    ctx.fill()


def _uk(ctx, x0, y0, x1, y1):
    X0, Y0 = _P(x0, y0)
    X1, Y1 = _P(x1, y1)
    w, h = X1 - X0, Y1 - Y0
    ctx.save()
    ctx.rectangle(X0, Y0, w, h)
    ctx.clip()
    ctx.rectangle(X0, Y0, w, h)
    _fill(ctx, "#012169")
    ctx.set_line_cap(cairo.LINE_CAP_BUTT)
    t = h / 5.0
    for (a, b) in (((X0, Y0), (X1, Y1)), ((X1, Y0), (X0, Y1))):
        ctx.move_to(*a)
        ctx.line_to(*b)
        ctx.set_line_width(t)
        ctx.set_source_rgba(*rgb(W))
        ctx.stroke()
        ctx.move_to(*a)
        ctx.line_to(*b)
        ctx.set_line_width(t * 0.4)
        ctx.set_source_rgba(*rgb("#C8102E"))
        ctx.stroke()
    cx, cy = X0 + w / 2, Y0 + h / 2
    ctx.rectangle(X0, cy - t * 0.85, w, t * 1.7)
    ctx.rectangle(cx - t * 0.85, Y0, t * 1.7, h)
    _fill(ctx, W)
    ctx.rectangle(X0, cy - t * 0.5, w, t)
    ctx.rectangle(cx - t * 0.5, Y0, t, h)
    _fill(ctx, "#C8102E")
    ctx.restore()


def _star(ctx, cx, cy, r, c, n=5, rot=-90, inner=None):
    X, Y = _P(cx, cy)
    rr = r * FH
    if inner is None:
        inner = 0.382 if n == 5 else (0.5 if n > 5 else 0.4)
    pts = star_points(X, Y, rr, rr * inner, n, rot)
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()
    _fill(ctx, c)


def _band(ctx, x0, y0, x1, y1, wdt, c):
    ctx.move_to(*_P(x0, y0))
    ctx.line_to(*_P(x1, y1))
    ctx.set_line_width(wdt * FH)
    ctx.set_line_cap(cairo.LINE_CAP_BUTT)
    ctx.set_source_rgba(*rgb(c))
    ctx.stroke()


def run(ctx, ops):
    for op in ops:
        kind = op[0]
        if kind == "bg":
            ctx.rectangle(0, 0, FW, FH)
            _fill(ctx, op[1])
        elif kind in ("h", "v"):
            cols, wts = op[1], op[2] or [1] * len(op[1])
            tot = float(sum(wts))
            pos = 0.0
            for c, wt in zip(cols, wts):
                if kind == "h":
                    ctx.rectangle(0, pos / tot * FH, FW, wt / tot * FH + 0.6)
                else:
                    ctx.rectangle(pos / tot * FW, 0, wt / tot * FW + 0.6, FH)
                _fill(ctx, c)
                pos += wt
        elif kind == "stripes":
            n, c1, c2, y0, y1, x0, x1 = op[1:]
            for i in range(n):
                ya = y0 + (y1 - y0) * i / n
                ctx.rectangle(x0 * FW, ya * FH, (x1 - x0) * FW, (y1 - y0) * FH / n + 0.6)
                _fill(ctx, c1 if i % 2 == 0 else c2)
        elif kind == "rect":
            x0, y0, x1, y1, c = op[1:]
            ctx.rectangle(x0 * FW, y0 * FH, (x1 - x0) * FW, (y1 - y0) * FH)
            _fill(ctx, c)
        elif kind == "poly":
            _path_poly(ctx, op[1])
            _fill(ctx, op[2])
        elif kind == "disc":
            cx, cy, r, c = op[1:]
            circle(ctx, cx * FW, cy * FH, r * FH)
            _fill(ctx, c)
        elif kind == "ring":
            cx, cy, r, w, c = op[1:]
            if w <= 0:
                continue
            circle(ctx, cx * FW, cy * FH, r * FH)
            ctx.set_line_width(w * FH)
            ctx.set_source_rgba(*rgb(c))
            ctx.stroke()
        elif kind == "star":
            _star(ctx, *op[1:])
        elif kind == "cross":
            cx, cy, w, c = op[1:]
            if w <= 0:
                continue
            ctx.rectangle(cx * FW - w * FH / 2, 0, w * FH, FH)
            ctx.rectangle(0, cy * FH - w * FH / 2, FW, w * FH)
            _fill(ctx, c)
        elif kind == "smallcross":
            cx, cy, s, c = op[1:]
            X, Y, S = cx * FW, cy * FH, s * FH
            ctx.rectangle(X - S * 0.18, Y - S / 2, S * 0.36, S)
            ctx.rectangle(X - S / 2, Y - S * 0.18, S, S * 0.36)
            _fill(ctx, c)
        elif kind == "saltire":
            w, c = op[1:]
            for a, b in (((0, 0), (1, 1)), ((1, 0), (0, 1))):
                _band(ctx, a[0], a[1], b[0], b[1], w, c)
        elif kind == "saltirebox":
            cx, cy, s, c = op[1:]
            X, Y, S = cx * FW, cy * FH, s * FH
            for a, b in (((-1, -1), (1, 1)), ((1, -1), (-1, 1))):
                ctx.move_to(X + a[0] * S, Y + a[1] * S)
                ctx.line_to(X + b[0] * S, Y + b[1] * S)
            ctx.set_line_width(S * 0.45)
            ctx.set_source_rgba(*rgb(c))
            ctx.stroke()
        elif kind == "band":
            _band(ctx, *op[1:])
        elif kind == "diag":
            c, w, up = op[1:]
            if up:
                _band(ctx, 0, 1, 1, 0, w, c)
            else:
                _band(ctx, 0, 0, 1, 1, w, c)
        elif kind == "crescent":
            cx, cy, r, c, off, r2, ang = op[1:]
            X, Y, Rr = cx * FW, cy * FH, r * FH
            a = math.radians(ang)
            ctx.push_group()
            circle(ctx, X, Y, Rr)
            _fill(ctx, c)
            ctx.set_operator(cairo.OPERATOR_CLEAR)
            circle(ctx, X + math.cos(a) * Rr * off, Y - math.sin(a) * Rr * off, Rr * r2)
            ctx.fill()
            ctx.set_operator(cairo.OPERATOR_OVER)
            ctx.pop_group_to_source()
            ctx.paint()
        elif kind == "uk":
            _uk(ctx, *op[1:])
        elif kind == "clip":
            ctx.save()
            _path_poly(ctx, op[1])
            ctx.clip()
            run(ctx, op[2])
            ctx.restore()
        elif kind == "sun":
            cx, cy, r, c, rays, rl = op[1:]
            X, Y, Rr = cx * FW, cy * FH, r * FH
            for i in range(rays):
                a = 2 * math.pi * i / rays
                a1, a2 = a - math.pi / rays * 0.6, a + math.pi / rays * 0.6
                ctx.move_to(X + math.cos(a1) * Rr * 0.9, Y + math.sin(a1) * Rr * 0.9)
                ctx.line_to(X + math.cos(a) * Rr * rl, Y + math.sin(a) * Rr * rl)
                ctx.line_to(X + math.cos(a2) * Rr * 0.9, Y + math.sin(a2) * Rr * 0.9)
                ctx.close_path()
            circle(ctx, X, Y, Rr)
            _fill(ctx, c)
        elif kind == "serrate":
            x, n, c = op[1:]
            pts = [(0, 0), (x - 0.08, 0)]
            for i in range(n):
                y0 = i / n
                pts.append((x + 0.07, y0 + 0.5 / n))
                pts.append((x - 0.08, y0 + 1.0 / n))
            pts.append((0, 1))
            _path_poly(ctx, pts)
            _fill(ctx, c)
        elif kind == "dots":
            x0, y0, x1, y1, nx, ny, c = op[1:]
            for j in range(ny):
                for i in range(nx + (1 if j % 2 == 0 else 0)):
                    off = 0 if j % 2 == 0 else 0.5
                    x = x0 + (x1 - x0) * (i + off) / nx
                    y = y0 + (y1 - y0) * j / max(1, ny - 1)
                    circle(ctx, x * FW, y * FH, 1.1)
                    _fill(ctx, c)
        elif kind == "starring":
            cx, cy, r, n, sr, c = op[1:]
            for i in range(n):
                a = 2 * math.pi * i / n - math.pi / 2
                _star(ctx, cx + math.cos(a) * r * FH / FW, cy + math.sin(a) * r, sr, c)
        elif kind == "starline":
            x0, y0, x1, y1, n, sr, c = op[1:]
            for i in range(n):
                t = (i + 0.5) / n
                _star(ctx, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, sr, c)
        elif kind == "stararc":
            cx, cy, r, n, sr, c = op[1:]
            for i in range(n):
                a = math.radians(200 + 140 * i / (n - 1))
                _star(ctx, cx + math.cos(a) * r * FH / FW * 1.0, cy + math.sin(a) * r, sr, c)
        elif kind == "starcol":
            x, y0, y1, n, sr, c = op[1:]
            for i in range(n):
                _star(ctx, x, y0 + (y1 - y0) * i / max(1, n - 1), sr, c)
        elif kind == "subcross":
            x0, y0, x1, y1, w, c = op[1:]
            cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
            ctx.rectangle(cx * FW - w * FH / 2, y0 * FH, w * FH, (y1 - y0) * FH)
            ctx.rectangle(x0 * FW, cy * FH - w * FH / 2, (x1 - x0) * FW, w * FH)
            _fill(ctx, c)
        elif kind == "halfdisc":
            cx, cy, r, top, bottom = op[1:]
            X, Y, Rr = cx * FW, cy * FH, r * FH
            ctx.move_to(X - Rr, Y)
            ctx.arc(X, Y, Rr, math.pi, 2 * math.pi)
            ctx.close_path()
            _fill(ctx, top)
            ctx.move_to(X + Rr, Y)
            ctx.arc(X, Y, Rr, 0, math.pi)
            ctx.close_path()
            _fill(ctx, bottom)
        elif kind == "oval":
            cx, cy, rx, ry, c = op[1:]
            ctx.save()
            ctx.translate(cx * FW, cy * FH)
            ctx.scale(rx * FH, ry * FH)
            circle(ctx, 0, 0, 1)
            ctx.restore()
            _fill(ctx, c)
        elif kind == "hexagram":
            cx, cy, r, w, c = op[1:]
            X, Y, Rr = cx * FW, cy * FH, r * FH
            for rot in (-90, 90):
                pts = [(X + Rr * math.cos(math.radians(rot + 120 * i)), Y + Rr * math.sin(math.radians(rot + 120 * i)))
                       for i in range(3)]
                ctx.move_to(*pts[0])
                for p in pts[1:]:
                    ctx.line_to(*p)
                ctx.close_path()
            ctx.set_line_width(w * FH)
            ctx.set_source_rgba(*rgb(c))
            ctx.stroke()
        elif kind == "pentagram":
            cx, cy, r, w, c = op[1:]
            X, Y, Rr = cx * FW, cy * FH, r * FH
            pts = [(X + Rr * math.cos(math.radians(-90 + 144 * i)), Y + Rr * math.sin(math.radians(-90 + 144 * i)))
                   for i in range(5)]
            ctx.move_to(*pts[0])
            for p in pts[1:]:
                ctx.line_to(*p)
            ctx.close_path()
            ctx.set_line_width(w * FH)
            ctx.set_line_join(cairo.LINE_JOIN_MITER)
            ctx.set_source_rgba(*rgb(c))
            ctx.stroke()
        elif kind == "wheel":
            cx, cy, r, c = op[1:]
            X, Y, Rr = cx * FW, cy * FH, r * FH
            circle(ctx, X, Y, Rr)
            ctx.set_line_width(1.2)
            ctx.set_source_rgba(*rgb(c))
            ctx.stroke()
            for i in range(12):
                a = math.pi * i / 12
                ctx.move_to(X - math.cos(a) * Rr, Y - math.sin(a) * Rr)
                ctx.line_to(X + math.cos(a) * Rr, Y + math.sin(a) * Rr)
            ctx.set_line_width(0.5)
            ctx.stroke()
        elif kind == "maple":
            cx, cy, s, c = op[1:]
            X, Y, S = cx * FW, cy * FH, s * FH
            pts = [(0, -1.0), (0.16, -0.68), (0.36, -0.76), (0.3, -0.3), (0.62, -0.56), (0.58, -0.4),
                   (0.9, -0.44), (0.8, -0.18), (0.95, -0.1), (0.56, 0.22), (0.62, 0.4), (0.06, 0.34),
                   (0.07, 0.85), (-0.07, 0.85), (-0.06, 0.34), (-0.62, 0.4), (-0.56, 0.22), (-0.95, -0.1),
                   (-0.8, -0.18), (-0.9, -0.44), (-0.58, -0.4), (-0.62, -0.56), (-0.3, -0.3), (-0.36, -0.76),
                   (-0.16, -0.68)]
            ctx.move_to(X + pts[0][0] * S, Y + pts[0][1] * S)
            for p in pts[1:]:
                ctx.line_to(X + p[0] * S, Y + p[1] * S)
            ctx.close_path()
            _fill(ctx, c)
        elif kind == "taegeuk":
            cx, cy, r = op[1:]
            X, Y, Rr = cx * FW, cy * FH, r * FH
            ctx.save()
            ctx.translate(X, Y)
            ctx.rotate(math.radians(34))
            circle(ctx, 0, 0, Rr)
            _fill(ctx, "#0047A0")
            ctx.move_to(-Rr, 0)
            ctx.arc(0, 0, Rr, math.pi, 2 * math.pi)
            ctx.arc_negative(Rr / 2, 0, Rr / 2, 0, math.pi)
            ctx.arc(-Rr / 2, 0, Rr / 2, 0, math.pi)
            ctx.close_path()
            _fill(ctx, "#CD2E3A")
            ctx.restore()
        elif kind == "trigram":
            cx, cy, a = op[1:]
            ctx.save()
            ctx.translate(cx * FW, cy * FH)
            ctx.rotate(math.radians(a))
            for i in range(3):
                ctx.rectangle(-1.3 + (i - 1) * 2.4, -4.5, 1.5, 9)
            _fill(ctx, K)
            ctx.restore()
        elif kind == "fan":
            cols = op[1]
            n = len(cols)
            corners = [(0, 0), (1 / 3.0, 0), (2 / 3.0, 0), (1, 0), (1, 0.5), (1, 1)]
            for i, c in enumerate(cols):
                _path_poly(ctx, [(0, 1), corners[i], corners[i + 1]])
                _fill(ctx, c)
        elif kind == "nepal":
            ctx.rectangle(0, 0, FW, FH)
            _fill(ctx, W)
            pts = [(0.18, 0.02), (0.78, 0.5), (0.4, 0.5), (0.78, 0.98), (0.18, 0.98)]
            _path_poly(ctx, pts)
            ctx.set_line_width(3.2)
            ctx.set_source_rgba(*rgb("#003893"))
            ctx.set_line_join(cairo.LINE_JOIN_MITER)
            ctx.stroke_preserve()
            _fill(ctx, "#DC143C")
            circle(ctx, 0.35 * FW, 0.34 * FH, 4.0)
            _fill(ctx, W)
            _star(ctx, 0.35, 0.76, 0.1, W, 12)
        elif kind == "za":
            run(ctx, H("#E03C31", W, "#001489"))
            _path_poly(ctx, [(0, 0), (0.42, 0.5), (0, 1)])
            _fill(ctx, "#FFB81C")
            _path_poly(ctx, [(0, 0.1), (0.34, 0.5), (0, 0.9)])
            _fill(ctx, K)
            ctx.move_to(0, -0.02 * FH)
            ctx.line_to(0.42 * FW, 0.5 * FH)
            ctx.line_to(FW, 0.5 * FH)
            ctx.move_to(0, 1.02 * FH)
            ctx.line_to(0.42 * FW, 0.5 * FH)
            ctx.set_line_width(0.2 * FH)
            ctx.set_source_rgba(*rgb(W))
            ctx.set_line_join(cairo.LINE_JOIN_MITER)
            ctx.stroke_preserve()
            ctx.set_line_width(0.12 * FH)
            ctx.set_source_rgba(*rgb("#007749"))
            ctx.stroke()
            _path_poly(ctx, [(0, 0.1), (0.3, 0.5), (0, 0.9)])
            _fill(ctx, K)
        elif kind == "diamonds":
            x, n, s, c = op[1:]
            for i in range(n):
                y = (i + 0.5) / n
                _path_poly(ctx, [(x, y - s), (x + s * FH / FW, y), (x, y + s), (x - s * FH / FW, y)])
                _fill(ctx, c)
        elif kind == "mkrays":
            cx, cy, c = op[1:]
            X, Y = cx * FW, cy * FH
            for i in range(8):
                a = 2 * math.pi * i / 8
                d = FW * 1.2
                ctx.move_to(X, Y)
                ctx.line_to(X + math.cos(a - 0.16) * d, Y + math.sin(a - 0.16) * d)
                ctx.line_to(X + math.cos(a + 0.16) * d, Y + math.sin(a + 0.16) * d)
                ctx.close_path()
            _fill(ctx, c)
        else:
            _emblem(ctx, op)


def _emblem(ctx, op):
    """Small charges drawn as simple silhouettes."""
    kind = op[0]
    cx, cy, s, c = op[1], op[2], op[3], op[4]
    X, Y, S = cx * FW, cy * FH, s * FH
    ctx.save()
    ctx.translate(X, Y)
    if kind == "eagle" or kind == "bird":
        pts = [(0, -0.9), (0.2, -0.5), (0.95, -0.75), (0.7, -0.15), (0.9, 0.0), (0.4, 0.2), (0.25, 0.9),
               (0, 0.6), (-0.25, 0.9), (-0.4, 0.2), (-0.9, 0.0), (-0.7, -0.15), (-0.95, -0.75), (-0.2, -0.5)]
        if kind == "bird":
            pts = [(-0.9, 0.1), (-0.2, -0.2), (0.2, -0.8), (0.3, -0.2), (0.9, -0.3), (0.4, 0.2), (-0.1, 0.4)]
        ctx.move_to(pts[0][0] * S, pts[0][1] * S)
        for p in pts[1:]:
            ctx.line_to(p[0] * S, p[1] * S)
        ctx.close_path()
        _fill(ctx, c)
    elif kind in ("shield",):
        ctx.move_to(-0.7 * S, -0.8 * S)
        ctx.line_to(0.7 * S, -0.8 * S)
        ctx.line_to(0.7 * S, 0.1 * S)
        ctx.curve_to(0.7 * S, 0.6 * S, 0.2 * S, 0.85 * S, 0, 1.0 * S)
        ctx.curve_to(-0.2 * S, 0.85 * S, -0.7 * S, 0.6 * S, -0.7 * S, 0.1 * S)
        ctx.close_path()
        _fill(ctx, c)
    elif kind == "crown":
        pts = [(-0.9, 0.6), (-1.0, -0.5), (-0.5, 0.0), (0, -0.8), (0.5, 0.0), (1.0, -0.5), (0.9, 0.6)]
        ctx.move_to(pts[0][0] * S, pts[0][1] * S)
        for p in pts[1:]:
            ctx.line_to(p[0] * S, p[1] * S)
        ctx.close_path()
        _fill(ctx, c)
    elif kind == "blob":
        pts = [(-0.9, -0.2), (-0.5, -0.8), (0.2, -0.9), (0.8, -0.5), (1.0, 0.2), (0.5, 0.8), (-0.2, 0.7),
               (-0.8, 0.5)]
        ctx.move_to(pts[0][0] * S, pts[0][1] * S)
        for i in range(len(pts)):
            p0 = pts[i]
            p1 = pts[(i + 1) % len(pts)]
            ctx.curve_to(p0[0] * S * 1.1, p0[1] * S * 1.1, p1[0] * S * 1.1, p1[1] * S * 1.1, p1[0] * S, p1[1] * S)
        ctx.close_path()
        _fill(ctx, c)
    elif kind == "trident":
        ctx.set_line_width(S * 0.14)
        ctx.set_source_rgba(*rgb(c))
        ctx.move_to(0, -0.9 * S)
        ctx.line_to(0, 0.9 * S)
        ctx.move_to(-0.5 * S, -0.8 * S)
        ctx.curve_to(-0.5 * S, 0.0, 0.5 * S, 0.0, 0.5 * S, -0.8 * S)
        ctx.stroke()
    elif kind == "bauhinia":
        for i in range(5):
            ctx.save()
            ctx.rotate(2 * math.pi * i / 5)
            ctx.move_to(0, 0)
            ctx.curve_to(0.55 * S, -0.2 * S, 0.6 * S, -0.9 * S, 0.05 * S, -1.0 * S)
            ctx.curve_to(-0.1 * S, -0.6 * S, -0.15 * S, -0.3 * S, 0, 0)
            ctx.close_path()
            _fill(ctx, c)
            ctx.restore()
    elif kind == "lotus":
        for dx, h in ((-0.55, 0.6), (0.55, 0.6), (0, 1.0)):
            ctx.move_to(dx * S, 0.3 * S)
            ctx.curve_to((dx - 0.35) * S, -0.1 * S, (dx - 0.05) * S, -h * S, dx * S, -h * S)
            ctx.curve_to((dx + 0.05) * S, -h * S, (dx + 0.35) * S, -0.1 * S, dx * S, 0.3 * S)
            ctx.close_path()
            _fill(ctx, c)
        ctx.rectangle(-0.8 * S, 0.42 * S, 1.6 * S, 0.12 * S)
        _fill(ctx, c)
    elif kind == "cedar":
        for i, (y, w) in enumerate(((-0.8, 0.35), (-0.4, 0.6), (0.0, 0.85), (0.4, 1.0))):
            ctx.move_to(0, (y - 0.35) * S)
            ctx.line_to(w * S, (y + 0.2) * S)
            ctx.line_to(-w * S, (y + 0.2) * S)
            ctx.close_path()
        ctx.rectangle(-0.1 * S, 0.5 * S, 0.2 * S, 0.4 * S)
        _fill(ctx, c)
    elif kind == "triskele":
        ctx.set_line_width(S * 0.16)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.set_source_rgba(*rgb(c))
        for i in range(3):
            ctx.save()
            ctx.rotate(2 * math.pi * i / 3)
            ctx.move_to(0, 0)
            ctx.line_to(0, -0.7 * S)
            ctx.line_to(0.35 * S, -0.85 * S)
            ctx.stroke()
            ctx.restore()
    elif kind == "script":
        ctx.set_line_width(S * 0.1)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.set_source_rgba(*rgb(c))
        for i in range(3):
            x = (-0.8 + i * 0.6) * S
            ctx.move_to(x, 0.1 * S)
            ctx.curve_to(x + 0.2 * S, -0.5 * S, x + 0.35 * S, 0.4 * S, x + 0.5 * S, -0.2 * S)
        ctx.stroke()
    elif kind == "tulip":
        ctx.set_line_width(S * 0.22)
        ctx.set_source_rgba(*rgb(c))
        ctx.arc(0, 0, S * 0.7, math.pi * 0.15, math.pi * 0.85)
        ctx.stroke()
        ctx.move_to(0, -0.9 * S)
        ctx.line_to(0, 0.8 * S)
        ctx.stroke()
    elif kind == "temple":
        ctx.rectangle(-1.0 * S, 0.3 * S, 2.0 * S, 0.35 * S)
        for dx, h in ((-0.6, 0.5), (0.6, 0.5), (0, 0.9)):
            ctx.move_to((dx - 0.22) * S, 0.3 * S)
            ctx.line_to(dx * S, -h * S)
            ctx.line_to((dx + 0.22) * S, 0.3 * S)
            ctx.close_path()
        _fill(ctx, c)
    elif kind == "waves":
        n = int(op[3])
        ctx.restore()
        ctx.save()
        for i in range(n):
            y = (0.56 + i * 0.15) * FH
            ctx.move_to(0, y)
            for k in range(8):
                x0 = k * FW / 8
                ctx.curve_to(x0 + FW / 32, y - 3, x0 + FW / 16, y - 3, x0 + FW / 16, y)
                ctx.curve_to(x0 + 3 * FW / 32, y + 3, x0 + FW / 8, y + 3, x0 + FW / 8, y)
            ctx.set_line_width(2.5)
            ctx.set_source_rgba(*rgb(c))
            ctx.stroke()
        ctx.restore()
        return
    elif kind == "lion":
        ctx.rectangle(-0.6 * S, -0.3 * S, 1.2 * S, 0.55 * S)
        circle(ctx, -0.55 * S, -0.45 * S, 0.3 * S)
        ctx.rectangle(-0.5 * S, 0.2 * S, 0.18 * S, 0.6 * S)
        ctx.rectangle(0.35 * S, 0.2 * S, 0.18 * S, 0.6 * S)
        _fill(ctx, c)
    elif kind == "hat":
        ctx.move_to(0, -1.0 * S)
        ctx.line_to(0.9 * S, 0.6 * S)
        ctx.line_to(-0.9 * S, 0.6 * S)
        ctx.close_path()
        _fill(ctx, c)
    elif kind == "soyombo":
        circle(ctx, 0, -0.55 * S, 0.18 * S)
        ctx.rectangle(-0.35 * S, -0.25 * S, 0.7 * S, 0.12 * S)
        ctx.rectangle(-0.35 * S, 0.55 * S, 0.7 * S, 0.12 * S)
        ctx.rectangle(-0.5 * S, -0.25 * S, 0.12 * S, 0.92 * S)
        ctx.rectangle(0.38 * S, -0.25 * S, 0.12 * S, 0.92 * S)
        circle(ctx, 0, 0.22 * S, 0.18 * S)
        _fill(ctx, c)
    elif kind == "canoe":
        ctx.move_to(-1.0 * S, -0.1 * S)
        ctx.curve_to(-0.6 * S, 0.3 * S, 0.6 * S, 0.3 * S, 1.0 * S, -0.1 * S)
        ctx.close_path()
        _fill(ctx, c)
    elif kind == "keys":
        ctx.set_line_width(S * 0.14)
        ctx.set_source_rgba(*rgb(c))
        ctx.move_to(-0.6 * S, -0.6 * S)
        ctx.line_to(0.6 * S, 0.6 * S)
        ctx.move_to(0.6 * S, -0.6 * S)
        ctx.line_to(-0.6 * S, 0.6 * S)
        ctx.stroke()
        pts = [(-0.4, -0.75), (0, -1.05), (0.4, -0.75)]
        ctx.move_to(pts[0][0] * S, pts[0][1] * S)
        for p in pts[1:]:
            ctx.line_to(p[0] * S, p[1] * S)
        ctx.close_path()
        _fill(ctx, c)
    elif kind == "checker":
        x0, y0, x1, y1, n, c1, c2 = op[1:]
        ctx.restore()
        ctx.save()
        cw = (x1 - x0) * FW / n
        ch = (y1 - y0) * FH / n
        for i in range(n):
            for j in range(n):
                ctx.rectangle(x0 * FW + i * cw, y0 * FH + j * ch, cw + 0.3, ch + 0.3)
                _fill(ctx, c1 if (i + j) % 2 == 0 else c2)
        ctx.restore()
        return
    else:
        raise ValueError("unknown flag charge " + kind)
    ctx.restore()


def flag(code):
    s, ctx = surface(FW, FH)
    ctx.save()
    rounded_rect(ctx, 0, 0, FW, FH, 3)
    ctx.clip()
    if code == "none":
        ctx.rectangle(0, 0, FW, FH)
        _fill(ctx, "#C9CED7")
        from .glyphs import icon
        circle(ctx, FW / 2, FH / 2, 15)
        ctx.set_line_width(2.5)
        ctx.set_source_rgba(*rgb("#737B8A"))
        ctx.stroke()
        ctx.save()
        ctx.translate(FW / 2, FH / 2)
        ctx.scale(0.45, 1)
        circle(ctx, 0, 0, 15)
        ctx.restore()
        ctx.set_line_width(2.0)
        ctx.stroke()
        ctx.move_to(FW / 2 - 15, FH / 2)
        ctx.line_to(FW / 2 + 15, FH / 2)
        ctx.stroke()
    else:
        run(ctx, DESIGNS[code])
    ctx.restore()
    # a faint edge so white flags keep their shape on the white frame
    rounded_rect(ctx, 0.5, 0.5, FW - 1, FH - 1, 3)
    ctx.set_line_width(1)
    ctx.set_source_rgba(0, 0, 0, 0.18)
    ctx.stroke()
    return s


def pictures():
    assert len(ISO_CODES) == 249, len(ISO_CODES)
    missing = [c for c in ISO_CODES if c not in DESIGNS]
    if missing:
        raise SystemExit("flags without a design: " + " ".join(missing))
    # Named as hosts report countries ("KR"); the game's lookup folds any case to this.
    return [("res/flag/%s.webp" % c.upper(), (flag, c)) for c in ISO_CODES] + \
        [("res/flag/none.webp", (flag, "none"))]
