"""Anti-aliased filling of polygons (non-zero winding) on an RGBA canvas.

Coordinates are pixels, y down. Each pixel row is sampled on four
sub-scanlines with exact horizontal coverage, which is smooth enough for
icons and lettering and fast enough in pure Python."""

import math
import struct
import zlib
from array import array

SUB = 4


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = array("d", [0.0]) * (w * h * 4)   # premultiplied r, g, b, a

    # -- filling ---------------------------------------------------------------

    def fill(self, contours, paint, opacity=1.0):
        """Fills closed contours (lists of (x, y)) with a paint: (r, g, b, a)
        in 0..1, ("vgrad", y0, c0, y1, c1), or a function (x, y) -> colour."""
        edges = []
        for c in contours:
            n = len(c)
            for i in range(n):
                x0, y0 = c[i]
                x1, y1 = c[(i + 1) % n]
                if y0 != y1:
                    edges.append((x0, y0, x1, y1))
        if not edges:
            return
        ymin = max(0, int(math.floor(min(min(e[1], e[3]) for e in edges))))
        ymax = min(self.h - 1, int(math.ceil(max(max(e[1], e[3]) for e in edges))))
        w = self.w
        for py in range(ymin, ymax + 1):
            row_edges = [e for e in edges if min(e[1], e[3]) < py + 1 and max(e[1], e[3]) > py]
            if not row_edges:
                continue
            cov = [0.0] * (w + 2)
            diff = [0.0] * (w + 2)
            lo, hi = w, -1
            for s in range(SUB):
                ys = py + (s + 0.5) / SUB
                xs = []
                for x0, y0, x1, y1 in row_edges:
                    if (y0 <= ys < y1) or (y1 <= ys < y0):
                        xs.append((x0 + (ys - y0) * (x1 - x0) / (y1 - y0), 1 if y1 > y0 else -1))
                if not xs:
                    continue
                xs.sort()
                wind = 0
                start = 0.0
                for x, d in xs:
                    before = wind
                    wind += d
                    if before == 0 and wind != 0:
                        start = x
                    elif before != 0 and wind == 0:
                        a, b = max(0.0, start), min(float(w), x)
                        if b <= a:
                            continue
                        ia, ib = int(a), int(b)
                        wgt = 1.0 / SUB
                        if ia == ib:
                            cov[ia] += (b - a) * wgt
                        else:
                            cov[ia] += (ia + 1 - a) * wgt
                            diff[ia + 1] += wgt
                            diff[ib] -= wgt
                            if ib < w:
                                cov[ib] += (b - ib) * wgt
                        lo, hi = min(lo, ia), max(hi, min(ib, w - 1))
            if hi < lo:
                continue
            run = 0.0
            for px in range(lo, hi + 1):
                run += diff[px]
                cov[px] += run
            self._composite_row(py, lo, hi, cov, paint, opacity)

    def _composite_row(self, py, lo, hi, cov, paint, opacity):
        p = self.px
        func = None
        if isinstance(paint, tuple) and paint and paint[0] == "vgrad":
            _, y0, c0, y1, c1 = paint
            t = min(1.0, max(0.0, (py + 0.5 - y0) / (y1 - y0) if y1 != y0 else 0.0))
            col = tuple(c0[i] + (c1[i] - c0[i]) * t for i in range(4))
        elif callable(paint):
            func = paint
            col = None
        else:
            col = paint
        base = py * self.w * 4
        for px in range(lo, hi + 1):
            c = cov[px]
            if c <= 1e-4:
                continue
            if c > 1.0:
                c = 1.0
            r, g, b, a = func(px + 0.5, py + 0.5) if func else col
            a *= c * opacity
            if a <= 0:
                continue
            i = base + px * 4
            k = 1.0 - a
            p[i] = r * a + p[i] * k
            p[i + 1] = g * a + p[i + 1] * k
            p[i + 2] = b * a + p[i + 2] * k
            p[i + 3] = a + p[i + 3] * k

    # -- layers ----------------------------------------------------------------

    def blur(self, radius, passes=2, alpha_only=False):
        """Box-blurs the canvas in place (premultiplied, so edges stay clean);
        a shadow layer needs only its alpha."""
        r = max(1, int(radius))
        for _ in range(passes):
            for horizontal in (True, False):
                self._blur_pass(r, horizontal, (3,) if alpha_only else (0, 1, 2, 3))

    def _blur_pass(self, r, horizontal, channels):
        w, h, p = self.w, self.h, self.px
        n_lines, n_len = (h, w) if horizontal else (w, h)
        out = array("d", p)
        norm = 1.0 / (2 * r + 1)
        for line in range(n_lines):
            def idx(k):
                return ((line * w + k) if horizontal else (k * w + line)) * 4
            for ch in channels:
                acc = 0.0
                vals = [p[idx(k) + ch] for k in range(n_len)]
                for k in range(-r, r + 1):
                    acc += vals[min(max(k, 0), n_len - 1)]
                for k in range(n_len):
                    out[idx(k) + ch] = acc * norm
                    acc += vals[min(k + r + 1, n_len - 1)] - vals[max(k - r, 0)]
        self.px = out

    def draw(self, layer, opacity=1.0, dx=0, dy=0, tint=None):
        """Composites another canvas of the same size over this one; `tint`
        paints the layer's coverage in one colour (for shadows and glows)."""
        p, q = self.px, layer.px
        w, h = self.w, self.h
        for y in range(h):
            sy = y - dy
            if not 0 <= sy < h:
                continue
            for x in range(w):
                sx = x - dx
                if not 0 <= sx < w:
                    continue
                j = (sy * w + sx) * 4
                a = q[j + 3] * opacity
                if a <= 1e-5:
                    continue
                i = (y * w + x) * 4
                if tint:
                    r, g, b = tint[0] * a, tint[1] * a, tint[2] * a
                    a *= tint[3]
                    r, g, b = r * tint[3], g * tint[3], b * tint[3]
                else:
                    r, g, b = q[j] * opacity, q[j + 1] * opacity, q[j + 2] * opacity
                k = 1.0 - a
                p[i] = r + p[i] * k
                p[i + 1] = g + p[i + 1] * k
                p[i + 2] = b + p[i + 2] * k
                p[i + 3] = a + p[i + 3] * k

    # -- output --------------------------------------------------------------------

    def png(self):
        w, h, p = self.w, self.h, self.px
        raw = bytearray()
        for y in range(h):
            raw.append(0)
            for x in range(w):
                i = (y * w + x) * 4
                a = p[i + 3]
                if a > 1e-6:
                    r, g, b = p[i] / a, p[i + 1] / a, p[i + 2] / a
                else:
                    r = g = b = 0.0
                raw += bytes((_byte(r), _byte(g), _byte(b), _byte(a)))
        def chunk(tag, data):
            c = struct.pack(">I", len(data)) + tag + data
            return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def _byte(v):
    return max(0, min(255, int(round(v * 255))))


# -- shapes: contours to fill ------------------------------------------------------

def rect(x, y, w, h):
    return [[(x, y), (x + w, y), (x + w, y + h), (x, y + h)]]


def rounded_rect(x, y, w, h, r, seg=10):
    r = min(r, w / 2, h / 2)
    pts = []
    for cx, cy, a0 in ((x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90), (x + r, y + r, 180)):
        for k in range(seg + 1):
            a = math.radians(a0 + 90 * k / seg)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return [pts]


def ellipse(cx, cy, rx, ry, seg=64, reverse=False):
    pts = [(cx + rx * math.cos(2 * math.pi * k / seg), cy + ry * math.sin(2 * math.pi * k / seg)) for k in range(seg)]
    return [pts[::-1] if reverse else pts]


def circle(cx, cy, r, seg=64, reverse=False):
    return ellipse(cx, cy, r, r, seg, reverse)


def ring(cx, cy, r_out, r_in, seg=72):
    return circle(cx, cy, r_out, seg) + circle(cx, cy, r_in, seg, reverse=True)


def polygon(points):
    return [list(points)]


def stroke(points, width, closed=False):
    """A thick polyline: a quad per segment and a disc at every joint."""
    out = []
    hw = width / 2
    pts = list(points) + ([points[0]] if closed else [])
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        dx, dy = x1 - x0, y1 - y0
        L = math.hypot(dx, dy)
        if L == 0:
            continue
        nx, ny = -dy / L * hw, dx / L * hw
        quad = [(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)]
        if (x1 - x0) * (quad[1][1] - quad[0][1]) < 0:
            pass
        out.append(quad)
    for x, y in pts:
        out += circle(x, y, hw, 20)
    return _same_winding(out)


def arc(cx, cy, r, a0, a1, width, seg=48):
    pts = [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * k / seg)),
            cy + r * math.sin(math.radians(a0 + (a1 - a0) * k / seg))) for k in range(seg + 1)]
    return stroke(pts, width)


def _area(c):
    return sum(c[i][0] * c[(i + 1) % len(c)][1] - c[(i + 1) % len(c)][0] * c[i][1] for i in range(len(c))) / 2


def _same_winding(contours):
    """Makes every contour wind the same way, so overlapping pieces of one
    shape fill as a union under the non-zero rule."""
    out = []
    for c in contours:
        out.append(c if _area(c) >= 0 else c[::-1])
    return out


def union(*shapes):
    out = []
    for s in shapes:
        out += s
    return _same_winding(out)


def transform(contours, sx=1.0, sy=1.0, dx=0.0, dy=0.0, rot=0.0, cx=0.0, cy=0.0):
    """Scales about (cx, cy), rotates by rot degrees about it, then moves."""
    c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    out = []
    for cont in contours:
        pts = []
        for x, y in cont:
            x, y = (x - cx) * sx, (y - cy) * sy
            pts.append((cx + x * c - y * s + dx, cy + x * s + y * c + dy))
        out.append(pts)
    return out


def mirror_x(contours, axis):
    return [[(2 * axis - x, y) for x, y in c][::-1] for c in contours]
