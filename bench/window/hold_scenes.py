#!/usr/bin/env python3
"""Writes a copy of the content in which the loading scene and the routing
scene stay up instead of moving on after a few frames, so the window
benchmark can time them like any other scene: the components that start
the next scene ("Loading", "Main_Menu_Controller") are left out. Everything
they draw stays as it is.

    hold_scenes.py REPO_CONTENT OUT_CONTENT
"""
import json
import shutil
import sys
from pathlib import Path

MOVERS = {"Loading", "Main_Menu_Controller"}

src, out = Path(sys.argv[1]), Path(sys.argv[2])
if out.exists():
    shutil.rmtree(out)
shutil.copytree(src, out)


def strip(obj):
    obj["components"] = [c for c in obj.get("components", []) if c.get("type") not in MOVERS]
    for child in obj.get("children", []):
        strip(child)


for name in ("Loading", "Main_Menu"):
    path = out / "scenes" / f"{name}.json"
    scene = json.loads(path.read_text())
    for obj in scene["objects"]:
        strip(obj)
    path.write_text(json.dumps(scene))
