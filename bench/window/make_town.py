#!/usr/bin/env python3
"""Writes a content folder with a busy town scene for the window benchmark:
streets, blocks of houses, parked cars, trees, street lights (point lights),
the sun with shadows, fog and sky, a car camera, three mirror cameras drawn
into targets that the HUD shows, and a HUD with labels and a dial.

    make_town.py REPO_CONTENT OUT_CONTENT
"""
import json
import random
import shutil
import sys
from pathlib import Path

src, out = Path(sys.argv[1]), Path(sys.argv[2])
if out.exists():
    shutil.rmtree(out)
shutil.copytree(src / "resources", out / "resources")
(out / "scenes").mkdir(parents=True)
(out / "scenes" / "scene_list.json").write_text(json.dumps({"scenes": ["Town"]}))
mirrors = out / "resources" / "Bench_Mirrors"
mirrors.mkdir()
for name, w, h in (("Rear", 512, 160), ("Left", 256, 160), ("Right", 256, 160)):
    (mirrors / f"{name}.json").write_text(json.dumps({"class": "RenderTexture", "width": w, "height": h}))

rng = random.Random(7)
walls = ["Wall_Blue", "Wall_Brick", "Wall_Cream", "Wall_Grey", "Wall_Mint", "Wall_Peach", "Wall_White"]
roofs = ["Roof_Flat", "Roof_Red", "Roof_Slate"]
objects = [
    {"name": "Sun", "rotation": [45, 35, 0], "components": [{"type": "Light", "intensity": 1.0, "shadows": True}]},
    {"name": "Ground", "components": [{"type": "MeshDrawer", "materials": [{"path": "Map/Materials/Grass"}],
                                       "parts": [{"shape": "plane", "size": [600, 1, 600]}]}]},
]
block, street = 40.0, 12.0
for bx in range(-3, 4):
    for bz in range(-3, 4):
        cx, cz = bx * (block + street), bz * (block + street)
        objects.append({"name": f"Street {bx} {bz}", "position": [cx + (block + street) / 2, 0.01, cz],
                        "components": [{"type": "MeshDrawer", "materials": [{"path": "Map/Materials/Asphalt"}],
                                        "parts": [{"shape": "plane", "size": [street, 1, block + street]}]}]})
        objects.append({"name": f"Cross {bx} {bz}", "position": [cx, 0.012, cz + (block + street) / 2],
                        "components": [{"type": "MeshDrawer", "materials": [{"path": "Map/Materials/Asphalt"}],
                                        "parts": [{"shape": "plane", "size": [block + street, 1, street]}]}]})
        for i in range(4):
            hx, hz = cx - block / 4 + (i % 2) * block / 2, cz - block / 4 + (i // 2) * block / 2
            height = rng.uniform(5, 14)
            objects.append({"name": f"House {bx} {bz} {i}", "position": [hx, 0, hz], "components": [{
                "type": "MeshDrawer",
                "materials": [{"path": "Map/Materials/" + rng.choice(walls)}, {"path": "Map/Materials/" + rng.choice(roofs)},
                              {"path": "Map/Materials/Window"}],
                "parts": [{"shape": "box", "size": [14, height, 14], "position": [0, height / 2, 0]},
                          {"shape": "wedge", "size": [14, 3, 7], "position": [0, height + 1.5, -3.5], "material": 1},
                          {"shape": "wedge", "size": [14, 3, 7], "position": [0, height + 1.5, 3.5], "rotation": [0, 180, 0], "material": 1},
                          {"shape": "box", "size": [2, 2, 14.1], "position": [-4, height / 2, 0], "material": 2},
                          {"shape": "box", "size": [2, 2, 14.1], "position": [4, height / 2, 0], "material": 2}]}]})
        for k in range(3):
            objects.append({"name": f"Parked {bx} {bz} {k}", "template": f"Props/Parked_Car_{rng.randint(1, 8)}",
                            "position": [cx + block / 2 + 1.5, 0, cz - 12 + k * 9], "rotation": [0, rng.choice([0, 180]), 0]})
        objects.append({"name": f"Tree {bx} {bz}", "template": rng.choice(["Props/Tree", "Props/Pine"]),
                        "position": [cx + block / 2 - 1, 0, cz + block / 2 - 1]})
        objects.append({"name": f"Light {bx} {bz}", "template": "Props/Street_Light",
                        "position": [cx - block / 2 + 1, 0, cz + block / 2 - 1],
                        "components": [{"type": "Light", "kind": "point", "range": 12, "intensity": 0.6,
                                        "color": [1, 0.85, 0.6, 1]}]})

car = {"name": "Player Car", "position": [block / 2 + street / 2 - 2, 0, -30], "children": [
    {"name": "Car Body", "template": "Props/Parked_Car_3"},
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 3.2, -7.5], "rotation": [12, 0, 0],
     "components": [{"type": "Camera", "field_of_view": 60, "far_clip": 400}]},
    {"name": "Rear Mirror", "position": [0, 1.3, -1], "rotation": [0, 180, 0],
     "components": [{"type": "Camera", "target_texture": "Bench_Mirrors/Rear", "far_clip": 150}]},
    {"name": "Left Mirror", "position": [-1, 1.1, 0.8], "rotation": [0, 200, 0],
     "components": [{"type": "Camera", "target_texture": "Bench_Mirrors/Left", "far_clip": 150}]},
    {"name": "Right Mirror", "position": [1, 1.1, 0.8], "rotation": [0, 160, 0],
     "components": [{"type": "Camera", "target_texture": "Bench_Mirrors/Right", "far_clip": 150}]},
]}
objects.append(car)


def image(name, anchor, pivot, size, pos, **extra):
    return {"name": name, "components": [
        {"type": "UiRect", "anchor_min": anchor, "anchor_max": anchor, "pivot": pivot, "size_delta": size, "anchored_position": pos},
        dict({"type": "Image"}, **extra)]}


def label(name, anchor, pivot, size, pos, text, font_size):
    return {"name": name, "components": [
        {"type": "UiRect", "anchor_min": anchor, "anchor_max": anchor, "pivot": pivot, "size_delta": size, "anchored_position": pos},
        {"type": "Text", "text": text, "font_size": font_size}]}


hud = {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    image("Rear View", [0.5, 1], [0.5, 1], [700, 220], [0, -20], sprite="Bench_Mirrors/Rear"),
    image("Left View", [0, 0.6], [0, 0.5], [360, 220], [20, 0], sprite="Bench_Mirrors/Left"),
    image("Right View", [1, 0.6], [1, 0.5], [360, 220], [-20, 0], sprite="Bench_Mirrors/Right"),
    image("Dial", [1, 0], [1, 0], [260, 260], [-40, 40], color=[1, 0.6, 0.1, 0.9], fill_method=3, fill_amount=0.65),
    image("Gas", [1, 0], [1, 0], [200, 300], [-340, 40], color=[0.2, 0.8, 0.3, 0.8]),
    image("Brake", [1, 0], [1, 0], [200, 300], [-580, 40], color=[0.9, 0.2, 0.2, 0.8]),
    image("Lever", [0, 0], [0, 0], [160, 420], [40, 40], color=[0.1, 0.1, 0.12, 0.8]),
    label("Countdown", [0.5, 1], [0.5, 1], [400, 120], [0, -260], "NA", 90),
    label("Speed", [1, 0], [1, 0], [260, 80], [-40, 320], "12 km/h", 48),
    label("Gear", [0, 0], [0, 0], [160, 80], [40, 480], "P R N D", 40),
]}
objects.append(hud)

scene = {"name": "Town",
         "render": {"skybox": "Map/Materials/Sky", "ambient": [0.42, 0.44, 0.5, 1],
                    "fog": {"mode": "exponential", "color": [0.75, 0.8, 0.88, 1], "density": 0.006}, "sun": "/Sun"},
         "objects": objects}
(out / "scenes" / "Town.json").write_text(json.dumps(scene, indent=1))
