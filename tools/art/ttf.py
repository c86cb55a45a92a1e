"""Glyph outlines from a TrueType font, flattened to polygons."""

import struct

BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
CONDENSED_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"


class Font:
    def __init__(self, path=BOLD):
        with open(path, "rb") as f:
            self.data = f.read()
        d = self.data
        n = struct.unpack(">H", d[4:6])[0]
        self.tables = {}
        for i in range(n):
            tag, _, off, length = struct.unpack(">4sIII", d[12 + 16 * i:28 + 16 * i])
            self.tables[tag.decode("latin-1")] = (off, length)
        head = self.tables["head"][0]
        self.units = struct.unpack(">H", d[head + 18:head + 20])[0]
        self.long_loca = struct.unpack(">h", d[head + 50:head + 52])[0] == 1
        maxp = self.tables["maxp"][0]
        self.num_glyphs = struct.unpack(">H", d[maxp + 4:maxp + 6])[0]
        hhea = self.tables["hhea"][0]
        self.ascent, self.descent = struct.unpack(">hh", d[hhea + 4:hhea + 8])
        self.num_hmetrics = struct.unpack(">H", d[hhea + 34:hhea + 36])[0]
        self.cmap = self._read_cmap()
        self.cache = {}

    def _read_cmap(self):
        d = self.data
        base = self.tables["cmap"][0]
        n = struct.unpack(">H", d[base + 2:base + 4])[0]
        for i in range(n):
            pid, eid, off = struct.unpack(">HHI", d[base + 4 + 8 * i:base + 12 + 8 * i])
            sub = base + off
            if struct.unpack(">H", d[sub:sub + 2])[0] == 4 and pid in (0, 3):
                return self._cmap4(sub)
        raise ValueError("no unicode cmap")

    def _cmap4(self, sub):
        d = self.data
        segx2 = struct.unpack(">H", d[sub + 6:sub + 8])[0]
        ends = sub + 14
        starts = ends + segx2 + 2
        deltas = starts + segx2
        ranges = deltas + segx2
        table = {}
        for s in range(segx2 // 2):
            end = struct.unpack(">H", d[ends + 2 * s:ends + 2 * s + 2])[0]
            start = struct.unpack(">H", d[starts + 2 * s:starts + 2 * s + 2])[0]
            delta = struct.unpack(">h", d[deltas + 2 * s:deltas + 2 * s + 2])[0]
            roff = struct.unpack(">H", d[ranges + 2 * s:ranges + 2 * s + 2])[0]
            for c in range(start, min(end, 0x2FFF) + 1):
                if roff == 0:
                    g = (c + delta) & 0xFFFF
                else:
                    p = ranges + 2 * s + roff + 2 * (c - start)
                    g = struct.unpack(">H", d[p:p + 2])[0]
                    if g:
                        g = (g + delta) & 0xFFFF
                table[c] = g
        return table

    def advance(self, gid):
        d = self.data
        h = self.tables["hmtx"][0]
        i = min(gid, self.num_hmetrics - 1)
        return struct.unpack(">H", d[h + 4 * i:h + 4 * i + 2])[0]

    def _glyph_offset(self, gid):
        d = self.data
        loca = self.tables["loca"][0]
        if self.long_loca:
            a, b = struct.unpack(">II", d[loca + 4 * gid:loca + 4 * gid + 8])
        else:
            a, b = struct.unpack(">HH", d[loca + 2 * gid:loca + 2 * gid + 4])
            a, b = a * 2, b * 2
        return self.tables["glyf"][0] + a, b - a

    def outline(self, gid):
        """Contours in font units, y up, curves flattened."""
        if gid in self.cache:
            return self.cache[gid]
        off, length = self._glyph_offset(gid)
        if length == 0:
            self.cache[gid] = []
            return []
        d = self.data
        nc = struct.unpack(">h", d[off:off + 2])[0]
        if nc < 0:
            contours = self._composite(off + 10)
        else:
            contours = self._simple(off + 10, nc)
        self.cache[gid] = contours
        return contours

    def _simple(self, p, nc):
        d = self.data
        ends = list(struct.unpack(">%dH" % nc, d[p:p + 2 * nc]))
        p += 2 * nc
        ilen = struct.unpack(">H", d[p:p + 2])[0]
        p += 2 + ilen
        npts = ends[-1] + 1 if ends else 0
        flags = []
        while len(flags) < npts:
            f = d[p]
            p += 1
            flags.append(f)
            if f & 8:
                rep = d[p]
                p += 1
                flags += [f] * rep
        xs, ys = [], []
        for coords, short, same in ((xs, 2, 16), (ys, 4, 32)):
            v = 0
            for f in flags:
                if f & short:
                    dv = d[p]
                    p += 1
                    v += dv if f & same else -dv
                elif not f & same:
                    v += struct.unpack(">h", d[p:p + 2])[0]
                    p += 2
                coords.append(v)
        contours, start = [], 0
        for e in ends:
            pts = [(xs[i], ys[i], bool(flags[i] & 1)) for i in range(start, e + 1)]
            start = e + 1
            contours.append(_flatten(pts))
        return contours

    def _composite(self, p):
        d = self.data
        out = []
        while True:
            flags, gid = struct.unpack(">HH", d[p:p + 4])
            p += 4
            if flags & 1:
                dx, dy = struct.unpack(">hh", d[p:p + 4])
                p += 4
            else:
                dx, dy = struct.unpack(">bb", d[p:p + 2])
                p += 2
            sx = sy = 1.0
            if flags & 8:
                sx = sy = struct.unpack(">h", d[p:p + 2])[0] / 16384.0
                p += 2
            elif flags & 0x40:
                sx, sy = [v / 16384.0 for v in struct.unpack(">hh", d[p:p + 4])]
                p += 4
            elif flags & 0x80:
                p += 8
            for c in self.outline(gid):
                out.append([(x * sx + dx, y * sy + dy) for x, y in c])
            if not flags & 0x20:
                break
        return out

    def gid(self, ch):
        return self.cmap.get(ord(ch), 0)

    def measure(self, text, size):
        return sum(self.advance(self.gid(c)) for c in text) * size / self.units

    def text(self, text, size, x, baseline, tracking=0.0):
        """Contours of a line of text in pixels (y down), starting at x."""
        scale = size / self.units
        out = []
        for ch in text:
            g = self.gid(ch)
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
