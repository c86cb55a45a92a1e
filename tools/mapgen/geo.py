"""The town's grid and the position language the level files use.

Streets run along a 5 x 5 grid of intersections, 80 m apart: columns A..E
from west (x = -160) to east (x = 160), rows 1..5 from south (z = -160) to
north (z = 160). +x is east, +z is north, yaw 0 faces north and positive yaw
turns right (yaw 90 faces east).

A position in a level file is one of:
  "C3"              the centre of an intersection
  "C3>C4@25"        25 m from C3 toward C4 on the street's centre line
  "C3>C4@25+1.75"   the same, 1.75 m to the right of the direction of travel
                    (right-hand traffic: +1.75 is the right lane's centre,
                    +5 the parking strip); "-" goes left
  "B4:S5"           the centre of bay 5 (1..14, west to east) of the
                    parking lot whose south-west corner is B4; rows N, CN,
                    CS, S (see Lot)
  [x, z]            a point in metres
Each comes with a heading: the direction of travel on a street, the way a
car faces when parked nose-in on a bay, none for points and intersections.
"""

import math
import re

SPACING = 80.0
COLUMNS = "ABCDE"
ROWS = "12345"
ORIGIN = -160.0

ROAD_HALF = 6.5        # kerb to kerb 13 m: two 3.5 m lanes and two 3 m parking strips
LANE_CENTRE = 1.75
STRIP_CENTRE = 5.0
SIDEWALK = 4.0
KERB_HEIGHT = 0.15
BLOCK_INSET = ROAD_HALF + SIDEWALK   # grid line to the inside of a block
TOWN_HALF = 160.0 + ROAD_HALF + SIDEWALK + 14.0   # the wall around the town

BAY_WIDTH = 3.2
BAY_DEPTH = 6.0
BAYS_PER_ROW = 14


def intersection(name):
    if len(name) != 2 or name[0] not in COLUMNS or name[1] not in ROWS:
        raise ValueError("no intersection %r (A1..E5)" % name)
    return (ORIGIN + SPACING * COLUMNS.index(name[0]), ORIGIN + SPACING * ROWS.index(name[1]))


def heading_of(dx, dz):
    """Yaw in degrees of a direction on the ground."""
    return math.degrees(math.atan2(dx, dz))


def forward_of(yaw):
    a = math.radians(yaw)
    return (math.sin(a), math.cos(a))


def right_of(yaw):
    a = math.radians(yaw)
    return (math.cos(a), -math.sin(a))


def norm_angle(a):
    while a > 180:
        a -= 360
    while a <= -180:
        a += 360
    return a


class Lot:
    """A parking-lot block, by the intersection at its south-west corner.

    Inside the sidewalks the lot is 59 m square. Bays are 3.2 m wide and 6 m
    deep, 14 to a row: row N along the north edge and row S along the south
    edge, and a double row in the middle (CN its north half, CS its south
    half). Two aisles run east-west between the rows, the south aisle at
    z0 + 25 and the north aisle at z0 + 55; both open onto the streets on
    the west and east sides, and a 7 m lane at each end of the rows joins
    them. Cars park nose-in: N and CS face north, S and CN face south.
    """

    ROWS = {"N": (63.5, 69.5, 0.0), "CN": (40.0, 46.0, 180.0), "CS": (34.0, 40.0, 0.0), "S": (10.5, 16.5, 180.0)}
    AISLES = {"S": 25.25, "N": 54.75}
    ENTRANCE_WIDTH = 14.0

    def __init__(self, corner):
        self.corner = corner
        self.x0, self.z0 = intersection(corner)

    def bay(self, row, k):
        if row not in self.ROWS:
            raise ValueError("lot %s has no row %r (N, CN, CS, S)" % (self.corner, row))
        if not 1 <= k <= BAYS_PER_ROW:
            raise ValueError("lot %s has no bay %d (1..%d)" % (self.corner, k, BAYS_PER_ROW))
        z_lo, z_hi, yaw = self.ROWS[row]
        first = 40.0 - BAY_WIDTH * BAYS_PER_ROW / 2
        return (self.x0 + first + BAY_WIDTH * (k - 0.5), self.z0 + (z_lo + z_hi) / 2), yaw

    def rows_x(self):
        first = 40.0 - BAY_WIDTH * BAYS_PER_ROW / 2
        return self.x0 + first, self.x0 + first + BAY_WIDTH * BAYS_PER_ROW


_SEGMENT = re.compile(r"^([A-E][1-5])>([A-E][1-5])@(-?\d+(?:\.\d+)?)([+-]\d+(?:\.\d+)?)?$")
_BAY = re.compile(r"^([A-D][1-4]):(N|CN|CS|S)(\d+)$")


def position(where, lots=None):
    """(x, z, heading or None) of a position of the level language."""
    if isinstance(where, (list, tuple)):
        if len(where) != 2:
            raise ValueError("a point is [x, z]: %r" % (where,))
        return float(where[0]), float(where[1]), None
    if not isinstance(where, str):
        raise ValueError("not a position: %r" % (where,))
    m = _SEGMENT.match(where)
    if m:
        a, b = intersection(m.group(1)), intersection(m.group(2))
        dx, dz = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dz)
        if length == 0:
            raise ValueError("a street from an intersection to itself: %r" % where)
        along = float(m.group(3))
        side = float(m.group(4)) if m.group(4) else 0.0
        yaw = heading_of(dx, dz)
        fx, fz = dx / length, dz / length
        rx, rz = right_of(yaw)
        return a[0] + fx * along + rx * side, a[1] + fz * along + rz * side, yaw
    m = _BAY.match(where)
    if m:
        if lots is not None and m.group(1) not in lots:
            raise ValueError("%s is not a parking lot (lots: %s)" % (m.group(1), ", ".join(sorted(lots))))
        (x, z), yaw = Lot(m.group(1)).bay(m.group(2), int(m.group(3)))
        return x, z, yaw
    x, z = intersection(where)
    return x, z, None
