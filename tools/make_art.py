#!/usr/bin/env python3
"""Paints the game's pictures into content/resources/:

  Turn Point Sprites/0..9        the turn-direction signs (mapgen.levels.DIRECTION_WORDS)
  Good_Turn_Feedback, ...        the turn and speed banners
  HUD/...                        driving controls, lever and track, icons,
                                 panels, buttons, pickup banners
  Map/Textures/...               tiling ground and wall textures
  the garage's pictures          tools/art/garage.py
  level_*, cards/..., Cards/...  the card and win scenes (art/cards.py)
and the browser build's app icons into src/app/web/icons/ (art/icon.py).

Deterministic (fixed seeds), so a second run gives the same files.
Python 3 with fontTools (Debian: python3-fonttools) to read the outlines of
the lettering from the DejaVu fonts the game already uses."""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from art.raster import (Canvas, arc, circle, ellipse, mirror_x, polygon, rect, ring, rounded_rect,  # noqa: E402
                        stroke, transform, union)
from art.ttf import CONDENSED_BOLD, Font  # noqa: E402
from art import garage  # noqa: E402
from art import cards  # noqa: E402
from art import icon  # noqa: E402
# The turn-direction numbers and their words, as the level tool names turn
# points ("6 Reverse") and the game's Turn_Direction counts them.
from mapgen.levels import DIRECTION_WORDS  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "content", "resources")
ICONS = os.path.join(os.path.dirname(os.path.dirname(ROOT)), "src", "app", "web", "icons")
BOLD = Font()
NARROW = Font(CONDENSED_BOLD)

WHITE = (1, 1, 1, 1)
BLACK = (0, 0, 0, 1)
SHADOW = (0.02, 0.04, 0.1, 1)


def save(canvas, path):
    full = os.path.join(ROOT, path + ".png")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(canvas.png())
    print(path)


def grad(y0, y1, top, bottom):
    return ("vgrad", y0, top, y1, bottom)


def shadow(c, shape, dx=0, dy=6, blur=6, alpha=0.4, color=SHADOW):
    layer = Canvas(c.w, c.h)
    layer.fill(shape, WHITE)
    layer.blur(blur, alpha_only=True)
    c.draw(layer, alpha, dx, dy, tint=color)


def outlined(c, shape, fill, outline=(0.05, 0.08, 0.2, 1), width=6, glow=True):
    """Lettering with a dark outline (offset copies) and a soft shadow."""
    if glow:
        shadow(c, shape, 0, width, blur=width, alpha=0.5)
    if width:
        for k in range(16):
            a = 2 * math.pi * k / 16
            c.fill(transform(shape, dx=math.cos(a) * width, dy=math.sin(a) * width), outline)
    c.fill(shape, fill)


def shade(rgb, f):
    return tuple(min(1.0, max(0.0, v * f)) for v in rgb[:3]) + (1,)


def fit_text(font, text, size, width):
    w = font.measure(text, size)
    return size * min(1.0, width / w) if w > 0 else size


# -- arrows for the turn signs -----------------------------------------------------

def head(x, y, angle, size):
    """A triangular arrow head with its tip at (x, y), pointing along angle
    (degrees, 0 = right, 90 = down)."""
    a = math.radians(angle)
    fx, fy = math.cos(a), math.sin(a)
    nx, ny = -fy, fx
    back = (x - fx * size, y - fy * size)
    return [[(x, y), (back[0] + nx * size * 0.75, back[1] + ny * size * 0.75),
             (back[0] - nx * size * 0.75, back[1] - ny * size * 0.75)]]


def arrow_path(points, head_angle, width=34, head_size=62):
    tip = points[-1]
    a = math.radians(head_angle)
    body = points[:-1] + [(tip[0] - math.cos(a) * head_size * 0.8, tip[1] - math.sin(a) * head_size * 0.8)]
    return union(stroke(body, width), head(tip[0], tip[1], head_angle, head_size))


def direction_shape(word):
    if word == "Ahead":
        return arrow_path([(128, 212), (128, 44)], -90)
    if word in ("Left", "Right"):
        s = arrow_path([(150, 212), (150, 118), (56, 118)], 180)
        return s if word == "Left" else mirror_x(s, 128)
    if word in ("Keep_Left", "Keep_Right"):
        s = arrow_path([(150, 212), (150, 140), (70, 60)], -135)
        return s if word == "Keep_Left" else mirror_x(s, 128)
    if word == "U_Turn":
        pts = [(168, 212), (168, 110)] + [(128 + 40 * math.cos(math.radians(a)), 110 - 40 * math.sin(math.radians(a)))
                                          for a in range(0, 181, 15)] + [(88, 168)]
        return arrow_path(pts, 90)
    if word in ("Sharp_Left", "Sharp_Right"):
        s = arrow_path([(170, 212), (170, 70), (70, 170)], 135)
        return s if word == "Sharp_Left" else mirror_x(s, 128)
    if word == "Reverse":
        return arrow_path([(128, 44), (128, 212)], 90)
    raise ValueError(word)


def turn_sign(word):
    """The sign of one direction, by its word in the level tool's table."""
    c = Canvas(256, 256)
    plate = rounded_rect(10, 10, 236, 236, 44)
    shadow(c, plate, 0, 6, blur=5, alpha=0.45)
    c.fill(plate, WHITE)
    c.fill(rounded_rect(22, 22, 212, 212, 34), grad(22, 234, (0.2, 0.62, 1.0, 1), (0.04, 0.32, 0.8, 1)))
    c.fill(rounded_rect(30, 28, 196, 90, 30), (1, 1, 1, 1), opacity=0.12)
    if word == "Park":
        shape = BOLD.centered("P", 170, 128, 132)
    else:
        shape = direction_shape(word)
    shadow(c, shape, 0, 5, blur=4, alpha=0.45)
    c.fill(shape, WHITE)
    if word == "Reverse":
        badge = circle(196, 60, 34)
        c.fill(badge, (0.95, 0.25, 0.2, 1))
        c.fill(BOLD.centered("R", 44, 196, 60), WHITE)
    return c


# -- banners --------------------------------------------------------------------------

def ribbon_shape(w, h, inset):
    return [[(inset, 8), (w - inset, 8), (w - 8, h / 2), (w - inset, h - 8), (inset, h - 8), (8, h / 2)]]


def star(cx, cy, r, rot=0):
    pts = []
    for k in range(10):
        rr = r if k % 2 == 0 else r * 0.45
        a = math.radians(rot - 90 + 36 * k)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return [pts]


def banner(text, top, bottom, stars=0, w=820, h=210):
    c = Canvas(w, h)
    body = ribbon_shape(w, h, 60)
    shadow(c, body, 0, 8, blur=7, alpha=0.45)
    c.fill(body, WHITE)
    inner = [[(66, 20), (w - 66, 20), (w - 22, h / 2), (w - 66, h - 20), (66, h - 20), (22, h / 2)]]
    c.fill(inner, grad(20, h - 20, top, bottom))
    c.fill([[(70, 24), (w - 70, 24), (w - 40, h * 0.42), (40, h * 0.42)]], WHITE, opacity=0.18)
    size = fit_text(BOLD, text, 92, w - (340 if stars else 220))
    outlined(c, BOLD.centered(text, size, w / 2, h / 2 + 2), WHITE, shade(bottom, 0.45), 6)
    for k in range(stars):
        x = [112, w - 112, 150, w - 150][k]
        y = [h * 0.5, h * 0.5, 40, 40][k]
        s = star(x, y, 30 if k < 2 else 20, 12 * k)
        c.fill(transform(s, dx=0, dy=2), (0.55, 0.35, 0.0, 1))
        c.fill(s, (1, 0.86, 0.2, 1))
    return c


# -- controls -----------------------------------------------------------------------------

def steering_wheel():
    s = 400
    c = Canvas(s, s)
    cx = cy = s / 2
    shadow(c, ring(cx, cy, 186, 148), 0, 8, blur=6, alpha=0.5)
    c.fill(ring(cx, cy, 186, 148), grad(14, 386, (0.32, 0.34, 0.38, 1), (0.1, 0.1, 0.12, 1)))
    c.fill(ring(cx, cy, 180, 172), WHITE, opacity=0.12)
    for k in range(24):   # grip ridges
        a = 2 * math.pi * k / 24
        c.fill(transform(rounded_rect(cx - 5, cy - 186, 10, 38, 5), rot=math.degrees(a), cx=cx, cy=cy), BLACK, 0.25)
    spokes = union(transform(rounded_rect(cx - 16, cy - 6, 32, 160, 14), rot=0, cx=cx, cy=cy),
                   transform(rounded_rect(cx - 16, cy - 6, 32, 160, 14), rot=115, cx=cx, cy=cy),
                   transform(rounded_rect(cx - 16, cy - 6, 32, 160, 14), rot=-115, cx=cx, cy=cy))
    c.fill(spokes, grad(cy - 160, cy + 160, (0.55, 0.57, 0.62, 1), (0.25, 0.26, 0.3, 1)))
    c.fill(circle(cx, cy, 62), grad(cy - 62, cy + 62, (0.36, 0.38, 0.44, 1), (0.12, 0.12, 0.15, 1)))
    c.fill(circle(cx, cy, 40), (0.95, 0.55, 0.1, 1))
    c.fill(BOLD.centered("C", 52, cx, cy), WHITE)
    c.fill(rounded_rect(cx - 10, cy - 186, 20, 34, 6), (0.95, 0.55, 0.1, 1))   # top marker
    return c


def round_button(size, top, bottom, icon, icon_color=WHITE):
    c = Canvas(size, size)
    r = size / 2 - 8
    cx = cy = size / 2
    shadow(c, circle(cx, cy, r), 0, 5, blur=4, alpha=0.45)
    c.fill(circle(cx, cy, r), (1, 1, 1, 0.9))
    c.fill(circle(cx, cy, r - 6), grad(cy - r, cy + r, top, bottom))
    c.fill(ellipse(cx, cy - r * 0.45, r * 0.7, r * 0.35), WHITE, 0.16)
    shape = icon(cx, cy, r)
    shadow(c, shape, 0, 3, blur=2, alpha=0.4)
    c.fill(shape, icon_color)
    return c


def chevron(cx, cy, r, left):
    pts = [(cx + r * 0.25, cy - r * 0.5), (cx - r * 0.35, cy), (cx + r * 0.25, cy + r * 0.5)]
    s = stroke(pts, r * 0.28)
    return mirror_x(s, cx) if not left else s


def pedal(w, h, accent, ribs):
    c = Canvas(w, h)
    body = rounded_rect(10, 8, w - 20, h - 20, 26)
    shadow(c, body, 0, 7, blur=6, alpha=0.5)
    c.fill(body, grad(8, h - 12, (0.78, 0.8, 0.84, 1), (0.42, 0.44, 0.5, 1)))
    c.fill(rounded_rect(18, 16, w - 36, h - 36, 20), grad(16, h - 20, (0.2, 0.21, 0.24, 1), (0.1, 0.1, 0.12, 1)))
    n = ribs
    for k in range(n):
        y = 30 + k * (h - 72) / (n - 1)
        c.fill(rounded_rect(30, y, w - 60, 10, 5), (0.4, 0.42, 0.48, 1))
    c.fill(rounded_rect(18, h - 34, w - 36, 12, 6), accent)
    return c


def brake_symbol(letters, cx, cy, r, size=0.62):
    """Letters in a ring between two arcs, the symbol of the brake lamps."""
    # a ring keeps its hole's opposite winding, so it is not merged with union()
    return (ring(cx, cy, r * 0.52, r * 0.4) + BOLD.centered(letters, r * size, cx, cy + 2) +
            arc(cx, cy, r * 0.7, 125, 235, r * 0.1) + arc(cx, cy, r * 0.7, -55, 55, r * 0.1))


def handbrake(top=(0.95, 0.3, 0.25, 1), bottom=(0.65, 0.08, 0.08, 1)):
    return round_button(170, top, bottom, lambda cx, cy, r: brake_symbol("P", cx, cy, r))


def rev_symbol(cx, cy, r):
    """A rev counter: a dial, its red zone and the needle up in it."""
    dial = arc(cx, cy + r * 0.15, r * 0.72, 200, 340, r * 0.12)
    ticks = []
    for a in (210, 240, 270, 300, 330):
        t = math.radians(a)
        ticks += stroke([(cx + math.cos(t) * r * 0.46, cy + r * 0.15 + math.sin(t) * r * 0.46),
                         (cx + math.cos(t) * r * 0.56, cy + r * 0.15 + math.sin(t) * r * 0.56)], r * 0.07)
    t = math.radians(315)
    needle = stroke([(cx, cy + r * 0.15), (cx + math.cos(t) * r * 0.62, cy + r * 0.15 + math.sin(t) * r * 0.62)], r * 0.1)
    return dial + ticks + needle + circle(cx, cy + r * 0.15, r * 0.13)


def lamp(symbol, size=96):
    """A warning lamp: its symbol in white on a clear ground; the HUD colours it."""
    c = Canvas(size, size)
    c.fill(symbol(size / 2, size / 2, size / 2 - 4), WHITE)
    return c


# Colour assist's blue and orange, in place of the HUD's green and red
# (apart for the commonest colour blindness, red against green).
ASSIST_BLUE = (0.2, 0.6, 1.0, 1)
ASSIST_ORANGE = (1.0, 0.55, 0.05, 1)


def gear_track(d_color=(0.3, 0.95, 0.4, 1), r_color=(1, 0.35, 0.3, 1)):
    w, h = 160, 480
    c = Canvas(w, h)
    body = rounded_rect(8, 6, w - 16, h - 16, 36)
    shadow(c, body, 0, 6, blur=5, alpha=0.45)
    c.fill(body, (0.06, 0.08, 0.14, 0.78))
    c.fill(rounded_rect(92, 40, 30, h - 90, 15), (0, 0, 0, 0.85))
    c.fill(rounded_rect(98, 46, 18, h - 102, 9), (0.2, 0.22, 0.3, 1))
    # the rest heights: D 159 above the centre, P at it, R 159 below (canvas units = pixels here)
    mid = h / 2 - 3
    for letter, y, col in (("D", mid - 159, d_color), ("P", mid - 3, (1, 1, 1, 1)), ("R", mid + 159, r_color)):
        outlined(c, BOLD.centered(letter, 54, 44, y), col, (0, 0, 0, 0.9), 3, glow=False)
        c.fill(rounded_rect(76, y - 3, 14, 6, 3), col)
    return c


def gear_lever():
    w, h = 110, 100
    c = Canvas(w, h)
    knob = rounded_rect(12, 14, w - 24, h - 32, 34)
    shadow(c, knob, 0, 7, blur=6, alpha=0.55)
    c.fill(knob, grad(14, h - 18, (0.98, 0.98, 1.0, 1), (0.55, 0.58, 0.66, 1)))
    c.fill(rounded_rect(20, 22, w - 40, h - 48, 26), grad(22, h - 26, (0.3, 0.32, 0.38, 1), (0.1, 0.1, 0.14, 1)))
    for k in range(3):
        c.fill(rounded_rect(36, 40 + k * 14, w - 72, 6, 3), (0.5, 0.52, 0.6, 1))
    c.fill(rounded_rect(24, 24, w - 48, 12, 6), WHITE, 0.2)
    return c


def pause_icon(cx, cy, r):
    return union(rounded_rect(cx - r * 0.36, cy - r * 0.42, r * 0.24, r * 0.84, 6),
                 rounded_rect(cx + r * 0.12, cy - r * 0.42, r * 0.24, r * 0.84, 6))


def gear_icon(cx, cy, r):
    teeth = [transform(rounded_rect(cx - r * 0.12, cy - r * 0.62, r * 0.24, r * 0.3, 4), rot=45 * k, cx=cx, cy=cy)
             for k in range(8)]
    body = union(circle(cx, cy, r * 0.45), *teeth)
    return body + circle(cx, cy, r * 0.18, reverse=True)


def camera_icon(cx, cy, r):
    body = rounded_rect(cx - r * 0.55, cy - r * 0.3, r * 1.1, r * 0.72, 10)
    bump = rounded_rect(cx - r * 0.22, cy - r * 0.45, r * 0.44, r * 0.2, 6)
    return union(body, bump) + circle(cx, cy + r * 0.06, r * 0.24, reverse=True) + circle(cx, cy + r * 0.06, r * 0.13)


def arrow_icon(cx, cy, r):
    return union(head(cx + r * 0.5, cy, 0, r * 0.55), rounded_rect(cx - r * 0.5, cy - r * 0.16, r * 0.65, r * 0.32, 5))


def music_icon(off):
    def icon(cx, cy, r):
        s = union(circle(cx - r * 0.28, cy + r * 0.32, r * 0.2), circle(cx + r * 0.3, cy + r * 0.2, r * 0.2),
                  rect(cx - r * 0.14, cy - r * 0.42, r * 0.1, r * 0.76), rect(cx + r * 0.44, cy - r * 0.54, r * 0.1, r * 0.76),
                  transform(rect(cx - r * 0.14, cy - r * 0.56, r * 0.68, r * 0.18), rot=-10, cx=cx, cy=cy - r * 0.47))
        if off:
            s = union(s, transform(rounded_rect(cx - r * 0.75, cy - r * 0.07, r * 1.5, r * 0.14, 5), rot=45, cx=cx, cy=cy))
        return s
    return icon


def sound_icon(off):
    def icon(cx, cy, r):
        s = union(rect(cx - r * 0.6, cy - r * 0.2, r * 0.28, r * 0.4),
                  polygon([(cx - r * 0.34, cy - r * 0.2), (cx, cy - r * 0.52), (cx, cy + r * 0.52), (cx - r * 0.34, cy + r * 0.2)]))
        if off:
            s = union(s, transform(rounded_rect(cx + r * 0.08, cy - r * 0.06, r * 0.5, r * 0.12, 4), rot=45, cx=cx + r * 0.33, cy=cy),
                      transform(rounded_rect(cx + r * 0.08, cy - r * 0.06, r * 0.5, r * 0.12, 4), rot=-45, cx=cx + r * 0.33, cy=cy))
        else:
            s = union(s, arc(cx + r * 0.05, cy, r * 0.28, -45, 45, r * 0.1), arc(cx + r * 0.05, cy, r * 0.52, -45, 45, r * 0.1))
        return s
    return icon


def ghost_icon(off):
    """A sheet ghost: a round head, a scalloped hem and two eyes."""
    def icon(cx, cy, r):
        w = r * 0.9
        body = [circle(cx, cy - r * 0.12, w / 2), rect(cx - w / 2, cy - r * 0.12, w, r * 0.5)]
        body += [circle(cx + k * r * 0.3, cy + r * 0.38, r * 0.15) for k in (-1, 0, 1)]
        if off:
            body.append(transform(rounded_rect(cx - r * 0.75, cy - r * 0.07, r * 1.5, r * 0.14, 5), rot=45, cx=cx, cy=cy))
        eyes = circle(cx - r * 0.16, cy - r * 0.14, r * 0.09, reverse=True) + \
            circle(cx + r * 0.16, cy - r * 0.14, r * 0.09, reverse=True)
        return union(*body) + eyes
    return icon


def crescent(cx, cy, r, bite_dx, bite_dy, bite_r, seg=40):
    """A moon: the disc (cx, cy, r) less the disc of the bite, as one outline."""
    bx, by = cx + bite_dx, cy + bite_dy
    away = math.atan2(cy - by, cx - bx)

    def outside_bite(t):
        x, y = cx + r * math.cos(away + t), cy + r * math.sin(away + t)
        return math.hypot(x - bx, y - by) > bite_r

    def inside_disc(t):
        x, y = bx + bite_r * math.cos(away + t), by + bite_r * math.sin(away + t)
        return math.hypot(x - cx, y - cy) < r

    def edge(test):   # the largest t in [0, pi] that still passes the test
        lo, hi = 0.0, math.pi
        for _ in range(40):
            mid = (lo + hi) / 2
            lo, hi = (mid, hi) if test(mid) else (lo, mid)
        return lo
    t_out, t_in = edge(outside_bite), edge(inside_disc)
    pts = [(cx + r * math.cos(away + t), cy + r * math.sin(away + t))
           for t in (-t_out + 2 * t_out * k / seg for k in range(seg + 1))]
    pts += [(bx + bite_r * math.cos(away + t), by + bite_r * math.sin(away + t))
            for t in (t_in - 2 * t_in * k / seg for k in range(seg + 1))]
    return polygon(pts)


def lighting_icon(cx, cy, r):
    """The time of day: a sun with its rays and a crescent moon before it."""
    sx, sy = cx - r * 0.24, cy - r * 0.22
    # no ray toward the moon, so the two stay apart
    rays = [transform(rounded_rect(sx - r * 0.045, sy - r * 0.5, r * 0.09, r * 0.15, 3), rot=45 * k, cx=sx, cy=sy)
            for k in range(8) if k != 3]
    sun = union(circle(sx, sy, r * 0.22), *rays)
    moon = crescent(cx + r * 0.26, cy + r * 0.26, r * 0.3, r * 0.15, -r * 0.12, r * 0.25)
    return union(sun, moon)


def layout_face(wheel, left):
    """A phone held sideways showing where the steering and the pedals sit."""
    w, h = 240, 160
    c = Canvas(w, h)
    phone = rounded_rect(10, 12, w - 20, h - 28, 22)
    shadow(c, phone, 0, 5, blur=4, alpha=0.4)
    c.fill(phone, (0.9, 0.92, 0.96, 1))
    c.fill(rounded_rect(22, 24, w - 44, h - 52, 12), grad(24, h - 28, (0.35, 0.6, 0.9, 1), (0.2, 0.4, 0.75, 1)))
    sx, px = (66, 172) if left else (172, 66)
    if wheel:
        c.fill(ring(sx, 84, 30, 20), (0.15, 0.15, 0.18, 1))
        c.fill(rect(sx - 4, 84, 8, 26), (0.15, 0.15, 0.18, 1))
        c.fill(rect(sx - 26, 80, 52, 8), (0.15, 0.15, 0.18, 1))
    else:
        c.fill(head(sx - 30, 86, 180, 24), (0.15, 0.15, 0.18, 1))
        c.fill(head(sx + 30, 86, 0, 24), (0.15, 0.15, 0.18, 1))
    c.fill(rounded_rect(px - 30, 64, 22, 44, 6), (0.85, 0.2, 0.2, 1))
    c.fill(rounded_rect(px + 4, 54, 22, 54, 6), (0.2, 0.75, 0.3, 1))
    return c


def layout_tilt():
    """The tilt layout: the phone turned like a steering wheel, with curved
    arrows either side, and the pedals on it."""
    w, h = 240, 160
    c = Canvas(w, h)
    phone = transform(rounded_rect(34, 30, w - 68, h - 60, 18), rot=-14, cx=w / 2, cy=h / 2)
    shadow(c, phone, 0, 5, blur=4, alpha=0.4)
    c.fill(phone, (0.9, 0.92, 0.96, 1))
    c.fill(transform(rounded_rect(44, 40, w - 88, h - 80, 10), rot=-14, cx=w / 2, cy=h / 2),
           grad(40, h - 40, (0.35, 0.6, 0.9, 1), (0.2, 0.4, 0.75, 1)))
    ink = (0.95, 0.75, 0.15, 1)
    c.fill(arc(w / 2, h / 2, 100, 150, 205, 9), ink)
    c.fill(arc(w / 2, h / 2, 100, -25, 30, 9), ink)
    c.fill(head(w / 2 - 94, h / 2 + 38, 110, 22), ink)
    c.fill(head(w / 2 + 94, h / 2 - 38, -70, 22), ink)
    c.fill(BOLD.centered("TILT", 34, w / 2, h / 2 + 2), WHITE)
    return c


def tab_chosen():
    """The mark under the chosen tab of a settings panel: a gold bar."""
    w, h = 300, 30
    c = Canvas(w, h)
    c.fill(rounded_rect(4, 6, w - 8, h - 12, (h - 12) / 2), (1.0, 0.82, 0.2, 1))
    return c


def slider_bar(fill):
    """The sensitivity slider's track (with its dark rim), or its fill."""
    w, h = 620, 40
    c = Canvas(w, h)
    if not fill:
        c.fill(rounded_rect(4, 6, w - 8, h - 12, (h - 12) / 2), (0.04, 0.06, 0.14, 0.9))
    c.fill(rounded_rect(8, 10, w - 16, h - 20, (h - 20) / 2), (1.0, 0.78, 0.2, 1) if fill else (0.25, 0.3, 0.45, 1))
    return c


def slider_handle():
    s = 110
    c = Canvas(s, s)
    shadow(c, circle(s / 2, s / 2, 44), 0, 5, blur=4, alpha=0.5)
    c.fill(circle(s / 2, s / 2, 44), WHITE)
    c.fill(circle(s / 2, s / 2, 34), grad(20, 90, (1.0, 0.85, 0.35, 1), (0.9, 0.55, 0.05, 1)))
    return c


def layout_chosen():
    """The mark on the chosen layout's button: a gold frame round it and a
    green tick on its corner."""
    w, h = 260, 190
    c = Canvas(w, h)
    frame = rounded_rect(4, 4, w - 8, h - 8, 30) + [rounded_rect(14, 14, w - 28, h - 28, 22)[0][::-1]]
    c.fill(frame, (1.0, 0.82, 0.2, 1))
    bx, by = w - 30, 30
    c.fill(circle(bx, by, 26), (0.2, 0.75, 0.3, 1))
    c.fill(ring(bx, by, 26, 21), WHITE)
    c.fill(garage.check(bx, by, 17, 6), WHITE)
    return c


def pill(w, h, color, border=None):
    c = Canvas(w, h)
    body = rounded_rect(6, 6, w - 12, h - 14, (h - 14) / 2)
    shadow(c, body, 0, 5, blur=4, alpha=0.4)
    if border:
        c.fill(body, border)
        c.fill(rounded_rect(11, 11, w - 22, h - 24, (h - 24) / 2), color)
    else:
        c.fill(body, color)
    return c


def timer_back():
    c = pill(270, 116, (0.05, 0.08, 0.16, 0.82), (1, 1, 1, 0.85))
    cx, cy = 58, 52
    c.fill(circle(cx, cy, 32), (1, 0.8, 0.2, 1))
    c.fill(circle(cx, cy, 25), (0.05, 0.08, 0.16, 1))
    c.fill(stroke([(cx, cy - 17), (cx, cy), (cx + 12, cy + 8)], 6), (1, 0.8, 0.2, 1))
    c.fill(rounded_rect(cx - 8, cy - 44, 16, 10, 3), (1, 0.8, 0.2, 1))
    return c


def speed_back():
    w, h = 320, 160
    c = Canvas(w, h)
    body = rounded_rect(8, 8, w - 16, h - 18, 40)
    shadow(c, body, 0, 6, blur=5, alpha=0.45)
    c.fill(body, (1, 1, 1, 0.85))
    c.fill(rounded_rect(14, 14, w - 28, h - 30, 34), grad(14, h - 16, (0.1, 0.14, 0.26, 0.92), (0.03, 0.05, 0.1, 0.92)))
    c.fill(arc(w / 2, h + 40, 150, 200, 340, 8), (0.3, 0.8, 1.0, 1), 0.5)
    return c


def button(w, h, top, bottom):
    c = Canvas(w, h)
    body = rounded_rect(8, 6, w - 16, h - 18, 30)
    shadow(c, body, 0, 7, blur=5, alpha=0.45)
    c.fill(transform(body, dy=6), shade(bottom, 0.6))
    c.fill(body, grad(6, h - 12, top, bottom))
    c.fill(rounded_rect(18, 12, w - 36, (h - 18) * 0.4, 20), WHITE, 0.2)
    return c


def panel(w, h):
    c = Canvas(w, h)
    body = rounded_rect(12, 12, w - 24, h - 30, 48)
    shadow(c, body, 0, 12, blur=10, alpha=0.5)
    c.fill(body, (0.95, 0.97, 1.0, 1))
    c.fill(rounded_rect(22, 22, w - 44, h - 50, 40), grad(22, h - 28, (0.16, 0.26, 0.5, 1), (0.06, 0.1, 0.24, 1)))
    c.fill(rounded_rect(22, 22, w - 44, 110, 40), WHITE, 0.08)
    return c


def tutorial_hand():
    w, h = 150, 110
    c = Canvas(w, h)
    shape = union(head(w - 10, h / 2, 0, 50), rounded_rect(14, h / 2 - 18, w - 70, 36, 14))
    outlined(c, shape, (1, 0.85, 0.1, 1), (0.1, 0.1, 0.1, 1), 5)
    return c


def badge(text, top, bottom, icon):
    w, h = 400, 160
    c = Canvas(w, h)
    body = rounded_rect(10, 10, w - 20, h - 26, 60)
    shadow(c, body, 0, 7, blur=6, alpha=0.45)
    c.fill(body, WHITE)
    c.fill(rounded_rect(18, 18, w - 36, h - 42, 52), grad(18, h - 24, top, bottom))
    icon(c, 90, h / 2 - 4)
    outlined(c, BOLD.centered(text, 76, 250, h / 2 - 2), WHITE, shade(bottom, 0.45), 5)
    return c


def clock_icon(c, cx, cy):
    c.fill(circle(cx, cy, 46), WHITE)
    c.fill(circle(cx, cy, 38), (0.12, 0.15, 0.22, 1))
    c.fill(stroke([(cx, cy - 26), (cx, cy), (cx + 18, cy + 12)], 8), WHITE)


def diamond_icon(c, cx, cy):
    gem = [[(cx - 44, cy - 14), (cx - 22, cy - 38), (cx + 22, cy - 38), (cx + 44, cy - 14), (cx, cy + 42)]]
    outlined(c, gem, (0.55, 0.92, 1.0, 1), (0.05, 0.25, 0.45, 1), 4)
    c.fill([[(cx - 44, cy - 14), (cx + 44, cy - 14), (cx, cy + 42)]], (0.2, 0.7, 0.95, 1))
    c.fill([[(cx - 22, cy - 38), (cx, cy - 14), (cx - 44, cy - 14)]], WHITE, 0.5)


def mirror_frame(w, h):
    c = Canvas(w, h)
    body = rounded_rect(4, 4, w - 8, h - 12, 26)
    shadow(c, body, 0, 5, blur=4, alpha=0.5)
    c.fill(body, grad(4, h - 8, (0.3, 0.32, 0.36, 1), (0.08, 0.08, 0.1, 1)))
    c.fill(rounded_rect(14, 12, w - 28, h - 28, 18), (0.02, 0.02, 0.03, 1))
    return c


# -- textures ------------------------------------------------------------------------------

def texture(w, h, fn, seed):
    rng = random.Random(seed)
    c = Canvas(w, h)
    p = c.px
    for y in range(h):
        for x in range(w):
            v = fn(x, y, rng)
            i = (y * w + x) * 4
            p[i] = p[i + 1] = p[i + 2] = v
            p[i + 3] = 1.0
    return c


def value_noise(w, h, cell, seed):
    rng = random.Random(seed)
    gw, gh = w // cell, h // cell
    g = [[rng.random() for _ in range(gw)] for _ in range(gh)]

    def at(x, y):
        fx, fy = x / cell, y / cell
        x0, y0 = int(fx) % gw, int(fy) % gh
        x1, y1 = (x0 + 1) % gw, (y0 + 1) % gh
        tx, ty = fx - int(fx), fy - int(fy)
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        a = g[y0][x0] * (1 - tx) + g[y0][x1] * tx
        b = g[y1][x0] * (1 - tx) + g[y1][x1] * tx
        return a * (1 - ty) + b * ty
    return at


def textures():
    n1 = value_noise(128, 128, 16, 3)
    n2 = value_noise(128, 128, 4, 4)
    save(texture(128, 128, lambda x, y, r: 0.78 + 0.12 * n1(x, y) + 0.1 * n2(x, y) * r.random(), 1), "Map/Textures/Grass")
    save(texture(128, 128, lambda x, y, r: 0.82 + 0.1 * n1(x, y) + 0.08 * r.random(), 2), "Map/Textures/Asphalt")

    def paving(x, y, r):
        edge = (x % 32 < 2) or (y % 32 < 2)
        return (0.72 if edge else 0.92) + 0.06 * r.random()
    save(texture(64, 64, paving, 5), "Map/Textures/Paving")

    def brick(x, y, r):
        row = y // 16
        off = 16 if row % 2 else 0
        mortar = (y % 16 < 2) or ((x + off) % 32 < 2)
        return (0.95 if mortar else 0.74) + 0.08 * r.random()
    save(texture(64, 64, brick, 6), "Map/Textures/Brick")


def main():
    if sys.argv[1:] == ["--icons"]:   # the app icons alone
        icon.paint(sys.modules[__name__], ICONS)
        return
    for d, word in DIRECTION_WORDS.items():
        save(turn_sign(word), "Turn Point Sprites/%d" % d)
    banners = {
        "Good_Turn_Feedback": ("GOOD TURN!", (0.45, 0.9, 0.3, 1), (0.1, 0.55, 0.15, 1), 0),
        "Great_Turn_Feedback": ("GREAT TURN!", (0.35, 0.75, 1.0, 1), (0.08, 0.35, 0.85, 1), 2),
        "Perfect_Turn_Feedback": ("PERFECT TURN!", (1.0, 0.78, 0.2, 1), (0.85, 0.35, 0.05, 1), 4),
        "Great_Speed_Feedback": ("GREAT SPEED!", (1.0, 0.65, 0.2, 1), (0.9, 0.3, 0.05, 1), 0),
        "Excellent_Speed_Feedback": ("EXCELLENT SPEED!", (1.0, 0.45, 0.35, 1), (0.8, 0.08, 0.15, 1), 2),
        "Impressive_Speed_Feedback": ("IMPRESSIVE SPEED!", (0.95, 0.45, 1.0, 1), (0.5, 0.1, 0.75, 1), 4),
    }
    for path, (text, top, bottom, stars) in banners.items():
        save(banner(text, top, bottom, stars), path)
    save(banner("TIME'S UP!", (1.0, 0.4, 0.35, 1), (0.7, 0.05, 0.08, 1), 0, 760, 200), "HUD/Times_Up")
    save(banner("PAUSED", (0.4, 0.7, 1.0, 1), (0.1, 0.3, 0.8, 1), 0, 600, 170), "HUD/Paused")

    save(steering_wheel(), "HUD/Steering_Wheel")
    dark_top, dark_bottom = (0.25, 0.3, 0.42, 0.9), (0.06, 0.08, 0.15, 0.9)
    save(round_button(220, dark_top, dark_bottom, lambda cx, cy, r: chevron(cx, cy, r, True)), "HUD/Arrow_Left")
    save(round_button(220, dark_top, dark_bottom, lambda cx, cy, r: chevron(cx, cy, r, False)), "HUD/Arrow_Right")
    save(pedal(180, 240, (0.3, 0.9, 0.35, 1), 6), "HUD/Gas")
    save(pedal(220, 180, (0.95, 0.25, 0.2, 1), 4), "HUD/Brake")
    save(handbrake(), "HUD/Handbrake")
    # colour assist's faces of the same controls (Cue_Colours.h lists them)
    save(pedal(180, 240, ASSIST_BLUE, 6), "HUD/Gas_Assist")
    save(pedal(220, 180, ASSIST_ORANGE, 4), "HUD/Brake_Assist")
    save(handbrake((1.0, 0.65, 0.2, 1), (0.8, 0.38, 0.0, 1)), "HUD/Handbrake_Assist")
    save(gear_track(ASSIST_BLUE, ASSIST_ORANGE), "HUD/Gear_Track_Assist")
    save(lamp(lambda cx, cy, r: brake_symbol("P", cx, cy, r)), "HUD/Lamp_Park")
    save(lamp(lambda cx, cy, r: brake_symbol("ABS", cx, cy, r, 0.34)), "HUD/Lamp_ABS")
    save(lamp(rev_symbol), "HUD/Lamp_RPM")
    save(pill(250, 96, (0.05, 0.08, 0.16, 0.82), (1, 1, 1, 0.85)), "HUD/Lamp_Back")
    save(gear_track(), "HUD/Gear_Track")
    save(gear_lever(), "HUD/Gear_Lever")
    save(round_button(130, (0.3, 0.6, 1.0, 1), (0.08, 0.28, 0.75, 1), pause_icon), "HUD/Pause")
    save(round_button(130, (0.3, 0.6, 1.0, 1), (0.08, 0.28, 0.75, 1), gear_icon), "HUD/Settings")
    save(round_button(130, (0.3, 0.6, 1.0, 1), (0.08, 0.28, 0.75, 1), camera_icon), "HUD/Camera")
    save(round_button(130, (0.3, 0.6, 1.0, 1), (0.08, 0.28, 0.75, 1), arrow_icon), "HUD/Resume")
    for name, fn, col in (("Music_On", music_icon(False), (0.3, 0.85, 0.4, 1)), ("Music_Off", music_icon(True), (0.6, 0.6, 0.65, 1)),
                          ("Sound_On", sound_icon(False), (0.3, 0.85, 0.4, 1)), ("Sound_Off", sound_icon(True), (0.6, 0.6, 0.65, 1)),
                          ("Ghost_On", ghost_icon(False), (0.35, 0.75, 0.95, 1)), ("Ghost_Off", ghost_icon(True), (0.6, 0.6, 0.65, 1))):
        save(round_button(170, shade(col, 1.15), shade(col, 0.6), fn), "HUD/" + name)
    save(round_button(170, (0.45, 0.5, 0.95, 1), (0.12, 0.14, 0.45, 1), lighting_icon), "HUD/Lighting")
    save(layout_face(True, True), "HUD/Layout_Left_Wheel")
    save(layout_face(True, False), "HUD/Layout_Right_Wheel")
    save(layout_face(False, True), "HUD/Layout_Left_Arrow")
    save(layout_face(False, False), "HUD/Layout_Right_Arrow")
    save(layout_tilt(), "HUD/Layout_Tilt")
    save(layout_chosen(), "HUD/Layout_Chosen")
    save(tab_chosen(), "HUD/Tab_Chosen")
    save(slider_bar(False), "HUD/Slider_Track")
    save(slider_bar(True), "HUD/Slider_Fill")
    save(slider_handle(), "HUD/Slider_Handle")
    save(panel(1560, 960), "HUD/Settings_Panel")
    save(panel(1200, 940), "HUD/Keys_Overlay_Back")
    save(banner("KEYS", (0.4, 0.7, 1.0, 1), (0.1, 0.3, 0.8, 1), 0, 600, 170), "HUD/Keys_Title")
    save(timer_back(), "HUD/Timer_Back")
    save(speed_back(), "HUD/Speed_Back")
    save(pill(200, 84, (0.05, 0.08, 0.16, 0.8), (1, 1, 1, 0.8)), "HUD/Distance_Back")
    save(button(380, 130, (0.45, 0.9, 0.35, 1), (0.1, 0.6, 0.2, 1)), "HUD/Button_Green")
    save(button(380, 130, (0.4, 0.7, 1.0, 1), (0.1, 0.35, 0.85, 1)), "HUD/Button_Blue")
    save(button(380, 130, (1.0, 0.7, 0.25, 1), (0.9, 0.38, 0.05, 1)), "HUD/Button_Orange")
    save(button(320, 104, (0.95, 0.95, 0.98, 1), (0.7, 0.74, 0.8, 1)), "HUD/Button_Light")
    save(panel(1120, 760), "HUD/Panel")
    # the tutorial's prompt, and SHOW ME's banner
    save(panel(860, 180), "HUD/Prompt_Back")
    save(pill(860, 120, (0.12, 0.07, 0.03, 0.9), (1.0, 0.7, 0.25, 1)), "HUD/Hint_Back")
    save(pill(540, 170, (0.8, 0.14, 0.16, 0.94), (1, 1, 1, 0.9)), "HUD/Demo_Banner")
    save(tutorial_hand(), "HUD/Tutorial_Hand")
    save(badge("+3 s", (0.4, 0.92, 0.4, 1), (0.08, 0.6, 0.2, 1), clock_icon), "HUD/Time_Plus")
    save(badge("-3 s", (1.0, 0.45, 0.4, 1), (0.75, 0.08, 0.1, 1), clock_icon), "HUD/Time_Minus")
    save(badge("+3 s", (0.45, 0.75, 1.0, 1), (0.08, 0.35, 0.8, 1), clock_icon), "HUD/Time_Plus_Assist")
    save(badge("-3 s", (1.0, 0.7, 0.3, 1), (0.8, 0.38, 0.0, 1), clock_icon), "HUD/Time_Minus_Assist")
    save(badge("+1", (0.45, 0.85, 1.0, 1), (0.1, 0.45, 0.85, 1), diamond_icon), "HUD/Diamond_Plus")
    save(mirror_frame(600, 184), "HUD/Mirror_Frame")
    save(mirror_frame(330, 164), "HUD/Mirror_Frame_Side")
    textures()
    garage.paint(sys.modules[__name__])
    cards.make(save)
    icon.paint(sys.modules[__name__], ICONS)


if __name__ == "__main__":
    main()
