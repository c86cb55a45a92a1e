#!/usr/bin/env python3
"""Builds the card scene "Card_Scene_1" and the win scene "Win_Scene", and
the resources they name:

  content/scenes/Card_Scene_1.json, content/scenes/Win_Scene.json
  resources/Animations/Card_<p>_Controller, _True_Controller, _False_Controller
                                      the five positions' deal, chosen and
                                      passed-over animations (p = 1..5)
  resources/Animations/Win_Anims/Win_Card_<n>_Controller
                                      the cash, diamond and level reward cards
  resources/Animations/Cards/...      the scenes' small loops
  resources/UI_Elements/Win_Card      the reward card template
  resources/Vexa Assets/Level Prize SO
                                      the prizes of every level
  resources/Cards/Win_Sky             the win scene's sky

The pictures come from tools/make_art.py (art/cards.py), the sounds from
tools/make_sounds.py. Python 3 standard library only; commit what it writes."""

import glob
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from mapgen.animations import clip, controller, curve  # noqa: E402
from mapgen.scene import obj, part, ref, write_json  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
RESOURCES = os.path.join(CONTENT, "resources")

# The cards' places in the card panel, for position p = 0..4: a gentle fan,
# 360 units apart, that fits a 1920 x 1080 screen as well as 2340 x 1080.
SPACING = 360
CARD_SIZE = (300, 420)


def slot(p):
    k = p - 2
    return (k * SPACING, -14 * k * k, 4 * -k)   # x, y, roll in degrees


# What a difficulty level's cards are worth: the even level indexes pay the
# first figure, the odd ones the second. The game's economy, priced against
# the garage's cars (tools/economy.py plays careers against the record).
CASH = {1: [120, 140], 2: [180, 200], 3: [250, 280], 4: [340, 380], 5: [450, 500]}
DIAMONDS = {1: [0, 0], 2: [0, 1], 3: [1, 1], 4: [1, 2], 5: [2, 3]}


def level_counts():
    """How many level files each difficulty has (content/levels/D-I-*.json)."""
    counts = {d: 0 for d in CASH}
    for path in glob.glob(os.path.join(CONTENT, "levels", "*.json")):
        with open(path, encoding="utf-8") as f:
            d = json.load(f).get("difficulty")
        if d in counts:
            counts[d] += 1
    return counts

WHITE = [1, 1, 1, 1]
TEXT_LIGHT = [0.95, 0.97, 1.0, 1]


# -- UI pieces ---------------------------------------------------------------------------

def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), anchor_max=None):
    return {"type": "UiRect", "anchor_min": list(anchor), "anchor_max": list(anchor_max or anchor),
            "pivot": list(pivot), "anchored_position": list(pos), "size_delta": list(size)}


def stretch():
    return {"type": "UiRect", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]}


def image(sprite="", color=WHITE, raycast=False, **extra):
    c = {"type": "Image", "sprite": sprite, "color": list(color)}
    if not raycast:
        c["raycast_target"] = False
    c.update(extra)
    return c


def text(value, size, color=WHITE, alignment=4):
    return {"type": "Text", "text": value, "font_size": size, "color": list(color), "alignment": alignment,
            "raycast_target": False}


def label(name, value, size, anchor, pos, box, color=TEXT_LIGHT, extra=()):
    return obj(name, components=[rect(anchor, pos, box), text(value, size, color)] + list(extra))


def button_colors(disabled=(0.62, 0.62, 0.66, 0.85)):
    return {"normal": WHITE, "pressed": [0.82, 0.82, 0.88, 1], "disabled": list(disabled)}


def balance(name, anchor, pos, currency, icon):
    """A balance plate: icon and the stored amount, counting up as it grows."""
    return obj(name, components=[rect(anchor, pos, (300, 96)), image("Cards/Pill")], children=[
        obj("Icon", components=[rect((0, 0.5), (52, 2), (104, 104)), image(icon)]),
        obj("Amount", components=[rect((0.5, 0.5), (38, 0), (190, 80)), text("0", 50, TEXT_LIGHT, 5),
                                  {"type": "Balance_Readout", "Currency": currency}]),
    ])


def sound(name, clip_path, volume=1.0, play_on_awake=False):
    c = {"type": "SoundSource", "clip": clip_path, "volume": volume}
    if play_on_awake:
        c["play_on_awake"] = True
    return obj(name, components=[c])


# -- animation controllers -----------------------------------------------------------------

ANIMATIONS = "Animations/"


def card_controllers():
    """Per position: the deal in from below (tappable at 1.0 s, where
    Level_Manager adds its event), the chosen card's lift and the others'
    drop and fade. The turns themselves are the code's (Euler angles over
    1 s), so no clip animates the rotation after the deal."""
    out = {}
    for p in range(5):
        x, y, roll = slot(p)
        start = 0.08 * p
        land = start + 0.5
        rest = start + 0.62
        deal = clip(1.1, [
            curve("position", [[0, x * 0.15, -760, 0], [start, x * 0.15, -760, 0], [land, x, y + 26, 0],
                               [rest, x, y, 0]], interpolation="smooth"),
            curve("rotation", [[0, 0, 0, 28 - 8 * p], [start, 0, 0, 28 - 8 * p], [land, 0, 0, roll - 2],
                               [rest, 0, 0, roll]], interpolation="smooth"),
            curve("scale", [[0, 0.8, 0.8, 1], [start, 0.8, 0.8, 1], [land, 1.04, 1.04, 1], [rest, 1, 1, 1]],
                  interpolation="smooth"),
        ])
        out["Card_%d_Controller" % (p + 1)] = controller([{"name": "Deal", "clip": deal}])
        chosen = clip(1.0, [
            curve("position", [[0, x, y, 0], [0.5, x, y + 96, 0], [1.0, x, y + 80, 0]], interpolation="smooth"),
            curve("scale", [[0, 1, 1, 1], [0.5, 1.26, 1.26, 1], [1.0, 1.2, 1.2, 1]], interpolation="smooth"),
        ])
        out["Card_%d_True_Controller" % (p + 1)] = controller([
            {"name": "Chosen", "clip": chosen, "next": "Done"},
            {"name": "Done", "clip": clip(0.1, []), "behaviours": ["disable_animator"]}])
        # the back goes as the face comes up (at half the turn), and the face
        # dims: the card steps back from the chosen one
        dim = [0.6, 0.63, 0.74, 0.88]
        passed = clip(1.0, [
            curve("position", [[0, x, y, 0], [0.8, x, y - 46, 0]], interpolation="smooth"),
            curve("scale", [[0, 1, 1, 1], [0.8, 0.9, 0.9, 1]], interpolation="smooth"),
            curve("Image.color", [[0] + WHITE, [0.45] + WHITE, [0.55, 1, 1, 1, 0]], path="Back"),
            curve("Image.color", [[0] + WHITE, [0.5] + WHITE, [0.9] + dim], path="Face"),
        ])
        out["Card_%d_False_Controller" % (p + 1)] = controller([
            {"name": "Passed", "clip": passed, "next": "Done"},
            {"name": "Done", "clip": clip(0.1, []), "behaviours": ["disable_animator"]}])
    return {ANIMATIONS + k: v for k, v in out.items()}


# Where the packet sits, seen from the card container (the reward cards
# come out of it).
PACKET_AT = (560, 210)  # from the bottom centre of the screen
PACKET_FROM = (PACKET_AT[0], PACKET_AT[1] - 540 - 40)


def reward_controllers():
    """The reward cards: out of the packet, a bounce, a moment in view, and
    for cash and diamonds a little rise as they are credited (at 1.0 s); the
    level card's event comes at 0.66 s, when the card scene opens."""
    def reward(length, hold_until, events_at):
        return clip(length, [
            curve("position", [[0, PACKET_FROM[0], PACKET_FROM[1], 0], [0.3, 0, 30, 0], [0.42, 0, 0, 0], [hold_until, 0, 0, 0],
                               [events_at, 0, 24, 0]], interpolation="smooth"),
            curve("scale", [[0, 0.05, 0.05, 1], [0.3, 1.14, 1.14, 1], [0.42, 1, 1, 1], [hold_until, 1, 1, 1],
                            [events_at, 1.08, 1.08, 1]], interpolation="smooth"),
            curve("rotation", [[0, 0, 0, -18], [0.3, 0, 0, 4], [0.42, 0, 0, 0]], interpolation="smooth"),
        ])
    out = {
        "Win_Card_1_Controller": controller([{"name": "Collect", "clip": reward(1.2, 0.82, 1.0)}]),
        "Win_Card_2_Controller": controller([{"name": "Collect", "clip": reward(1.2, 0.82, 1.0)}]),
        "Win_Card_3_Controller": controller([{"name": "Collect", "clip": reward(0.8, 0.55, 0.66)}]),
    }
    return {ANIMATIONS + "Win_Anims/" + k: v for k, v in out.items()}


def loop_controllers():
    pulse = clip(1.2, [curve("scale", [[0, 1, 1, 1], [0.6, 1.06, 1.06, 1], [1.2, 1, 1, 1]], interpolation="smooth")],
                 loop=True)
    title = clip(0.5, [curve("scale", [[0, 0.3, 0.3, 1], [0.32, 1.08, 1.08, 1], [0.5, 1, 1, 1]], interpolation="smooth")])
    return {ANIMATIONS + "Cards/Pulse": controller([{"name": "Pulse", "clip": pulse}]),
            ANIMATIONS + "Cards/Title_Pop": controller([{"name": "Pop", "clip": title}])}


# -- the card scene --------------------------------------------------------------------------

def base_card():
    """The card Level_Manager copies five times: its face first (hidden until
    it turns, and turned half round so it reads the right way once the card
    has turned), then its back, which is the button."""
    w, h = CARD_SIZE
    return obj("Base_Card", active=False, components=[
        rect((0.5, 0.5), (0, 0), (w, h)),
        {"type": "Animator"},
        {"type": "Animation_Card"},
    ], children=[
        obj("Face", active=False, rotation=(0, 180, 0), components=[stretch(), image("level_1")]),
        obj("Back", components=[stretch(), image("Cards/Card_Back", raycast=True),
                                {"type": "Button", "colors": button_colors(disabled=WHITE)}]),
    ])


def loading_image():
    return obj("Loading_Image", active=False, components=[stretch(), image("", [0.02, 0.04, 0.14, 0.94], raycast=True)],
               children=[
                   label("Loading_Text", "LOADING...", 64, (0.5, 0.5), (0, 80), (900, 100), WHITE),
                   obj("Bar_Back", components=[rect((0.5, 0.5), (0, -20), (820, 44)),
                                               image("Cards/Pill", [0.5, 0.55, 0.7, 1])]),
                   obj("Bar", components=[rect((0.5, 0.5), (0, -20), (790, 26)),
                                          image("", [1.0, 0.78, 0.2, 1], fill_method=1, fill_amount=0)]),
                   label("Tip", "Tip: stop with the brake, then move the lever to P to park.", 36,
                         (0.5, 0.5), (0, -110), (1400, 60), [0.75, 0.8, 0.95, 1]),
               ])


def card_scene():
    canvas = obj("Card_Scene_Canvas", components=[{"type": "Canvas", "reference_resolution": [2340, 1080], "match": 1}],
                 children=[
                     obj("Background", components=[stretch(), image("Cards/Background")]),
                     obj("Title", components=[rect((0.5, 1), (0, -112), (900, 200)), image("Cards/Title_Pick"),
                                              {"type": "Animator", "controller": ANIMATIONS + "Cards/Title_Pop", "decorative": True}]),
                     label("Subtitle", "The card you pick sets the difficulty of your next drive", 40,
                           (0.5, 1), (0, -236), (1500, 60)),
                     obj("Panel", components=[rect((0.5, 0.5), (0, -40), (1860, 560))]),
                     base_card(),
                     label("Hint", "TAP A CARD", 52, (0.5, 0), (0, 96), (700, 80), [1.0, 0.86, 0.3, 1],
                           extra=[{"type": "Animator", "controller": ANIMATIONS + "Cards/Pulse", "decorative": True}]),
                     obj("Garage_Button", components=[rect((0, 1), (190, -96), (320, 136)), image("HUD/Button_Blue", raycast=True),
                                                      {"type": "Button", "colors": button_colors()}],
                         children=[obj("Caption", components=[stretch(), text("GARAGE", 46)])]),
                     balance("Dollar_Balance", (1, 1), (-190, -76), "dollars", "Cards/Coin"),
                     balance("Diamond_Balance", (1, 1), (-190, -186), "diamonds", "Cards/Gem"),
                     loading_image(),
                 ])
    manager = obj("Level_Manager", components=[{
        "type": "Level_Manager",
        "Base_Card": ref("/Card_Scene_Canvas/Base_Card"),
        "Panel": ref("/Card_Scene_Canvas/Panel"),
        "Loading_Image": ref("/Card_Scene_Canvas/Loading_Image"),
        "Pick_Hint": ref("/Card_Scene_Canvas/Hint")}])
    # the scene has no camera: its sounds need an ear of their own
    listener = obj("Listener", components=[{"type": "AudioListener"}])
    return {"name": "Card_Scene_1",
            "objects": [canvas, manager, listener,
                        sound("KEMANCi", "Sounds/Card_Deal", 0.9),
                        sound("KEMANCi_2", "Sounds/Card_Flip", 1.0)]}


# -- the win scene ----------------------------------------------------------------------------

def win_card_template():
    """A reward card: the picture on its root, the amount on its plate."""
    return {"template": obj("Win_Card", components=[rect((0.5, 0.5), (0, 0), (360, 500)), image("cards/dollar")],
                            children=[obj("Amount", components=[rect((0.5, 0.5), (0, -128), (280, 90)),
                                                                text("", 80, [0.08, 0.14, 0.3, 1])])])}


def stage():
    floor = {"type": "MeshDrawer", "materials": [
        {"name": "Floor", "color": [0.2, 0.18, 0.38, 1], "smoothness": 0.5},
        {"name": "Podium", "color": [0.5, 0.53, 0.68, 1], "smoothness": 0.25},
        {"name": "Rim", "color": [1.0, 0.78, 0.2, 1], "smoothness": 0.8}],
        "parts": [part("cylinder", (26, 0.2, 26), (0, -0.1, 0), segments=48),
                  part("cylinder", (7.4, 0.36, 7.4), (0, 0.18, 0), material=1, segments=48),
                  part("cylinder", (7.6, 0.12, 7.6), (0, 0.06, 0), material=2, segments=48)]}
    return obj("Stage", components=[floor])


def result_panel():
    """The drive's result, left of the car: the stars it won, its time, the
    level's best time and the NEW BEST badge (Win_Result fills them in)."""
    def star(k):
        return obj("Star_%d" % k, components=[rect((0.5, 0.5), (-150 + 150 * (k - 1), 118), (132, 132)),
                                              image("Cards/Star_Empty"),
                                              {"type": "Animator", "controller": ANIMATIONS + "Cards/Title_Pop"}])
    at = "/Win_Canvas/Result/"
    return obj("Result", components=[
        rect((0, 0.5), (340, 70), (560, 440)), image("", (0.04, 0.06, 0.2, 0.55)),
        {"type": "Win_Result", "Star_1": ref(at + "Star_1"), "Star_2": ref(at + "Star_2"), "Star_3": ref(at + "Star_3"),
         "Star_Won_Image": "Cards/Star", "Star_Missed_Image": "Cards/Star_Empty",
         "Time_Text": ref(at + "Time"), "Best_Text": ref(at + "Best"), "New_Best": ref(at + "New_Best")},
    ], children=[
        star(1), star(2), star(3),
        label("Time", "TIME", 52, (0.5, 0.5), (0, 2), (540, 72), WHITE),
        label("Best", "BEST", 44, (0.5, 0.5), (0, -72), (540, 62), TEXT_LIGHT),
        obj("New_Best", active=False, components=[rect((0.5, 0.5), (0, -160), (340, 88)), image("Cards/Pill"),
                                                  {"type": "Animator", "controller": ANIMATIONS + "Cards/Pulse"}],
            children=[label("Text", "NEW BEST!", 46, (0.5, 0.5), (0, 0), (320, 74), [1.0, 0.86, 0.3, 1])]),
    ])


def win_scene():
    # the car seen from the front and its left side, its glasshouse
    # opening in profile
    camera = obj("Main Camera", tag="MainCamera", position=(0, 2.7, -11.5), rotation=(6, 0, 0), components=[
        {"type": "Camera", "field_of_view": 36, "near_clip": 0.3, "far_clip": 200, "clear": "skybox"},
        {"type": "AudioListener"}])
    lighting = obj("Lighting", children=[
        obj("Sun", rotation=(48, 30, 0), components=[
            {"type": "Light", "kind": "directional", "color": [1.0, 0.96, 0.9, 1], "intensity": 1.0, "shadows": True}]),
        obj("Fill", position=(-3.5, 3.2, -4.5), components=[
            {"type": "Light", "kind": "point", "color": [0.7, 0.78, 1.0, 1], "intensity": 0.7, "range": 12}]),
    ])
    car = obj("CarModel", position=(0, 0.36, 0), rotation=(0, 122, 0), components=[{"type": "Win_Car_Model"}])
    canvas = obj("Win_Canvas", components=[
        {"type": "Canvas", "reference_resolution": [2340, 1080], "match": 1},
        {"type": "Win_Canvas", "CarModel": ref("/CarModel")},
    ], children=[
        # the card container is the first child of the canvas's first child
        obj("Cards", components=[stretch()], children=[
            obj("Card_Container", components=[rect((0.5, 0.5), (0, 40), (360, 500))])]),
        obj("Title", components=[rect((0.5, 1), (0, -108), (760, 190)), image("Cards/Title_Win"),
                                 {"type": "Animator", "controller": ANIMATIONS + "Cards/Title_Pop", "decorative": True}]),
        # the first button of the canvas: the card packet
        obj("Card_Packet", components=[rect((0.5, 0), PACKET_AT, (300, 360)), image("Cards/Packet", raycast=True),
                                       {"type": "Button", "colors": button_colors()},
                                       {"type": "Animator", "controller": ANIMATIONS + "Cards/Pulse", "decorative": True}],
            children=[obj("Hint", components=[rect((0.5, 1), (0, 40), (340, 84)), image("Cards/Pill")], children=[
                label("Text", "TAP TO OPEN", 42, (0.5, 0.5), (0, 0), (320, 70), [1.0, 0.86, 0.3, 1])])]),
        balance("Dollar_Balance", (1, 1), (-190, -76), "dollars", "Cards/Coin"),
        balance("Diamond_Balance", (1, 1), (-190, -186), "diamonds", "Cards/Gem"),
        result_panel(),
    ])
    return {"name": "Win_Scene",
            "render": {"skybox": "Cards/Win_Sky", "ambient": [0.52, 0.52, 0.62, 1], "ambient_intensity": 1.0,
                       "sun": "/Lighting/Sun"},
            "objects": [camera, lighting, stage(), car, canvas,
                        sound("KEMANCi_2", "Sounds/Reward_Collect", 1.0),
                        sound("Fanfare", "Sounds/Win_Fanfare", 0.8, play_on_awake=True)]}


def prize_record():
    record = {"class": "Level_Prize_SO_Base_Class"}
    counts = level_counts()
    for d in range(1, 6):
        record["Difficulty_%d_Cash_Prize" % d] = [CASH[d][i % 2] for i in range(counts[d])]
        record["Difficulty_%d_Diamond_Prize" % d] = [DIAMONDS[d][i % 2] for i in range(counts[d])]
    return record


def resource_files():
    out = {}
    out.update(card_controllers())
    out.update(reward_controllers())
    out.update(loop_controllers())
    out["UI_Elements/Win_Card"] = win_card_template()
    out["Vexa Assets/Level Prize SO"] = prize_record()
    out["Cards/Win_Sky"] = {"class": "Material", "name": "Win_Sky", "shader": "skybox", "color": [0.98, 0.78, 0.72, 1],
                            "top_color": [0.24, 0.36, 0.85, 1], "bottom_color": [0.32, 0.22, 0.45, 1]}
    return out


def main():
    for path, data in resource_files().items():
        write_json(os.path.join(RESOURCES, path + ".json"), data)
    for scene in (card_scene(), win_scene()):
        path = os.path.join(CONTENT, "scenes", scene["name"] + ".json")
        write_json(path, scene)
        print("wrote " + os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
