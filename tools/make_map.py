#!/usr/bin/env python3
"""Builds the driving scene "Map" and the resources it names.

  tools/make_map.py            writes content/scenes/Map.json, the prop
                               templates (resources/Props/), the town's
                               materials (resources/Map/Materials/), the
                               animation controllers and the mirror records
  tools/make_map.py --check    only reads and checks the level files
  tools/make_map.py --measure  also drives every level with the autopilot in
                               the built game (build/curbside) and sets the
                               time limits from its times (mapgen/curve.py)

The levels come from content/levels/*.json (format: tools/mapgen/levels.py).
Adding a level is adding a file there and running this tool with --measure;
commit what it writes. It prints the levels' curve (the autopilot's time,
the limit, the share used, the stars) and keeps it in content/README.md.
Python 3 standard library only."""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from mapgen import animations, cars, curve, hud, levels, lighting, materials, props, town  # noqa: E402
from mapgen.scene import obj, ref, write_json  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
RESOURCES = os.path.join(CONTENT, "resources")


def scene(table):
    roots, spawn_points, limits = levels.trees(table)
    manager = obj("_VexaSceneManager", components=[
        {"type": "Vexa_SceneManager", "Is_Level_On": True,
         "Current_Traffic": ref("/Levels/Traffic"), "All_Traffic": ref("/All_Traffic"),
         "Turn_points_Container": ref("/Levels/Turn Points"), "Park_Place_Container": ref("/Levels/Park Places"),
         "Blocks_Container": ref("/Levels/Blocks"), "LooseCanvas": ref("/VexaCanvas/Loose_Panel"),
         "Demo_Panel": ref("/VexaCanvas/Demo_Panel"), "Loss_Sound": ref("/Loss_Sound_Player")},
        dict({"type": "Time_Manager"}, **limits),
        # drives the level by itself with --autopilot, through the on-screen controls
        {"type": "Autopilot"},
        # the whole level from above with --overview (tools/level-shots.sh top)
        {"type": "Level_Overview"},
        # records the drive, keeps the best as the level's ghost and shows it
        {"type": "Ghost_Car"},
    ])
    spawner = obj("_VexaSpawner", components=[{"type": "Vexa_Spawner"}])
    level_roots = obj("Levels", children=[obj(name, children=kids) for name, kids in roots.items()])
    # the package's camera rig follows the player's car; its camera sits under "Pivot"
    camera = obj("Camera_Rig", template="Vehicles/Camera_Rig")
    # town-wide traffic, for a drive set up without blocks (the session manager's All_Traffic)
    all_traffic = levels.traffic_group(
        "All_Traffic", [["A1", "A5", "E5", "E1"], ["B2", "D2", "D4", "B4"], ["C1", "C5", "D5", "D1"]],
        [["A2>A3@5+8.5", "A2>A3@75+8.5"], ["C3>D3@5-8.5", "C3>D3@75-8.5"], ["B4>C4@5-8.5", "B4>C4@75-8.5"]],
        set(town.LOTS), active=False, cars_per_loop=3)
    objects = [manager, spawner, level_roots, spawn_points, all_traffic, town.town(),
               lighting.map_lighting(), camera] + hud.objects()
    return {
        "name": "Map",
        "render": {
            # the day's look; the lighting switcher sets the treatment on the first frame
            "skybox": materials.path("Sky_Day"),
            "ambient": [0.62, 0.66, 0.72, 1], "ambient_intensity": 1.0,
            "fog": {"enabled": True, "mode": "exponential", "color": [0.78, 0.86, 0.94, 1], "density": 0.006},
            "sun": "/Lighting/Sun",
        },
        "objects": objects,
    }


README = os.path.join(CONTENT, "README.md")
CURVE_START = "<!-- the curve: written by tools/make_map.py -->"
CURVE_END = "<!-- end of the curve -->"


def write_curve(text):
    """Puts the curve table into content/README.md between its markers."""
    with open(README, encoding="utf-8") as f:
        doc = f.read()
    a, b = doc.find(CURVE_START), doc.find(CURVE_END)
    if a < 0 or b < a:
        sys.exit("%s has no curve markers (%s ... %s)" % (os.path.relpath(README, ROOT), CURVE_START, CURVE_END))
    new = doc[:a + len(CURVE_START)] + "\n" + text + "\n" + doc[b:]
    if new != doc:
        with open(README, "w", encoding="utf-8") as f:
            f.write(new)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="only check the level files")
    ap.add_argument("--levels", default=os.path.join(CONTENT, "levels"), help="the level files' folder (with --check)")
    ap.add_argument("--measure", action="store_true",
                    help="drive every level in the built game and set the limits from the autopilot's times")
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "curbside"), help="the game to measure with")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2, help="drives at once while measuring")
    ap.add_argument("--scene-out", default=os.path.join(CONTENT, "scenes", "Map.json"),
                    help="where to write the scene (default content/scenes/Map.json)")
    ap.add_argument("--vehicle-list-out", default=os.path.join(RESOURCES, cars.LIST_PATH + ".json"),
                    help="where to write the vehicle list ('' to leave it alone)")
    args = ap.parse_args()
    try:
        table = levels.load(args.levels if args.check else os.path.join(CONTENT, "levels"), set(town.LOTS))
    except levels.LevelError as e:
        sys.exit("level files: %s" % e)
    times = curve.load_times()
    curve.apply(table, times)
    print("levels:\n" + levels.summary(table))
    cw, cl = cars.largest_footprint()
    if cw > levels.LARGEST_CAR[0] or cl > levels.LARGEST_CAR[1]:
        sys.exit("levels.LARGEST_CAR is smaller than the largest car (%.2f x %.2f)" % (cw, cl))
    if args.check:
        return
    for path, data in list(materials.files().items()) + list(props.templates().items()) + \
            list(animations.files().items()) + list(hud.resource_files().items()) + list(cars.files().items()):
        write_json(os.path.join(RESOURCES, path + ".json"), data)
    if args.vehicle_list_out:
        write_json(args.vehicle_list_out, cars.vehicle_list())
    if args.measure:
        if not os.access(args.game, os.X_OK):
            sys.exit("--measure needs the built game: %s (./tools/play.sh builds it)" % args.game)
        try:
            times = curve.measure(args.game, table, CONTENT,
                                  lambda folder: write_json(os.path.join(folder, "scenes", "Map.json"), scene(table)),
                                  args.jobs)
        except curve.CurveError as e:
            sys.exit("measuring the levels: %s" % e)
        curve.save_times(times)
        curve.apply(table, times)
    write_json(args.scene_out, scene(table))
    print("wrote " + os.path.relpath(args.scene_out))
    text = curve.table_text(table, times)
    print("the curve:\n" + text)
    write_curve(text)


if __name__ == "__main__":
    main()
