"""Animation controllers of the driving scene, written to
content/resources/Animations/."""

FOLDER = "Animations/"


def clip(length, curves, loop=False, events=None):
    c = {"length": length, "loop": loop, "curves": curves}
    if events:
        c["events"] = events
    return c


def curve(prop, keys, path=None, interpolation=None):
    c = {"property": prop, "keys": keys}
    if path:
        c["path"] = path
    if interpolation:
        c["interpolation"] = interpolation
    return c


def controller(states, default=None):
    c = {"class": "AnimationController", "states": states}
    if default:
        c["default_state"] = default
    return c


def files():
    out = {}
    out["Pickup_Spin"] = controller([{"name": "Spin", "clip": clip(3.0, [
        curve("rotation", [[0, 0, 0, 0], [1.5, 0, 180, 0], [3.0, 0, 360, 0]]),
        curve("position", [[0, 0, 0, 0], [1.5, 0, 0.35, 0], [3.0, 0, 0, 0]], interpolation="smooth"),
    ], loop=True)}])
    out["Park_Arrow_Bob"] = controller([{"name": "Bob", "clip": clip(2.0, [
        curve("position", [[0, 0, 2.2, 0], [1.0, 0, 2.9, 0], [2.0, 0, 2.2, 0]], interpolation="smooth"),
        curve("rotation", [[0, 0, 0, 0], [1.0, 0, 180, 0], [2.0, 0, 360, 0]]),
    ], loop=True)}])
    swing = [[0, 25, 0, 0], [0.45, -25, 0, 0], [0.9, 25, 0, 0]]
    back = [[0, -25, 0, 0], [0.45, 25, 0, 0], [0.9, -25, 0, 0]]
    out["Walk_Cycle"] = controller([{"name": "Walk", "clip": clip(0.9, [
        curve("rotation", swing, path="Leg_L", interpolation="smooth"),
        curve("rotation", back, path="Leg_R", interpolation="smooth"),
        curve("rotation", back, path="Arm_L", interpolation="smooth"),
        curve("rotation", swing, path="Arm_R", interpolation="smooth"),
    ], loop=True)}])
    out = {FOLDER + k: v for k, v in out.items()}
    out.update(hud_files())
    return out


def hud_files():
    """Controllers of the HUD: banners, the tutorial arrow, the countdown's
    last seconds, the pickup banners and the panels' pop-in."""
    out = {}
    out["Feedback_Controller"] = controller([{"name": "Show", "clip": clip(2.4, [
        curve("scale", [[0, 0, 0, 1], [0.18, 1.15, 1.15, 1], [0.3, 1, 1, 1], [1.9, 1, 1, 1], [2.2, 0, 0, 1]],
              interpolation="smooth"),
        curve("rotation", [[0, 0, 0, -8], [0.3, 0, 0, 0], [2.2, 0, 0, 0]], interpolation="smooth"),
    ])}])
    for gear, y in (("D", 856), ("P", 700)):
        out["TUT_Point_%s_Controller" % gear] = controller([{"name": "Point_" + gear, "clip": clip(0.8, [
            curve("position", [[0, -205, y, 0], [0.4, -168, y, 0], [0.8, -205, y, 0]], interpolation="smooth"),
        ], loop=True)}])
    # the countdown's last seconds beat red; with colour assist, orange
    for name, hot, warm in (("Timer_Controller", [1, 0.15, 0.1, 1], [1, 0.42, 0.35, 1]),
                            ("Timer_Controller_Assist", [1, 0.55, 0.05, 1], [1, 0.7, 0.3, 1])):
        out[name] = controller([
            {"name": "Idle", "clip": clip(0.1, [])},
            {"name": "Last_Seconds", "clip": clip(0.6, [
                curve("scale", [[0, 1, 1, 1], [0.12, 1.45, 1.45, 1], [0.6, 1, 1, 1]], interpolation="smooth"),
                curve("color", [[0] + hot, [0.6] + warm]),
            ])}])
    for name, fn in (("Time_Plus_Banner", "Add_Time_Func"), ("Time_Minus_Banner", "Remove_Time_Func")):
        # The banner pops up in the middle and flies into the countdown; the
        # event fires once, as it arrives, and removes the banner.
        out[name] = controller([{"name": "Fly", "clip": clip(1.0, [
            curve("scale", [[0, 0.2, 0.2, 1], [0.15, 1.2, 1.2, 1], [0.3, 1, 1, 1], [0.6, 1, 1, 1], [0.9, 0.4, 0.4, 1]],
                  interpolation="smooth"),
            curve("position", [[0, 0, 120, 0], [0.5, 0, 160, 0], [0.9, -840, 440, 0]], interpolation="smooth"),
        ], events=[{"time": 0.9, "function": fn}])}])
    out["Diamond_Banner"] = controller([{"name": "Rise", "clip": clip(1.4, [
        curve("scale", [[0, 0.2, 0.2, 1], [0.15, 1.2, 1.2, 1], [0.3, 1, 1, 1], [1.1, 1, 1, 1], [1.35, 0, 0, 1]],
              interpolation="smooth"),
        curve("position", [[0, 0, 120, 0], [1.35, 0, 300, 0]], interpolation="smooth"),
        curve("active", [[0, 1], [1.38, 0]]),
    ])}])
    for name in ("Loss_Pop", "Panel_Pop"):
        out[name] = controller([{"name": "Pop", "clip": clip(0.35, [
            curve("scale", [[0, 0.6, 0.6, 1], [0.22, 1.05, 1.05, 1], [0.35, 1, 1, 1]], interpolation="smooth"),
        ])}])
    return {FOLDER + k: v for k, v in out.items()}
