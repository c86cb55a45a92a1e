"""The level files (content/levels/*.json) and their expansion into the
driving scene's level trees.

A level file:

  {
    "title": "First Bay",
    "difficulty": 1,            0 = the tutorial, 1..5
    "index": 0,                 level index within the difficulty, 0, 1, 2, ...
    "task": "reverse bay",      what the level asks, in a few words (the curve table shows it)
    "time": 75,                 a fixed time limit in seconds; without it the limit
                                comes from the autopilot's time (curve.py); the
                                tutorial has none
    "start": "D1>D2@40+1.75",   the car's start; it faces the heading of the
                                position unless "start_yaw" says otherwise
    "route": ["D2", "D3>D4@25.25", {"at": "...", "dir": 6, "markers": ["..."]}],
    "park": {"at": "D3:CS5", "kind": "open", "size": [4.4, 7.2], "yaw": 0},
    "blocks": [{"prop": "Parked_Car_2", "at": "D3:CS4", "shift": [0.3, 0]},
               {"prop": "Cone", "from": "...", "to": "...", "every": 2.0}],
    "pickups": [{"kind": "time+", "at": "..."}, {"kind": "time-", ...}, {"kind": "diamond", ...}],
    "traffic": [{"loop": ["C2", "D2", "D3", "C3"]}, {"walk": ["...", "..."]}]
  }

Positions are in the language of geo.py. The route lists the turn points in
driving order; each becomes a turn point named by its direction digit
(worked out from the way the route bends there unless "dir" is given) with a
pass marker on the point itself and at any "markers" given. A last turn
point, "8 Park", is added on the parking place. Sizes default by difficulty
and may be given; "yaw" defaults to the bay's facing or the street's
heading.
"""

import glob
import json
import math
import os

from . import geo
from .materials import path as mat
from .props import FOLDER as PROPS, PARKED_CAR_SIZE
from .scene import box_collider, mesh, obj, part, r, ref

# (width, length) of the parking place by difficulty: open bays at first,
# then bays between parked cars, at the top a parallel slot on a street.
PLACE_SIZE = {0: (4.8, 7.6), 1: (4.4, 7.2), 2: (3.8, 6.6), 3: (3.4, 6.3), 4: (3.1, 6.0), 5: (3.0, 7.0)}
# The footprint of the largest car of the vehicle list, and the least room a
# place must leave around it on each axis.
LARGEST_CAR = (2.0, 4.7)   # at least cars.largest_footprint(); make_map checks it
PLACE_MARGIN = 0.5

DIRECTION_WORDS = {0: "Ahead", 1: "Left", 2: "Right", 3: "Keep_Left", 4: "Keep_Right", 5: "U_Turn",
                   6: "Reverse", 7: "Sharp_Left", 8: "Park", 9: "Sharp_Right"}

PICKUPS = {"time+": "Time_Plus", "time-": "Time_Minus", "diamond": "Diamond"}
DIFFICULTY_NAMES = ["Tutorial"] + ["Difficulty_%d" % d for d in range(1, 6)]
# Speeds for the rough drive-time estimate that checks each limit: cruising
# along the route, and the time to manoeuvre into the place.
CRUISE = 7.0
PARK_SECONDS = 18.0


class LevelError(Exception):
    pass


def direction_digit(h_in, h_out):
    a = geo.norm_angle(h_out - h_in)
    m = abs(a)
    if m < 20:
        return 0
    if m < 60:
        return 4 if a > 0 else 3
    if m < 120:
        return 2 if a > 0 else 1
    if m < 160:
        return 9 if a > 0 else 7
    return 5


class Level:
    def __init__(self, data, source, lots):
        self.source = source
        self.title = data.get("title", os.path.basename(source))
        self.difficulty = int(data["difficulty"])
        self.index = int(data["index"])
        self.task = str(data.get("task", ""))
        # A fixed limit, or None: the curve sets it from the autopilot's time.
        self.fixed_time = int(data["time"]) if "time" in data else None
        self.time = self.fixed_time or 0
        if "park" not in data:
            raise LevelError("%s: no parking place (\"park\")" % source)
        self.lots = lots
        sx, sz, sh = geo.position(data["start"], lots)
        self.start = (sx, sz)
        self.start_yaw = float(data.get("start_yaw", sh if sh is not None else 0.0))
        park = data["park"]
        px, pz, ph = geo.position(park["at"], lots)
        self.park_at = (px, pz)
        self.park_yaw = float(park.get("yaw", ph if ph is not None else 0.0))
        self.park_kind = park.get("kind", "bay")
        w, L = park.get("size", PLACE_SIZE[self.difficulty])
        self.park_size = (float(w), float(L))
        self.route = []
        for entry in data.get("route", []):
            e = entry if isinstance(entry, dict) else {"at": entry}
            x, z, _ = geo.position(e["at"], lots)
            markers = [geo.position(m, lots)[:2] for m in e.get("markers", [])]
            self.route.append({"at": (x, z), "dir": e.get("dir"), "markers": markers})
        self.blocks = data.get("blocks", [])
        self.pickups = data.get("pickups", [])
        self.traffic = data.get("traffic", [])
        self.check()

    def where(self):
        return "%s (difficulty %d, index %d)" % (self.source, self.difficulty, self.index)

    def check(self):
        if not 0 <= self.difficulty <= 5:
            raise LevelError("%s: difficulty must be 0..5" % self.where())
        if self.difficulty == 0 and self.index != 0:
            raise LevelError("%s: the tutorial is index 0 of difficulty 0" % self.where())
        if self.fixed_time is not None and (self.difficulty == 0 or self.fixed_time <= 0):
            raise LevelError("%s: a time limit must be above 0 s, and the tutorial has none" % self.where())
        if round(self.park_yaw) % 90 != 0:
            raise LevelError("%s: a place faces along the streets (yaw a multiple of 90): its footprint is the "
                             "box around it" % self.where())
        w, L = self.park_size
        cw, cl = LARGEST_CAR
        if w < cw + PLACE_MARGIN or L < cl + PLACE_MARGIN:
            raise LevelError("%s: place %.1f x %.1f is too small for a %.1f x %.1f car" % (self.where(), w, L, cw, cl))
        limit = geo.TOWN_HALF - 2
        for p in [self.start, self.park_at] + [t["at"] for t in self.route]:
            if abs(p[0]) > limit or abs(p[1]) > limit:
                raise LevelError("%s: %r is outside the town" % (self.where(), p))
        if self.fixed_time is not None and self.fixed_time < self.estimate():
            raise LevelError("%s: %d s is less than a careful drive needs (about %.0f s)" %
                             (self.where(), self.fixed_time, self.estimate()))

    def path_points(self):
        return [self.start] + [t["at"] for t in self.route] + [self.park_at]

    def route_length(self):
        pts = self.path_points()
        return sum(math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(pts, pts[1:]))

    def estimate(self):
        return self.route_length() / CRUISE + PARK_SECONDS

    # -- the objects of the level trees -----------------------------------------

    def turn_points(self):
        pts = self.path_points()
        out = []
        for k, t in enumerate(self.route):
            prev, here, nxt = pts[k], pts[k + 1], pts[k + 2]
            h_in = self.start_yaw if _near(prev, here) else geo.heading_of(here[0] - prev[0], here[1] - prev[1])
            h_out = geo.heading_of(nxt[0] - here[0], nxt[1] - here[1])
            digit = t["dir"] if t["dir"] is not None else direction_digit(h_in, h_out)
            out.append(turn_point(digit, here, h_out, [here] + t["markers"]))
        last = pts[-2]
        h = geo.heading_of(self.park_at[0] - last[0], self.park_at[1] - last[1])
        out.append(turn_point(8, self.park_at, h, [self.park_at]))
        return out

    def place(self, name):
        """The parking place: its own mesh (the place colour) is a dashed
        outline with a post at each corner; Park_Place_Cues shows the solid
        outline, the corner marks and the "P" badge beside it (see
        place_cues), so the state reads by shape as well as by colour."""
        w, L = self.park_size
        t = 0.28
        frame = dashed_outline(w, L, t)
        for sx in (-1, 1):
            for sz in (-1, 1):
                frame.append(part("cylinder", (0.22, 0.5, 0.22), (sx * (w / 2 - 0.14), 0.25, sz * (L / 2 - 0.14)),
                                  segments=8))
        glyph = p_glyph(0, L / 2 - 1.6, 1.2)
        marks = ["Corner_Marks/Mark_%d" % k for k in range(4)]
        return obj(name, position=(self.park_at[0], 0, self.park_at[1]), rotation=(0, self.park_yaw, 0),
                   active=False, components=[
                       box_collider((w, 2.0, L), (0, 1.0, 0), trigger=True),
                       mesh(frame + glyph, [{"name": "Park_Place", "color": [1, 0.922, 0.016, 1], "shader": "unlit"},
                                            {"name": "Park_Glyph", "color": [1, 1, 1, 0.55], "shader": "transparent"}],
                            cast_shadows=False),
                       {"type": "Vexa_Park_Place"},
                       {"type": "Park_Place_Cues", "Solid_Outline": ref("Solid_Outline"), "P_Badge": ref("P_Badge"),
                        "Corner_Marks": [ref(m) for m in marks]},
                   ], children=[park_arrow()] + place_cues(w, L, t))

    def block_objects(self):
        out = []
        for k, b in enumerate(self.blocks):
            prop = b["prop"]
            if "at" in b:
                x, z, h = geo.position(b["at"], self.lots)
                dx, dz = b.get("shift", (0, 0))
                x, z = x + dx, z + dz
                yaw = float(b.get("yaw", h if h is not None else 0.0))
                out.append(obj("%s_%d" % (prop, k), position=(x, 0, z), rotation=(0, yaw, 0), template=PROPS + prop))
            else:
                (x0, z0, _), (x1, z1, _) = geo.position(b["from"], self.lots), geo.position(b["to"], self.lots)
                length = math.hypot(x1 - x0, z1 - z0)
                n = max(1, int(length / float(b.get("every", 2.0)) + 1e-6))
                yaw = float(b.get("yaw", geo.heading_of(x1 - x0, z1 - z0) + 90))
                for i in range(n + 1):
                    f = i / n
                    out.append(obj("%s_%d_%d" % (prop, k, i), position=(x0 + (x1 - x0) * f, 0, z0 + (z1 - z0) * f),
                                   rotation=(0, yaw, 0), template=PROPS + prop))
        for k, p in enumerate(self.pickups):
            if p["kind"] not in PICKUPS:
                raise LevelError("%s: no pickup kind %r (%s)" % (self.where(), p["kind"], ", ".join(PICKUPS)))
            x, z, _ = geo.position(p["at"], self.lots)
            out.append(obj("%s_%d" % (PICKUPS[p["kind"]], k), position=(x, 0, z), template=PROPS + PICKUPS[p["kind"]]))
        return out


def _near(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1]) < 1e-6


def turn_point(digit, at, yaw, markers):
    """A turn point faces the way the route leaves it; its children are the
    pass markers, so its floor chevrons are its own mesh."""
    name = "%d %s" % (digit, DIRECTION_WORDS[digit])
    children = []
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    for k, (mx, mz) in enumerate(markers):
        dx, dz = mx - at[0], mz - at[1]
        # world offset -> the turn point's own axes (yaw turns +z toward +x)
        lx, lz = dx * c - dz * s, dx * s + dz * c
        children.append(obj("Pass_Marker" if k == 0 else "Pass_Marker_%d" % k, position=(lx, 0, lz)))
    chevrons = []
    for k in range(3):
        z = -2.2 + 2.2 * k
        for side in (-1, 1):
            chevrons.append(part("box", (1.7, 0.02, 0.45), (side * 0.62, 0.06, z), (0, side * 40, 0)))
    return obj(name, position=(at[0], 0, at[1]), rotation=(0, yaw, 0), components=[
        mesh(chevrons, [mat("Arrow")], cast_shadows=False)],
        children=children)


def dashed_outline(w, L, t, dash=0.7, gap=0.45):
    """The place's edges as dashes (their corners solid)."""
    def edge(length, along_x, offset):
        parts = []
        n = max(2, int((length + gap) / (dash + gap)))
        step = (length - dash) / (n - 1)
        for k in range(n):
            c = -length / 2 + dash / 2 + k * step
            if along_x:
                parts.append(part("box", (dash, 0.04, t), (c, 0.05, offset)))
            else:
                parts.append(part("box", (t, 0.04, dash), (offset, 0.05, c)))
        return parts
    return (edge(w, True, L / 2 - t / 2) + edge(w, True, -L / 2 + t / 2) +
            edge(L - 2 * t, False, w / 2 - t / 2) + edge(L - 2 * t, False, -w / 2 + t / 2))


def place_cues(w, L, t):
    """The place's shape cues (Park_Place_Cues): the solid outline over the
    dashes, a corner mark inside each corner (an open square that fills in
    when a corner of the car is near it) and the "P" badge standing over
    the bay. Each takes the place colour on its first material."""
    colour = {"name": "Place_Cue", "color": [1, 0.922, 0.016, 1], "shader": "unlit"}
    solid = [part("box", (w, 0.04, t), (0, 0.07, L / 2 - t / 2)), part("box", (w, 0.04, t), (0, 0.07, -L / 2 + t / 2)),
             part("box", (t, 0.04, L - 2 * t), (w / 2 - t / 2, 0.07, 0)),
             part("box", (t, 0.04, L - 2 * t), (-w / 2 + t / 2, 0.07, 0))]
    s, b = 0.9, 0.1   # a mark's side and its border
    marks = []
    for k, (sx, sz) in enumerate(((-1, 1), (1, 1), (-1, -1), (1, -1))):
        cx, cz = sx * (w / 2 - t - 0.15 - s / 2), sz * (L / 2 - t - 0.15 - s / 2)
        ring = [part("box", (s, 0.03, b), (0, 0.05, s / 2 - b / 2)), part("box", (s, 0.03, b), (0, 0.05, -s / 2 + b / 2)),
                part("box", (b, 0.03, s - 2 * b), (s / 2 - b / 2, 0.05, 0)),
                part("box", (b, 0.03, s - 2 * b), (-s / 2 + b / 2, 0.05, 0))]
        fill = obj("Fill", active=False, components=[
            mesh([part("box", (s - 2 * b, 0.03, s - 2 * b), (0, 0.05, 0))], [dict(colour)], cast_shadows=False)])
        marks.append(obj("Mark_%d" % k, position=(cx, 0, cz), components=[mesh(ring, [dict(colour)], cast_shadows=False)],
                         children=[fill]))
    return [obj("Solid_Outline", active=False, components=[mesh(solid, [dict(colour)], cast_shadows=False)]),
            obj("Corner_Marks", children=marks),
            p_badge()]


def p_badge():
    """A square board floating over the bay, where the marker arrow was,
    with a white "P" on each face, readable from either end (each face's
    letter is drawn for its own side)."""
    size, depth, h = 1.4, 0.08, 1.0
    board = [part("box", (size, size, depth), (0, 0, 0))]
    letter = []
    for side in (1, -1):
        z = side * (depth / 2 + 0.015)
        for (x, y, bw, bh) in ((-0.25, 0, 0.2, h), (0.02, h / 2 - 0.1, 0.44, 0.2), (0.02, 0, 0.44, 0.2),
                               (0.2, h / 4, 0.2, h / 2)):
            # the letter reads the right way round from its own side
            letter.append(part("box", (bw, bh, 0.03), (-side * x, y, z), material=1))
    return obj("P_Badge", position=(0, 2.1, 0), active=False, components=[
        mesh(board + letter, [{"name": "Place_Cue", "color": [1, 0.922, 0.016, 1], "shader": "unlit"},
                              {"name": "Badge_Letter", "color": [1, 1, 1, 1], "shader": "unlit"}], cast_shadows=False)])


def p_glyph(x, z, h):
    """A painted "P" on the ground, its top toward +z."""
    t = h * 0.2
    return [part("box", (t, 0.02, h), (x - h * 0.25, 0.04, z), material=1),
            part("box", (h * 0.45, 0.02, t), (x, 0.04, z + h / 2 - t / 2), material=1),
            part("box", (h * 0.45, 0.02, t), (x, 0.04, z), material=1),
            part("box", (t, 0.02, h * 0.5), (x + h * 0.2, 0.04, z + h * 0.25), material=1)]


def park_arrow():
    parts = [part("box", (0.35, 1.3, 0.35), (0, 1.05, 0)),
             part("box", (0.35, 1.1, 0.35), (0.3, 0.35, 0), (0, 0, -40)),
             part("box", (0.35, 1.1, 0.35), (-0.3, 0.35, 0), (0, 0, 40))]
    return obj("Arrow", position=(0, 2.2, 0), components=[
        mesh(parts, [mat("Arrow")]),
        {"type": "Animator", "controller": "Animations/Park_Arrow_Bob", "decorative": True},
    ])


def load(folder, lots):
    levels = []
    for source in sorted(glob.glob(os.path.join(folder, "*.json"))):
        with open(source, encoding="utf-8") as f:
            try:
                data = json.load(f)
            except json.JSONDecodeError as e:
                raise LevelError("%s: not valid JSON: %s" % (source, e))
        try:
            levels.append(Level(data, os.path.relpath(source), lots))
        except (KeyError, ValueError, TypeError) as e:
            raise LevelError("%s: %s" % (source, e))
    by = {}
    for lv in levels:
        key = (lv.difficulty, lv.index)
        if key in by:
            raise LevelError("%s and %s are both difficulty %d, index %d" % (by[key].source, lv.source, *key))
        by[key] = lv
    table = []
    for d in range(6):
        mine = sorted((lv for lv in levels if lv.difficulty == d), key=lambda lv: lv.index)
        if [lv.index for lv in mine] != list(range(len(mine))):
            raise LevelError("difficulty %d: the level indexes must run 0, 1, 2, ... (have %s)" %
                             (d, [lv.index for lv in mine]))
        need = 1 if d == 0 else 2
        if len(mine) < need:
            raise LevelError("difficulty %d needs at least %d level(s), has %d" % (d, need, len(mine)))
        table.append(mine)
    return table


def trees(table):
    """The four level trees and the spawn points, and the time limits."""
    roots = {"Turn Points": [], "Park Places": [], "Blocks": [], "Traffic": []}
    spawns = []
    for d, levels in enumerate(table):
        tp, pp, bl, tr, sp = [], [], [], [], []
        for lv in levels:
            tag = "%d_%d" % (d, lv.index)
            tp.append(obj("Level_" + tag, active=False, children=lv.turn_points()))
            pp.append(lv.place("Park_Place_" + tag))
            bl.append(obj("Blocks_" + tag, active=False, children=lv.block_objects()))
            tr.append(traffic_objects(lv, "Traffic_" + tag))
            sp.append(obj("Spawn_" + tag, position=(lv.start[0], 0.35, lv.start[1]), rotation=(0, lv.start_yaw, 0)))
        name = DIFFICULTY_NAMES[d]
        roots["Turn Points"].append(obj(name, active=False, children=tp))
        roots["Park Places"].append(obj(name, active=False, children=pp))
        roots["Blocks"].append(obj(name, active=False, children=bl))
        roots["Traffic"].append(obj(name, active=False, children=tr))
        spawns.append(obj(name, children=sp))
    limits = {"Difficulty_%d" % d: [lv.time for lv in table[d]] for d in range(1, 6)}
    return roots, obj("Spawn_Points", children=spawns), limits


def lane_loop(corners):
    """Way points of a closed lane round intersections in driving order: each
    corner moved into the right-hand lane of both streets that meet there."""
    pts = []
    n = len(corners)
    for i in range(n):
        (px, pz), (x, z), (nx, nz) = corners[i - 1], corners[i], corners[(i + 1) % n]
        r_in = geo.right_of(geo.heading_of(x - px, z - pz))
        r_out = geo.right_of(geo.heading_of(nx - x, nz - z))
        off = geo.LANE_CENTRE
        pts.append((x + (r_in[0] + r_out[0]) * off, z + (r_in[1] + r_out[1]) * off))
    return pts


def traffic_group(name, loops, walks, lots, active=None, cars_per_loop=2, seed=0):
    """A traffic group: lane loops with cars spread along them, and walkers
    going back and forth on the sidewalks."""
    children = []
    k = seed
    for i, loop in enumerate(loops):
        corners = [geo.position(p, lots)[:2] for p in loop]
        pts = lane_loop(corners)
        lane = "Lane_%d" % i
        children.append(obj(lane, components=[{"type": "TrafficPath", "closed": True}], children=[
            obj("Waypoint_%d" % j, position=(x, 0, z)) for j, (x, z) in enumerate(pts)]))
        # spread the cars round the loop: a car starts a third of the way
        # along a side, facing along it
        for c in range(cars_per_loop):
            side = (c * len(pts)) // cars_per_loop
            (x0, z0), (x1, z1) = pts[side], pts[(side + 1) % len(pts)]
            f = 0.35
            children.append(obj("Traffic_Car_%d_%d" % (i, c), position=(x0 + (x1 - x0) * f, 0, z0 + (z1 - z0) * f),
                                rotation=(0, geo.heading_of(x1 - x0, z1 - z0), 0),
                                template="%sTraffic_Car_%d" % (PROPS, 1 + k % 5),
                                components=[{"type": "TrafficCar", "path": "../" + lane}]))
            k += 1
    for i, walk in enumerate(walks):
        pts = [geo.position(p, lots)[:2] for p in walk]
        path = "Walk_%d" % i
        children.append(obj(path, components=[{"type": "TrafficPath", "closed": False}], children=[
            obj("Waypoint_%d" % j, position=(x, geo.KERB_HEIGHT, z)) for j, (x, z) in enumerate(pts)]))
        for c, f in enumerate((0.2, 0.7)):
            (x0, z0), (x1, z1) = pts[0], pts[-1]
            children.append(obj("Pedestrian_%d_%d" % (i, c), position=(x0 + (x1 - x0) * f, geo.KERB_HEIGHT, z0 + (z1 - z0) * f),
                                template="%sPedestrian_%d" % (PROPS, 1 + (k + c) % 4),
                                components=[{"type": "Pedestrian", "path": "../" + path}]))
        k += 1
    return obj(name, active=active, components=[{"type": "TrafficGroup", "speed_kmh": 30, "keep_distance": 6}],
               children=children)


def traffic_objects(lv, name):
    loops = [t["loop"] for t in lv.traffic if "loop" in t]
    walks = [t["walk"] for t in lv.traffic if "walk" in t]
    return traffic_group(name, loops, walks, lv.lots, active=False, seed=lv.difficulty * 3 + lv.index)


def summary(table):
    lines = []
    for d, levels in enumerate(table):
        for lv in levels:
            lines.append("  %d-%d %-22s route %4.0f m  place %.1f x %.1f  limit %3s s  (estimate %3.0f s)" % (
                d, lv.index, lv.title, lv.route_length(), lv.park_size[0], lv.park_size[1],
                lv.time if d else "-", lv.estimate()))
    return "\n".join(lines)
