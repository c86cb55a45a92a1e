"""Pictures of the card scene and the win scene:

  level_1 .. level_5              faces of the level cards
  Cards/Card_Back                 the back every dealt card shows
  Cards/Background                the card scene's backdrop
  Cards/Title_Pick, Cards/Title_Win
                                  their title banners
  Cards/Packet                    the win scene's card packet
  Cards/Coin, Cards/Gem           the balance icons
  Cards/Pill                      the balance plates
  cards/dollar, cards/diamond     the cash and diamond reward cards
  cards/rewardcard_1 .. _5        the level reward cards

make(save) paints them all; save(canvas, path) writes one. Deterministic."""

import math
import random

from .raster import Canvas, circle, ellipse, rect, ring, rounded_rect, transform, union
from .ttf import CONDENSED_BOLD, Font

BOLD = Font()
NARROW = Font(CONDENSED_BOLD)

WHITE = (1, 1, 1, 1)
GOLD = (1.0, 0.82, 0.2, 1)
GOLD_DARK = (0.62, 0.38, 0.02, 1)
SHADOW = (0.02, 0.04, 0.1, 1)

# difficulty level: name, top and bottom of its colour
LEVELS = {
    1: ("EASY", (0.45, 0.9, 0.4, 1), (0.08, 0.55, 0.2, 1)),
    2: ("NORMAL", (0.4, 0.75, 1.0, 1), (0.08, 0.32, 0.82, 1)),
    3: ("HARD", (0.78, 0.55, 1.0, 1), (0.42, 0.14, 0.78, 1)),
    4: ("EXPERT", (1.0, 0.72, 0.25, 1), (0.88, 0.35, 0.04, 1)),
    5: ("MASTER", (1.0, 0.42, 0.45, 1), (0.72, 0.05, 0.15, 1)),
}

CARD_W, CARD_H = 320, 448
REWARD_W, REWARD_H = 360, 500


def grad(y0, y1, top, bottom):
    return ("vgrad", y0, top, y1, bottom)


def shade(rgb, f):
    return tuple(min(1.0, max(0.0, v * f)) for v in rgb[:3]) + (1,)


def shadow(c, shape, dx=0, dy=6, blur=6, alpha=0.4):
    layer = Canvas(c.w, c.h)
    layer.fill(shape, WHITE)
    layer.blur(blur, alpha_only=True)
    c.draw(layer, alpha, dx, dy, tint=SHADOW)


def outlined(c, shape, fill, outline, width=5, glow=True):
    if glow:
        shadow(c, shape, 0, width, blur=width, alpha=0.5)
    for k in range(16):
        a = 2 * math.pi * k / 16
        c.fill(transform(shape, dx=math.cos(a) * width, dy=math.sin(a) * width), outline)
    c.fill(shape, fill)


def fit(font, text, size, width):
    w = font.measure(text, size)
    return size * min(1.0, width / w) if w > 0 else size


def star(cx, cy, r, rot=0):
    pts = []
    for k in range(10):
        rr = r if k % 2 == 0 else r * 0.45
        a = math.radians(rot - 90 + 36 * k)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return [pts]


def gold_star(c, cx, cy, r):
    c.fill(transform(star(cx, cy, r), dy=3), GOLD_DARK)
    c.fill(star(cx, cy, r), GOLD)
    c.fill(star(cx, cy - r * 0.12, r * 0.45), (1, 0.95, 0.7, 1), 0.6)


def star_picture(won):
    """A star of the win scene's row: gold when won, a dim hollow one when not."""
    size = 160
    c = Canvas(size, size)
    cx = cy = size / 2
    if won:
        shadow(c, star(cx, cy, 70), 0, 5, blur=5, alpha=0.45)
        gold_star(c, cx, cy, 70)
    else:
        c.fill(star(cx, cy, 70), (0.12, 0.14, 0.3, 1), 0.75)
        c.fill(star(cx, cy, 70) + [star(cx, cy, 58)[0][::-1]], (1, 1, 1, 1), 0.35)
    return c


def diamond_shape(cx, cy, w, h):
    """A cut gem: the crown above the girdle, the pavilion below."""
    top = cy - h * 0.42
    girdle = cy - h * 0.1
    return {
        "crown": [[(cx - w * 0.3, top), (cx + w * 0.3, top), (cx + w * 0.5, girdle), (cx - w * 0.5, girdle)]],
        "table": [[(cx - w * 0.16, top), (cx + w * 0.16, top), (cx + w * 0.24, girdle), (cx - w * 0.24, girdle)]],
        "pavilion": [[(cx - w * 0.5, girdle), (cx + w * 0.5, girdle), (cx, cy + h * 0.5)]],
        "left": [[(cx - w * 0.5, girdle), (cx - w * 0.12, girdle), (cx, cy + h * 0.5)]],
    }


def gem(c, cx, cy, w, h):
    s = diamond_shape(cx, cy, w, h)
    shadow(c, s["crown"] + s["pavilion"], 0, 6, blur=5, alpha=0.45)
    c.fill(s["pavilion"], (0.15, 0.55, 0.95, 1))
    c.fill(s["left"], (0.45, 0.8, 1.0, 1))
    c.fill(s["crown"], (0.55, 0.88, 1.0, 1))
    c.fill(s["table"], (0.85, 0.97, 1.0, 1))


def coin(c, cx, cy, r, letter="$"):
    shadow(c, circle(cx, cy, r), 0, 6, blur=5, alpha=0.45)
    c.fill(circle(cx, cy + r * 0.08, r), GOLD_DARK)
    c.fill(circle(cx, cy, r), grad(cy - r, cy + r, (1.0, 0.9, 0.4, 1), (0.95, 0.62, 0.08, 1)))
    c.fill(ring(cx, cy, r * 0.84, r * 0.74), GOLD_DARK, 0.55)
    size = r * 1.15
    c.fill(transform(BOLD.centered(letter, size, cx, cy), dy=r * 0.05), GOLD_DARK)
    c.fill(BOLD.centered(letter, size, cx, cy - r * 0.02), (1.0, 0.97, 0.8, 1))
    c.fill(ellipse(cx - r * 0.3, cy - r * 0.45, r * 0.35, r * 0.16), WHITE, 0.35)


def card_frame(c, w, h, top, bottom, border=WHITE, r=30):
    body = rounded_rect(8, 6, w - 16, h - 18, r)
    shadow(c, body, 0, 8, blur=6, alpha=0.45)
    c.fill(body, border)
    c.fill(rounded_rect(20, 18, w - 40, h - 42, r - 10), grad(18, h - 24, top, bottom))
    # a soft shine across the top half
    c.fill([[(20, 18), (w - 20, 18), (w - 20, h * 0.3), (20, h * 0.46)]], WHITE, 0.12)


def ribbon(c, cx, cy, w, h, text, color):
    body = [[(cx - w / 2, cy - h / 2), (cx + w / 2, cy - h / 2), (cx + w / 2 - 14, cy), (cx + w / 2, cy + h / 2),
             (cx - w / 2, cy + h / 2), (cx - w / 2 + 14, cy)]]
    shadow(c, body, 0, 4, blur=3, alpha=0.4)
    c.fill(body, color)
    c.fill([[(cx - w / 2 + 14, cy - h / 2 + 4), (cx + w / 2 - 14, cy - h / 2 + 4), (cx + w / 2 - 22, cy),
             (cx - w / 2 + 22, cy)]], WHITE, 0.15)
    size = fit(BOLD, text, h * 0.56, w - 60)
    outlined(c, BOLD.centered(text, size, cx, cy + 1), WHITE, shade(color, 0.45), 3, glow=False)


# -- level cards -------------------------------------------------------------------------

def level_face(level, reward=False):
    name, top, bottom = LEVELS[level]
    w, h = (REWARD_W, REWARD_H) if reward else (CARD_W, CARD_H)
    c = Canvas(w, h)
    card_frame(c, w, h, top, bottom, GOLD if reward else WHITE)
    cx = w / 2
    # rays behind the number
    for k in range(12):
        a = math.radians(k * 30 + 8)
        pts = [(cx, h * 0.42), (cx + math.cos(a) * w, h * 0.42 + math.sin(a) * w),
               (cx + math.cos(a + 0.22) * w, h * 0.42 + math.sin(a + 0.22) * w)]
        c.fill([pts], WHITE, 0.07)
    label = NARROW.centered("LEVEL", h * 0.085, cx, h * 0.12)
    outlined(c, label, WHITE, shade(bottom, 0.4), 3, glow=False)
    digit = BOLD.centered(str(level), h * 0.42, cx, h * 0.42)
    outlined(c, digit, WHITE, shade(bottom, 0.35), 9)
    # one star per step of difficulty
    r = w * 0.062
    gap = r * 2.3
    for k in range(level):
        gold_star(c, cx + (k - (level - 1) / 2) * gap, h * 0.67, r)
    ribbon(c, cx, h * 0.82, w * 0.8, h * 0.11, "LEVEL CARD" if reward else name, shade(bottom, 0.8))
    return c


def card_back():
    w, h = CARD_W, CARD_H
    c = Canvas(w, h)
    card_frame(c, w, h, (0.16, 0.24, 0.5, 1), (0.05, 0.08, 0.22, 1))
    # a lattice of little diamonds
    for row in range(13):
        for col in range(8):
            x = 40 + col * 34 + (17 if row % 2 else 0)
            y = 44 + row * 30
            if 24 < x < w - 24 and 30 < y < h - 40:
                c.fill([[(x, y - 9), (x + 7, y), (x, y + 9), (x - 7, y)]], (0.45, 0.6, 1.0, 1), 0.22)
    cx, cy = w / 2, h * 0.46
    shadow(c, circle(cx, cy, 86), 0, 6, blur=6, alpha=0.5)
    c.fill(circle(cx, cy, 86), GOLD)
    c.fill(circle(cx, cy, 74), grad(cy - 74, cy + 74, (0.3, 0.55, 1.0, 1), (0.08, 0.25, 0.75, 1)))
    outlined(c, BOLD.centered("P", 104, cx, cy + 2), WHITE, (0.05, 0.12, 0.4, 1), 4, glow=False)
    c.fill(ring(cx, cy, 80, 77), WHITE, 0.5)
    outlined(c, NARROW.centered("CURBSIDE", 36, cx, h * 0.8), GOLD, (0.05, 0.08, 0.2, 1), 3, glow=False)
    return c


# -- reward cards ---------------------------------------------------------------------------

def amount_plate(c, w, h):
    """Where the game writes the amount, in dark text."""
    plate = rounded_rect(48, h * 0.66, w - 96, h * 0.2, 22)
    shadow(c, plate, 0, 4, blur=3, alpha=0.35)
    c.fill(plate, (1, 1, 1, 0.95))
    c.fill(rounded_rect(56, h * 0.66 + 6, w - 112, h * 0.07, 16), (1, 1, 1, 1))


def cash_card():
    w, h = REWARD_W, REWARD_H
    c = Canvas(w, h)
    card_frame(c, w, h, (0.45, 0.92, 0.45, 1), (0.06, 0.52, 0.22, 1), GOLD)
    outlined(c, NARROW.centered("CASH", 44, w / 2, h * 0.1), WHITE, (0.02, 0.3, 0.1, 1), 3, glow=False)
    rng = random.Random(5)
    for _ in range(7):   # a few notes fanned behind the coin
        x, y, a = w / 2 + rng.uniform(-70, 70), h * 0.4 + rng.uniform(-30, 10), rng.uniform(-35, 35)
        note = transform(rounded_rect(x - 70, y - 36, 140, 72, 8), rot=a, cx=x, cy=y)
        c.fill(note, (0.72, 0.92, 0.62, 1))
        c.fill(transform(ring(x, y, 22, 16), rot=a, cx=x, cy=y), (0.25, 0.6, 0.3, 1))
    coin(c, w / 2, h * 0.4, 82)
    amount_plate(c, w, h)
    return c


def diamond_card():
    w, h = REWARD_W, REWARD_H
    c = Canvas(w, h)
    card_frame(c, w, h, (0.45, 0.8, 1.0, 1), (0.1, 0.3, 0.85, 1), GOLD)
    outlined(c, NARROW.centered("DIAMONDS", 44, w / 2, h * 0.1), WHITE, (0.02, 0.12, 0.45, 1), 3, glow=False)
    for k, (dx, dy, s) in enumerate(((-86, 40, 0.45), (90, 30, 0.5), (0, 0, 1.0))):
        gem(c, w / 2 + dx, h * 0.4 + dy, 170 * s, 150 * s)
    for x, y, r in ((90, 120, 10), (270, 150, 8), (110, 290, 7), (250, 280, 9)):
        c.fill(star(x, y, r), WHITE, 0.8)
    amount_plate(c, w, h)
    return c


# -- scene pieces -----------------------------------------------------------------------------

def backdrop(w, h, centre, rim, rays, seed):
    c = Canvas(w, h)
    cx, cy = w / 2, h * 0.46
    c.fill(rect(0, 0, w, h), lambda x, y: radial(x, y, cx, cy, max(w, h) * 0.75, centre, rim))
    for k in range(rays):
        a0 = 2 * math.pi * k / rays
        a1 = a0 + math.pi / rays
        R = max(w, h)
        c.fill([[(cx, cy), (cx + math.cos(a0) * R, cy + math.sin(a0) * R), (cx + math.cos(a1) * R, cy + math.sin(a1) * R)]],
               WHITE, 0.05)
    rng = random.Random(seed)
    for _ in range(40):   # soft bokeh dots
        x, y, r = rng.uniform(0, w), rng.uniform(0, h), rng.uniform(4, 16)
        c.fill(circle(x, y, r, 20), WHITE, rng.uniform(0.04, 0.12))
    return c


def radial(x, y, cx, cy, r, centre, rim):
    t = min(1.0, math.hypot(x - cx, (y - cy) * 1.3) / r)
    t = t * t * (3 - 2 * t)
    return tuple(centre[i] + (rim[i] - centre[i]) * t for i in range(3)) + (1,)


def title(text, top, bottom, w=900, h=200):
    c = Canvas(w, h)
    body = [[(60, 14), (w - 60, 14), (w - 10, h / 2), (w - 60, h - 14), (60, h - 14), (10, h / 2)]]
    shadow(c, body, 0, 8, blur=7, alpha=0.45)
    c.fill(body, WHITE)
    inner = [[(68, 26), (w - 68, 26), (w - 26, h / 2), (w - 68, h - 26), (68, h - 26), (26, h / 2)]]
    c.fill(inner, grad(26, h - 26, top, bottom))
    c.fill([[(72, 30), (w - 72, 30), (w - 44, h * 0.42), (44, h * 0.42)]], WHITE, 0.18)
    size = fit(BOLD, text, 96, w - 260)
    outlined(c, BOLD.centered(text, size, w / 2, h / 2 + 2), WHITE, shade(bottom, 0.45), 6)
    for x in (110, w - 110):
        gold_star(c, x, h / 2, 30)
    return c


def packet():
    """A sealed pack of reward cards with a ribbon across it."""
    w, h = 300, 360
    c = Canvas(w, h)
    for k, dx in enumerate((-18, 18)):   # cards peeking out behind
        back = transform(rounded_rect(70, 30, 160, 220, 18), rot=-10 + 20 * k, cx=150, cy=140)
        c.fill(back, (0.95, 0.95, 0.98, 1))
        c.fill(transform(rounded_rect(78, 38, 144, 204, 12), rot=-10 + 20 * k, cx=150, cy=140), GOLD)
    body = rounded_rect(20, 110, w - 40, h - 130, 34)
    shadow(c, body, 0, 8, blur=6, alpha=0.5)
    c.fill(body, grad(110, h - 20, (1.0, 0.45, 0.5, 1), (0.75, 0.06, 0.2, 1)))
    c.fill(rounded_rect(20, 110, w - 40, 40, 20), WHITE, 0.18)
    c.fill(rect(w / 2 - 22, 110, 44, h - 130), GOLD)
    c.fill(rect(20, h * 0.6 - 20, w - 40, 40), GOLD)
    bow = union(ellipse(w / 2 - 34, h * 0.6 - 2, 38, 24), ellipse(w / 2 + 34, h * 0.6 - 2, 38, 24))
    c.fill(bow, (1.0, 0.7, 0.1, 1))
    c.fill(circle(w / 2, h * 0.6, 20), (1.0, 0.9, 0.45, 1))
    for x, y, r in ((56, 150, 9), (250, 180, 11), (230, 320, 8)):
        c.fill(star(x, y, r), WHITE, 0.9)
    return c


def pill(w, h):
    c = Canvas(w, h)
    body = rounded_rect(4, 4, w - 8, h - 8, (h - 8) / 2)
    c.fill(body, (1, 1, 1, 0.9))
    c.fill(rounded_rect(9, 9, w - 18, h - 18, (h - 18) / 2), (0.05, 0.09, 0.2, 0.88))
    return c


def icon(kind):
    s = 120
    c = Canvas(s, s)
    if kind == "coin":
        coin(c, s / 2, s / 2 - 4, 46)
    else:
        gem(c, s / 2, s / 2 - 2, 96, 88)
    return c


def make(save):
    for level in LEVELS:
        save(level_face(level), "level_%d" % level)
        save(level_face(level, reward=True), "cards/rewardcard_%d" % level)
    save(card_back(), "Cards/Card_Back")
    save(cash_card(), "cards/dollar")
    save(diamond_card(), "cards/diamond")
    save(backdrop(780, 360, (0.2, 0.45, 0.95), (0.05, 0.1, 0.32), 18, 1), "Cards/Background")
    save(title("PICK A CARD", (1.0, 0.78, 0.25, 1), (0.9, 0.38, 0.05, 1)), "Cards/Title_Pick")
    save(title("PARKED!", (0.5, 0.92, 0.4, 1), (0.08, 0.55, 0.2, 1), 760, 190), "Cards/Title_Win")
    save(packet(), "Cards/Packet")
    save(star_picture(True), "Cards/Star")
    save(star_picture(False), "Cards/Star_Empty")
    save(pill(300, 96), "Cards/Pill")
    save(icon("coin"), "Cards/Coin")
    save(icon("gem"), "Cards/Gem")
