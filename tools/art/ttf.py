"""Glyph outlines from a TrueType font (read by fontTools), flattened to polygons."""

import sys

try:
    from fontTools.ttLib import TTFont
except ImportError:
    sys.exit("the lettering needs fontTools: apt-get install python3-fonttools")

BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
CONDENSED_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"


class Font:
    def __init__(self, path=BOLD):
        font = TTFont(path)
        self.units = font["head"].unitsPerEm
        self.ascent, self.descent = font["hhea"].ascent, font["hhea"].descent
        self.cmap = font.getBestCmap()
        self.glyf = font["glyf"]
        self.hmtx = font["hmtx"]
        self.cache = {}

    def glyph(self, ch):
        return self.cmap.get(ord(ch), ".notdef")

    def advance(self, glyph):
        return self.hmtx[glyph][0]

    def outline(self, glyph):
        """Contours in font units, y up, curves flattened."""
        if glyph not in self.cache:
            # Composite glyphs come back with their parts placed.
            coords, ends, flags = self.glyf[glyph].getCoordinates(self.glyf)
            contours, start = [], 0
            for end in ends:
                contours.append(_flatten([(coords[i][0], coords[i][1], bool(flags[i] & 1))
                                          for i in range(start, end + 1)]))
                start = end + 1
            self.cache[glyph] = contours
        return self.cache[glyph]

    def measure(self, text, size):
        return sum(self.advance(self.glyph(c)) for c in text) * size / self.units

    def text(self, text, size, x, baseline, tracking=0.0):
        """Contours of a line of text in pixels (y down), starting at x."""
        scale = size / self.units
        out = []
        for ch in text:
            g = self.glyph(ch)
            for c in self.outline(g):
                out.append([(x + px * scale, baseline - py * scale) for px, py in c])
            x += self.advance(g) * scale + tracking
        return out

    def centered(self, text, size, cx, cy, tracking=0.0):
        w = self.measure(text, size) + tracking * (len(text) - 1)
        cap = 0.72 * size   # the height of capitals, near enough for centring
        return self.text(text, size, cx - w / 2, cy + cap / 2, tracking)


def _flatten(pts, steps=6):
    """Quadratic B-spline contour (with implied on-curve midpoints) to a polygon."""
    n = len(pts)
    if n == 0:
        return []
    # start at an on-curve point
    k = next((i for i, p in enumerate(pts) if p[2]), None)
    if k is None:
        a, b = pts[0], pts[1]
        pts = [((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, True)] + pts
        k = 0
    pts = pts[k:] + pts[:k]
    out = [(pts[0][0], pts[0][1])]
    i = 1
    cur = pts[0]
    seq = pts[1:] + [pts[0]]
    j = 0
    while j < len(seq):
        p = seq[j]
        if p[2]:
            out.append((p[0], p[1]))
            cur = p
            j += 1
            continue
        # off-curve control point
        nxt = seq[j + 1] if j + 1 < len(seq) else pts[0]
        if nxt[2]:
            end = nxt
            j += 2
        else:
            end = ((p[0] + nxt[0]) / 2, (p[1] + nxt[1]) / 2, True)
            j += 1
        for s in range(1, steps + 1):
            t = s / steps
            x = (1 - t) ** 2 * cur[0] + 2 * (1 - t) * t * p[0] + t * t * end[0]
            y = (1 - t) ** 2 * cur[1] + 2 * (1 - t) * t * p[1] + t * t * end[1]
            out.append((x, y))
        cur = end
    del i
    return out
