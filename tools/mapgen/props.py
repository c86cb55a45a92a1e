"""Prop templates made of simple parts: cones, barriers, parked cars, trees,
street lights, benches, pickups. Written to content/resources/Props/."""

from .materials import path as mat
from .scene import box_collider, mesh, obj, part

FOLDER = "Props/"

PARKED_CAR_PAINTS = ["Paint_Red", "Paint_Blue", "Paint_White", "Paint_Black", "Paint_Silver", "Paint_Green",
                     "Paint_Yellow", "Paint_Orange"]
# The footprint of a parked car (width, length), for laying out blocks.
PARKED_CAR_SIZE = (1.9, 4.4)


def car_parts(length=4.4, width=1.9, height=1.5, van=False):
    """Parts of a car body standing on the ground, nose toward +z. Material
    slots: 0 paint, 1 glass, 2 tyres, 3 trim, 4 headlights, 5 tail lights."""
    w, L = width, length
    parts = [
        part("box", (w, 0.62, L - 0.1), (0, 0.58, 0)),                                  # body
        part("box", (w - 0.04, 0.12, L), (0, 0.32, 0), material=3),                     # sill and bumpers
        part("box", (w - 0.24, 0.5 if not van else 0.75, L * (0.5 if not van else 0.72)),
             (0, 1.12 if not van else 1.25, -L * (0.06 if not van else 0.1)), material=1),  # glasshouse
        part("box", (w - 0.2, 0.07, L * (0.44 if not van else 0.68)),
             (0, 1.39 if not van else 1.64, -L * (0.06 if not van else 0.1))),          # roof
        part("box", (w - 0.16, 0.06, 0.14), (0, 0.72, L / 2 - 0.02), material=3),        # grille
        part("box", (0.34, 0.14, 0.06), (w / 2 - 0.3, 0.76, L / 2 - 0.03), material=4),
        part("box", (0.34, 0.14, 0.06), (-(w / 2 - 0.3), 0.76, L / 2 - 0.03), material=4),
        part("box", (0.32, 0.14, 0.06), (w / 2 - 0.28, 0.78, -L / 2 + 0.03), material=5),
        part("box", (0.32, 0.14, 0.06), (-(w / 2 - 0.28), 0.78, -L / 2 + 0.03), material=5),
    ]
    for sx in (-1, 1):
        for sz in (-1, 1):
            parts.append(part("cylinder", (0.66, 0.24, 0.66), (sx * (w / 2 - 0.12), 0.33, sz * L * 0.31),
                              (0, 0, 90), material=2, segments=14))
            parts.append(part("cylinder", (0.36, 0.26, 0.36), (sx * (w / 2 - 0.12), 0.33, sz * L * 0.31),
                              (0, 0, 90), material=3, segments=10))
    return parts


def car_materials(paint, lit=True):
    """lit: the head and tail lights glow while the scene's lamps are lit."""
    lights = [mat("Headlight"), mat("Taillight")] if lit else [mat("Headlight_Off"), mat("Taillight_Off")]
    return [mat(paint), mat("Car_Glass"), mat("Rubber"), mat("Metal")] + lights


def car_lights(length, headlight_range=28.0, headlight_intensity=3.0, tail_intensity=0.6):
    """The lamps of a car that drives, nose toward +z: one headlight beam
    that lights the road ahead and a red glow behind. They shine at night
    (while the scene's lamps are lit). The beam starts higher than the
    lamps: light from bumper height only grazes the road and leaves it dark."""
    return [
        obj("Headlight_Beam", position=(0, 1.5, length / 2 + 0.1), rotation=(14, 0, 0), components=[
            {"type": "Light", "kind": "spot", "lamp": True, "color": [1.0, 0.94, 0.8, 1],
             "intensity": headlight_intensity, "range": headlight_range, "spot_angle": 80}]),
        # low and well behind the bumper: it reddens the road, not the car's own back
        obj("Tail_Glow", position=(0, 0.3, -length / 2 - 1.4), components=[
            {"type": "Light", "kind": "point", "lamp": True, "color": [1.0, 0.12, 0.08, 1],
             "intensity": tail_intensity, "range": 3.0}]),
    ]


def parked_car(i):
    w, L = PARKED_CAR_SIZE
    van = i % 4 == 3
    return obj("Parked_Car", components=[
        mesh(car_parts(L, w, van=van), car_materials(PARKED_CAR_PAINTS[i % len(PARKED_CAR_PAINTS)], lit=False)),
        box_collider((w, 1.5 if not van else 1.75, L), (0, 0.78 if not van else 0.9, 0)),
    ])


def cone():
    parts = [
        part("box", (0.5, 0.05, 0.5), (0, 0.025, 0)),
        part("cylinder", (0.36, 0.22, 0.36), (0, 0.16, 0), segments=12),
        part("cylinder", (0.3, 0.16, 0.3), (0, 0.34, 0), material=1, segments=12),
        part("cylinder", (0.22, 0.18, 0.22), (0, 0.5, 0), segments=12),
        part("cylinder", (0.14, 0.14, 0.14), (0, 0.65, 0), segments=10),
    ]
    return obj("Cone", components=[
        mesh(parts, [mat("Cone_Orange"), mat("Reflective_White")]),
        box_collider((0.45, 0.72, 0.45), (0, 0.36, 0)),
        {"type": "RigidBody", "mass": 3.0, "linear_damping": 0.2, "angular_damping": 0.3, "friction": 0.8},
    ])


def barrier():
    parts = [part("box", (0.08, 1.0, 0.08), (x, 0.5, 0), material=2) for x in (-1.3, 1.3)]
    parts += [part("box", (0.5, 0.06, 0.3), (x, 0.03, 0), material=2) for x in (-1.3, 1.3)]
    for row, y in enumerate((0.95, 0.55)):
        parts.append(part("box", (2.8, 0.22, 0.06), (0, y, 0), material=1))
        for k in range(7):
            if (k + row) % 2 == 0:
                parts.append(part("box", (0.4, 0.23, 0.07), (-1.2 + 0.4 * k, y, 0)))
    return obj("Barrier", components=[
        mesh(parts, [mat("Barrier_Red"), mat("Reflective_White"), mat("Metal")]),
        box_collider((2.8, 1.1, 0.35), (0, 0.55, 0)),
    ])


def jersey_barrier():
    parts = [part("box", (0.6, 0.35, 3.0), (0, 0.175, 0)), part("box", (0.3, 0.55, 3.0), (0, 0.62, 0)),
             part("box", (0.32, 0.12, 2.9), (0, 0.86, 0), material=1)]
    return obj("Jersey_Barrier", components=[
        mesh(parts, [mat("Kerb"), mat("Barrier_Red")]),
        box_collider((0.6, 0.92, 3.0), (0, 0.46, 0)),
    ])


def wall():
    """A 3 m stretch of garden wall, 1.6 m high: a row of them lines a narrow lane."""
    parts = [part("box", (0.3, 1.6, 3.0), (0, 0.8, 0)), part("box", (0.4, 0.1, 3.0), (0, 1.65, 0), material=1)]
    return obj("Wall", components=[
        mesh(parts, [mat("Wall_Brick"), mat("Kerb")]),
        box_collider((0.3, 1.7, 3.0), (0, 0.85, 0)),
    ])


GARAGE_INNER = (3.4, 6.6)   # width and depth inside the walls


def garage_box():
    """A lock-up garage: side walls and a back wall round a 3.4 x 6.6 m
    floor, open toward -z; a car parks in it facing +z, like a bay's yaw."""
    w, d = GARAGE_INNER
    t, h = 0.25, 2.3
    walls = [("Wall_Left", (t, h, d + t), (-(w + t) / 2, h / 2, t / 2)),
             ("Wall_Right", (t, h, d + t), ((w + t) / 2, h / 2, t / 2)),
             ("Wall_Back", (w + 2 * t, h, t), (0, h / 2, (d + t) / 2))]
    children = []
    for name, size, at in walls:
        children.append(obj(name, position=at, components=[
            mesh([part("box", size, (0, 0, 0)), part("box", (size[0] + 0.04, 0.12, size[2] + 0.04), (0, h / 2, 0), material=1)],
                 [mat("Wall_Grey"), mat("Kerb")]),
            box_collider(size, (0, 0, 0))]))
    floor = [part("box", (w, 0.01, d), (0, 0.04, 0))]   # over the lot's bay lines
    return obj("Garage_Box", components=[mesh(floor, [mat("Lot_Asphalt")], cast_shadows=False)], children=children)


def tree(kind):
    if kind == 0:
        parts = [part("cylinder", (0.36, 2.6, 0.36), (0, 1.3, 0), segments=10),
                 part("sphere", (3.2, 2.8, 3.2), (0, 3.4, 0), material=1, segments=14),
                 part("sphere", (2.2, 2.0, 2.2), (0.6, 4.5, 0.3), material=2, segments=12),
                 part("sphere", (2.0, 1.8, 2.0), (-0.8, 3.9, -0.5), material=2, segments=12)]
    else:
        parts = [part("cylinder", (0.3, 1.6, 0.3), (0, 0.8, 0), segments=10),
                 part("cylinder", (3.0, 1.6, 3.0), (0, 2.2, 0), material=1, segments=12),
                 part("cylinder", (2.3, 1.5, 2.3), (0, 3.4, 0), material=1, segments=12),
                 part("cylinder", (1.5, 1.4, 1.5), (0, 4.5, 0), material=2, segments=10),
                 part("cylinder", (0.7, 1.0, 0.7), (0, 5.4, 0), material=2, segments=8)]
    return obj("Tree" if kind == 0 else "Pine", components=[
        mesh(parts, [mat("Trunk"), mat("Leaves"), mat("Leaves_Light")]),
        box_collider((0.5, 3.0, 0.5), (0, 1.5, 0)),
    ])


def street_light():
    parts = [part("cylinder", (0.34, 0.3, 0.34), (0, 0.15, 0), segments=10),
             part("cylinder", (0.16, 6.2, 0.16), (0, 3.1, 0), segments=10),
             part("box", (0.1, 0.1, 1.6), (0, 6.15, 0.75)),
             part("box", (0.36, 0.14, 0.7), (0, 6.1, 1.45)),
             part("box", (0.3, 0.04, 0.6), (0, 6.02, 1.45), material=1)]
    # the lamp's light, a little under its head, shines at night
    glow = obj("Lamp_Light", position=(0, 5.7, 1.45), components=[
        {"type": "Light", "kind": "point", "lamp": True, "color": [1.0, 0.8, 0.52, 1], "intensity": 1.5, "range": 16}])
    return obj("Street_Light", components=[
        mesh(parts, [mat("Metal"), mat("Lamp")]),
        box_collider((0.3, 6.0, 0.3), (0, 3.0, 0)),
    ], children=[glow])


def bench():
    parts = [part("box", (1.8, 0.06, 0.45), (0, 0.45, 0)), part("box", (1.8, 0.4, 0.06), (0, 0.72, -0.2)),
             part("box", (0.06, 0.45, 0.4), (-0.8, 0.22, 0), material=1),
             part("box", (0.06, 0.45, 0.4), (0.8, 0.22, 0), material=1)]
    return obj("Bench", components=[mesh(parts, [mat("Wood"), mat("Metal")]),
                                    box_collider((1.8, 0.9, 0.5), (0, 0.45, 0))])


def hydrant():
    parts = [part("cylinder", (0.28, 0.6, 0.28), (0, 0.3, 0), segments=10),
             part("sphere", (0.28, 0.2, 0.28), (0, 0.62, 0), segments=10),
             part("cylinder", (0.12, 0.36, 0.12), (0, 0.4, 0), (0, 0, 90), segments=8)]
    return obj("Hydrant", components=[mesh(parts, [mat("Barrier_Red")]),
                                      box_collider((0.3, 0.75, 0.3), (0, 0.37, 0))])


def bin_():
    parts = [part("cylinder", (0.5, 0.9, 0.5), (0, 0.45, 0), segments=12),
             part("cylinder", (0.56, 0.06, 0.56), (0, 0.92, 0), material=1, segments=12)]
    return obj("Bin", components=[mesh(parts, [mat("Awning_Green"), mat("Metal")]),
                                  box_collider((0.5, 0.95, 0.5), (0, 0.47, 0))])


def seven_segment_three(x, y, z, h, material):
    """The digit 3 as bars in the xy plane, centred on (x, y), facing -z and +z."""
    t = h * 0.16
    w = h * 0.55
    d = 0.32   # through the disc, so the digit shows on both faces
    bars = [part("box", (w, t, d), (x, y + h / 2 - t / 2, z), material=material),
            part("box", (w * 0.8, t, d), (x + w * 0.1, y, z), material=material),
            part("box", (w, t, d), (x, y - h / 2 + t / 2, z), material=material),
            part("box", (t, h, d), (x + w / 2 - t / 2, y, z), material=material)]
    return bars


def time_pickup(positive):
    name = "Time_Plus" if positive else "Time_Minus"
    sign = [part("box", (0.42, 0.1, 0.32), (-0.38, 1.6, 0), material=1)]
    if positive:
        sign.append(part("box", (0.1, 0.42, 0.32), (-0.38, 1.6, 0), material=1))
    parts = [part("cylinder", (1.5, 0.2, 1.5), (0, 1.6, 0), (90, 0, 0), segments=20),
             part("cylinder", (1.25, 0.24, 1.25), (0, 1.6, 0), (90, 0, 0), material=2, segments=20)]
    parts += sign + seven_segment_three(0.22, 1.6, 0, 0.62, 1)
    visual = obj("Visual", components=[
        mesh(parts, [mat("Pickup_Green" if positive else "Pickup_Red"), mat("Reflective_White"),
                     mat("Pickup_Green" if positive else "Pickup_Red")]),
        {"type": "Animator", "controller": "Animations/Pickup_Spin", "decorative": True},
    ])
    shadow = obj("Shadow", components=[mesh([part("cylinder", (1.3, 0.02, 1.3), (0, 0.03, 0), segments=16)],
                                            [{"name": "Pickup_Shadow", "color": [0, 0, 0, 0.3],
                                              "shader": "transparent"}], cast_shadows=False)])
    return obj(name, components=[
        box_collider((2.4, 2.6, 2.4), (0, 1.3, 0), trigger=True),
        {"type": "Time_Script", "is_Positive": 1 if positive else -1},
    ], children=[visual, shadow])


def diamond():
    parts = [part("box", (0.8, 0.8, 0.8), (0, 1.5, 0), (45, 0, 35.26)),
             part("box", (0.5, 0.5, 0.5), (0, 1.5, 0), (35.26, 45, 0), material=1)]
    return obj("Diamond", components=[
        mesh(parts, [mat("Diamond"), mat("Lamp")]),
        box_collider((2.0, 2.6, 2.0), (0, 1.3, 0), trigger=True),
        {"type": "Diamond_Script"},
    ])


TRAFFIC_PAINTS = ["Paint_Blue", "Paint_White", "Paint_Red", "Paint_Silver", "Paint_Green"]
PEDESTRIAN_LOOKS = [  # shirt, trousers, skin, hair
    ([0.85, 0.25, 0.25, 1], [0.2, 0.25, 0.45, 1], [0.96, 0.8, 0.66, 1], [0.25, 0.15, 0.08, 1]),
    ([0.25, 0.6, 0.85, 1], [0.3, 0.3, 0.32, 1], [0.72, 0.52, 0.38, 1], [0.08, 0.06, 0.05, 1]),
    ([0.95, 0.8, 0.2, 1], [0.35, 0.25, 0.2, 1], [0.98, 0.86, 0.74, 1], [0.85, 0.65, 0.3, 1]),
    ([0.4, 0.75, 0.4, 1], [0.15, 0.15, 0.18, 1], [0.5, 0.35, 0.25, 1], [0.1, 0.08, 0.06, 1]),
]


def traffic_car(i):
    w, L = PARKED_CAR_SIZE
    van = i % 5 == 4
    return obj("Traffic_Car", components=[
        {"type": "RigidBody", "mass": 1200, "is_kinematic": True},
        box_collider((w, 1.4 if not van else 1.7, L), (0, 0.8 if not van else 0.9, 0)),
        {"type": "CarMover", "max_speed": 50},
        {"type": "TrafficCar"},
        mesh(car_parts(L, w, van=van), car_materials(TRAFFIC_PAINTS[i % len(TRAFFIC_PAINTS)])),
    ], children=car_lights(L))


def pedestrian(i):
    shirt, trousers, skin, hair = PEDESTRIAN_LOOKS[i % len(PEDESTRIAN_LOOKS)]
    mats = [{"name": "Shirt", "color": shirt}, {"name": "Trousers", "color": trousers},
            {"name": "Skin", "color": skin}, {"name": "Hair", "color": hair}]
    body = [part("box", (0.42, 0.6, 0.26), (0, 1.22, 0)), part("sphere", (0.26, 0.28, 0.26), (0, 1.68, 0), material=2),
            part("box", (0.27, 0.08, 0.27), (0, 1.8, -0.01), material=3), part("box", (0.4, 0.16, 0.24), (0, 0.88, 0), material=1)]

    def limb(name, x, y, length, material, width=0.14):
        # a limb hangs from its joint, so the walk cycle swings it there
        return obj(name, position=(x, y, 0), components=[
            mesh([part("box", (width, length, width), (0, -length / 2, 0), material=material)], mats)])
    return obj("Pedestrian", tag="Pedestrian", components=[
        {"type": "RigidBody", "mass": 70, "is_kinematic": True},
        box_collider((0.5, 1.85, 0.4), (0, 0.92, 0)),
        {"type": "Pedestrian", "walk_speed": 1.2 + 0.1 * (i % 3)},
        mesh(body, mats),
        {"type": "Animator", "controller": "Animations/Walk_Cycle"},
    ], children=[limb("Leg_L", -0.11, 0.82, 0.8, 1, 0.16), limb("Leg_R", 0.11, 0.82, 0.8, 1, 0.16),
                 limb("Arm_L", -0.28, 1.48, 0.62, 2, 0.11), limb("Arm_R", 0.28, 1.48, 0.62, 2, 0.11)])


def templates():
    """resource path -> template file."""
    out = {
        "Cone": cone(), "Barrier": barrier(), "Jersey_Barrier": jersey_barrier(),
        "Wall": wall(), "Garage_Box": garage_box(),
        "Tree": tree(0), "Pine": tree(1), "Street_Light": street_light(), "Bench": bench(),
        "Hydrant": hydrant(), "Bin": bin_(),
        "Time_Plus": time_pickup(True), "Time_Minus": time_pickup(False), "Diamond": diamond(),
    }
    for i in range(len(PARKED_CAR_PAINTS)):
        out["Parked_Car_%d" % (i + 1)] = parked_car(i)
    for i in range(5):
        out["Traffic_Car_%d" % (i + 1)] = traffic_car(i)
    for i in range(len(PEDESTRIAN_LOOKS)):
        out["Pedestrian_%d" % (i + 1)] = pedestrian(i)
    return {FOLDER + k: {"template": v} for k, v in out.items()}


def placed(name, x, z, yaw=0.0, y=0.0, obj_name=None):
    """A copy of a prop template in the scene."""
    return obj(obj_name or name, position=(x, y, z), rotation=(0, yaw, 0), template=FOLDER + name)
