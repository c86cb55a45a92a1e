"""The town: ground, streets with lane markings, kerbs and sidewalks,
parking lots, houses and shops built from boxes, a park, trees, street
lights and the wall around it all. Deterministic: the same code gives the
same town."""

import math
import random

from . import geo
from .geo import BLOCK_INSET, COLUMNS, KERB_HEIGHT, ORIGIN, ROAD_HALF, ROWS, SIDEWALK, SPACING, Lot
from .materials import MATERIALS, path as mat
from .props import placed
from .scene import box_collider, mesh, obj, part, r

# Block kind by the intersection at the block's south-west corner.
BLOCKS = {
    "A1": "houses", "B1": "houses", "C1": "lot", "D1": "houses",
    "A2": "lot", "B2": "shops", "C2": "shops", "D2": "houses",
    "A3": "houses", "B3": "park", "C3": "shops", "D3": "lot",
    "A4": "houses", "B4": "lot", "C4": "houses", "D4": "houses",
}
LOTS = sorted(k for k, v in BLOCKS.items() if v == "lot")

ROAD_Y = 0.02
MARK_Y = 0.04
LINES = [ORIGIN + SPACING * i for i in range(5)]
END = ORIGIN + SPACING * 4 + ROAD_HALF   # outer kerb line of the outer streets


def plane(cx, cz, sx, sz, y, material=0):
    return part("plane", (sx, 1, sz), (cx, y, cz), material=material)


# -- streets ---------------------------------------------------------------

def dashes(a, b, fixed, along_x, parts, length=3.0, gap=3.0, width=0.15, material=0):
    t = a
    while t + length <= b + 1e-6:
        c = t + length / 2
        if along_x:
            parts.append(plane(c, fixed, length, width, MARK_Y, material))
        else:
            parts.append(plane(fixed, c, width, length, MARK_Y, material))
        t += length + gap


def crossing(cx, cz, along_x, parts):
    """Zebra stripes across a street, centred on (cx, cz)."""
    n = 10
    for k in range(n):
        off = -ROAD_HALF + 0.9 + k * (2 * ROAD_HALF - 1.8) / (n - 1)
        if along_x:   # the street runs along x: stripes lie along x, spread over z
            parts.append(plane(cx, cz + off, 3.0, 0.55, MARK_Y))
        else:
            parts.append(plane(cx + off, cz, 0.55, 3.0, MARK_Y))


def streets():
    children = []
    # North-south streets run the whole way and draw the intersections.
    for i, x in enumerate(LINES):
        asphalt = [plane(x, 0, 2 * ROAD_HALF, 2 * END, ROAD_Y)]
        marks = []
        for j in range(4):
            z0, z1 = LINES[j] + ROAD_HALF, LINES[j + 1] - ROAD_HALF
            dashes(z0 + 6, z1 - 6, x, False, marks)
            for side in (-1, 1):
                marks.append(plane(x + side * 3.55, (z0 + z1) / 2, 0.12, z1 - z0 - 2, MARK_Y))
            # stop lines across the right-hand lane at both ends
            marks.append(plane(x + 1.75, z1 - 4.2, 3.5, 0.4, MARK_Y))
            marks.append(plane(x - 1.75, z0 + 4.2, 3.5, 0.4, MARK_Y))
            crossing(x, z0 + 2.0, False, marks)
            crossing(x, z1 - 2.0, False, marks)
        children.append(obj("Street_%s" % COLUMNS[i], components=[
            mesh(asphalt, [mat("Asphalt")], cast_shadows=False)]))
        children.append(obj("Markings_%s" % COLUMNS[i], components=[
            mesh(marks, [mat("Line_White")], cast_shadows=False)]))
    # East-west streets between the intersections.
    for j, z in enumerate(LINES):
        asphalt, marks = [], []
        for i in range(4):
            x0, x1 = LINES[i] + ROAD_HALF, LINES[i + 1] - ROAD_HALF
            asphalt.append(plane((x0 + x1) / 2, z, x1 - x0, 2 * ROAD_HALF, ROAD_Y))
            dashes(x0 + 6, x1 - 6, z, True, marks)
            for side in (-1, 1):
                marks.append(plane((x0 + x1) / 2, z + side * 3.55, x1 - x0 - 2, 0.12, MARK_Y))
            marks.append(plane(x1 - 4.2, z - 1.75, 0.4, 3.5, MARK_Y))
            marks.append(plane(x0 + 4.2, z + 1.75, 0.4, 3.5, MARK_Y))
            crossing(x0 + 2.0, z, True, marks)
            crossing(x1 - 2.0, z, True, marks)
        children.append(obj("Street_%s" % ROWS[j], components=[
            mesh(asphalt, [mat("Asphalt")], cast_shadows=False)]))
        children.append(obj("Markings_%s" % ROWS[j], components=[
            mesh(marks, [mat("Line_White")], cast_shadows=False)]))
    return obj("Streets", children=children)


# -- sidewalks ---------------------------------------------------------------

def sidewalk_strip(name, cx, cz, sx, sz, kerb_side):
    """A raised sidewalk box with its kerb stones on one long edge, solid."""
    parts = [part("box", (sx, KERB_HEIGHT, sz), (0, KERB_HEIGHT / 2, 0))]
    # The kerb stands 1 cm proud of the sidewalk's edge and 5 mm past its ends,
    # so their faces are not in one plane (they would flicker against each other).
    kx, kz = {"N": (0, sz / 2 - 0.145), "S": (0, -sz / 2 + 0.145), "E": (sx / 2 - 0.145, 0), "W": (-sx / 2 + 0.145, 0)}[kerb_side]
    ksx, ksz = (sx + 0.01, 0.31) if kerb_side in "NS" else (0.31, sz + 0.01)
    parts.append(part("box", (ksx, KERB_HEIGHT + 0.01, ksz), (kx, (KERB_HEIGHT + 0.01) / 2, kz), material=1))
    return obj(name, position=(cx, 0, cz), components=[
        mesh(parts, [mat("Sidewalk"), mat("Kerb")], cast_shadows=False),
        box_collider((sx, KERB_HEIGHT, sz), (0, KERB_HEIGHT / 2, 0)),
    ])


def split(lo, hi, gaps):
    """Pieces of [lo, hi] outside the gaps (each gap a (from, to))."""
    pieces, t = [], lo
    for g0, g1 in sorted(gaps):
        if g0 > t:
            pieces.append((t, g0))
        t = max(t, g1)
    if t < hi:
        pieces.append((t, hi))
    return pieces


def block_sidewalks(corner, gaps_w=(), gaps_e=()):
    """The sidewalk ring of a block; gaps (z ranges) on the west and east sides."""
    x0, z0 = geo.intersection(corner)
    a, b = ROAD_HALF, SPACING - ROAD_HALF       # kerb lines, relative to the corner
    out = []
    # north and south sides run the full width and cover the corners
    out.append(sidewalk_strip("Sidewalk_S", x0 + SPACING / 2, z0 + a + SIDEWALK / 2, b - a, SIDEWALK, "S"))
    out.append(sidewalk_strip("Sidewalk_N", x0 + SPACING / 2, z0 + b - SIDEWALK / 2, b - a, SIDEWALK, "N"))
    for side, gaps, x in (("W", gaps_w, x0 + a + SIDEWALK / 2), ("E", gaps_e, x0 + b - SIDEWALK / 2)):
        for k, (p0, p1) in enumerate(split(a + SIDEWALK, b - SIDEWALK, gaps)):
            out.append(sidewalk_strip("Sidewalk_%s%d" % (side, k), x, z0 + (p0 + p1) / 2, SIDEWALK, p1 - p0, side))
    return out


def outer_sidewalks():
    """The sidewalk on the outside of the outer streets."""
    out = []
    lo, hi = -END - SIDEWALK, END + SIDEWALK
    out.append(sidewalk_strip("Sidewalk_Outer_S", 0, -END - SIDEWALK / 2, hi - lo, SIDEWALK, "N"))
    out.append(sidewalk_strip("Sidewalk_Outer_N", 0, END + SIDEWALK / 2, hi - lo, SIDEWALK, "S"))
    out.append(sidewalk_strip("Sidewalk_Outer_W", -END - SIDEWALK / 2, 0, SIDEWALK, 2 * END, "E"))
    out.append(sidewalk_strip("Sidewalk_Outer_E", END + SIDEWALK / 2, 0, SIDEWALK, 2 * END, "W"))
    return out


# -- street furniture along a block ---------------------------------------------

def block_lights(corner, rng, skip_z=()):
    """Street lights on the sidewalks of a block, arms over the street."""
    x0, z0 = geo.intersection(corner)
    out = []
    edge = ROAD_HALF + 0.7
    for t in (24.0, 56.0):
        out.append(placed("Street_Light", x0 + t, z0 + edge, 180, y=KERB_HEIGHT))
        out.append(placed("Street_Light", x0 + t, z0 + SPACING - edge, 0, y=KERB_HEIGHT))
        if not any(a - 2 <= t <= b + 2 for a, b in skip_z):
            out.append(placed("Street_Light", x0 + edge, z0 + t, -90, y=KERB_HEIGHT))
            out.append(placed("Street_Light", x0 + SPACING - edge, z0 + t, 90, y=KERB_HEIGHT))
    for o in out:
        o["name"] = "Street_Light"
    return out


# -- buildings ---------------------------------------------------------------------

WALLS = ["Wall_Cream", "Wall_Brick", "Wall_Blue", "Wall_Mint", "Wall_Peach", "Wall_White"]
AWNINGS = ["Awning_Red", "Awning_Green", "Awning_Blue", "Awning_Orange"]


def window_lights(name, x, z, dark_slot=4, lit_share=0.6):
    """Picks, window by window, the slot of a window lit at night or of a
    dark one. Its own random numbers, so the town's layout stays as it is."""
    rng = random.Random("%s %.1f %.1f" % (name, x, z))
    return lambda: 2 if rng.random() < lit_share else dark_slot


def house(name, x, z, yaw, rng):
    """A two-storey house with a gable roof, its front (+z) toward the street."""
    w, d, h = rng.choice((9.0, 10.0, 11.0)), rng.choice((8.0, 9.0)), rng.choice((5.6, 6.2))
    rh = 2.6
    parts = [part("box", (w, h, d), (0, h / 2, 0)),
             part("wedge", (w + 0.6, rh, d / 2 + 0.5), (0, h + rh / 2, d / 4 + 0.25), material=1),
             part("wedge", (w + 0.6, rh, d / 2 + 0.5), (0, h + rh / 2, -d / 4 - 0.25), (0, 180, 0), material=1),
             part("box", (0.8, 1.6, 0.8), (w / 4, h + rh * 0.7, -d / 6), material=1),
             part("box", (1.2, 2.2, 0.1), (0, 1.1, d / 2 + 0.03), material=3),
             part("box", (1.8, 0.12, 1.0), (0, 2.4, d / 2 + 0.5), material=1)]
    lit = window_lights(name, x, z)
    for wx in (-w / 3, w / 3):
        parts.append(part("box", (1.6, 1.3, 0.1), (wx, 1.6, d / 2 + 0.03), material=lit()))
        parts.append(part("box", (1.6, 1.3, 0.1), (wx, h - 1.6, d / 2 + 0.03), material=lit()))
        parts.append(part("box", (1.6, 1.3, 0.1), (wx, h - 1.6, -d / 2 - 0.03), material=lit()))
    parts.append(part("box", (1.6, 1.3, 0.1), (0, h - 1.6, d / 2 + 0.03), material=lit()))
    for sx in (-1, 1):
        parts.append(part("box", (0.1, 1.3, 1.6), (sx * (w / 2 + 0.03), h - 1.6, 0), material=lit()))
    wall = rng.choice(WALLS)
    roof = rng.choice(("Roof_Red", "Roof_Slate"))
    return obj(name, position=(x, 0, z), rotation=(0, yaw, 0), components=[
        mesh(parts, [mat(wall), mat(roof), mat("Window"), mat("Door"), mat("Window_Dark")]),
        box_collider((w, h, d), (0, h / 2, 0)),
    ])


def shop(name, x, z, yaw, w, rng):
    """A shop of two to four storeys: shop window, awning, sign, flat roof."""
    d = 13.0
    floors = rng.choice((2, 3, 3, 4))
    h = 4.2 + 3.2 * (floors - 1)
    parts = [part("box", (w, h, d), (0, h / 2, 0)),
             part("box", (w + 0.3, 0.5, d + 0.3), (0, h + 0.25, 0), material=1),
             part("box", (w - 2.4, 2.6, 0.1), (0, 1.7, d / 2 + 0.03), material=3),
             part("box", (1.4, 2.4, 0.12), (w / 2 - 1.6, 1.2, d / 2 + 0.05), material=4),
             part("box", (w - 1.0, 0.12, 1.8), (0, 3.35, d / 2 + 0.85), (18, 0, 0), material=5),
             part("box", (w * 0.6, 0.8, 0.15), (0, 4.0, d / 2 + 0.08), material=6)]
    lit = window_lights(name, x, z, 7)
    for f in range(1, floors):
        y = 4.2 + 3.2 * (f - 1) + 1.7
        n = max(2, int(w // 3.5))
        for k in range(n):
            wx = -w / 2 + (k + 0.5) * w / n
            parts.append(part("box", (1.5, 1.6, 0.1), (wx, y, d / 2 + 0.03), material=lit()))
            parts.append(part("box", (1.5, 1.6, 0.1), (wx, y, -d / 2 - 0.03), material=lit()))
    wall = rng.choice(WALLS + ["Wall_Grey"])
    return obj(name, position=(x, 0, z), rotation=(0, yaw, 0), components=[
        mesh(parts, [mat(wall), mat("Roof_Flat"), mat("Window"), mat("Shop_Window"), mat("Door"),
                     mat(rng.choice(AWNINGS)), mat("Sign"), mat("Window_Dark")]),
        box_collider((w, h, d), (0, h / 2, 0)),
    ])


def side_frames(corner):
    """For each side of a block: (name, a point on the inner sidewalk edge at
    parameter t along the side, yaw facing the street)."""
    x0, z0 = geo.intersection(corner)
    lo, hi = BLOCK_INSET, SPACING - BLOCK_INSET
    return [
        ("S", lambda t, s: (x0 + lo + t, z0 + lo + s), 180.0),
        ("N", lambda t, s: (x0 + lo + t, z0 + hi - s), 0.0),
        ("W", lambda t, s: (x0 + lo + s, z0 + lo + t), -90.0),
        ("E", lambda t, s: (x0 + hi - s, z0 + lo + t), 90.0),
    ]


def house_block(corner, rng):
    out = []
    inner = SPACING - 2 * BLOCK_INSET
    for side, at, yaw in side_frames(corner):
        for k, t in enumerate((17.5, 29.5, 41.5)):
            x, z = at(t, 3.0 + 4.5)
            out.append(house("House_%s%d" % (side, k), x, z, yaw, rng))
    # gardens: trees in the corners and the middle, a hedge ring
    x0, z0 = geo.intersection(corner)
    for cx, cz in ((6, 6), (inner - 6, 6), (6, inner - 6), (inner - 6, inner - 6)):
        out.append(placed("Tree", x0 + BLOCK_INSET + cx, z0 + BLOCK_INSET + cz, rng.uniform(0, 360)))
    for k in range(4):
        out.append(placed(rng.choice(("Tree", "Pine")), x0 + 40 + rng.uniform(-10, 10), z0 + 40 + rng.uniform(-10, 10),
                          rng.uniform(0, 360)))
    return out


def shop_block(corner, rng):
    out = []
    for side, at, yaw in side_frames(corner):
        # north and south rows turn the corners; west and east fit between them
        t, end = (9.0, 50.0) if side in "NS" else (13.8, 45.2)
        k = 0
        while t < end:
            w = rng.choice((12.0, 14.0, 16.0))
            if t + w > end:
                w = end - t
            if w >= 8.0:
                x, z = at(t + w / 2, 6.5 + 0.3)
                out.append(shop("Shop_%s%d" % (side, k), x, z, yaw, w - 0.4, rng))
                k += 1
            t += w
    x0, z0 = geo.intersection(corner)
    # little corner squares with a tree and a bench
    for cx, cz in ((BLOCK_INSET + 4, BLOCK_INSET + 4), (SPACING - BLOCK_INSET - 4, BLOCK_INSET + 4),
                   (BLOCK_INSET + 4, SPACING - BLOCK_INSET - 4), (SPACING - BLOCK_INSET - 4, SPACING - BLOCK_INSET - 4)):
        out.append(placed("Tree", x0 + cx, z0 + cz, rng.uniform(0, 360)))
    out.append(obj("Courtyard", components=[mesh([plane(x0 + 40, z0 + 40, 32, 32, 0.02)], [mat("Roof_Flat")],
                                                 cast_shadows=False)]))
    return out


def park_block(corner, rng):
    x0, z0 = geo.intersection(corner)
    cx, cz = x0 + 40, z0 + 40
    out = []
    paths = [plane(cx, cz, 59, 3.0, 0.03), plane(cx, cz, 3.0, 59, 0.03)]
    out.append(obj("Park_Paths", components=[mesh(paths, [mat("Sidewalk")], cast_shadows=False)]))
    fountain = [part("cylinder", (9, 0.6, 9), (0, 0.3, 0), segments=24),
                part("cylinder", (8, 0.5, 8), (0, 0.4, 0), material=1, segments=24),
                part("cylinder", (1.2, 1.8, 1.2), (0, 0.9, 0), segments=12),
                part("cylinder", (2.6, 0.3, 2.6), (0, 1.8, 0), segments=16),
                part("cylinder", (2.2, 0.25, 2.2), (0, 1.85, 0), material=1, segments=16)]
    out.append(obj("Fountain", position=(cx, 0, cz), components=[
        mesh(fountain, [mat("Kerb"), mat("Water")]), box_collider((9, 1.8, 9), (0, 0.9, 0))]))
    for k in range(14):
        while True:
            x, z = rng.uniform(-26, 26), rng.uniform(-26, 26)
            if abs(x) > 4 and abs(z) > 4 and (x * x + z * z) > 64:
                break
        out.append(placed(rng.choice(("Tree", "Tree", "Pine")), cx + x, cz + z, rng.uniform(0, 360)))
    for (bx, bz, yaw) in ((cx + 6, cz + 3, 180), (cx - 6, cz - 3, 0), (cx + 3, cz - 7, -90), (cx - 3, cz + 7, 90)):
        out.append(placed("Bench", bx, bz, yaw))
    beds = []
    for (bx, bz) in ((cx - 14, cz - 14), (cx + 14, cz + 14), (cx - 14, cz + 14), (cx + 14, cz - 14)):
        beds.append(part("cylinder", (5, 0.3, 5), (bx, 0.15, bz), segments=16))
        beds.append(part("sphere", (4.2, 0.8, 4.2), (bx, 0.35, bz), material=1 + (len(beds) % 2), segments=12))
    out.append(obj("Flower_Beds", components=[mesh(beds, [mat("Hedge"), mat("Flower_Red"), mat("Flower_Yellow")])]))
    return out


# -- parking lots -------------------------------------------------------------------------

def lot_block(corner):
    lot = Lot(corner)
    x0, z0 = lot.x0, lot.z0
    lo, hi = BLOCK_INSET, SPACING - BLOCK_INSET
    surface = [plane(x0 + 40, z0 + 40, hi - lo, hi - lo, ROAD_Y)]
    for side in (-1, 1):   # the driveways across the sidewalk gaps
        for aisle in lot.AISLES.values():
            surface.append(plane(x0 + 40 + side * (40 - ROAD_HALF - SIDEWALK / 2), z0 + aisle, SIDEWALK + 0.2,
                                 lot.ENTRANCE_WIDTH, ROAD_Y))
    lines = []
    rx0, rx1 = lot.rows_x()
    for row, (zl, zh, _) in lot.ROWS.items():
        for k in range(geo.BAYS_PER_ROW + 1):
            lines.append(plane(rx0 + k * geo.BAY_WIDTH, z0 + (zl + zh) / 2, 0.12, zh - zl, MARK_Y))
    for zl in (40.0,):   # the middle double row's spine
        lines.append(plane((rx0 + rx1) / 2, z0 + zl, rx1 - rx0, 0.12, MARK_Y))
    arrows = []
    for aisle in lot.AISLES.values():
        for ax in (x0 + 22, x0 + 58):
            arrows.append(plane(ax, z0 + aisle - 2.5, 3.0, 0.3, MARK_Y, 1))
            arrows.append(plane(ax, z0 + aisle + 2.5, 3.0, 0.3, MARK_Y, 1))
    out = [obj("Lot_Surface", components=[mesh(surface, [mat("Lot_Asphalt")], cast_shadows=False)]),
           obj("Lot_Lines", components=[mesh(lines + arrows, [mat("Line_White"), mat("Line_Yellow")],
                                             cast_shadows=False)])]
    # a blue "P" sign at each entrance
    for side, sx in (("W", x0 + lo + 1.0), ("E", x0 + hi - 1.0)):
        for aisle_name, aisle in lot.AISLES.items():
            out.append(parking_sign("P_Sign_%s%s" % (side, aisle_name), sx, z0 + aisle + lot.ENTRANCE_WIDTH / 2 + 0.8))
    return out


def parking_sign(name, x, z):
    parts = [part("cylinder", (0.1, 2.6, 0.1), (0, 1.3, 0), segments=8),
             part("box", (0.9, 0.9, 0.06), (0, 2.8, 0), material=1),
             part("box", (0.12, 0.6, 0.08), (-0.15, 2.8, 0), material=2),
             part("box", (0.3, 0.12, 0.08), (0, 3.04, 0), material=2),
             part("box", (0.3, 0.12, 0.08), (0, 2.8, 0), material=2),
             part("box", (0.12, 0.3, 0.08), (0.12, 2.92, 0), material=2)]
    return obj(name, position=(x, KERB_HEIGHT, z), components=[
        mesh(parts, [mat("Metal"), mat("Awning_Blue"), mat("Reflective_White")]),
        box_collider((0.2, 2.6, 0.2), (0, 1.3, 0))])


# -- the edge of the world --------------------------------------------------------------

def boundary(rng):
    out = []
    h = geo.TOWN_HALF
    walls = [("Wall_N", 0, h, 2 * h + 1, 1.0), ("Wall_S", 0, -h, 2 * h + 1, 1.0),
             ("Wall_E", h, 0, 1.0, 2 * h + 1), ("Wall_W", -h, 0, 1.0, 2 * h + 1)]
    for name, x, z, sx, sz in walls:
        out.append(obj(name, position=(x, 0, z), components=[
            mesh([part("box", (sx, 1.4, sz), (0, 0.7, 0)), part("box", (sx + 0.2, 0.15, sz + 0.2), (0, 1.45, 0), material=1)],
                 [mat("Wall_Town"), mat("Kerb")]),
            box_collider((sx, 3.0, sz), (0, 1.5, 0))]))
    # a belt of trees inside and outside the wall, so the town does not just end
    edge = END + SIDEWALK
    for k in range(72):
        t = -h + 6 + k * (2 * h - 12) / 71
        for (x, z) in ((t, (edge + h) / 2), (t, -(edge + h) / 2), ((edge + h) / 2, t), (-(edge + h) / 2, t)):
            if rng.random() < 0.5:
                out.append(placed(rng.choice(("Tree", "Pine")), x + rng.uniform(-2, 2), z + rng.uniform(-2, 2),
                                  rng.uniform(0, 360)))
        for (x, z) in ((t, h + 8), (t, -h - 8), (h + 8, t), (-h - 8, t)):
            if rng.random() < 0.6:
                out.append(placed("Pine", x + rng.uniform(-3, 3), z + rng.uniform(-3, 3), rng.uniform(0, 360)))
    return out


# -- the ground -------------------------------------------------------------------------

GROUND_HALF = geo.TOWN_HALF + 60.0   # the grass runs on past the wall toward the horizon
GRASS_REPEATS = 40                   # of the grass picture across the ground, each way
GRASS_TILE = 2 * GROUND_HALF / GRASS_REPEATS
TUCK = 0.3   # how far the grass reaches under the edge of what lies on it, so no seam shows


def grass_look(size_x, size_z):
    """The grass material for a plane of this size (negative: measured back from
    its far end), its picture repeated as on one plane over the whole ground."""
    color, extra = MATERIALS["Grass"]
    look = dict({"name": "Grass", "color": color}, **extra)
    look["texture_scale"] = [r(size_x / GRASS_TILE, 6), r(size_z / GRASS_TILE, 6)]
    return look


def tile_line(t, up):
    """The line between grass tiles nearest t, at or above it (up) or below."""
    k = (t + GROUND_HALF) / GRASS_TILE
    k = math.ceil(k - 1e-9) if up else math.floor(k + 1e-9)
    return -GROUND_HALF + k * GRASS_TILE


def least_width(lo, hi):
    """The shortest span over [lo, hi] with one end on a tile line."""
    return min(hi - tile_line(lo, False), tile_line(hi, True) - lo)


def tile_span(lo, hi, width):
    """(start, end, back): a span of `width` over [lo, hi] that starts on a
    tile line, or ends on one (back: the plane is mirrored, so that its picture
    starts at that end)."""
    start = tile_line(lo, False)
    if start + width >= hi - 1e-9:
        return start, start + width, False
    end = tile_line(hi, True)
    assert end - width <= lo + 1e-9, "no span of %.3f m over %.3f .. %.3f" % (width, lo, hi)
    return end - width, end, True


def ground():
    """The grass, only where nothing lies on it, so a frame does not shade it
    under the streets and lots: a plane over each block that is not a parking
    lot, and four planes beyond the outer sidewalks, each reaching a little
    under the sidewalks around it. A plane's picture starts at one of its
    corners, so each plane starts on a line between the tiles of one plane
    over the whole ground and the picture lies as it would there; the planes
    over the blocks share one size (four looks: starting at either end, each
    way). The collider stays one box under everything."""
    looks, parts = [], []

    def add(x_lo, x_hi, z_lo, z_hi, x_back=False, z_back=False):
        sx, sz = (x_lo - x_hi if x_back else x_hi - x_lo), (z_lo - z_hi if z_back else z_hi - z_lo)
        look = grass_look(sx, sz)
        if look not in looks:
            looks.append(look)
        # to a hundredth of a millimetre: the planes' ends must stay on the tile lines
        p = {"shape": "plane", "size": [r(sx, 5), 1, r(sz, 5)],
             "position": [r((x_lo + x_hi) / 2, 5), 0, r((z_lo + z_hi) / 2, 5)]}
        if looks.index(look):
            p["material"] = looks.index(look)
        parts.append(p)

    spans = []   # the grass each block needs, each way, with the tuck
    for corner in sorted(BLOCKS):
        if BLOCKS[corner] != "lot":
            x0, z0 = geo.intersection(corner)
            spans.append([(c + BLOCK_INSET - TUCK, c + SPACING - BLOCK_INSET + TUCK) for c in (x0, z0)])
    width = max(least_width(lo, hi) for span in spans for lo, hi in span)
    for xs, zs in spans:
        (x_lo, x_hi, x_back), (z_lo, z_hi, z_back) = tile_span(*xs, width), tile_span(*zs, width)
        add(x_lo, x_hi, z_lo, z_hi, x_back, z_back)
    # beyond the outer sidewalks, like the blades of a pinwheel: each starts at
    # the ground's edge and runs a tuck into the next
    g, i = GROUND_HALF, END + SIDEWALK - TUCK
    add(-g, i + TUCK, -g, -i)                                  # south
    add(i, g, -g, i + TUCK, x_back=True)                       # east
    add(-i - TUCK, g, i, g, x_back=True, z_back=True)          # north
    add(-g, -i, -i - TUCK, g, z_back=True)                     # west
    size = 2 * GROUND_HALF
    return obj("Ground", components=[
        mesh(parts, looks, cast_shadows=False),
        box_collider((size, 2.0, size), (0, -1.0, 0))])


def town():
    rng = random.Random(7)
    blocks = []
    for corner in sorted(BLOCKS):
        kind = BLOCKS[corner]
        if kind == "lot":
            lot = Lot(corner)
            gaps = [(a - lot.ENTRANCE_WIDTH / 2, a + lot.ENTRANCE_WIDTH / 2) for a in lot.AISLES.values()]
            children = block_sidewalks(corner, gaps, gaps) + lot_block(corner) + block_lights(corner, rng, gaps)
        else:
            children = block_sidewalks(corner) + block_lights(corner, rng)
            children += {"houses": house_block, "shops": shop_block, "park": park_block}[kind](corner, rng)
        blocks.append(obj("Block_%s" % corner, children=children))
    return obj("Town", children=[ground(), streets(), obj("Blocks", children=blocks),
                                 obj("Outskirts", children=outer_sidewalks() + boundary(rng))])
