"""Drawing helpers shared by every picture: surfaces, shapes, soft shadows,
text through Pango, and the house colours.

All drawing happens in image coordinates (origin top left, y down), one
pixel per canvas point.
"""
import math

import cairo
import gi

gi.require_version("Pango", "1.0")
gi.require_version("PangoCairo", "1.0")
from gi.repository import Pango, PangoCairo  # noqa: E402


# --- house colours -------------------------------------------------------
INK = "#2C313C"          # text and outlines; also the night background
INK_SOFT = "#5B6374"
PAPER = "#FAFBFD"        # popup panels
PAPER_EDGE = "#E3E7EE"
ACCENT = "#3E8FD8"       # primary buttons
ACCENT_DARK = "#2C6FB0"
GREEN = "#3DAE7A"
GREEN_DARK = "#2B8A5E"
ORANGE = "#F0A03A"
ORANGE_DARK = "#C97E1E"
RED = "#E0605A"
RED_DARK = "#B8433E"
PURPLE = "#8A6BD8"
PURPLE_DARK = "#6A4DB8"
GREY = "#9AA1AE"
GREY_DARK = "#737B8A"
GOLD = "#F5C242"
GOLD_DARK = "#D39A1C"
WHITE = "#FFFFFF"
BOARD_PLATE = "#454D5E"
# The night panel: slate a step lighter than the night background, light ink.
NIGHT_PAPER, NIGHT_EDGE, NIGHT_SIDE = "#3A4152", "#4A5367", "#232833"
NIGHT_INK, NIGHT_INK_SOFT = "#ECF0F7", "#AEB6C6"
from palette import BOARD_SLOT  # noqa: E402  (the board plate and the cell check share it)
BOARD_RIM = "#5A6377"

FONT = "Noto Sans"


def rgb(h, a=1.0):
    h = h.lstrip("#")
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0, a)


def mix(h1, h2, t):
    a, b = rgb(h1), rgb(h2)
    c = [a[i] * (1 - t) + b[i] * t for i in range(3)]
    return "#%02X%02X%02X" % tuple(round(v * 255) for v in c)


def lighten(h, t):
    return mix(h, "#FFFFFF", t)


def darken(h, t):
    return mix(h, "#000000", t)


def luminance(h):
    r, g, b, _ = rgb(h)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def set_colour(ctx, h, a=1.0):
    ctx.set_source_rgba(*rgb(h, a))


def surface(w, h):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(w), int(h))
    ctx = cairo.Context(s)
    ctx.set_antialias(cairo.ANTIALIAS_BEST)
    return s, ctx


# --- paths ---------------------------------------------------------------

def rounded_rect(ctx, x, y, w, h, r):
    r = max(0.0, min(r, w / 2, h / 2))
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def polygon(ctx, pts):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def rounded_polygon(ctx, pts, r):
    """Closed polygon with every corner rounded by radius r."""
    n = len(pts)
    if r <= 0:
        polygon(ctx, pts)
        return
    for i in range(n):
        p0 = pts[i - 1]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        v1 = (p0[0] - p1[0], p0[1] - p1[1])
        v2 = (p2[0] - p1[0], p2[1] - p1[1])
        l1 = math.hypot(*v1)
        l2 = math.hypot(*v2)
        cosang = (v1[0] * v2[0] + v1[1] * v2[1]) / (l1 * l2)
        ang = math.acos(max(-1.0, min(1.0, cosang)))
        d = r / math.tan(ang / 2)
        d = min(d, l1 / 2, l2 / 2)
        rr = d * math.tan(ang / 2)
        a = (p1[0] + v1[0] / l1 * d, p1[1] + v1[1] / l1 * d)
        b = (p1[0] + v2[0] / l2 * d, p1[1] + v2[1] / l2 * d)
        if i == 0:
            ctx.move_to(*a)
        else:
            ctx.line_to(*a)
        # arc centre along the bisector
        bis = (v1[0] / l1 + v2[0] / l2, v1[1] / l1 + v2[1] / l2)
        bl = math.hypot(*bis)
        cd = rr / math.sin(ang / 2)
        c = (p1[0] + bis[0] / bl * cd, p1[1] + bis[1] / bl * cd)
        a0 = math.atan2(a[1] - c[1], a[0] - c[0])
        a1 = math.atan2(b[1] - c[1], b[0] - c[0])
        cross = v1[0] * v2[1] - v1[1] * v2[0]
        if cross < 0:
            ctx.arc(c[0], c[1], rr, a0, a1)
        else:
            ctx.arc_negative(c[0], c[1], rr, a0, a1)
    ctx.close_path()


def hex_points(cx, cy, r, flat=True, ry=None):
    """Corners of a hexagon; flat-topped by default. ry squashes vertically."""
    pts = []
    for i in range(6):
        a = math.radians(60 * i + (0 if flat else 30))
        pts.append((cx + r * math.cos(a), cy + (ry if ry else r) * math.sin(a)))
    return pts


def hexagon(ctx, cx, cy, r, corner=0.0, flat=True):
    rounded_polygon(ctx, hex_points(cx, cy, r, flat), corner)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180.0 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def circle(ctx, cx, cy, r):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.close_path()


# --- fills and shadows ---------------------------------------------------

def vgrad(y0, y1, top, bottom, a0=1.0, a1=None):
    g = cairo.LinearGradient(0, y0, 0, y1)
    g.add_color_stop_rgba(0, *rgb(top, a0))
    g.add_color_stop_rgba(1, *rgb(bottom, a0 if a1 is None else a1))
    return g


def smooth_a8(small):
    """One smoothing pass over an A8 mask: four half-pixel shifted copies."""
    soft = cairo.ImageSurface(cairo.FORMAT_A8, small.get_width(), small.get_height())
    hc = cairo.Context(soft)
    for ox, oy in ((-0.5, -0.5), (0.5, -0.5), (-0.5, 0.5), (0.5, 0.5)):
        hc.save()
        hc.translate(ox, oy)
        hc.set_source_surface(small, 0, 0)
        hc.get_source().set_filter(cairo.FILTER_BILINEAR)
        hc.paint_with_alpha(0.25)
        hc.restore()
    return soft


def soft_shadow(ctx, path_fn, w=None, h=None, blur=10.0, dx=0.0, dy=5.0, colour="#101828",
                alpha=0.28):
    """Paint a blurred copy of the path under the current drawing.

    The shape is rasterised at low resolution and scaled back up with a
    bilinear filter, after one extra smoothing pass, which gives a soft
    falloff without a per-pixel blur loop. dx, dy and blur are in pixels;
    the path is drawn with the context's current transform.
    """
    m = ctx.get_matrix()
    tgt = ctx.get_target()
    W, H = tgt.get_width(), tgt.get_height()
    f = max(1.0, blur / 2.5)
    pad = int(blur * 2 + 4)
    sw = int(math.ceil((W + 2 * pad) / f)) + 2
    sh = int(math.ceil((H + 2 * pad) / f)) + 2
    small = cairo.ImageSurface(cairo.FORMAT_A8, sw, sh)
    sc = cairo.Context(small)
    sc.scale(1 / f, 1 / f)
    sc.translate(pad + dx, pad + dy)
    sc.transform(m)
    path_fn(sc)
    sc.set_source_rgba(0, 0, 0, 1)
    sc.fill()
    soft = smooth_a8(small)
    ctx.save()
    ctx.identity_matrix()
    ctx.translate(-pad, -pad)
    ctx.scale(f, f)
    pat = cairo.SurfacePattern(soft)
    pat.set_filter(cairo.FILTER_BILINEAR)
    ctx.set_source_rgba(*rgb(colour, alpha))
    ctx.mask(pat)
    ctx.restore()


def fill_path(ctx, path_fn, source):
    path_fn(ctx)
    if isinstance(source, str):
        set_colour(ctx, source)
    elif isinstance(source, tuple):
        set_colour(ctx, *source)
    else:
        ctx.set_source(source)
    ctx.fill()


def stroke_path(ctx, path_fn, colour, width, alpha=1.0):
    path_fn(ctx)
    set_colour(ctx, colour, alpha)
    ctx.set_line_width(width)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.stroke()


def flat_body(ctx, path_fn, w, h, colour, dark=None, shadow=True, rim=True, gloss=0.10,
              blur=9.0, dy=5.0, shadow_alpha=0.30):
    """The house look for a raised flat shape: soft drop shadow, a darker
    lip at the bottom, the face colour, and a faint top sheen."""
    dark = dark or darken(colour, 0.22)
    if shadow:
        soft_shadow(ctx, path_fn, w, h, blur=blur, dy=dy, alpha=shadow_alpha)
    # lip
    ctx.save()
    ctx.translate(0, 4)
    fill_path(ctx, path_fn, dark)
    ctx.restore()
    fill_path(ctx, path_fn, colour)
    if gloss:
        ctx.save()
        path_fn(ctx)
        ctx.clip()
        x0, y0, x1, y1 = ctx.clip_extents()
        g = cairo.LinearGradient(0, y0, 0, y1)
        g.add_color_stop_rgba(0, 1, 1, 1, gloss)
        g.add_color_stop_rgba(0.5, 1, 1, 1, 0)
        g.add_color_stop_rgba(1, 0, 0, 0, gloss * 0.6)
        ctx.set_source(g)
        ctx.paint()
        ctx.restore()
    if rim:
        ctx.save()
        path_fn(ctx)
        ctx.clip()
        stroke_path(ctx, path_fn, "#FFFFFF", 3, 0.18)
        ctx.restore()


# --- words and the language being drawn -----------------------------------

from . import i18n  # noqa: E402

_language = "en"
_drawn = []   # what draw_text drew of the game's words in the current picture


class Word(str):
    """A word of the text files (key in i18n.WORDS) standing where a picture
    takes a text. It reads as the English word; draw_text draws it in the
    language being rendered and notes where it went, for the content check."""

    def __new__(cls, key, *args):
        w = str.__new__(cls, i18n.WORDS[key]["en"] % args if args else i18n.WORDS[key]["en"])
        w.key = key
        w.args = args
        return w

    def __reduce__(self):
        return (Word, (self.key,) + self.args)


def set_language(code):
    global _language
    _language = code


def language():
    return _language


def word(key):
    """The word of `key` in the language being rendered (for texts built
    around it, such as "DAY %d")."""
    return i18n.WORDS[key][_language]


def take_drawn():
    """The words drawn since the last call, and forget them."""
    global _drawn
    out, _drawn = _drawn, []
    return out


def _resolve(text):
    if isinstance(text, Word):
        t = i18n.WORDS[text.key][_language]
        return (t % text.args if text.args else t), text.key
    return text, None


# --- text ----------------------------------------------------------------

def _korean_words(text):
    """Korean breaks lines at spaces, not between syllables: join the
    syllables of each word with WORD JOINER so Pango keeps words whole."""
    out = []
    for i, ch in enumerate(text):
        if out and "\uac00" <= ch <= "\ud7a3" and "\uac00" <= text[i - 1] <= "\ud7a3":
            out.append("\u2060")
        out.append(ch)
    return "".join(out)


def _layout(ctx, text, size, weight="Bold", family=FONT, lang=None, width=None,
            align="center", spacing=None, markup=False, wrap=True):
    if lang and lang.startswith("ko") and not markup:
        text = _korean_words(text)
    layout = PangoCairo.create_layout(ctx)
    fo = cairo.FontOptions()
    fo.set_antialias(cairo.ANTIALIAS_GRAY)
    fo.set_hint_style(cairo.HINT_STYLE_NONE)
    fo.set_hint_metrics(cairo.HINT_METRICS_OFF)
    PangoCairo.context_set_font_options(layout.get_context(), fo)
    if lang:
        layout.get_context().set_language(Pango.Language.from_string(lang))
        layout.context_changed()
    desc = Pango.FontDescription.from_string("%s %s %s" % (family, weight, "10"))
    desc.set_absolute_size(size * Pango.SCALE)
    layout.set_font_description(desc)
    if width is not None:
        layout.set_width(int(width * Pango.SCALE))
        layout.set_wrap(Pango.WrapMode.WORD_CHAR if wrap else Pango.WrapMode.CHAR)
    layout.set_alignment({"left": Pango.Alignment.LEFT, "center": Pango.Alignment.CENTER,
                          "right": Pango.Alignment.RIGHT}[align])
    if spacing is not None:
        layout.set_spacing(int(spacing * Pango.SCALE))
    if markup:
        layout.set_markup(text, -1)
    else:
        layout.set_text(text, -1)
    return layout


def text_extent(ctx, text, size, **kw):
    text, _ = _resolve(text)
    if kw.get("lang") is None and _language != "en":
        kw["lang"] = i18n.TEXT_PANGO_LANG[_language]
    lay = _layout(ctx, text, size, **kw)
    ink, log = lay.get_pixel_extents()
    return log.width, log.height


def draw_text(ctx, text, x, y, size, colour=WHITE, weight="Bold", anchor="center",
              outline=None, outline_width=0.0, shadow=None, lang=None, width=None,
              align="center", max_width=None, spacing=None, family=FONT, alpha=1.0,
              markup=False, fit_height=None, balance=False, nominal=None):
    """Draw text with its block centred (anchor center), or its left/right edge
    at x (anchor left/right), vertically centred on y. The size shrinks until
    the text fits max_width (and fit_height for wrapped text), and until its
    ink (outline included) stays inside the picture from top to bottom:
    stacked marks (Thai, Vietnamese) reach higher than Latin capitals.
    `nominal` is the size the design asked for when the caller has already
    shrunk `size` (the content check holds words against it)."""
    text, key = _resolve(text)
    if lang is None and _language != "en":
        lang = i18n.TEXT_PANGO_LANG[_language]
    size0 = nominal or size
    pic_h = ctx.get_target().get_height()
    while True:
        lay = _layout(ctx, text, size, weight=weight, family=family, lang=lang, width=width,
                      align=align, spacing=spacing, markup=markup)
        ink, log = lay.get_pixel_extents()
        too_wide = max_width is not None and log.width > max_width
        too_tall = fit_height is not None and log.height > fit_height
        if not too_wide and key is not None and max_width is not None and anchor != "left":
            # glyphs that overhang their advance (a J, a slanted stroke) count too
            left = {"center": x - log.width / 2, "right": x - log.width}[anchor] - log.x + ink.x
            slack = ink_slack(size)
            bx0 = x - max_width / 2 if anchor == "center" else x - max_width
            too_wide = left < bx0 - slack or left + ink.width > bx0 + max_width + slack
        if not too_tall and key is not None:
            # vertical room in the picture, measured in its own pixels
            top = y - log.height / 2 - log.y + ink.y - outline_width
            bottom = top + ink.height + 2 * outline_width
            y0 = ctx.user_to_device(0, top)[1]
            y1 = ctx.user_to_device(0, bottom)[1]
            too_tall = min(y0, y1) < 0 or max(y0, y1) > pic_h
        if (too_wide or too_tall) and size > 8:
            size *= 0.95
            continue
        break
    if width is not None and balance and lay.get_line_count() > 1:
        # narrowest wrap width that keeps the same number of lines, so the
        # last line is not a lonely word
        lines = lay.get_line_count()
        lo, hi = width * 0.5, float(width)
        for _ in range(12):
            mid = (lo + hi) / 2
            trial = _layout(ctx, text, size, weight=weight, family=family, lang=lang, width=mid,
                            align=align, spacing=spacing, markup=markup)
            if trial.get_line_count() > lines:
                lo = mid
            else:
                hi = mid
        lay = _layout(ctx, text, size, weight=weight, family=family, lang=lang, width=hi,
                      align=align, spacing=spacing, markup=markup)
        ink, log = lay.get_pixel_extents()
        if align == "center":
            # centre the narrower block where the full-width block would be
            x += 0 if anchor == "center" else (width - hi) / 2 * (1 if anchor == "left" else -1)
            width = hi
    bw = log.width if width is None else width
    if anchor == "center":
        ox = x - bw / 2
    elif anchor == "left":
        ox = x
    else:
        ox = x - bw
    if width is None:
        ox -= log.x
    oy = y - log.height / 2 - log.y
    if shadow:
        sx, sy, sc, sa = shadow
        ctx.save()
        ctx.move_to(ox + sx, oy + sy)
        PangoCairo.layout_path(ctx, lay)
        if outline:
            ctx.set_line_width(outline_width * 2)
            ctx.set_line_join(cairo.LINE_JOIN_ROUND)
            set_colour(ctx, sc, sa)
            ctx.stroke_preserve()
        set_colour(ctx, sc, sa)
        ctx.fill()
        ctx.restore()
    if outline:
        ctx.save()
        ctx.move_to(ox, oy)
        PangoCairo.layout_path(ctx, lay)
        ctx.set_line_width(outline_width * 2)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        set_colour(ctx, outline, alpha)
        ctx.stroke()
        ctx.restore()
    ctx.save()
    ctx.move_to(ox, oy)
    set_colour(ctx, colour, alpha)
    PangoCairo.show_layout(ctx, lay)
    ctx.restore()
    if key is not None:
        _note_drawn(ctx, key, text, size0, size, lay, ox, oy, x, y, bw, anchor, max_width, fit_height,
                    outline_width if outline else 0.0, width is not None)
    return log.width, log.height, size


def ink_slack(size):
    """How far a glyph's ink may overhang its box: side bearings reach about
    a tenth of the size past the advance in a bold face."""
    return 0.1 * size


def _note_drawn(ctx, key, text, size0, size, lay, ox, oy, x, y, bw, anchor, max_width, fit_height, ow,
                wrapped):
    """Where a word went: its ink and the box it had to stay in, in the
    drawing's own units, and its ink in the picture's pixels."""
    ink, log = lay.get_pixel_extents()
    ix0, iy0 = ox + ink.x - ow, oy + ink.y - ow
    ix1, iy1 = ix0 + ink.width + 2 * ow, iy0 + ink.height + 2 * ow
    tgt = ctx.get_target()
    W, H = tgt.get_width(), tgt.get_height()
    if max_width is not None:
        bx0 = {"center": x - max_width / 2, "left": x, "right": x - max_width}[anchor]
        bx1 = bx0 + max_width
    else:
        bx0, bx1 = None, None
    if fit_height is not None:
        by0, by1 = y - fit_height / 2, y + fit_height / 2
    else:
        by0, by1 = None, None
    corners = [ctx.user_to_device(px, py) for px in (ix0, ix1) for py in (iy0, iy1)]
    _drawn.append({
        "key": key, "text": i18n.WORDS[key][_language], "drawn": text, "size": round(size, 2), "requested_size": round(size0, 2),
        "lines": lay.get_line_count(), "unknown_glyphs": lay.get_unknown_glyphs_count(),
        "outline": round(ow, 2), "wrapped": wrapped,
        "ink": [round(v, 2) for v in (ix0, iy0, ix1, iy1)],
        "box": [None if v is None else round(v, 2) for v in (bx0, by0, bx1, by1)],
        "ink_px": [round(min(c[0] for c in corners), 2), round(min(c[1] for c in corners), 2),
                   round(max(c[0] for c in corners), 2), round(max(c[1] for c in corners), 2)],
        "picture": [W, H],
    })
