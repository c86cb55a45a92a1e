"""The driving HUD: the canvas "VexaCanvas" with its groups, controls,
readouts, banners and panels, the music object "KEMANCi" and the turn
sound player, and the resource files they name (banner templates, mirror
targets).

The canvas is laid out for a 2340 x 1080 reference and scales with the
screen's width (match 0), so the driving controls, whose positions the HUD
sets for the four control layouts, stay on screen on narrower screens such
as 1920 x 1080; everything is anchored to the screen edge it sits by.

Sized for a phone held sideways (2340 x 1080 at 3 pixels a CSS pixel):
every control is at least CONTROL_MIN canvas units on its shorter side
(45 CSS px) and every text at least TEXT_MIN high."""

from .scene import obj, ref

HUD = "/VexaCanvas"
MANAGER = "/_VexaSceneManager"
PANEL_TEXT = [0.92, 0.95, 1.0, 1]
CONTROL_MIN = 135
TEXT_MIN = 36

# Heights of the lever's rest positions and of the tap zones, in canvas
# units above the bottom edge (the lever's track stands on the bottom edge).
GEAR_D, GEAR_P, GEAR_R = 856.0, 700.0, 538.0


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), anchor_max=None):
    return {"type": "UiRect", "anchor_min": list(anchor), "anchor_max": list(anchor_max or anchor),
            "pivot": list(pivot), "anchored_position": list(pos), "size_delta": list(size)}


def stretch():
    return {"type": "UiRect", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]}


def image(sprite="", color=(1, 1, 1, 1), raycast=True, **extra):
    c = {"type": "Image", "sprite": sprite, "color": list(color)}
    if not raycast:
        c["raycast_target"] = False
    c.update(extra)
    return c


def text(value, size=40, color=(1, 1, 1, 1), alignment=4):
    return {"type": "Text", "text": value, "font_size": size, "color": list(color), "alignment": alignment,
            "raycast_target": False}


def label(name, value, size, anchor=(0.5, 0.5), pos=(0, 0), box=(300, 80), color=(1, 1, 1, 1), alignment=4):
    return obj(name, components=[rect(anchor, pos, box), text(value, size, color, alignment)])


def call(target, component, op, number=None, text_arg=None):
    b = {"target": ref(target), "component": component, "op": op}
    if number is not None:
        b["number"] = number
    if text_arg is not None:
        b["text"] = text_arg
    return b


def button(name, sprite, anchor, pos, size, on_click=(), caption=None, caption_size=48, extra=(), children=(),
           active=None, pivot=(0.5, 0.5)):
    comps = [rect(anchor, pos, size, pivot), image(sprite),
             {"type": "Button", "colors": {"pressed": [0.8, 0.8, 0.85, 1], "disabled": [0.6, 0.6, 0.6, 0.5]}}]
    if on_click:
        comps[-1]["on_click"] = list(on_click)
    kids = list(children)
    if caption:
        kids.append(obj("Caption", components=[stretch(), text(caption, caption_size)]))
    return obj(name, active=active, components=comps + list(extra), children=kids)


def layout_choice(name, sprite, pos):
    """A control-layout button of a settings panel (the drive's and the
    garage's), with the mark the panel shows on the chosen layout."""
    return button(name, sprite, (0.5, 0.5), pos, (220, 150), children=[
        obj("Chosen", active=False, components=[rect((0.5, 0.5), (0, 0), (252, 184)),
                                                image("HUD/Layout_Chosen", raycast=False)])])


def driving_button(name, sprite, anchor, pos, size, sensitivity=3.0, gravity=8.0):
    """An on-screen driving control: a button the HUD finds by name, and the
    package's pressed value."""
    return obj(name, components=[
        rect(anchor, pos, size), image(sprite), {"type": "Button", "colors": {"pressed": [0.75, 0.75, 0.8, 1]}},
        {"type": "DrivingButton", "sensitivity": sensitivity, "gravity": gravity}])


# -- groups -------------------------------------------------------------------------

def mirrors():
    def view(name, target, frame, pos, size):
        w, h = size
        return obj(name, components=[rect((0.5, 1), pos, (w + 30, h + 30), (0.5, 1)), image(frame, raycast=False)],
                   children=[obj("View", components=[stretch_inset(14, 12, 14, 18),
                                                      image(target, raycast=False, flip_horizontal=True)])])
    return obj("Mirrors", components=[stretch()], children=[
        view("Left_Mirror", "Mirrors/Left_Texture", "HUD/Mirror_Frame_Side", (-470, -18), (300, 134)),
        view("Rear_Mirror", "Mirrors/Rear_Texture", "HUD/Mirror_Frame", (0, -12), (570, 154)),
        view("Right_Mirror", "Mirrors/Right_Texture", "HUD/Mirror_Frame_Side", (470, -18), (300, 134)),
    ])


def stretch_inset(left, top, right, bottom):
    return {"type": "UiRect", "anchor_min": [0, 0], "anchor_max": [1, 1], "pivot": [0.5, 0.5],
            "anchored_position": [(left - right) / 2, (bottom - top) / 2], "size_delta": [-(left + right), -(top + bottom)]}


def gauges():
    top_left, top_right, top = (0, 1), (1, 1), (0.5, 1)
    return obj("Gauges", components=[stretch()], children=[
        obj("Timer_Panel", components=[rect(top_left, (335, -78), (270, 116)), image("HUD/Timer_Back", raycast=False)],
            children=[obj("Timer", components=[rect((0.5, 0.5), (38, 4), (170, 100)),
                                               dict(text("60", 66), rich_text=True)])]),
        obj("Speedometer", components=[rect((0.5, 0), (0, 14), (320, 160), (0.5, 0)), image("HUD/Speed_Back", raycast=False)],
            children=[
                obj("KMH", components=[rect((0.5, 0.5), (-20, 8), (220, 130)), text("0\nKMH", 46)]),
                obj("Gear", components=[rect((1, 0.5), (-42, 8), (70, 80)), text("1", 44, (1, 0.8, 0.2, 1))]),
            ]),
        # warning lamps beside the speed readout, coloured by the HUD
        obj("Lamps", components=[rect((0.5, 0), (300, 40), (250, 96), (0.5, 0)), image("HUD/Lamp_Back", raycast=False)],
            children=[obj(name, components=[rect((0.5, 0.5), (x, 4), (66, 66)), image(sprite, raycast=False)])
                      for name, sprite, x in (("Park_Lamp", "HUD/Lamp_Park", -72), ("ABS_Lamp", "HUD/Lamp_ABS", 0),
                                              ("RPM_Lamp", "HUD/Lamp_RPM", 72))]),
        obj("Turn_Direction", active=False, components=[rect(top, (0, -286), (190, 190)),
                                                       image("Turn Point Sprites/0", raycast=False)]),
        obj("Turn_Direction_Distance", components=[rect(top, (0, -412), (220, 70)), text("", 52)]),
        button("Pause_Button", "HUD/Pause", top_left, (100, -88), (140, 140)),
        # opens the settings without stopping the clock (the pause button stops it)
        button("Settings_Button", "HUD/Settings", top_left, (100, -240), (140, 140),
               on_click=[call(HUD, "Vexa_UIDashboardDisplay", "Settings_Button_Func")]),
        # in the top-right corner, where the camera button (hidden in the
        # tutorial) sits: above the lever's tap area and clear of the mirrors
        button("Skip_Tutorial", "HUD/Button_Orange", top_right, (-250, -88), (340, 140), caption="SKIP TUTORIAL",
               caption_size=40),
    ])


def gear_panel():
    """The lever on the right-hand track. The panel's pivot is on the bottom
    edge, so the lever's local heights are canvas heights; the tap area
    under it sends the lever to the nearest zone (the same heights)."""
    mid = (GEAR_D + GEAR_R) / 2
    return obj("Gear_Panel", components=[rect((1, 0), (-126, 0), (240, 1000), (0.5, 0))], children=[
        obj("Gear_Track", components=[rect((0.5, 0), (0, mid), (160, 480)), image("HUD/Gear_Track", raycast=False)]),
        obj("Gear_Tap_Area", components=[rect((0.5, 0), (0, mid), (240, 500)), image("", (0, 0, 0, 0)),
                                          {"type": "Vexa_Ray", "D_Pos": GEAR_D, "P_Pos": GEAR_P, "R_Pos": GEAR_R}]),
        # a thumb-sized touch area round the knob, which the lever moves with it
        obj("Gear_Lever", components=[rect((0.5, 0), (27, GEAR_P), (150, 150)), image("", (0, 0, 0, 0)),
                                       {"type": "Vexa_Gear", "D_Gear_Position": GEAR_D, "P_Gear_Position": GEAR_P,
                                        "R_Gear_Position": GEAR_R}],
            children=[obj("Knob", components=[rect((0.5, 0.5), (0, 0), (84, 92)),
                                              image("HUD/Gear_Lever", raycast=False)])]),
        # its pointing bob holds still while motion is reduced
        obj("Tutorial_Arrow", components=[rect((0.5, 0), (-205, GEAR_D), (150, 110)), image("HUD/Tutorial_Hand", raycast=False),
                                           {"type": "Animator", "decorative": True}]),
    ])


def driving_controls():
    """Authored in the layout the store starts with (steering wheel on the
    right, pedals on the left); the HUD moves them for the chosen layout."""
    bl, br = (0, 0), (1, 0)
    return obj("Driving_Controls", components=[
        stretch(),
        # the package's panel of driving buttons, with the game's camera button
        {"type": "Vexa_MobileButtons", "gas": ref("Gas"), "brake": ref("Brake"), "left": ref("Left"), "right": ref("Right"),
         "handbrake": ref("Handbrake"), "steering_wheel": ref("Steering Wheel"),
         "change_Camera_Button": ref("Change_Camera")},
    ], children=[
        obj("Steering Wheel", components=[rect(br, (-270, 250), (400, 400)), image("HUD/Steering_Wheel"),
                                          {"type": "SteeringWheelControl", "max_angle": 270, "return_speed": 720}]),
        driving_button("Left", "HUD/Arrow_Left", bl, (1529, 175), (210, 210), 4.0, 6.0),
        driving_button("Right", "HUD/Arrow_Right", bl, (1786, 175), (210, 210), 4.0, 6.0),
        driving_button("Gas", "HUD/Gas", bl, (460, 110), (170, 226), 1.0, 4.0),
        driving_button("Brake", "HUD/Brake", bl, (240, 100), (206, 168), 3.0, 6.0),
        driving_button("Handbrake", "HUD/Handbrake", bl, (116, 380), (160, 160), 0.0, 0.0),
        button("Change_Camera", "HUD/Camera", (1, 1), (-100, -88), (140, 140), extra=[{"type": "Vexa_UIController"}]),
    ])


# The round option buttons both settings panels show in a row, each under
# its caption: (label, caption, button, face, what a press calls besides the
# panel's own listener). The ghost is that of the level's best drive; the
# lighting button cycles the scene's treatments at once.
OPTIONS = [("Music_Label", "MUSIC", "MusicButton", "HUD/Music_On", []),
           ("Sound_Label", "SOUND", "SoundButton", "HUD/Sound_On", []),
           ("Ghost_Label", "GHOST", "GhostButton", "HUD/Ghost_On", []),
           ("Lighting_Label", "LIGHT", "Lighting_Button", "HUD/Lighting",
            [call("/Lighting", "LightingSwitcher", "CycleTreatments")])]


def general_options():
    """OPTIONS as the general page of a settings panel lists them
    (settings.general_page lays them out)."""
    from . import settings
    return [settings.option(label_name[:-len("_Label")], caption,
                            button(button_name, face, (0.5, 0.5), (0, 0), (160, 160), on_click=on_click))
            for label_name, caption, button_name, face, on_click in OPTIONS]


def settings_panel():
    """The pause menu and the in-drive settings (settings.py): the pages of
    options, then the way to the garage and back into the drive. A direct
    child of the HUD, which shows it from its pause button (the clock stops)
    and from its settings button (the clock runs on; the resume button then
    just closes the panel). The keys panel opens over it."""
    from . import settings  # it builds on this module's controls
    p = "/VexaCanvas/Settings_Panel"
    general = general_options() + [
        # graphics quality: auto, low, medium, high (the HUD's
        # Graphics_Quality_Setting binds it and writes the caption)
        settings.option("Quality", "GRAPHICS", settings.caption_option("Quality_Button", "AUTO", 260)),
    ]
    pause_buttons = obj("Pause_Panel", components=[rect((0.5, 0.5), (0, -380), (1200, 140))], children=[
        button("Garage_Button", "HUD/Button_Blue", (0.5, 0.5), (-420, 0), (360, 140),
               on_click=[call(HUD, "Vexa_UIDashboardDisplay", "Garage_Button_Func")], caption="GARAGE"),
        # the same level from its start, the clock running again
        button("Restart_Button", "HUD/Button_Orange", (0.5, 0.5), (0, 0), (360, 140),
               on_click=[call(MANAGER, "Vexa_SceneManager", "Restart_Level")], caption="RESTART"),
        button("Resume_Button", "HUD/Button_Green", (0.5, 0.5), (420, 0), (360, 140),
               on_click=[call(HUD, "Vexa_UIDashboardDisplay", "Pause_Button_Func")], caption="RESUME"),
    ])
    return obj("Settings_Panel", active=False, components=settings.components(p, LAYOUT_FACES), children=[
        settings.board("HUD/Paused", general, True, [pause_buttons]),
        settings.keys_panel(),
    ])


# The faces of the option and layout buttons, as the settings panels show them.
LAYOUT_FACES = {"MusicOnImage": "HUD/Music_On", "MusicOffImage": "HUD/Music_Off",
                "SoundOnImage": "HUD/Sound_On", "SoundOffImage": "HUD/Sound_Off",
                "GhostOnImage": "HUD/Ghost_On", "GhostOffImage": "HUD/Ghost_Off",
                "LeftWheelImage": "HUD/Layout_Left_Wheel", "RightWheelImage": "HUD/Layout_Right_Wheel",
                "LeftArrowImage": "HUD/Layout_Left_Arrow", "RightArrowImage": "HUD/Layout_Right_Arrow",
                "TiltImage": "HUD/Layout_Tilt"}


def loss_panel():
    """Shown when the countdown runs out (the session manager's LooseCanvas);
    the game is stopped. TRY AGAIN drives the same level again, SHOW ME lets
    the autopilot drive it first, GARAGE leads back to the cars and cards."""
    return obj("Loose_Panel", active=False, components=[stretch(), image("", (0.0, 0.0, 0.04, 0.62))], children=[
        obj("Panel", components=[rect((0.5, 0.5), (0, -20), (1160, 640)), image("HUD/Panel"),
                                 {"type": "Animator", "controller": "Animations/Loss_Pop", "unscaled_time": True,
                                  "decorative": True}],
            children=[
                obj("Title", components=[rect((0.5, 1), (0, 10), (760, 200)), image("HUD/Times_Up", raycast=False)]),
                label("Message", "The clock ran out before you parked.\nYour level card goes one step down.", 40,
                      (0.5, 0.5), (0, 70), (1000, 140), PANEL_TEXT),
                button("Garage_Button", "HUD/Button_Blue", (0.5, 0.5), (-365, -170), (330, 140),
                       on_click=[call(HUD, "Vexa_UIDashboardDisplay", "Garage_Button_Func")], caption="GARAGE"),
                button("Show_Me_Button", "HUD/Button_Orange", (0.5, 0.5), (0, -170), (330, 140),
                       on_click=[call(MANAGER, "Vexa_SceneManager", "Show_Me")], caption="SHOW ME"),
                button("Try_Again_Button", "HUD/Button_Green", (0.5, 0.5), (365, -170), (330, 140),
                       on_click=[call(MANAGER, "Vexa_SceneManager", "Try_Again")], caption="TRY AGAIN"),
            ]),
    ])


def tutorial_prompt():
    """The tutorial's coach (Tutorial_Coach): one prompt at a time, and under
    it the hints, shown only while there is one. Left of the middle, where
    the car and the sign leave the view open and the driving controls of
    every layout leave room, right of the settings button; the component
    hides it outside the tutorial."""
    return obj("Tutorial_Prompt", components=[
        rect((0, 0.5), (620, 160), (860, 180)), image("HUD/Prompt_Back", raycast=False),
        {"type": "Tutorial_Coach", "Prompt_Text": ref("Prompt"), "Hint_Text": ref("Hint_Panel/Hint"),
         "Hint_Panel": ref("Hint_Panel")},
    ], children=[
        obj("Prompt", components=[rect((0.5, 0.5), (0, 4), (800, 140)), text("", 52)]),
        obj("Hint_Panel", active=False, components=[rect((0.5, 0), (0, -14), (860, 120), (0.5, 1)),
                                                    image("HUD/Hint_Back", raycast=False)],
            children=[obj("Hint", components=[rect((0.5, 0.5), (0, 3), (800, 104)),
                                              text("", 42, (1.0, 0.76, 0.3, 1))])]),
    ])


def demo_panel():
    """SHOW ME's banner (the session manager's Demo_Panel): shown while the
    autopilot drives the level, with the way out into the player's own drive.
    On the left, right of the settings button, where the driving controls of
    every layout leave room."""
    return obj("Demo_Panel", active=False, components=[rect((0, 0.5), (460, 93), (540, 330))], children=[
        obj("Banner", components=[rect((0.5, 1), (0, 0), (540, 170), (0.5, 1)), image("HUD/Demo_Banner", raycast=False)],
            children=[
                obj("Title", components=[rect((0.5, 1), (0, -10), (480, 90), (0.5, 1)), text("DEMO", 72)]),
                obj("Caption", components=[rect((0.5, 0), (0, 18), (480, 56), (0.5, 0)),
                                           text("Watch, then it's your turn", 36, PANEL_TEXT)]),
            ]),
        button("Exit_Demo_Button", "HUD/Button_Blue", (0.5, 0), (0, 0), (300, 140),
               on_click=[call(MANAGER, "Vexa_SceneManager", "Exit_Demo")], caption="EXIT", extra=(), children=(),
               active=None, pivot=(0.5, 0)),
    ])


def keys_overlay():
    """The keys in effect, beside the actions they work (Keys_Overlay fills
    them in), shown and hidden by F1 over the drive."""
    return obj("Keys_Overlay", active=False, components=[
        rect((0.5, 0.5), (0, -30), (1200, 940)), image("HUD/Keys_Overlay_Back", raycast=False),
        {"type": "Keys_Overlay", "Action_Text": ref("Actions"), "Key_Text": ref("Keys")}], children=[
        obj("Title", components=[rect((0.5, 1), (0, 4), (600, 170)), image("HUD/Keys_Title", raycast=False)]),
        obj("Actions", components=[rect((0.5, 0.5), (-250, -50), (560, 800)), text("", 40, PANEL_TEXT, alignment=3)]),
        obj("Keys", components=[rect((0.5, 0.5), (300, -50), (520, 800)), text("", 40, (1.0, 0.86, 0.4, 1), alignment=3)]),
    ])


def canvas():
    return obj("VexaCanvas", components=[
        {"type": "Canvas", "reference_resolution": [2340, 1080], "match": 0.0, "sort_order": 10},
        {"type": "VehicleDashboard"},
        {"type": "Vexa_UIDashboardDisplay",
         "displayType": 0,
         "controllerButtons": ref("/VexaCanvas/Driving_Controls"),
         "gauges": ref("/VexaCanvas/Gauges"),
         "customizationMenu": ref("/VexaCanvas/Customization_Menu"),
         "Pause_Panel": ref("/VexaCanvas/Settings_Panel/Panel/Pause_Panel"),
         "Settings_Panel": ref("/VexaCanvas/Settings_Panel"),
         "KMHLabel": ref("/VexaCanvas/Gauges/Speedometer/KMH"),
         "GearLabel": ref("/VexaCanvas/Gauges/Speedometer/Gear"),
         "Park": ref("/VexaCanvas/Gauges/Lamps/Park_Lamp"),
         "ABS": ref("/VexaCanvas/Gauges/Lamps/ABS_Lamp"),
         "rpmIndicator": ref("/VexaCanvas/Gauges/Lamps/RPM_Lamp"),
         "Timer": ref("/VexaCanvas/Gauges/Timer_Panel/Timer"),
         "TurnDirection": ref("/VexaCanvas/Gauges/Turn_Direction"),
         "Feedback_Image": ref("/VexaCanvas/Feedback_Image"),
         "Tutorial_Arrow": ref("/VexaCanvas/Gear_Panel/Tutorial_Arrow"),
         "Skip_Tutourial_Button": ref("/VexaCanvas/Gauges/Skip_Tutorial"),
         "Change_Camera": ref("/VexaCanvas/Driving_Controls/Change_Camera"),
         "Diamond_Feedback_UI": "HUD/Diamond_Feedback_UI",
         "Time_Feedback_UI": "HUD/Time_Feedback_UI",
         "Negative_Time_Feedback_UI": "HUD/Negative_Time_Feedback_UI",
         "SecondAnimatorController": "Animations/Timer_Controller",
         "Countdown_Tick_Sound": ref("/Countdown_Tick_Player"),
         "Hit_Flash": ref("/VexaCanvas/Hit_Flash"),
         "Keys_Overlay": ref("/VexaCanvas/Keys_Overlay"),
         "SecondAnimatorController_Assist": "Animations/Timer_Controller_Assist"},
        {"type": "Graphics_Quality_Setting",
         "quality_button": ref("/VexaCanvas/Settings_Panel/Panel/General_Page/Quality_Button"),
         "quality_caption": ref("/VexaCanvas/Settings_Panel/Panel/General_Page/Quality_Button/Caption")},
    ], children=[
        # a red flash over the view when the car hits something, under the controls
        obj("Hit_Flash", active=False, components=[stretch(), image("", (0.85, 0.05, 0.02, 0.0), raycast=False)]),
        mirrors(),
        gauges(),
        gear_panel(),
        driving_controls(),
        obj("Feedback_Image", scale=(0, 0, 1), components=[rect((0.5, 0.5), (0, 190), (820, 210)),
                                                         image("Good_Turn_Feedback", raycast=False), {"type": "Animator"}]),
        obj("Customization_Menu", active=False, components=[stretch()]),
        tutorial_prompt(),
        demo_panel(),
        keys_overlay(),
        settings_panel(),
        loss_panel(),
    ])


def banner_template(name, sprite, controller, time_feedback, sound):
    comps = [rect((0.5, 0.5), (0, 120), (400, 160)), image(sprite, raycast=False),
             {"type": "Animator", "controller": controller},
             {"type": "SoundSource", "clip": sound, "volume": 0.9, "play_on_awake": True}]
    if time_feedback:
        comps.append({"type": "Time_Feedback"})
    return {"template": obj(name, scale=(0.2, 0.2, 1), components=comps)}


def resource_files():
    out = {
        "HUD/Time_Feedback_UI": banner_template("Time_Feedback_UI", "HUD/Time_Plus", "Animations/Time_Plus_Banner", True,
                                                "Map/Sounds/Time_Plus"),
        "HUD/Negative_Time_Feedback_UI": banner_template("Negative_Time_Feedback_UI", "HUD/Time_Minus",
                                                         "Animations/Time_Minus_Banner", True, "Map/Sounds/Time_Minus"),
        "HUD/Diamond_Feedback_UI": banner_template("Diamond_Feedback_UI", "HUD/Diamond_Plus", "Animations/Diamond_Banner",
                                                   False, "Map/Sounds/Diamond"),
        "Mirrors/Mirror_Container": {"class": "Mirror_SO_Base_Class", "Rear_Texture": "Mirrors/Rear_Texture",
                                     "Right_Texture": "Mirrors/Right_Texture", "Left_Texture": "Mirrors/Left_Texture"},
        "Mirrors/Rear_Texture": {"class": "RenderTexture", "width": 512, "height": 138},
        "Mirrors/Left_Texture": {"class": "RenderTexture", "width": 300, "height": 134},
        "Mirrors/Right_Texture": {"class": "RenderTexture", "width": 300, "height": 134},
    }
    return out


def objects():
    return [
        canvas(),
        obj("KEMANCi", components=[{"type": "SoundSource", "clip": "Map/Sounds/Drive_Music", "volume": 0.85, "loop": True,
                                    "play_on_awake": True}]),
        obj("Turn_Feedback_Sound_Player", components=[{"type": "SoundSource", "clip": "Map/Sounds/Turn_Feedback",
                                                       "volume": 0.9}]),
        # the countdown's last five seconds, and a lost drive
        obj("Countdown_Tick_Player", components=[{"type": "SoundSource", "clip": "Map/Sounds/Tick", "volume": 0.8}]),
        obj("Loss_Sound_Player", components=[{"type": "SoundSource", "clip": "Map/Sounds/Loss", "volume": 0.9}]),
    ]
