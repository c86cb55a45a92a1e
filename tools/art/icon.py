"""The browser build's app icons, written to src/app/web/icons/ (the page's
manifest and its home-screen icon; tools/web/site.py copies them beside the
page):

  icon-192, icon-512        a parking sign and the yellow car on a rounded tile
  icon-maskable-512         the same on a full-bleed ground, kept inside the
                            middle 80 % that a launcher's mask leaves whole

Called from tools/make_art.py with its drawing helpers (`kit`)."""

import os

from .raster import Canvas, circle, rect, rounded_rect, union
from .ttf import Font

BOLD = Font()
WHITE = (1, 1, 1, 1)
GROUND = ((0.16, 0.22, 0.34, 1), (0.06, 0.08, 0.14, 1))
SIGN = ((0.2, 0.62, 1.0, 1), (0.04, 0.32, 0.8, 1))
CAR = (1.0, 0.82, 0.12, 1)


def car(cx, cy, w):
    """The player's car seen from above, nose up."""
    h = w * 1.7
    return rounded_rect(cx - w / 2, cy - h / 2, w, h, w * 0.32)


def tile(kit, size, full_bleed):
    c = Canvas(size, size)
    k = size / 512.0
    if full_bleed:
        c.fill(rect(0, 0, size, size), kit.grad(0, size, GROUND[0], GROUND[1]))
        inner = 0.8   # what a mask of any shape leaves
    else:
        c.fill(rounded_rect(8 * k, 8 * k, size - 16 * k, size - 16 * k, 96 * k), kit.grad(0, size, GROUND[0], GROUND[1]))
        inner = 0.92
    s = size * inner / 512.0
    o = size * (1 - inner) / 2
    # the kerb and the bay's lines
    c.fill(rect(o + 40 * s, o + 430 * s, 432 * s, 18 * s), (0.85, 0.87, 0.9, 1))
    for x in (250, 440):
        c.fill(rect(o + x * s, o + 250 * s, 12 * s, 180 * s), WHITE, 0.85)
    # the sign: a blue plate with the white P
    plate = rounded_rect(o + 60 * s, o + 56 * s, 190 * s, 190 * s, 34 * s)
    kit.shadow(c, plate, 0, round(6 * s), blur=max(2, int(5 * s)), alpha=0.45)
    c.fill(plate, WHITE)
    c.fill(rounded_rect(o + 72 * s, o + 68 * s, 166 * s, 166 * s, 26 * s), kit.grad(o + 68 * s, o + 234 * s, SIGN[0], SIGN[1]))
    c.fill(BOLD.centered("P", 150 * s, o + 155 * s, o + 153 * s), WHITE)
    c.fill(rect(o + 148 * s, o + 246 * s, 14 * s, 184 * s), (0.7, 0.72, 0.78, 1))
    # the car, parked in the bay
    body = car(o + 345 * s, o + 330 * s, 110 * s)
    kit.shadow(c, body, 0, round(8 * s), blur=max(2, int(6 * s)), alpha=0.5)
    c.fill(body, CAR)
    c.fill(rounded_rect(o + 305 * s, o + 268 * s, 80 * s, 44 * s, 12 * s), (0.12, 0.16, 0.24, 1))
    c.fill(rounded_rect(o + 305 * s, o + 352 * s, 80 * s, 52 * s, 12 * s), (0.12, 0.16, 0.24, 1))
    c.fill(union(circle(o + 310 * s, o + 240 * s, 9 * s), circle(o + 380 * s, o + 240 * s, 9 * s)), WHITE)
    return c


def paint(kit, folder):
    os.makedirs(folder, exist_ok=True)
    for name, size, bleed in (("icon-192", 192, False), ("icon-512", 512, False), ("icon-maskable-512", 512, True)):
        with open(os.path.join(folder, name + ".png"), "wb") as f:
            f.write(tile(kit, size, bleed).png())
        print("icons/" + name)
