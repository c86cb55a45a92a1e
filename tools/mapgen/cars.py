"""The drivable cars: eight garage cars in car-index order and the extra
entry 8, each a template of simple parts with a "Body" material (car index
3 also "White Line"), glass, wheels, the four check points at its corners,
the three mirror cameras and its sounds; their paint records; and the
vehicle list that names them. Written to content/resources/Cars/,
Showcase/SOs/Paints/ and Vehicles/Vehicle_List."""

from .props import car_lights
from .scene import box_collider, obj, part

FOLDER = "Cars/"
LIST_PATH = "Vehicles/Vehicle_List"

# name, width, length, height, wheelbase, style, mass, torque, top speed,
# paint colours (the first is the one a new car wears) and their prices
CARS = [
    ("Bee", 1.76, 3.9, 1.5, 2.45, "hatch", 1050, 210, 150,
     [[0.95, 0.78, 0.1], [0.2, 0.6, 0.95], [0.95, 0.95, 0.93], [0.9, 0.3, 0.55]], [0, 300, 300, 500]),
    ("Metro", 1.82, 4.45, 1.45, 2.7, "sedan", 1300, 250, 165,
     [[0.15, 0.35, 0.75], [0.75, 0.1, 0.12], [0.7, 0.72, 0.76], [0.1, 0.1, 0.12]], [0, 400, 400, 600]),
    ("Ranger", 1.95, 4.6, 1.75, 2.8, "suv", 1650, 330, 160,
     [[0.25, 0.45, 0.3], [0.55, 0.4, 0.25], [0.92, 0.92, 0.9], [0.2, 0.22, 0.26]], [0, 500, 500, 800]),
    ("Stripe", 1.9, 4.4, 1.3, 2.65, "coupe", 1250, 330, 190,
     [[0.85, 0.12, 0.1], [0.1, 0.3, 0.8], [0.1, 0.1, 0.12], [0.95, 0.95, 0.95]], [0, 600, 600, 900]),
    ("Family", 1.9, 4.6, 1.8, 2.85, "van", 1700, 300, 150,
     [[0.92, 0.92, 0.9], [0.45, 0.7, 0.85], [0.8, 0.55, 0.2], [0.3, 0.3, 0.35]], [0, 400, 400, 700]),
    ("Bubble", 1.76, 4.0, 1.5, 2.45, "round", 1000, 190, 140,
     [[0.55, 0.85, 0.75], [0.95, 0.6, 0.65], [0.95, 0.85, 0.5], [0.6, 0.5, 0.85]], [0, 300, 300, 400]),
    ("Cab", 1.84, 4.5, 1.48, 2.72, "taxi", 1350, 260, 170,
     [[0.98, 0.8, 0.1], [0.2, 0.2, 0.22], [0.95, 0.95, 0.95], [0.3, 0.75, 0.4]], [0, 500, 500, 700]),
    ("Bolt", 1.98, 4.6, 1.2, 2.75, "super", 1350, 420, 230,
     [[0.95, 0.45, 0.05], [0.1, 0.1, 0.12], [0.85, 0.85, 0.88], [0.5, 0.15, 0.7]], [0, 900, 900, 1500]),
    ("Patrol", 1.86, 4.55, 1.5, 2.75, "police", 1450, 300, 180,
     [[0.1, 0.12, 0.2], [0.95, 0.95, 0.95]], [0, 0]),
]
STRIPE_COLOURS = [[0.97, 0.97, 0.97], [0.1, 0.1, 0.12], [0.98, 0.82, 0.1], [0.9, 0.15, 0.15]]
STRIPE_COSTS = [0, 250, 250, 400]


def body_parts(w, L, h, wb, style):
    """The body, nose toward +z. Material slots: 0 Body, 1 Glass, 2 Trim,
    3 Lights, 4 Tail_Lights, 5 the style's extra (White Line, sign, lamps)."""
    low = {"super": 0.5, "coupe": 0.55}.get(style, 0.6)        # height of the body sides
    belt = 0.3 + low                                           # top of the body sides
    cabin_len = {"van": 0.78, "suv": 0.62, "hatch": 0.6, "round": 0.55, "super": 0.42, "coupe": 0.45}.get(style, 0.5) * L
    cabin_z = {"van": -0.06, "suv": -0.08, "hatch": -0.1, "super": -0.04}.get(style, -0.06) * L
    cabin_h = h - belt
    roof_w = w - (0.28 if style not in ("van", "suv") else 0.18)
    p = [part("box", (w, low, L - 0.12), (0, 0.3 + low / 2, 0)),
         part("box", (w - 0.06, 0.16, L), (0, 0.3, 0), material=2)]
    if style == "round":
        p.append(part("sphere", (w - 0.1, cabin_h * 2.0, cabin_len * 1.25), (0, belt, cabin_z), material=1, segments=18))
        p.append(part("sphere", (w - 0.3, cabin_h * 1.7, cabin_len * 0.9), (0, belt + 0.12, cabin_z), segments=18))
        p.append(part("sphere", (w * 0.98, 0.7, 1.2), (0, belt - 0.15, L / 2 - 0.6), segments=16))
    else:
        p.append(part("box", (roof_w, cabin_h - 0.06, cabin_len), (0, belt + (cabin_h - 0.06) / 2, cabin_z), material=1))
        p.append(part("box", (roof_w + 0.04, 0.07, cabin_len - 0.3), (0, h - 0.035, cabin_z)))
        # pillars so the glasshouse reads as a cabin
        for sz in (-1, 1):
            for sx in (-1, 1):
                p.append(part("box", (0.08, cabin_h - 0.06, 0.12),
                              (sx * (roof_w / 2 - 0.02), belt + (cabin_h - 0.06) / 2, cabin_z + sz * (cabin_len / 2 - 0.08))))
        # sloping windscreen and rear window
        p.append(part("wedge", (roof_w, cabin_h - 0.06, 0.5), (0, belt + (cabin_h - 0.06) / 2, cabin_z + cabin_len / 2 + 0.25),
                      material=1))
        if style not in ("van", "suv", "hatch"):
            p.append(part("wedge", (roof_w, cabin_h - 0.06, 0.45),
                          (0, belt + (cabin_h - 0.06) / 2, cabin_z - cabin_len / 2 - 0.22), (0, 180, 0), material=1))
    # lights, grille, mirrors
    for sx in (-1, 1):
        p.append(part("box", (0.36, 0.14, 0.06), (sx * (w / 2 - 0.32), belt - 0.12, L / 2 - 0.04), material=3))
        p.append(part("box", (0.34, 0.14, 0.06), (sx * (w / 2 - 0.3), belt - 0.1, -L / 2 + 0.04), material=4))
        p.append(part("box", (0.16, 0.1, 0.2), (sx * (w / 2 + 0.06), belt + 0.1, cabin_z + cabin_len / 2 - 0.05)))
    p.append(part("box", (w * 0.46, 0.12, 0.05), (0, belt - 0.2, L / 2 - 0.03), material=2))
    if style == "coupe":   # the two racing stripes over bonnet, roof and boot
        for sx in (-0.22, 0.22):
            p.append(part("box", (0.2, 0.02, L - 0.2), (sx, belt + 0.006, 0), material=5))
            p.append(part("box", (0.2, 0.02, cabin_len - 0.3), (sx, h + 0.006, cabin_z), material=5))
        p.append(part("box", (w - 0.2, 0.06, 0.3), (0, belt + 0.28, -L / 2 + 0.2), material=2))   # spoiler
        for sx in (-0.7, 0.7):
            p.append(part("box", (0.06, 0.28, 0.12), (sx, belt + 0.13, -L / 2 + 0.2), material=2))
    if style == "super":
        p.append(part("box", (w - 0.1, 0.05, 0.4), (0, belt + 0.34, -L / 2 + 0.25), material=2))
        for sx in (-0.75, 0.75):
            p.append(part("box", (0.06, 0.32, 0.1), (sx, belt + 0.16, -L / 2 + 0.25), material=2))
        for sx in (-1, 1):
            p.append(part("box", (0.06, 0.2, 0.8), (sx * (w / 2 + 0.01), belt - 0.15, -0.2), material=2))
    if style == "taxi":
        p.append(part("box", (0.6, 0.2, 0.26), (0, h + 0.1, cabin_z), material=5))
        for sx in (-1, 1):
            p.append(part("box", (0.04, 0.1, L * 0.5), (sx * (w / 2 + 0.005), belt - 0.2, 0), material=2))
    if style == "police":
        p.append(part("box", (1.1, 0.12, 0.3), (0, h + 0.06, cabin_z), material=2))
        p.append(part("box", (0.5, 0.12, 0.26), (-0.28, h + 0.13, cabin_z), material=4))
        p.append(part("box", (0.5, 0.12, 0.26), (0.28, h + 0.13, cabin_z), material=5))
        for sx in (-1, 1):
            p.append(part("box", (0.02, 0.3, 1.6), (sx * (w / 2 + 0.005), 0.3 + low / 2, 0.1), material=3))
    if style == "suv":
        for sx in (-1, 1):
            p.append(part("box", (0.06, 0.06, cabin_len * 0.9), (sx * (roof_w / 2 - 0.1), h + 0.06, cabin_z), material=2))
        p.append(part("cylinder", (0.7, 0.25, 0.7), (0, belt - 0.05, -L / 2 - 0.1), (90, 0, 0), material=2, segments=14))
    return p


def materials(style, paint):
    extra = {"coupe": {"name": "White Line", "color": STRIPE_COLOURS[0] + [1], "smoothness": 0.7},
             "taxi": {"name": "Taxi_Sign", "color": [1, 0.95, 0.7, 1], "shader": "unlit"},
             "police": {"name": "Blue_Lamp", "color": [0.2, 0.4, 1.0, 1], "shader": "unlit"}}.get(
        style, {"name": "Trim_Dark", "color": [0.1, 0.1, 0.11, 1]})
    return [{"name": "Body", "color": paint + [1], "smoothness": 0.75},
            {"name": "Glass", "color": [0.12, 0.17, 0.24, 1], "smoothness": 0.95},
            {"name": "Trim", "color": [0.12, 0.12, 0.13, 1], "smoothness": 0.35},
            # the lights glow while the scene's lamps are lit (at night)
            {"name": "Lights", "color": [0.95, 0.94, 0.88, 1], "smoothness": 0.9, "emission": [0.2, 0.2, 0.18, 1],
             "lamp_emission": [1.0, 0.95, 0.8, 1]},
            {"name": "Tail_Lights", "color": [0.85, 0.06, 0.05, 1], "smoothness": 0.7, "emission": [0.2, 0.0, 0.0, 1],
             "lamp_emission": [0.9, 0.05, 0.03, 1]},
            extra]


def wheel_template():
    return {"template": obj("Wheel", components=[{"type": "MeshDrawer", "materials": [
        {"name": "Tyre", "color": [0.07, 0.07, 0.08, 1], "smoothness": 0.1},
        {"name": "Rim", "color": [0.78, 0.8, 0.84, 1], "smoothness": 0.85},
        {"name": "Hub", "color": [0.3, 0.31, 0.34, 1]}],
        "parts": [part("cylinder", (0.66, 0.24, 0.66), rotation=(0, 0, 90), segments=18),
                  part("cylinder", (0.42, 0.26, 0.42), rotation=(0, 0, 90), material=1, segments=14),
                  part("cylinder", (0.14, 0.28, 0.14), rotation=(0, 0, 90), material=2, segments=8)]
        + [part("box", (0.27, 0.05, 0.38), rotation=(60 * k, 0, 0), material=2) for k in range(3)]}])}


def car_template(index):
    name, w, L, h, wb, style, mass, torque, top, colours, _ = CARS[index]
    track = w / 2 - 0.14
    front, rear = wb / 2 + 0.05, -wb / 2 + 0.05
    wheels = []
    children = [obj("Body", components=[{"type": "MeshDrawer", "materials": materials(style, colours[0]),
                                         "parts": body_parts(w, L, h, wb, style)}])]
    for tag, x, z in (("FL", -track, front), ("FR", track, front), ("RL", -track, rear), ("RR", track, rear)):
        children.append(obj("Wheel_" + tag, position=(x, 0.33, z), children=[obj("Tyre", template=FOLDER + "Wheel")]))
        wheels.append({"model": "Wheel_" + tag, "radius": 0.33, "steer": tag[0] == "F", "power": tag[0] == "F",
                       "handbrake": tag[0] == "R"})
    for tag, x, z in (("FL", -w / 2, L / 2), ("FR", w / 2, L / 2), ("RL", -w / 2, -L / 2), ("RR", w / 2, -L / 2)):
        children.append(obj(tag + "_Park_Check", position=(x, 0.5, z)))
    # the player's headlights reach farther than the traffic's: a night drive must stay readable
    children += car_lights(L, headlight_range=42.0, headlight_intensity=5.0, tail_intensity=0.7)
    # the reversing lamp lights the ground behind the car while it backs up at night
    children.append(obj("Reversing_Lamp", position=(0, 1.3, -L / 2 - 0.1), rotation=(18, 180, 0), components=[
        {"type": "Light", "kind": "spot", "lamp": True, "enabled": False, "color": [0.95, 0.96, 1.0, 1],
         "intensity": 2.2, "range": 16, "spot_angle": 100},
        {"type": "ReversingLamp"}]))
    cam = {"type": "Camera", "field_of_view": 48, "near_clip": 0.2, "far_clip": 120, "depth": -5, "clear": "skybox"}
    children += [
        obj("Rear_Camera", position=(0, h - 0.05, -L / 2 + 0.3), rotation=(6, 180, 0), components=[dict(cam)]),
        obj("Left_Camera", position=(-w / 2 - 0.12, 1.0, L * 0.18), rotation=(4, 200, 0), components=[dict(cam, field_of_view=40)]),
        obj("Right_Camera", position=(w / 2 + 0.12, 1.0, L * 0.18), rotation=(4, 160, 0), components=[dict(cam, field_of_view=40)]),
        obj("Sounds", children=[
            obj("Engine", components=[{"type": "SoundSource", "clip": "Sounds/Engine_Loop", "loop": True}]),
            obj("Wind", components=[{"type": "SoundSource", "clip": "Map/Sounds/Wind", "loop": True}]),
            obj("Engine_Start", components=[{"type": "SoundSource", "clip": "Map/Sounds/Engine_Start"}]),
            obj("Reversing", components=[{"type": "SoundSource", "clip": "Map/Sounds/Reverse", "loop": True, "volume": 0.4}]),
            obj("Crash", components=[{"type": "SoundSource", "clip": "Sounds/Crash"}]),
            obj("Brake", components=[{"type": "SoundSource", "clip": "Map/Sounds/Brake", "loop": True, "volume": 0.5}]),
        ]),
    ]
    controller = {
        "type": "Vexa_CarControllerV3",
        "wheels": wheels,
        "max_engine_torque": torque, "top_speed": top,
        "engine_sound": "Sounds/Engine", "wind_sound": "Sounds/Wind", "engine_start_sound": "Sounds/Engine_Start",
        "reversing_sound": "Sounds/Reversing", "crash_sound": "Sounds/Crash", "brake_sound": "Sounds/Brake",
        "FL_Park_Check": "FL_Park_Check", "FR_Park_Check": "FR_Park_Check",
        "RL_Park_Check": "RL_Park_Check", "RR_Park_Check": "RR_Park_Check",
    }
    root = obj("Car_%d" % (index + 1) if index < 8 else "Car_Extra", tag="Player", components=[
        {"type": "RigidBody", "mass": mass, "center_of_mass": [0, 0.5, 0.1], "angular_damping": 0.05},
        box_collider((w, h - 0.3, L), (0, 0.3 + (h - 0.3) / 2, 0)),
        controller,
    ], children=children)
    return {"template": root}


def paint_record(index):
    name, *_, colours, costs = CARS[index]
    if index == 3:
        return {"class": "Garage_Cars_2_color_SO_Base_Class",
                "Current_Color_1": colours[0] + [1], "Current_Color_2": STRIPE_COLOURS[0] + [1],
                "Unlocked_Colors_1": [c + [1] for c in colours], "Unlocked_Colors_2": [c + [1] for c in STRIPE_COLOURS],
                "Color_Costs_1": costs, "Color_Costs_2": STRIPE_COSTS}
    return {"class": "Garage_Cars_1_color_SO_Base_Class", "Current_Color": colours[0] + [1],
            "Colors": [c + [1] for c in colours], "Purchase_Cost": costs}


def template_paths():
    return [FOLDER + ("Car_%d" % (i + 1) if i < 8 else "Car_Extra") for i in range(len(CARS))]


def files():
    out = {FOLDER + "Wheel": wheel_template()}
    for i, path in enumerate(template_paths()):
        out[path] = car_template(i)
    for i in range(8):
        out["Showcase/SOs/Paints/Garage_Car_%d" % (i + 1)] = paint_record(i)
    return out


def vehicle_list():
    return {"class": "VehicleList", "vehicles": template_paths()}


def largest_footprint():
    return max(c[1] for c in CARS), max(c[2] for c in CARS)
