"""The settings panel of the drive (hud.py) and of the garage
(make_garage.py): one board of three pages behind tabs, and the keys panel
that opens over it.

  GENERAL   music, sound, the ghost, the lighting and what the scene adds (the drive:
            the graphics quality); general_page() lays any number of them
            out in a row, so an option joins by being listed
  CONTROLS  the five control layouts (the tilt one shows only where the
            device can tilt), the steering sensitivity, vibration, and on a
            desktop the keys
  DISPLAY   colour assist, text size, reduced motion

The Settings_Panel component binds music, sound and the layouts,
Options_Panel the other options, Settings_Pages the tabs and Keys_Panel the
keys panel; each finds its controls by name, so none carries an authored
click. Every control is at least CONTROL_MIN on its shorter side and every
text box holds its text at the largest text size (x1.5)."""

from .scene import obj, ref
from .hud import PANEL_TEXT, button, image, label, layout_choice, rect, stretch, text

PANEL_SIZE = (1560, 960)
LABEL_SIZE = 40
# Rows of a page, in the board's units from its middle.
LABEL_Y, CONTROL_Y = 130, 10
ROW_2_LABEL_Y, ROW_2_Y = -90, -205
TABS = (("Tab_General", "GENERAL", "General_Page"), ("Tab_Controls", "CONTROLS", "Controls_Page"),
        ("Tab_Display", "DISPLAY", "Display_Page"))
KEY_ACTIONS = (("Gas", "GAS"), ("Brake", "BRAKE"), ("Left", "STEER LEFT"), ("Right", "STEER RIGHT"),
               ("Handbrake", "HANDBRAKE"), ("Gear_Up", "LEVER UP"), ("Gear_Down", "LEVER DOWN"),
               ("Camera", "CAMERA"), ("Pause", "PAUSE"))


def option(name, caption, control):
    """One option of the general page: its label and its control."""
    return (name, caption, control)


def round_option(name, sprite):
    return button(name, sprite, (0.5, 0.5), (0, CONTROL_Y), (160, 160))


def caption_option(name, caption, width=300):
    """A button that says its state on its caption (ON, OFF, AUTO...)."""
    return button(name, "HUD/Button_Blue", (0.5, 0.5), (0, CONTROL_Y), (width, 140), caption=caption, caption_size=44)


def at(control, x, y=None):
    """The control moved to x (and y) on its page."""
    r = control["components"][0]
    r["anchored_position"] = [x, r["anchored_position"][1] if y is None else y]
    return control


def page(name, children):
    return obj(name, components=[stretch()], children=children)


def general_page(options):
    """The options side by side, each with its label above it."""
    step = min(400, (PANEL_SIZE[0] - 200) // max(1, len(options)))
    x0 = -step * (len(options) - 1) / 2
    out = []
    for k, (name, caption, control) in enumerate(options):
        x = x0 + k * step
        out.append(label(name + "_Label", caption, LABEL_SIZE, (0.5, 0.5), (x, LABEL_Y + 40), (step - 20, 84),
                         PANEL_TEXT))
        out.append(at(control, x))
    return page("General_Page", out)


def sensitivity_slider(x, y):
    """The steering sensitivity, 0.5 to 2 (Options_Panel shows the value
    beside it)."""
    track = "Track/"
    return obj("Sensitivity_Slider", components=[
        rect((0.5, 0.5), (x, y), (620, 140)), image("", (0, 0, 0, 0)),
        {"type": "Slider", "min_value": 0.5, "max_value": 2.0, "value": 1.0,
         "fill_rect": ref(track + "Fill"), "handle_rect": ref(track + "Handle")}], children=[
        obj("Track", components=[rect((0, 0.5), (0, 0), (-70, 40), anchor_max=(1, 0.5)),
                                 image("HUD/Slider_Track", raycast=False)], children=[
            obj("Fill", components=[rect((0, 0), (0, 0), (0, 0), anchor_max=(0.33, 1)),
                                    image("HUD/Slider_Fill", raycast=False)]),
            obj("Handle", components=[rect((0.33, 0.5), (0, 0), (110, 110)),
                                      image("HUD/Slider_Handle", raycast=False)])])])


def controls_page(keys=True):
    """The five layouts, then the sensitivity, vibration and the keys."""
    layouts = [("LeftWheelButton", "HUD/Layout_Left_Wheel"), ("RightWheelButton", "HUD/Layout_Right_Wheel"),
               ("LeftArrowButton", "HUD/Layout_Left_Arrow"), ("RightArrowButton", "HUD/Layout_Right_Arrow"),
               ("Tilt_Button", "HUD/Layout_Tilt")]
    out = []  # the tab above says CONTROLS
    for k, (name, sprite) in enumerate(layouts):
        out.append(layout_choice(name, sprite, (-560 + 280 * k, 70)))
    out += [
        label("Sensitivity_Label", "STEERING", LABEL_SIZE, (0.5, 0.5), (-360, ROW_2_LABEL_Y), (620, 84), PANEL_TEXT),
        sensitivity_slider(-440, ROW_2_Y),
        obj("Sensitivity_Value", components=[rect((0.5, 0.5), (-35, ROW_2_Y), (190, 90)), text("1.0x", 44)]),
        label("Haptics_Label", "VIBRATION", LABEL_SIZE, (0.5, 0.5), (230, ROW_2_LABEL_Y), (330, 84), PANEL_TEXT),
        at(caption_option("Haptics_Button", "ON", 260), 230, ROW_2_Y),
    ]
    if keys:
        out += [label("Keys_Label", "KEYBOARD", LABEL_SIZE, (0.5, 0.5), (570, ROW_2_LABEL_Y), (330, 84), PANEL_TEXT),
                at(caption_option("Keys_Button", "KEYS", 260), 570, ROW_2_Y)]
    return page("Controls_Page", out)


def display_page():
    out = []
    for k, (name, caption, state) in enumerate((("Colour_Assist", "COLOUR ASSIST", "OFF"),
                                                ("Text_Size", "TEXT SIZE", "NORMAL"),
                                                ("Reduced_Motion", "REDUCED MOTION", "OFF"))):
        x = -480 + 480 * k
        out.append(label(name + "_Label", caption, LABEL_SIZE, (0.5, 0.5), (x, 120), (450, 150), PANEL_TEXT))
        out.append(at(caption_option(name + "_Button", state, 340), x, -40))
    out.append(label("Display_Note", "Colour assist: blue and orange for green and red.", 36, (0.5, 0.5), (0, -200),
                     (1400, 90), (0.7, 0.78, 0.92, 1)))
    return page("Display_Page", out)


def tabs():
    out = []
    for k, (name, caption, _) in enumerate(TABS):
        out.append(button(name, "HUD/Button_Light", (0.5, 0.5), (-440 + 440 * k, 300), (420, 140), children=[
            obj("Caption", components=[stretch(), text(caption, 44, (0.08, 0.14, 0.3, 1))]),
            obj("Chosen", active=False, components=[rect((0.5, 0), (0, -4), (300, 30)),
                                                    image("HUD/Tab_Chosen", raycast=False)])]))
    return out


def components(path, faces):
    """The panel object's components: its dim back, the layouts and sounds
    (Settings_Panel), the other options and the tabs."""
    return [
        stretch(), image("", (0.0, 0.02, 0.08, 0.6)),
        dict({"type": "Settings_Panel"}, **faces),
        {"type": "Options_Panel"},
        {"type": "Settings_Pages",
         "Tabs": [ref(path + "/Panel/" + name) for name, _, _ in TABS],
         "Pages": [ref(path + "/Panel/" + page_name) for _, _, page_name in TABS]},
    ]


def board(title, general_options, keys, extra_children, y=-40):
    """The board with its title, tabs and pages; extra_children come last
    (the drive's pause buttons, the garage's note and close button)."""
    return obj("Panel", components=[
        rect((0.5, 0.5), (0, y), PANEL_SIZE), image("HUD/Settings_Panel"),
        {"type": "Animator", "controller": "Animations/Panel_Pop", "unscaled_time": True, "decorative": True}],
        children=[obj("Title", components=[rect((0.5, 1), (0, 4), (640, 170)), image(title, raycast=False)])]
        + tabs() + [general_page(general_options), controls_page(keys), display_page()] + list(extra_children))


def keys_panel(y=-40):
    """The keys of the keyboard's driving actions, in place of the settings
    board while it shows: tap an action's key, then press the new key."""
    cells = []
    for k, (action, caption) in enumerate(KEY_ACTIONS):
        x, y = -480 + 480 * (k % 3), 250 - 200 * (k // 3)
        cells.append(label("Key_%s_Label" % action, caption, LABEL_SIZE, (0.5, 0.5), (x, y + 72), (440, 80), PANEL_TEXT))
        cells.append(button("Key_%s_Button" % action, "HUD/Button_Light", (0.5, 0.5), (x, y - 30), (300, 140),
                            children=[obj("Caption", components=[stretch(), text("", 48, (0.08, 0.14, 0.3, 1))])]))
    return obj("Keys_Panel", active=False, components=[
        rect((0.5, 0.5), (0, y), PANEL_SIZE), image("HUD/Settings_Panel"),
        {"type": "Keys_Panel"}], children=[
        obj("Title", components=[rect((0.5, 1), (0, 4), (600, 170)), image("HUD/Keys_Title", raycast=False)])]
        + cells + [
        obj("Keys_Status", components=[rect((0.5, 0.5), (0, -282), (1400, 84)),
                                       text("Tap a key, then press the new key.", 36, (1.0, 0.86, 0.5, 1))]),
        button("Keys_Reset_Button", "HUD/Button_Orange", (0.5, 0.5), (-250, -395), (380, 140), caption="RESET",
               caption_size=44),
        button("Keys_Back_Button", "HUD/Button_Green", (0.5, 0.5), (250, -395), (380, 140), caption="DONE",
               caption_size=44),
    ])
