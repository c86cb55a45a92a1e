"""Lighting treatments: the looks a scene's LightingSwitcher cycles through
(content/README.md, "Lighting treatments"). Each treatment names a sky
material, a light group shown only while it is active (its EnvironmentLight
sets the ambient light, the sun's colour and whether the lamps are lit), an
optional camera, the sun's angles and the fog."""

from .materials import path as mat
from .scene import obj, ref

FOG_MODES = {"linear": 1, "exponential": 2, "exponential_squared": 3}


def environment(name, ambient, sun_color, sun_intensity, lamps=False, children=()):
    """A treatment's light group."""
    return obj(name, components=[
        {"type": "EnvironmentLight", "ambient": ambient, "ambient_intensity": 1.0, "sun_color": sun_color,
         "sun_intensity": sun_intensity, "lamps": lamps}], children=list(children))


def treatment(sky, lights, sun_angles, fog_color, fog_density, fog_mode="exponential", camera=None):
    t = {"skyBoxMaterial": sky, "lightingObject": ref(lights), "sunEulerAngles": list(sun_angles),
         "fogColor": fog_color, "fogDensity": fog_density, "fogMode": FOG_MODES[fog_mode]}
    if camera:
        t["camera"] = ref(camera)
    return t


# The town at three times of day: (name, sky, ambient, sun colour and
# strength, lamps lit, sun angles, fog colour, density, mode).
MAP_TREATMENTS = [
    ("Day", "Sky_Day", [0.62, 0.66, 0.72, 1], [1.0, 0.96, 0.88, 1], 1.1, False,
     (52, -35, 0), [0.78, 0.86, 0.94, 1], 0.006, "exponential"),
    # golden hour: a low sun from the west throws long shadows across the streets
    ("Evening", "Sky_Evening", [0.5, 0.43, 0.46, 1], [1.0, 0.7, 0.4, 1], 1.2, False,
     (15, 62, 0), [0.93, 0.66, 0.47, 1], 0.008, "exponential"),
    # a moonlit night: the street lights, shop windows and car lights carry the scene
    ("Night", "Sky_Night", [0.13, 0.15, 0.25, 1], [0.55, 0.65, 0.95, 1], 0.3, True,
     (48, 150, 0), [0.07, 0.09, 0.16, 1], 0.0085, "exponential_squared"),
]


def map_lighting():
    """The object "Lighting" of the driving scene: the sun, one light group per
    treatment and the switcher (0 day, 1 evening, 2 night; the day first)."""
    groups, treatments = [], []
    for name, sky, ambient, sun_color, sun_intensity, lamps, angles, fog, density, mode in MAP_TREATMENTS:
        groups.append(environment(name, ambient, sun_color, sun_intensity, lamps))
        treatments.append(treatment(mat(sky), "/Lighting/" + name, angles, fog, density, mode))
    sun = obj("Sun", rotation=MAP_TREATMENTS[0][6], components=[
        {"type": "Light", "kind": "directional", "color": MAP_TREATMENTS[0][3], "intensity": MAP_TREATMENTS[0][4],
         "shadows": True}])
    return obj("Lighting", components=[
        {"type": "LightingSwitcher", "startingIndex": 0, "sunTransform": ref("/Lighting/Sun"),
         "treatments": treatments}], children=[sun] + groups)
