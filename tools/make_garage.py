#!/usr/bin/env python3
"""Builds the garage scene "Garage" and the small dressing scene
"Customization", and the resources they name.

  tools/make_garage.py     writes content/scenes/Garage.json,
                           content/scenes/Customization.json and the
                           garage's materials (resources/Garage/Materials/)

The showroom: a turntable per garage car under "Cars" (car-index order),
each carrying the same model as the drive's car template (tools/mapgen/cars.py)
without its driving parts, plus the customization labels; the floor, the
back wall and the lights; the canvas "BackGround_Canvas" with the showcase
(step arrows, paint swatches) and the menu canvas "Main_Canvas" (balances,
purchase control, PLAY, missions and settings). The pictures come from
tools/make_art.py (tools/art/garage.py). Python 3 standard library only."""

import glob
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from mapgen import cars  # noqa: E402
from mapgen import lighting as mapgen_lighting  # noqa: E402
from mapgen import settings  # noqa: E402
from mapgen.hud import LAYOUT_FACES, button, call, general_options, image, label, rect, stretch, text  # noqa: E402
from mapgen.scene import obj, part, ref, write_json  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
RESOURCES = os.path.join(CONTENT, "resources")
MATERIALS = "Garage/Materials/"

# The showcase's fixed places (Garage_Canvas): on show, and where a car
# waits after the player stepped past it to the right or back to the left.
FLOOR_Y = -15.5
SHOW = (-0.2, FLOOR_Y, 40.0)
LEFT_STAY = (12.6, FLOOR_Y, 40.0)
RIGHT_STAY = (-20.0, FLOOR_Y, 40.0)

DISC_TOP = 0.25          # the turntable's top above the floor
REST_YAW = -35.0         # a car's heading on its turntable: nose to the lower right of the screen
GARAGE_CARS = 8
ACCENT = [1.0, 0.55, 0.12, 1]    # the showroom's orange
NEON = [0.3, 0.85, 1.0, 1]       # and its cyan
STYLE_NAMES = {"hatch": "HATCHBACK", "sedan": "SALOON", "suv": "OFF-ROADER", "coupe": "SPORTS COUPE",
               "van": "PEOPLE CARRIER", "round": "CITY BUBBLE", "taxi": "CITY CAB", "super": "SUPERCAR"}
SWATCHES = 6             # paint buttons; the showcase hides those past a car's colour list
SWATCH, SWATCH_STEP, SWATCH_X = 136, 146, 40   # their size, spacing and first left edge

BG = "/BackGround_Canvas"
MENU = "/Main_Canvas"
PANEL_TEXT = [0.92, 0.95, 1.0, 1]


def materials():
    return {
        MATERIALS + "Sky": {"class": "Material", "name": "Garage_Sky", "shader": "skybox",
                            "color": [0.09, 0.1, 0.14, 1], "top_color": [0.04, 0.05, 0.08, 1],
                            "bottom_color": [0.05, 0.05, 0.06, 1]},
        # after hours: a deep blue night with a few stars over the showroom
        MATERIALS + "Sky_Night": {"class": "Material", "name": "Garage_Sky_Night", "shader": "skybox",
                                  "color": [0.04, 0.04, 0.1, 1], "top_color": [0.01, 0.01, 0.04, 1],
                                  "bottom_color": [0.03, 0.02, 0.06, 1], "stars": 0.6},
    }


def inline(name, color, **extra):
    m = {"name": name, "color": list(color)}
    m.update(extra)
    return m


def text3d(name, value, size, position, rotation, color=(1, 1, 1, 1)):
    return obj(name, position=position, rotation=rotation,
               components=[{"type": "Text3D", "text": value, "size": size, "color": list(color)}])


# -- the cars -------------------------------------------------------------------------

def plate_text(index):
    return "CB %02d %s" % (index + 1, "ABCDEFGH"[index] * 2)


def garage_car(index, name=None, plate=None):
    """The drive's car template for this car index as a showroom model: the
    same body, materials ("Body", and "White Line" on car index 3) and wheels,
    without the rigid body, controller, cameras and sounds; with the number
    plates, the four lettering labels and the apron anchor."""
    car_name, w, L, h, wb, style, *_rest = cars.CARS[index]
    colours = cars.CARS[index][9]
    low = {"super": 0.5, "coupe": 0.55}.get(style, 0.6)
    belt = 0.3 + low
    body_front = L / 2 - 0.06
    track = w / 2 - 0.14
    front, rear = wb / 2 + 0.05, -wb / 2 + 0.05
    children = [obj("Body", components=[{"type": "MeshDrawer", "materials": cars.materials(style, colours[0]),
                                         "parts": cars.body_parts(w, L, h, wb, style)}])]
    for tag, x, z in (("FL", -track, front), ("FR", track, front), ("RL", -track, rear), ("RR", track, rear)):
        children.append(obj("Wheel_" + tag, position=(x, 0.33, z), children=[obj("Tyre", template=cars.FOLDER + "Wheel")]))
    # Plates on the bumpers: the front one carries the car's plate, the rear
    # one the showroom's dealer plate.
    plate_look = [inline("Plate", [0.96, 0.95, 0.9, 1], smoothness=0.4), inline("Plate_Rim", [0.1, 0.1, 0.12, 1])]
    children.append(obj("Plates", components=[{"type": "MeshDrawer", "materials": plate_look, "parts": [
        part("box", (0.56, 0.15, 0.02), (0, 0.3, L / 2 + 0.012), material=1),
        part("box", (0.52, 0.12, 0.02), (0, 0.3, L / 2 + 0.02)),
        part("box", (0.56, 0.15, 0.02), (0, 0.3, -L / 2 - 0.012), material=1),
        part("box", (0.52, 0.12, 0.02), (0, 0.3, -L / 2 - 0.02)),
    ]}]))
    dark = (0.08, 0.09, 0.12, 1)
    children += [
        text3d("Plate", plate or plate_text(index), 0.085, (0, 0.3, L / 2 + 0.032), (0, 180, 0), dark),
        text3d("Dealer_Plate", "CURBSIDE", 0.075, (0, 0.3, -L / 2 - 0.032), (0, 0, 0), dark),
        # The lettering spots, empty until a car is dressed.
        text3d("RightDoorText", "", 0.24, (w / 2 + 0.012, 0.3 + low * 0.5, 0), (0, -90, 0), dark),
        text3d("LeftDoorText", "", 0.24, (-w / 2 - 0.012, 0.3 + low * 0.5, 0), (0, 90, 0), dark),
        text3d("CowlingText", "", 0.18, (0, belt + 0.03, body_front - 0.5), (90, 180, 0), dark),
        text3d("TailboardText", "", 0.12, (0, belt - 0.24, -body_front - 0.012), (0, 0, 0), dark),
        obj("Apron", position=(0, 0.16, L / 2 + 0.04)),
    ]
    return obj(name or "Car_%d" % (index + 1), tag="Car", position=(0, DISC_TOP, 0), rotation=(0, REST_YAW, 0),
               children=children)


def turntable(index, position):
    """A car's platform: a plinth with a glowing rim, the turning disc with
    the car (the car turns; the disc's rings look the same at any angle),
    and a name stand in front."""
    car_name, w, L, h, wb, style, mass, torque, top, *_rest = cars.CARS[index]
    plinth = [inline("Plinth", [0.14, 0.15, 0.18, 1], smoothness=0.6), inline("Rim", ACCENT, shader="unlit"),
              inline("Disc", [0.62, 0.64, 0.68, 1], smoothness=0.8), inline("Groove", [0.32, 0.34, 0.38, 1], smoothness=0.5),
              inline("Stand", [0.1, 0.11, 0.14, 1], smoothness=0.5)]
    stand_z = 3.2
    return obj("Platform_%d" % (index + 1), position=position, components=[
        {"type": "Car_Platform", "TimeToStartSpin": 2},
        {"type": "MeshDrawer", "materials": plinth, "parts": [
            part("cylinder", (6.0, 0.1, 6.0), (0, 0.05, 0), segments=48),
            part("cylinder", (6.16, 0.05, 6.16), (0, 0.025, 0), material=1, segments=48),
            part("cylinder", (5.6, 0.12, 5.6), (0, 0.16, 0), material=2, segments=48),
            part("cylinder", (5.0, 0.012, 5.0), (0, 0.225, 0), material=3, segments=48),
            part("cylinder", (4.8, 0.014, 4.8), (0, 0.226, 0), material=2, segments=48),
            part("cylinder", (1.2, 0.014, 1.2), (0, 0.227, 0), material=3, segments=24),
            part("box", (2.4, 0.44, 0.14), (0, 0.22, stand_z), material=4),
            part("box", (2.4, 0.04, 0.15), (0, 0.46, stand_z), material=1),
        ]},
    ], children=[
        garage_car(index),
        # The name stand faces the camera, which looks along -z.
        text3d("Name", car_name.upper(), 0.2, (0, 0.29, stand_z + 0.075), (0, 180, 0), (1, 1, 1, 1)),
        text3d("Kind", "%s  -  %d KM/H" % (STYLE_NAMES[style], top), 0.085, (0, 0.11, stand_z + 0.075), (0, 180, 0),
               (0.75, 0.8, 0.9, 1)),
    ])


# -- the room -------------------------------------------------------------------------

def room():
    y0 = FLOOR_Y
    wall_z = 31.5
    looks = [inline("Floor", [0.32, 0.34, 0.38, 1], smoothness=0.75, texture="Garage/Textures/Floor", texture_scale=[20, 12]),
             inline("Wall", [0.2, 0.22, 0.27, 1], smoothness=0.2, texture="Garage/Textures/Wall", texture_scale=[16, 2]),
             inline("Trim", [0.08, 0.09, 0.11, 1], smoothness=0.5),
             inline("Neon", NEON, shader="unlit"),
             inline("Accent", ACCENT, shader="unlit"),
             inline("Panel_Light", [0.26, 0.3, 0.4, 1], shader="unlit"),
             inline("Tyre", [0.06, 0.06, 0.07, 1], smoothness=0.1),
             inline("Rim", [0.75, 0.77, 0.8, 1], smoothness=0.85),
             inline("Chest", [0.78, 0.12, 0.1, 1], smoothness=0.55),
             inline("Steel", [0.55, 0.57, 0.6, 1], smoothness=0.8)]
    p = [part("plane", (90, 1, 60), (-5, y0, 45)),
         part("box", (90, 12, 0.6), (-5, y0 + 6, wall_z), material=1),
         # skirting, the neon band and the light strip along the top
         part("box", (90, 0.3, 0.2), (-5, y0 + 0.15, wall_z + 0.38), material=2),
         part("box", (90, 0.08, 0.06), (-5, y0 + 2.4, wall_z + 0.33), material=3),
         part("box", (90, 0.14, 0.06), (-5, y0 + 7.6, wall_z + 0.33), material=4)]
    # pillars with light strips, and softly lit panels between them; the
    # middle panel, behind the showcase, carries the sign
    for x in (-18, -6, 6, 18):
        px = x - 0.2
        p.append(part("box", (1.1, 12, 0.9), (px, y0 + 6, wall_z + 0.3), material=2))
        p.append(part("box", (0.12, 9.5, 0.04), (px, y0 + 6.2, wall_z + 0.77), material=3))
    for x in (-24, -12, 0, 12, 24):
        px = x - 0.2
        p.append(part("box", (10.2, 3.6, 0.06), (px, y0 + 4.7, wall_z + 0.33), material=5))
        p.append(part("box", (10.5, 3.9, 0.04), (px, y0 + 4.7, wall_z + 0.31), material=2))
    # a tyre rack on the left and a tool chest on the right, against the wall
    rack_x = -10.5
    p.append(part("box", (3.4, 0.08, 0.7), (rack_x, y0 + 1.2, wall_z + 0.75), material=9))
    p.append(part("box", (3.4, 0.08, 0.7), (rack_x, y0 + 2.3, wall_z + 0.75), material=9))
    for sx in (-1.6, 1.6):
        p.append(part("box", (0.08, 2.5, 0.7), (rack_x + sx, y0 + 1.25, wall_z + 0.75), material=9))
    for k in range(4):
        for row, ry in ((0, 1.62), (1, 2.72)):
            tx = rack_x - 1.2 + k * 0.8
            p.append(part("cylinder", (0.72, 0.26, 0.72), (tx, y0 + ry, wall_z + 0.75), (90, 0, 0), material=6, segments=20))
            p.append(part("cylinder", (0.42, 0.28, 0.42), (tx, y0 + ry, wall_z + 0.75), (90, 0, 0), material=7, segments=14))
    chest_x = 9.6
    p.append(part("box", (2.0, 1.6, 0.9), (chest_x, y0 + 0.8, wall_z + 0.8), material=8))
    for k in range(4):
        p.append(part("box", (1.7, 0.04, 0.04), (chest_x, y0 + 0.35 + k * 0.36, wall_z + 1.27), material=9))
    p.append(part("box", (2.1, 0.08, 1.0), (chest_x, y0 + 1.64, wall_z + 0.8), material=2))
    # the floor's lit bay around the showcase
    p.append(part("cylinder", (8.6, 0.01, 8.6), (SHOW[0], y0 + 0.004, SHOW[2]), material=2, segments=64))
    p.append(part("cylinder", (8.2, 0.012, 8.2), (SHOW[0], y0 + 0.006, SHOW[2]), material=3, segments=64))
    p.append(part("cylinder", (8.0, 0.014, 8.0), (SHOW[0], y0 + 0.008, SHOW[2]), material=2, segments=64))
    for dx in (-7.0, 7.0):
        p.append(part("box", (0.1, 0.012, 10), (SHOW[0] + dx, y0 + 0.006, SHOW[2] + 4), material=3))
    logo = [
        text3d("Logo", "CURBSIDE", 1.0, (-0.2, y0 + 4.25, wall_z + 0.37), (0, 180, 0), ACCENT),
        text3d("Logo_Sub", "G A R A G E", 0.34, (-0.2, y0 + 3.42, wall_z + 0.37), (0, 180, 0), (0.85, 0.9, 1.0, 1)),
    ]
    return obj("Showroom", components=[{"type": "MeshDrawer", "materials": looks, "parts": p}], children=logo)


# The showroom's two lighting treatments (LightingSwitcher on "Lighting",
# cycled by the settings panel's lighting button): (name, sky, ambient, sun
# colour and strength, lamps lit, sun angles, fog colour, density, mode).
# The fog stays linear, from 26 to 60 m, as the scene's "render" sets it.
GARAGE_TREATMENTS = [
    # open hours: bright, even studio light, the car in a warm key light
    ("Showroom", "Sky", [0.42, 0.44, 0.5, 1], [1.0, 0.96, 0.9, 1], 0.75, False,
     (58, 160, 0), [0.07, 0.08, 0.11, 1], 0.01, "linear"),
    # after hours: the house lights are off; a moonlit skylight, the neon,
    # a cool spot on the car and the cars' own lamps carry the room
    ("After_Hours", "Sky_Night", [0.08, 0.09, 0.16, 1], [0.5, 0.6, 0.95, 1], 0.3, True,
     (66, 200, 0), [0.02, 0.025, 0.06, 1], 0.01, "linear"),
]


def lighting():
    def point(name, pos, color, intensity, range_):
        return obj(name, position=pos, components=[
            {"type": "Light", "kind": "point", "color": list(color), "intensity": intensity, "range": range_}])
    sx, sy, sz = SHOW
    showroom = [
        point("Key_Light", (sx - 5.5, sy + 4.0, sz + 5.0), (1.0, 0.94, 0.85, 1), 0.9, 14),
        point("Fill_Light", (sx + 6.0, sy + 3.0, sz + 4.0), (0.75, 0.85, 1.0, 1), 0.6, 13),
        point("Rim_Light", (sx + 1.0, sy + 3.5, sz - 5.0), (0.5, 0.85, 1.0, 1), 0.9, 11),
        point("Top_Light", (sx, sy + 6.0, sz + 0.5), (1.0, 1.0, 1.0, 1), 0.55, 10),
        point("Wall_Wash_Left", (sx - 10, sy + 3.0, sz - 6.5), ACCENT, 0.5, 9),
        point("Wall_Wash_Right", (sx + 10, sy + 3.0, sz - 6.5), NEON, 0.45, 9),
    ]
    after_hours = [
        point("Spot_Light", (sx - 1.5, sy + 5.5, sz + 4.5), (0.95, 0.95, 1.0, 1), 1.8, 14),
        point("Rim_Light", (sx + 1.5, sy + 3.0, sz - 5.0), NEON, 1.2, 11),
        point("Floor_Glow", (sx, sy + 0.8, sz + 5.5), ACCENT, 0.6, 8),
        point("Wall_Wash_Left", (sx - 9, sy + 2.5, sz - 7.0), (1.0, 0.35, 0.75, 1), 1.3, 12),
        point("Wall_Wash_Right", (sx + 9, sy + 2.5, sz - 7.0), NEON, 1.3, 12),
    ]
    groups, treatments = [], []
    for (name, sky, ambient, sun_color, sun_intensity, lamps, angles, fog, density, mode), lights in zip(
            GARAGE_TREATMENTS, (showroom, after_hours)):
        groups.append(mapgen_lighting.environment(name, ambient, sun_color, sun_intensity, lamps, lights))
        treatments.append(mapgen_lighting.treatment(MATERIALS + sky, "/Lighting/" + name, angles, fog, density, mode))
    first = GARAGE_TREATMENTS[0]
    sun = obj("Sun", rotation=first[6], components=[
        {"type": "Light", "kind": "directional", "color": first[3], "intensity": first[4], "shadows": True}])
    return obj("Lighting", components=[
        {"type": "LightingSwitcher", "startingIndex": 0, "sunTransform": ref("/Lighting/Sun"),
         "treatments": treatments}], children=[sun] + groups)


def camera():
    eye = (SHOW[0], FLOOR_Y + 3.0, SHOW[2] + 9.9)
    look = (SHOW[0], FLOOR_Y + 1.0, SHOW[2])
    dy, dz = look[1] - eye[1], look[2] - eye[2]
    pitch = math.degrees(math.atan2(-dy, -dz))
    # The showroom closes round the camera, which never sees the sky: it
    # clears to the room's dark colour instead (a sky behind every wall
    # costs a software GPU a pass over the whole screen).
    return obj("Main Camera", tag="MainCamera", position=eye, rotation=(pitch, 180, 0), components=[
        {"type": "Camera", "field_of_view": 36, "near_clip": 0.3, "far_clip": 120, "clear": "color",
         "background": [0.07, 0.08, 0.11, 1]},
        {"type": "AudioListener"}])


def cars_root():
    platforms = [turntable(0, SHOW)] + [turntable(i, RIGHT_STAY) for i in range(1, GARAGE_CARS)]
    return obj("Cars", children=platforms)


# -- the canvases ---------------------------------------------------------------------

def canvas(name, order, children, components=()):
    return obj(name, components=[{"type": "Canvas", "sort_order": order}] + list(components), children=children)


def showcase_canvas():
    garage = ("Garage_Canvas",)
    swatches = []
    for k in range(SWATCHES):
        swatches.append(obj("Paint_%d" % k, components=[
            rect((0, 0), (SWATCH_X + k * SWATCH_STEP, 60), (SWATCH, SWATCH), pivot=(0, 0)), image("Garage/Swatch_Ring"),
            {"type": "Button", "colors": {"pressed": [0.8, 0.8, 0.85, 1]},
             "on_click": [call(BG, "Garage_Canvas", "Set_Skin_of_Current_Car", number=k)]}], children=[
            obj("Color", components=[rect((0.5, 0.5), (0, 0), (102, 102)), image("Garage/Swatch_Fill", raycast=False)]),
            obj("Stripe", active=False, components=[rect((0.5, 0.5), (0, 0), (102, 102)),
                                                    image("Garage/Swatch_Stripe", raycast=False)]),
            obj("Gloss", components=[rect((0.5, 0.5), (0, 0), (102, 102)), image("Garage/Swatch_Gloss", raycast=False)]),
            obj("Chosen", active=False, components=[rect((0.5, 0.5), (0, 0), (166, 166)),
                                                    image("Garage/Swatch_Chosen", raycast=False)]),
        ]))
    refresh = [call(MENU, "Garage_UI_Canvas", "Set_Current_Car_Purchase_State"),
               call(MENU, "Garage_UI_Canvas", "Set_Current_Car_UI_State")]
    step_colors = {"pressed": [0.8, 0.8, 0.85, 1], "disabled": [1, 1, 1, 0.25]}

    def step(name, sprite, anchor, pos, op):
        return obj(name, components=[rect(anchor, pos, (190, 190), pivot=anchor), image(sprite),
                                     {"type": "Button", "colors": step_colors,
                                      "on_click": [call(BG, "Garage_Canvas", op)] + refresh}])
    return canvas("BackGround_Canvas", 0, [
        step("Change_Car_Left", "Garage/Arrow_Left", (0, 0.5), (36, 40), "Change_Car_to_Left"),
        step("Change_Car_Right", "Garage/Arrow_Right", (1, 0.5), (-36, 40), "Change_Car_to_Right"),
        obj("Paint_Buttons", components=[
            rect((0, 0), (0, 0), (980, 300), pivot=(0, 0)),
            {"type": "Showcase_Controls", "Swatches": [ref(BG + "/Paint_Buttons/Paint_%d" % k) for k in range(SWATCHES)],
             "Left_Arrow": ref(BG + "/Change_Car_Left"), "Right_Arrow": ref(BG + "/Change_Car_Right"),
             "Counter": ref(BG + "/Car_Counter/Label")}],
            children=[obj("Paint_Label", components=[rect((0, 0), (SWATCH_X + 6, 206), (300, 52), pivot=(0, 0)),
                                           text("PAINT", 40, (0.92, 0.95, 1.0, 1), alignment=3)])]
            + swatches),
        obj("Car_Counter", components=[rect((0.5, 0), (0, 22), (220, 70), pivot=(0.5, 0)),
                                       image("Garage/Counter_Back", raycast=False)], children=[
            obj("Label", components=[stretch(), text("1 / 8", 40, (1, 1, 1, 1))])]),
    ], components=[{"type": "Garage_Canvas"}, {"type": "Car_Select_Canvas"}])


def balance(name, sprite, x):
    return obj(name + "_Panel", components=[rect((0, 1), (x, -30), (340, 104), pivot=(0, 1)),
                                            image(sprite, raycast=False)], children=[
        obj(name, components=[rect((0, 0), (102, 2), (220, 96), pivot=(0, 0)),
                              text("0", 54, (1, 1, 1, 1), alignment=3)])])


def star_count():
    """Every star won over the levels, out of three per level file, under the
    balances."""
    levels = 0
    for path in glob.glob(os.path.join(CONTENT, "levels", "*.json")):
        with open(path, encoding="utf-8") as f:
            levels += json.load(f).get("difficulty", 0) > 0
    panel = balance("Stars", "Garage/Stars_Back", 40)
    panel["components"][0]["anchored_position"] = [40, -146]
    panel["children"][0]["components"].append({"type": "Star_Count", "Most_Stars": 3 * levels})
    return panel


def settings_panel():
    """The settings panel of the drive (mapgen/settings.py) without its
    pause buttons: here a control layout is only stored and takes effect at
    the next drive; the lighting button changes the showroom's light at
    once."""
    p = MENU + "/Settings_Panel"
    general = general_options()
    extra = [
        label("Note", "Your controls apply from the next drive.", 36, (0.5, 0.5), (0, -390), (1300, 80),
              (0.7, 0.78, 0.92, 1)),
        button("Settings_Close", "Garage/Close", (1, 1), (-34, -34), (140, 140),
               on_click=[call(MENU, "Garage_UI_Canvas", "Settings_Button_Func")]),
    ]
    return obj("Settings_Panel", active=False, components=settings.components(p, LAYOUT_FACES), children=[
        settings.board("Garage/Settings_Title", general, True, extra, y=-30),
        settings.keys_panel(y=-30),
    ])


# The missions panel. The mission list places each row at x = 150 (123 on a
# 16:9 screen) and y = 260, 130, 0, -130, -260, and each row places its
# three pieces at fixed spots: the mission (text, bar and progress) centred
# at -425, the prizes at 207 and the collect button at 569. Rows 130 apart
# leave no room for a collect button a thumb can hit, so the whole panel is
# drawn at PANEL_SCALE: the buttons are 136 high on screen, 140 apart. The
# board is drawn round the rows, its middle right of the panel's, and
# stretches with the screen's width (BOARD_SIDES narrower than the panel),
# so it holds the rows on a 16:9 screen as on a phone's.
PANEL_SCALE = 1.08
BOARD_CENTER = (90, 10)
BOARD_SIDES, BOARD_HEIGHT = -360, 840
ROW_BACK = (-33, 1508, 128)       # the row's back: centre x in the row, width, height
INFO_SIZE = (700, 116)
BAR = (-170, -25, 300, 34)        # the bar in the mission piece: centre, size
REWARD_SIZE = (380, 116)
COLLECT_SIZE = (280, 126)


def mission_templates():
    """The row template and its three pieces (resources/UI_Elements/): the
    row component builds a row's pieces from them, in this child order."""
    row = obj("Sub_Mission_Panel", components=[
        rect((0.5, 0.5), (0, 0), (ROW_BACK[1], ROW_BACK[2])), {"type": "Reward_Panel_Base_Class"}], children=[
        obj("Back", components=[rect((0.5, 0.5), (ROW_BACK[0], 0), (ROW_BACK[1], ROW_BACK[2])),
                                image("Garage/Mission_Row", raycast=False)])])
    reward = obj("Reward_Panel", components=[rect((0.5, 0.5), (0, 0), REWARD_SIZE),
                                             image("Garage/Mission_Reward", raycast=False)], children=[
        obj("Dollar_Prize", components=[rect((0.5, 0.5), (-40, 0), (110, 70)), text("0", 42, (1, 1, 1, 1), alignment=3)]),
        obj("Diamond_Prize", components=[rect((0.5, 0.5), (132, 0), (100, 70)),
                                         text("0", 42, (1, 1, 1, 1), alignment=3)]),
    ])
    collect = obj("Button_1", components=[
        rect((0.5, 0.5), (0, 0), COLLECT_SIZE), image("Garage/Mission_Collect"),
        # a row that cannot be collected greys its button out
        {"type": "Button", "colors": {"pressed": [0.8, 0.8, 0.85, 1], "disabled": [0.45, 0.47, 0.52, 0.6]}}])
    bx, by, bw, bh = BAR
    info = obj("Info_Panel", components=[rect((0.5, 0.5), (0, 0), INFO_SIZE),
                                         image("Garage/Mission_Info", raycast=False)], children=[
        obj("Mission_Text", components=[rect((0.5, 0.5), (0, 28), (660, 54)), text("", 38, (1, 1, 1, 1), alignment=3)]),
        # no sprite: the mission list gives the bar its "Career" picture
        obj("Progress_Bar", components=[rect((0.5, 0.5), (bx, by), (bw, bh)),
                                        image("", raycast=False, fill_method=1, fill_origin=0, fill_amount=0)]),
        obj("Progress_Text", components=[rect((0.5, 0.5), (bx + bw / 2 + 195, by), (350, 46)),
                                         text("", 34, (0.85, 0.9, 1.0, 1), alignment=3)]),
    ])
    return {"UI_Elements/Sub_Mission_Panel": {"template": row}, "UI_Elements/Reward_Panel": {"template": reward},
            "UI_Elements/Button_1": {"template": collect}, "UI_Elements/Info_Panel": {"template": info}}


def missions_panel():
    """The missions panel: its board, title and exit button. The mission
    list builds its rows into it when the garage opens, between the board
    and the exit button."""
    bx, by = BOARD_CENTER
    board = rect((0, 0.5), BOARD_CENTER, (BOARD_SIDES, BOARD_HEIGHT), anchor_max=(1, 0.5))
    # the board's top right corner, wherever the screen's width puts it
    corner = (bx + BOARD_SIDES / 2 - 34, by + BOARD_HEIGHT / 2 - 34)
    return obj("Mission_Panel", active=False, scale=(PANEL_SCALE, PANEL_SCALE, 1),
               components=[stretch(), image("", (0.0, 0.02, 0.08, 0.6))], children=[
        obj("Board", components=[board, image("Garage/Missions_Board"),
                                 {"type": "Animator", "controller": "Animations/Panel_Pop", "unscaled_time": True,
                                  "decorative": True}],
            children=[obj("Title", components=[rect((0.5, 1), (0, 4), (640, 170)),
                                               image("Garage/Missions_Title", raycast=False)]),
                      label("Hint", "Fill a bar to collect its prizes: one mission per row each visit.", 34, (0.5, 0),
                            (0, 44), (1400, 50), (0.7, 0.78, 0.92, 1))]),
        button("Mission_Exit_Button", "Garage/Close", (1, 0.5), corner, (126, 126)),
    ])


def menu_canvas():
    side_on_click = {"Horizontal_Wheel_Button": "Horizontal_Wheel_Button_Func",
                     "Horizontal_Arrow_Button": "Horizontal_Arrow_Button_Func"}
    sides = []
    for name, icon in (("Horizontal_Wheel_Button", "Garage/Side_Wheel"), ("Horizontal_Arrow_Button", "Garage/Side_Arrows")):
        sides.append(button(name, "right_Button", (1, 1), (-352, -24), (270, 140),
                            on_click=[call(MENU, "Garage_UI_Canvas", side_on_click[name])],
                            extra=[], children=[obj("Icon", components=[rect((0, 0.5), (62, 0), (76, 76)),
                                                                        image(icon, raycast=False)])]))
        sides[-1]["components"][0]["pivot"] = [1, 1]
    purchase = button("Purchase_Button", "Dollar_Purchase", (1, 0), (-40, 212), (440, 136), children=[
        obj("Purchase_Cost", components=[rect((0, 0), (150, 8), (270, 112), pivot=(0, 0)),
                                         text("", 62, (1, 1, 1, 1), alignment=4)])])
    purchase["components"][0]["pivot"] = [1, 0]
    purchase["components"][2]["colors"]["disabled"] = [1, 1, 1, 1]   # the tick shows at full strength
    play = button("Play_Button", "Garage/Play", (1, 0), (-40, 40), (440, 160))
    play["components"][0]["pivot"] = [1, 0]
    # While the car on show is not owned, the menu dims PLAY and says here
    # which car it drives; a refused purchase says why over the showcase.
    play_hint = obj("Play_Hint", active=False, components=[rect((1, 0), (-40, 362), (440, 124), pivot=(1, 0)),
                                                           image("Garage/Hint_Back", raycast=False)], children=[
        obj("Text", components=[rect((0.5, 0.5), (0, -2), (400, 104)), text("", 36, (1, 1, 1, 1))])])
    message = obj("Purchase_Message", active=False, components=[rect((0.5, 0), (0, 300), (780, 120), pivot=(0.5, 0)),
                                                                image("Garage/Notice_Back", raycast=False)], children=[
        obj("Text", components=[stretch(), text("", 50, (1.0, 0.82, 0.78, 1))])])
    settings = button("Settings_Button", "HUD/Settings", (1, 1), (-40, -24), (140, 140),
                      on_click=[call(MENU, "Garage_UI_Canvas", "Settings_Button_Func")])
    settings["components"][0]["pivot"] = [1, 1]
    # the badge on its corner counts the rows that can be collected (shown
    # by the mission list while there are any)
    missions = button("Missions_Button", "Garage/Missions", (1, 1), (-196, -24), (140, 140),
                      on_click=[call(MENU, "Garage_UI_Canvas", "Missions_Button_Func")], children=[
                          obj("Ready_Badge", active=False, components=[rect((1, 1), (-8, -8), (66, 66)),
                                                                       image("Garage/Ready_Badge", raycast=False)],
                              children=[obj("Count", components=[stretch(), text("", 38, (1, 1, 1, 1))])])])
    missions["components"][0]["pivot"] = [1, 1]
    return canvas("Main_Canvas", 1, [
        balance("Dollar", "Garage/Dollar_Back", 40),
        balance("Diamond", "Garage/Diamond_Back", 400),
        star_count(),
        label("Side_Label", "STEERING SIDE", 36, (1, 1), (-487, -194), (300, 46), (0.85, 0.9, 1.0, 1)),
    ] + sides + [missions, settings, purchase, play, play_hint, message, settings_panel(), missions_panel()],
        components=[
        {"type": "Garage_UI_Canvas", "Mission_exit_button": ref(MENU + "/Mission_Panel/Mission_Exit_Button"),
         "Mission_Panel": ref(MENU + "/Mission_Panel"), "Settings_Panel": ref(MENU + "/Settings_Panel")}])


def garage_scene():
    return {
        "name": "Garage",
        "render": {
            "skybox": MATERIALS + "Sky",
            "ambient": [0.42, 0.44, 0.5, 1], "ambient_intensity": 1.0,
            "fog": {"enabled": True, "mode": "linear", "color": [0.07, 0.08, 0.11, 1], "start": 26, "end": 60},
            "sun": "/Lighting/Sun",
            # the room's lights reach every wall and the cars stand in front
            # of them: drawing the depth first shades each pixel once
            "depth_prepass": True,
        },
        "objects": [
            obj("Garage_Manager", components=[{"type": "Garage_Manager"}]),
            # taps through the garage with --autopilot
            obj("Garage_Autopilot", components=[{"type": "Garage_Autopilot"}]),
            room(), lighting(), camera(), cars_root(), showcase_canvas(), menu_canvas(),
        ],
    }


def exit_canvas():
    """The ways on from the dressing scene: PLAY to the level cards (bound by
    scene_manage to the first button below it) and GARAGE back to the
    showroom."""
    exits = "/Exit_Canvas/Exits"
    play = button("Play_Button", "HUD/Button_Green", (1, 0), (-230, 115), (380, 150), caption="PLAY")
    garage = button("Garage_Button", "HUD/Button_Blue", (1, 0), (-230, 285), (380, 150), caption="GARAGE",
                    on_click=[call(exits, "scene_manage", "Load_Garage_Scene")])
    return canvas("Exit_Canvas", 0, [obj("Exits", components=[stretch(), {"type": "scene_manage"}],
                                         children=[play, garage])])


def customization_scene():
    """A coupe on a turning platform, dressed by the test component:
    cyan body, a test plate and the four lettering texts; PLAY and GARAGE
    lead on."""
    table = turntable(3, (0, 0, 0))
    table["children"][0] = garage_car(3, name="Coupe")
    table["children"][1]["components"][0]["text"] = "COUPE"
    table["children"][2]["components"][0]["text"] = "DRESSED FOR THE CAMERA"
    table["components"][0] = {"type": "Car_Platform", "TimeToStartSpin": 0, "is_Selected": True, "Spin_Speed": 40}
    floor = obj("Floor", components=[{"type": "MeshDrawer", "materials": [
        inline("Floor", [0.32, 0.34, 0.38, 1], smoothness=0.75, texture="Garage/Textures/Floor", texture_scale=[8, 8])],
        "parts": [part("plane", (40, 1, 40))]}])
    return {
        "name": "Customization",
        "render": {"skybox": MATERIALS + "Sky", "ambient": [0.5, 0.52, 0.58, 1], "sun": "/Sun"},
        "objects": [
            obj("Dressing", components=[{"type": "Deneme_script"}]),
            obj("Sun", rotation=(50, 150, 0), components=[
                {"type": "Light", "kind": "directional", "intensity": 0.9, "shadows": True}]),
            obj("Main Camera", tag="MainCamera", position=(0, 2.6, 6.8), rotation=(17, 180, 0),
                components=[{"type": "Camera", "field_of_view": 40, "clear": "skybox"}]),
            floor, table, exit_canvas(),
        ],
    }


def main():
    for path, data in list(materials().items()) + list(mission_templates().items()):
        write_json(os.path.join(RESOURCES, path + ".json"), data)
    for name, scene in (("Garage", garage_scene()), ("Customization", customization_scene())):
        out = os.path.join(CONTENT, "scenes", name + ".json")
        write_json(out, scene)
        print("wrote " + os.path.relpath(out))


if __name__ == "__main__":
    main()
