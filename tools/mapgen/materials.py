"""The town's shared materials, written to content/resources/Map/Materials/."""

FOLDER = "Map/Materials/"

# name: (colour, extra fields)
MATERIALS = {
    "Grass": ([0.36, 0.62, 0.27, 1], {"smoothness": 0.05, "texture": "Map/Textures/Grass", "texture_scale": [40, 40]}),
    "Asphalt": ([0.25, 0.26, 0.28, 1], {"smoothness": 0.15, "texture": "Map/Textures/Asphalt", "texture_scale": [1, 30]}),
    "Lot_Asphalt": ([0.3, 0.31, 0.33, 1], {"smoothness": 0.15, "texture": "Map/Textures/Asphalt", "texture_scale": [8, 8]}),
    "Line_White": ([0.95, 0.95, 0.92, 1], {"smoothness": 0.2}),
    "Line_Yellow": ([0.98, 0.8, 0.15, 1], {"smoothness": 0.2}),
    "Sidewalk": ([0.72, 0.71, 0.68, 1], {"smoothness": 0.1, "texture": "Map/Textures/Paving", "texture_scale": [1, 20]}),
    "Kerb": ([0.86, 0.85, 0.82, 1], {"smoothness": 0.1}),
    "Wall_Cream": ([0.93, 0.87, 0.72, 1], {"smoothness": 0.1}),
    "Wall_Brick": ([0.7, 0.36, 0.27, 1], {"smoothness": 0.1, "texture": "Map/Textures/Brick", "texture_scale": [4, 4]}),
    "Wall_Blue": ([0.55, 0.7, 0.85, 1], {"smoothness": 0.1}),
    "Wall_Mint": ([0.66, 0.86, 0.74, 1], {"smoothness": 0.1}),
    "Wall_Peach": ([0.98, 0.72, 0.56, 1], {"smoothness": 0.1}),
    "Wall_White": ([0.94, 0.94, 0.92, 1], {"smoothness": 0.1}),
    "Wall_Grey": ([0.6, 0.62, 0.66, 1], {"smoothness": 0.15}),
    "Roof_Red": ([0.72, 0.22, 0.16, 1], {"smoothness": 0.2}),
    "Roof_Slate": ([0.3, 0.33, 0.4, 1], {"smoothness": 0.25}),
    "Roof_Flat": ([0.42, 0.42, 0.44, 1], {"smoothness": 0.1}),
    # "lamp_emission" is the glow added at night, while the scene's lamps are lit
    "Window": ([0.45, 0.65, 0.85, 1], {"smoothness": 0.9, "emission": [0.08, 0.1, 0.14, 1],
                                       "lamp_emission": [0.62, 0.46, 0.22, 1]}),
    "Window_Dark": ([0.45, 0.65, 0.85, 1], {"smoothness": 0.9, "emission": [0.08, 0.1, 0.14, 1],
                                            "lamp_emission": [0.04, 0.05, 0.09, 1]}),
    "Shop_Window": ([0.6, 0.8, 0.95, 1], {"smoothness": 0.95, "emission": [0.2, 0.22, 0.2, 1],
                                          "lamp_emission": [0.5, 0.34, 0.12, 1]}),
    "Door": ([0.42, 0.27, 0.16, 1], {"smoothness": 0.3}),
    "Awning_Red": ([0.85, 0.2, 0.2, 1], {"smoothness": 0.2}),
    "Awning_Green": ([0.2, 0.6, 0.35, 1], {"smoothness": 0.2}),
    "Awning_Blue": ([0.2, 0.4, 0.8, 1], {"smoothness": 0.2}),
    "Awning_Orange": ([0.95, 0.55, 0.15, 1], {"smoothness": 0.2}),
    "Sign": ([0.98, 0.96, 0.88, 1], {"smoothness": 0.2, "emission": [0.25, 0.24, 0.2, 1],
                                     "lamp_emission": [0.7, 0.66, 0.5, 1]}),
    "Trunk": ([0.45, 0.3, 0.18, 1], {"smoothness": 0.05}),
    "Leaves": ([0.25, 0.55, 0.22, 1], {"smoothness": 0.05}),
    "Leaves_Light": ([0.42, 0.68, 0.26, 1], {"smoothness": 0.05}),
    "Hedge": ([0.2, 0.45, 0.2, 1], {"smoothness": 0.05}),
    "Metal": ([0.35, 0.37, 0.4, 1], {"smoothness": 0.6}),
    "Lamp": ([0.85, 0.84, 0.8, 1], {"smoothness": 0.8, "emission": [0.1, 0.1, 0.09, 1],
                                    "lamp_emission": [1.0, 0.85, 0.55, 1]}),
    "Cone_Orange": ([1.0, 0.45, 0.05, 1], {"smoothness": 0.4}),
    "Reflective_White": ([0.97, 0.97, 0.97, 1], {"smoothness": 0.6, "lamp_emission": [0.22, 0.22, 0.2, 1]}),
    "Barrier_Red": ([0.86, 0.12, 0.1, 1], {"smoothness": 0.4}),
    "Rubber": ([0.08, 0.08, 0.09, 1], {"smoothness": 0.1}),
    "Car_Glass": ([0.15, 0.2, 0.26, 1], {"smoothness": 0.95}),
    "Chrome": ([0.8, 0.82, 0.85, 1], {"smoothness": 0.9}),
    # a moving car's lights glow at night; a parked car's stay dark
    "Headlight": ([0.92, 0.92, 0.86, 1], {"smoothness": 0.9, "emission": [0.15, 0.15, 0.13, 1],
                                          "lamp_emission": [1.0, 0.95, 0.8, 1]}),
    "Taillight": ([0.8, 0.05, 0.05, 1], {"smoothness": 0.7, "emission": [0.15, 0.0, 0.0, 1],
                                         "lamp_emission": [0.9, 0.05, 0.03, 1]}),
    "Headlight_Off": ([0.92, 0.92, 0.86, 1], {"smoothness": 0.9, "emission": [0.15, 0.15, 0.13, 1]}),
    "Taillight_Off": ([0.8, 0.05, 0.05, 1], {"smoothness": 0.7, "emission": [0.15, 0.0, 0.0, 1]}),
    "Water": ([0.3, 0.55, 0.8, 1], {"smoothness": 0.95}),
    "Wood": ([0.62, 0.44, 0.26, 1], {"smoothness": 0.15}),
    "Flower_Red": ([0.9, 0.2, 0.3, 1], {"smoothness": 0.1}),
    "Flower_Yellow": ([0.98, 0.85, 0.2, 1], {"smoothness": 0.1}),
    "Wall_Town": ([0.55, 0.58, 0.55, 1], {"smoothness": 0.1}),
    # the three skies of the lighting treatments (tools/mapgen/lighting.py)
    "Sky_Day": ([0.78, 0.87, 0.96, 1], {"shader": "skybox", "top_color": [0.32, 0.55, 0.92, 1],
                                        "bottom_color": [0.55, 0.6, 0.55, 1],
                                        "sun_size": 2.2, "sun_color": [1.0, 0.98, 0.9, 1], "sun_halo": 0.7}),
    "Sky_Evening": ([1.0, 0.64, 0.38, 1], {"shader": "skybox", "top_color": [0.26, 0.3, 0.58, 1],
                                           "bottom_color": [0.42, 0.33, 0.3, 1],
                                           "sun_size": 3.6, "sun_color": [1.0, 0.8, 0.5, 1], "sun_halo": 1.6}),
    "Sky_Night": ([0.08, 0.1, 0.19, 1], {"shader": "skybox", "top_color": [0.01, 0.015, 0.05, 1],
                                         "bottom_color": [0.04, 0.045, 0.06, 1],
                                         "sun_size": 2.6, "sun_color": [0.92, 0.94, 1.0, 1], "sun_halo": 0.5,
                                         "stars": 1.0}),
    "Pickup_Green": ([0.15, 0.85, 0.35, 1], {"smoothness": 0.6, "emission": [0.05, 0.3, 0.1, 1]}),
    "Pickup_Red": ([0.95, 0.2, 0.2, 1], {"smoothness": 0.6, "emission": [0.3, 0.05, 0.05, 1]}),
    "Diamond": ([0.45, 0.85, 1.0, 0.85], {"shader": "transparent", "smoothness": 0.95,
                                           "emission": [0.15, 0.35, 0.5, 1]}),
    "Arrow": ([1.0, 0.85, 0.1, 1], {"shader": "unlit"}),
}

PAINTS = {
    "Paint_Red": [0.8, 0.1, 0.1, 1],
    "Paint_Blue": [0.15, 0.3, 0.75, 1],
    "Paint_White": [0.92, 0.92, 0.9, 1],
    "Paint_Black": [0.1, 0.1, 0.12, 1],
    "Paint_Silver": [0.7, 0.72, 0.75, 1],
    "Paint_Green": [0.2, 0.5, 0.3, 1],
    "Paint_Yellow": [0.95, 0.75, 0.15, 1],
    "Paint_Orange": [0.95, 0.45, 0.12, 1],
}


def path(name):
    if name not in MATERIALS and name not in PAINTS:
        raise KeyError("no material " + name)
    return FOLDER + name


def files():
    """resource path -> record of every material."""
    out = {}
    for name, (color, extra) in MATERIALS.items():
        rec = {"class": "Material", "name": name, "color": color}
        rec.update(extra)
        out[FOLDER + name] = rec
    for name, color in PAINTS.items():
        out[FOLDER + name] = {"class": "Material", "name": name, "color": color, "smoothness": 0.7}
    return out
