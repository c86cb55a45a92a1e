"""Small builders for scene-file objects (see content/README.md)."""

import json
import os
import re


def r(v, nd=3):
    """Rounds a number (or the numbers of a list) so the files stay small and stable."""
    if isinstance(v, (list, tuple)):
        return [r(x, nd) for x in v]
    f = round(float(v), nd)
    if f == int(f):
        return int(f)
    return f


def obj(name, position=None, rotation=None, scale=None, components=None, children=None,
        active=None, tag=None, template=None):
    o = {}
    if template is not None:
        o["template"] = template
    o["name"] = name
    if tag is not None:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if position is not None and any(abs(c) > 1e-9 for c in position):
        o["position"] = r(position)
    if rotation is not None and any(abs(c) > 1e-9 for c in rotation):
        o["rotation"] = r(rotation)
    if scale is not None and any(abs(c - 1) > 1e-9 for c in scale):
        o["scale"] = r(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def part(shape, size, position=(0, 0, 0), rotation=(0, 0, 0), material=0, segments=None):
    p = {"shape": shape, "size": r(size)}
    if any(abs(c) > 1e-9 for c in position):
        p["position"] = r(position)
    if any(abs(c) > 1e-9 for c in rotation):
        p["rotation"] = r(rotation)
    if material:
        p["material"] = material
    if segments is not None:
        p["segments"] = segments
    return p


def mesh(parts, materials, cast_shadows=True):
    """A MeshDrawer. materials: resource paths (shared files) or inline dicts."""
    slots = []
    for m in materials:
        slots.append({"path": m} if isinstance(m, str) else m)
    c = {"type": "MeshDrawer", "materials": slots, "parts": parts}
    if not cast_shadows:
        c["cast_shadows"] = False
    return c


def box_collider(size, center=(0, 0, 0), trigger=False):
    c = {"type": "Collider", "size": r(size)}
    if any(abs(x) > 1e-9 for x in center):
        c["center"] = r(center)
    if trigger:
        c["is_trigger"] = True
    return c


def ref(path):
    return {"ref": path}


def write_json(path, data, compact=False):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(dumps(data, compact))
        f.write("\n")


_NUMBER_LIST = re.compile(r"\[\s*(-?[\d.e+-]+(?:,\s*-?[\d.e+-]+)*)\s*\]")


def dumps(data, compact=False):
    """JSON text: one key per line, with lists of numbers kept on one line so
    a diff of a generated file shows what moved."""
    if compact:
        return json.dumps(data, separators=(",", ":"), ensure_ascii=False)
    text = json.dumps(data, indent=1, ensure_ascii=False)
    return _NUMBER_LIST.sub(lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
