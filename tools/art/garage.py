"""The garage's pictures, written to content/resources/:

  tick, Dollar_Purchase, Diamond_Purchase   the purchase control's faces
  left_Button, right_Button                 the steering-side option's faces
  Career                                    a mission row's progress bar
  Garage/...                                step arrows, paint swatches, PLAY,
                                            balances, notices, panel titles, icons,
                                            the mission rows' pieces,
                                            floor and wall textures

The purchase, side and bar sprites sit at the top of the resources because the
garage menu loads them by exactly these names. Called from tools/make_art.py
with its drawing helpers (`kit`)."""

import math

from .cards import gold_star
from .raster import Canvas, arc, circle, ellipse, polygon, ring, rounded_rect, stroke, transform, union
from .ttf import Font

BOLD = Font()
WHITE = (1, 1, 1, 1)
GREEN = ((0.45, 0.9, 0.35, 1), (0.1, 0.58, 0.2, 1))
GOLD = ((1.0, 0.86, 0.3, 1), (0.9, 0.55, 0.05, 1))
BLUE = ((0.45, 0.72, 1.0, 1), (0.12, 0.35, 0.85, 1))
PURPLE = ((0.75, 0.55, 1.0, 1), (0.4, 0.18, 0.8, 1))
DARK = ((0.2, 0.24, 0.36, 0.92), (0.05, 0.07, 0.14, 0.92))
ORANGE = (1.0, 0.55, 0.12, 1)


def coin(kit, c, cx, cy, r):
    kit.shadow(c, circle(cx, cy, r), 0, 4, blur=3, alpha=0.45)
    c.fill(circle(cx, cy, r), (0.75, 0.45, 0.02, 1))
    c.fill(circle(cx, cy, r * 0.88), kit.grad(cy - r, cy + r, GOLD[0], GOLD[1]))
    c.fill(ring(cx, cy, r * 0.72, r * 0.64), (0.8, 0.5, 0.02, 1), 0.6)
    c.fill(BOLD.centered("$", r * 1.05, cx, cy + 2), (0.6, 0.34, 0.0, 1))
    c.fill(ellipse(cx - r * 0.25, cy - r * 0.45, r * 0.4, r * 0.18), WHITE, 0.35)


def gem(kit, c, cx, cy, r):
    k = r / 44.0
    outline = [[(cx - 44 * k, cy - 14 * k), (cx - 22 * k, cy - 38 * k), (cx + 22 * k, cy - 38 * k),
                (cx + 44 * k, cy - 14 * k), (cx, cy + 42 * k)]]
    kit.outlined(c, outline, (0.55, 0.92, 1.0, 1), (0.05, 0.25, 0.45, 1), max(2, round(4 * k)))
    c.fill([[(cx - 44 * k, cy - 14 * k), (cx + 44 * k, cy - 14 * k), (cx, cy + 42 * k)]], (0.2, 0.7, 0.95, 1))
    c.fill([[(cx - 22 * k, cy - 38 * k), (cx, cy - 14 * k), (cx - 44 * k, cy - 14 * k)]], WHITE, 0.5)
    c.fill([[(cx + 22 * k, cy - 38 * k), (cx, cy - 14 * k), (cx + 44 * k, cy - 14 * k)]], (0.3, 0.8, 1.0, 1), 0.8)


def check(cx, cy, r, width):
    return stroke([(cx - r * 0.55, cy + r * 0.02), (cx - r * 0.15, cy + r * 0.42), (cx + r * 0.6, cy - r * 0.45)], width)


def pill_button(kit, w, h, colors):
    """A raised rounded button face, as the drive's buttons are drawn."""
    c = Canvas(w, h)
    body = rounded_rect(8, 6, w - 16, h - 18, (h - 18) * 0.42)
    kit.shadow(c, body, 0, 7, blur=5, alpha=0.45)
    c.fill(transform(body, dy=6), kit.shade(colors[1], 0.6))
    c.fill(body, kit.grad(6, h - 12, colors[0], colors[1]))
    c.fill(rounded_rect(18, 12, w - 36, (h - 18) * 0.4, (h - 18) * 0.2), WHITE, 0.2)
    return c


def purchase(kit, currency):
    """Icon on the left, a small BUY over the space where the menu writes the price."""
    w, h = 440, 136
    c = pill_button(kit, w, h, GREEN if currency == "dollar" else PURPLE)
    c.fill(circle(78, 62, 46), (0, 0, 0, 0.18))
    if currency == "dollar":
        coin(kit, c, 78, 62, 40)
    else:
        gem(kit, c, 78, 64, 38)
    kit.outlined(c, BOLD.centered("BUY", 26, 285, 30, tracking=3), WHITE, (0, 0, 0, 0.35), 2, glow=False)
    return c


def owned(kit):
    w, h = 440, 136
    c = pill_button(kit, w, h, ((0.35, 0.4, 0.5, 0.95), (0.14, 0.17, 0.24, 0.95)))
    c.fill(circle(78, 62, 42), (0.3, 0.85, 0.4, 1))
    c.fill(check(78, 62, 34, 10), WHITE)
    kit.outlined(c, BOLD.centered("OWNED", 50, 280, 62, tracking=2), WHITE, (0, 0, 0, 0.4), 3, glow=False)
    return c


def side(kit, left):
    """The steering-side option: the menu puts the wheel or arrows icon at
    the left end; the phone shows which half holds the steering."""
    w, h = 260, 116
    c = pill_button(kit, w, h, DARK)
    px, py, pw, ph = 122, 24, 118, 62
    c.fill(rounded_rect(px, py, pw, ph, 12), (0.9, 0.92, 0.96, 1))
    c.fill(rounded_rect(px + 6, py + 6, pw - 12, ph - 12, 8), (0.22, 0.3, 0.45, 1))
    half = (pw - 12) / 2
    hx = px + 6 if left else px + 6 + half
    c.fill(rounded_rect(hx + 2, py + 8, half - 4, ph - 16, 6), ORANGE)
    ax = hx + half / 2
    c.fill(kit.head(ax + (-12 if left else 12), py + ph / 2, 180 if left else 0, 16), WHITE)
    c.fill(rounded_rect(ax - 8 if left else ax - 12, py + ph / 2 - 4, 20, 8, 3), WHITE)
    return c


def side_icon(kit, wheel):
    s = 76
    c = Canvas(s, s)
    cx = cy = s / 2
    if wheel:
        shape = ring(cx, cy, 32, 24)
        c.fill(shape, WHITE)
        c.fill(union(rounded_rect(cx - 26, cy - 4, 52, 8, 3), rounded_rect(cx - 4, cy, 8, 28, 3)), WHITE)
        c.fill(circle(cx, cy, 9), ORANGE)
    else:
        c.fill(kit.head(cx - 34, cy, 180, 30), WHITE)
        c.fill(kit.head(cx + 34, cy, 0, 30), WHITE)
    return c


def step_arrow(kit, left):
    s = 190
    c = Canvas(s, s)
    cx = cy = s / 2
    r = s / 2 - 12
    kit.shadow(c, circle(cx, cy, r), 0, 6, blur=6, alpha=0.5)
    c.fill(circle(cx, cy, r), (1, 1, 1, 0.92))
    c.fill(circle(cx, cy, r - 7), kit.grad(cy - r, cy + r, (1.0, 0.7, 0.25, 1), (0.9, 0.36, 0.04, 1)))
    c.fill(ellipse(cx, cy - r * 0.45, r * 0.7, r * 0.35), WHITE, 0.18)
    chevron = kit.chevron(cx - 4 if left else cx + 4, cy, r * 0.95, left)
    kit.shadow(c, chevron, 0, 4, blur=3, alpha=0.45)
    c.fill(chevron, WHITE)
    return c


def swatches(kit, save):
    s = 112
    c = Canvas(s, s)
    kit.shadow(c, circle(s / 2, s / 2, 52), 0, 4, blur=4, alpha=0.5)
    c.fill(circle(s / 2, s / 2, 52), (0.95, 0.96, 1.0, 1))
    c.fill(circle(s / 2, s / 2, 45), (0.1, 0.12, 0.16, 1))
    save(c, "Garage/Swatch_Ring")
    d = 84
    fill = Canvas(d, d)
    fill.fill(circle(d / 2, d / 2, d / 2 - 1), WHITE)
    save(fill, "Garage/Swatch_Fill")
    band = Canvas(d, d)
    clip = circle(d / 2, d / 2, d / 2 - 1)
    band.fill(clip, lambda x, y: WHITE if abs((x - d / 2) * 0.8 + (y - d / 2) * 0.6) < 11 else (0, 0, 0, 0))
    save(band, "Garage/Swatch_Stripe")
    gloss = Canvas(d, d)
    gloss.fill(ellipse(d * 0.42, d * 0.3, d * 0.3, d * 0.16), WHITE, 0.45)
    gloss.fill(ring(d / 2, d / 2, d / 2 - 1, d / 2 - 5), (0, 0, 0, 0.25))
    save(gloss, "Garage/Swatch_Gloss")
    k = 136
    chosen = Canvas(k, k)
    chosen.fill(ring(k / 2, k / 2, 66, 58), (1.0, 0.82, 0.2, 1))
    bx, by = k - 26, 26
    chosen.fill(circle(bx, by, 22), (0.2, 0.75, 0.3, 1))
    chosen.fill(ring(bx, by, 22, 18), WHITE)
    chosen.fill(check(bx, by, 15, 5), WHITE)
    save(chosen, "Garage/Swatch_Chosen")


def play(kit):
    w, h = 440, 160
    c = pill_button(kit, w, h, ((0.5, 0.95, 0.35, 1), (0.08, 0.6, 0.18, 1)))
    tri = [[(92, 44), (92, 106), (140, 75)]]
    kit.outlined(c, tri, WHITE, (0.03, 0.3, 0.08, 1), 4, glow=False)
    kit.outlined(c, BOLD.centered("PLAY", 72, 268, 74, tracking=2), WHITE, (0.03, 0.3, 0.08, 1), 5)
    return c


def balance_back(kit, currency):
    w, h = 340, 104
    c = kit.pill(w, h, (0.04, 0.06, 0.12, 0.8), (1, 1, 1, 0.85))
    if currency == "dollar":
        coin(kit, c, 52, 47, 34)
    elif currency == "star":
        gold_star(c, 52, 50, 36)
    else:
        gem(kit, c, 52, 49, 32)
    return c


def flag_icon(cx, cy, r):
    pole = rounded_rect(cx - r * 0.42, cy - r * 0.55, r * 0.12, r * 1.15, 4)
    cloth = polygon([(cx - r * 0.3, cy - r * 0.55), (cx + r * 0.5, cy - r * 0.38), (cx - r * 0.3, cy - r * 0.05)])
    star = []
    for k in range(10):
        rr = r * 0.14 if k % 2 == 0 else r * 0.06
        a = math.radians(-90 + 36 * k)
        star.append((cx + r * 0.32 + rr * math.cos(a), cy + r * 0.22 + rr * math.sin(a)))
    return union(pole, cloth) + [star]


def close_icon(cx, cy, r):
    a = transform(rounded_rect(cx - r * 0.5, cy - r * 0.11, r, r * 0.22, 6), rot=45, cx=cx, cy=cy)
    b = transform(rounded_rect(cx - r * 0.5, cy - r * 0.11, r, r * 0.22, 6), rot=-45, cx=cx, cy=cy)
    return union(a, b)


def counter_back(kit):
    return kit.pill(300, 64, (0.04, 0.06, 0.12, 0.7), (1, 1, 1, 0.5))


def notice_back(kit):
    """Behind a refused purchase's message: dark, with a red rim."""
    return kit.pill(780, 120, (0.06, 0.05, 0.1, 0.88), (1.0, 0.4, 0.35, 1))


def hint_back(kit):
    """Behind the hint over the purchase control while the car is locked."""
    return kit.pill(440, 124, (0.04, 0.06, 0.12, 0.78), (1, 1, 1, 0.45))


def floor_texture(kit):
    """Large polished tiles: the texture repeats once per tile."""
    def tile(x, y, r):
        edge = x < 2 or y < 2 or x > 125 or y > 125
        return (0.55 if edge else 0.86) + 0.05 * r.random()
    return kit.texture(128, 128, tile, 21)


def wall_texture(kit):
    """Vertical cladding boards."""
    n = kit.value_noise(128, 128, 32, 22)

    def board(x, y, r):
        seam = x % 32 < 2
        return (0.6 if seam else 0.85 + 0.08 * n(x, y)) + 0.03 * r.random()
    return kit.texture(128, 128, board, 23)


# -- the missions panel's rows --------------------------------------------------------

# The sizes and places tools/make_garage.py gives the row template's pieces.
MISSION_ROW = (1508, 128)     # a row's back, behind its three pieces
MISSION_INFO = (700, 116)     # the mission text over its bar
MISSION_BAR = (300, 34)       # the bar inside the info piece, its left top at MISSION_BAR_AT
MISSION_BAR_AT = (30, 66)
MISSION_REWARD = (380, 116)   # the two prizes
MISSION_COLLECT = (280, 126)  # the collect button


def missions_board(kit):
    """The missions panel's board: the drive's panel, wide enough for five
    rows (stretched with the screen's width)."""
    return kit.panel(1800, 840)


def mission_row(kit):
    w, h = MISSION_ROW
    c = Canvas(w, h)
    body = rounded_rect(4, 4, w - 8, h - 10, 26)
    kit.shadow(c, body, 0, 4, blur=4, alpha=0.35)
    c.fill(body, (1, 1, 1, 0.14))
    c.fill(rounded_rect(8, 8, w - 16, h - 18, 22), kit.grad(8, h - 10, (0.2, 0.3, 0.55, 0.95), (0.1, 0.15, 0.32, 0.95)))
    c.fill(rounded_rect(16, 12, 10, h - 26, 5), ORANGE)
    return c


def mission_info(kit):
    """Room for the text at the top and the bar's trough below it; the row
    draws the bar and the progress text over it."""
    w, h = MISSION_INFO
    bw, bh = MISSION_BAR
    c = Canvas(w, h)
    x, y = MISSION_BAR_AT
    c.fill(rounded_rect(x - 4, y - 4, bw + 8, bh + 8, (bh + 8) / 2), (1, 1, 1, 0.6))
    c.fill(rounded_rect(x, y, bw, bh, bh / 2), (0.03, 0.05, 0.12, 1))
    return c


def career_bar(kit):
    """The bar's fill: green to gold, with a shine; drawn from the left up
    to the mission's progress."""
    w, h = MISSION_BAR
    c = Canvas(w, h)
    c.fill(rounded_rect(0, 0, w, h, h / 2), lambda x, y: tuple(
        GREEN[1][i] + (GOLD[0][i] - GREEN[1][i]) * x / w for i in range(3)) + (1,))
    c.fill(rounded_rect(8, 4, w - 16, h * 0.35, h * 0.17), WHITE, 0.3)
    return c


def mission_reward(kit):
    """A coin and a gem, each followed by the room where its prize is written."""
    w, h = MISSION_REWARD
    c = kit.pill(w, h, (0.03, 0.05, 0.12, 0.75), (1, 1, 1, 0.5))
    coin(kit, c, 52, 51, 30)
    gem(kit, c, 232, 53, 28)
    return c


def mission_collect(kit):
    w, h = MISSION_COLLECT
    c = pill_button(kit, w, h, GREEN)
    kit.outlined(c, BOLD.centered("COLLECT", 40, w / 2, h / 2 - 4, tracking=2), WHITE, (0.03, 0.3, 0.08, 1), 3,
                 glow=False)
    return c


def ready_badge(kit):
    """The missions button's badge: a red dot with a white rim; the mission
    list writes how many rows can be collected on it."""
    s = 72
    c = Canvas(s, s)
    kit.shadow(c, circle(s / 2, s / 2, 32), 0, 2, blur=2, alpha=0.4)
    c.fill(circle(s / 2, s / 2, 32), WHITE)
    c.fill(circle(s / 2, s / 2, 27), kit.grad(8, s - 8, (1.0, 0.35, 0.3, 1), (0.8, 0.05, 0.1, 1)))
    return c


def missions(kit, save):
    save(missions_board(kit), "Garage/Missions_Board")
    save(mission_row(kit), "Garage/Mission_Row")
    save(mission_info(kit), "Garage/Mission_Info")
    save(career_bar(kit), "Career")
    save(mission_reward(kit), "Garage/Mission_Reward")
    save(mission_collect(kit), "Garage/Mission_Collect")
    save(ready_badge(kit), "Garage/Ready_Badge")


def paint(kit):
    save = kit.save
    save(owned(kit), "tick")
    save(purchase(kit, "dollar"), "Dollar_Purchase")
    save(purchase(kit, "diamond"), "Diamond_Purchase")
    save(side(kit, True), "left_Button")
    save(side(kit, False), "right_Button")
    save(side_icon(kit, True), "Garage/Side_Wheel")
    save(side_icon(kit, False), "Garage/Side_Arrows")
    save(step_arrow(kit, True), "Garage/Arrow_Left")
    save(step_arrow(kit, False), "Garage/Arrow_Right")
    swatches(kit, save)
    save(play(kit), "Garage/Play")
    save(balance_back(kit, "dollar"), "Garage/Dollar_Back")
    save(balance_back(kit, "diamond"), "Garage/Diamond_Back")
    save(balance_back(kit, "star"), "Garage/Stars_Back")
    save(kit.round_button(140, (0.95, 0.75, 0.25, 1), (0.85, 0.4, 0.05, 1), flag_icon), "Garage/Missions")
    save(kit.round_button(140, (1.0, 0.45, 0.4, 1), (0.75, 0.1, 0.12, 1), close_icon), "Garage/Close")
    save(kit.banner("SETTINGS", (0.4, 0.7, 1.0, 1), (0.1, 0.3, 0.8, 1), 0, 640, 170), "Garage/Settings_Title")
    save(kit.banner("MISSIONS", (1.0, 0.75, 0.3, 1), (0.85, 0.38, 0.05, 1), 2, 640, 170), "Garage/Missions_Title")
    save(counter_back(kit), "Garage/Counter_Back")
    save(notice_back(kit), "Garage/Notice_Back")
    save(hint_back(kit), "Garage/Hint_Back")
    missions(kit, save)
    save(floor_texture(kit), "Garage/Textures/Floor")
    save(wall_texture(kit), "Garage/Textures/Wall")
