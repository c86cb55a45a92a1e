"""Generators of the driving scene "Map": the town, the level trees expanded
from content/levels/*.json, the HUD canvas and the prop templates.

Run tools/make_map.py; it writes content/scenes/Map.json and the resource
files the scene names. Python 3 standard library only."""
