#pragma once
// A small driving scene "Map" built in code: the session manager (no level
// trees), the HUD canvas "VexaCanvas" with its groups, driving buttons, gear
// lever, banners and the in-drive settings panel, a flat ground, and the test
// car of tests/controls/content spawned on it. The scene is loaded the way a
// scene file is (every on_create before any first frame), on an in-memory
// save, one fixed step per frame.
//
//   Drive_Fixture f({.tutorial = false, .difficulty = 2});
//   auto& car = f.spawn_car();
//   f.frames(10);
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/Vexa_CarControllerV3.h"
#include "controls/Vexa_Gear.h"
#include "controls/Vexa_Inputs.h"
#include "controls/Vexa_MobileButtons.h"
#include "controls/Vexa_Ray.h"
#include "controls/Vexa_UIController.h"
#include "controls/Vexa_UIDashboardDisplay.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiRect.h"
#include "platform/vehicle/SceneVehicles.h"
#include "platform/vehicle/SteeringWheelControl.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleDashboard.h"
#include "platform/vehicle/VehicleInputReader.h"
#include "platform/vehicle/VehicleSettings.h"
#include "session/Time_Manager.h"
#include "session/Vexa_Park_Place.h"
#include "session/Vexa_SceneManager.h"
#include "settings/Settings_Panel.h"

namespace controls_test {

using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

// Counts the animation events named "Count" on its object.
class Event_Counter : public platform::Component {
 public:
  int count = 0;
  void Count() { ++count; }
  // Publishes the method under a string name, since an animation event carries only a name to call
  // by.
  static void fields(platform::FieldList<Event_Counter>& f) { f.op("Count", &Event_Counter::Count); }
};

// The car's handbrake input as every physics step sees it.
class Handbrake_Probe : public platform::Component {
 public:
  platform::Ref<platform::VehicleController> car;
  // One entry per physics step on which the car reference resolves. Steps without a car leave no
  // entry, so an index here is not a count of steps since the scene loaded.
  std::vector<std::pair<float, float>> steps;  // (handbrake, km/h)
  void on_physics_step() override {
    if (auto* c = car.get()) steps.emplace_back(c->handbrake_input, c->speed_kmh());
  }
};

struct Drive_Options {
  bool tutorial = false;
  int difficulty = 1;
  int level_index = 0;
  // The length matters too: build() makes one empty level per limit, so the default pair gives the
  // chosen difficulty Level_0 and Level_1.
  std::vector<int> limits{60, 45};  // Time_Manager's list for the difficulty
  platform::ControllerType controller = platform::ControllerType::mobile;
  bool with_dashboard = true;  // the HUD's readout on its object
  // Stored after the fixture's own keys, so an entry with the same key wins: {"Diamond_Count", 50}
  // replaces the 0 written by the constructor.
  std::vector<std::pair<std::string, int>> stored = {};  // written before the scene loads
};

// Points the engine at the tests' own content tree, where the car template and the timer's
// animation controller are looked up.
inline platform::EngineConfig test_content() {
  platform::EngineConfig c;
  c.content_root = std::string(CURBSIDE_SOURCE_DIR) + "/tests/controls/content";
  return c;
}

class Drive_Fixture {
 public:
  static constexpr const char* Car_Template = "Vehicles/Test_Car";
  // Rest heights of the lever and the tap zones on the 2340x1080 screen.
  static constexpr float Lever_D = 160.0f, Lever_P = 0.0f, Lever_R = -150.0f;

  // The save, the controller type and the builders must be in place before load_scene_now(),
  // because the scene's components come up during that call and the frame after it. Changing an
  // option's stored value later does not rebuild the scene.
  explicit Drive_Fixture(Drive_Options options = {}) : options_(std::move(options)) {
    // For a tutorial drive the key is left unset rather than written as 0.
    if (!options_.tutorial) store.set_int("is_Tutorial_played_new", 1);
    store.set_int("Selected_Level_Difficulty", options_.difficulty);
    store.set_int("Diamond_Count", 0);
    for (const auto& [key, value] : options_.stored) store.set_int(key, value);
    platform::VehicleSettings::of(engine).controller_type = options_.controller;
    // Scenes that a drive can leave for get empty builders, so a change of scene needs no content
    // for them and a test can still check the scene's name.
    for (const char* other : {"Garage", "Win_Scene", "Card_Scene_1"})
      engine.set_scene_builder(other, [](platform::Scene&) {});
    engine.set_scene_builder("Map", [this](platform::Scene& s) { build(s); });
    // An EXPECT inside a constructor records the failure but does not stop the test, so the lines
    // after it still run.
    EXPECT_TRUE(engine.load_scene_now("Map"));
    frames(1);
  }
  // The "Map" builder captures this, and store refers to this object's own engine; a copy would
  // leave both pointing at the old fixture. Deleting the copy also keeps the compiler from
  // supplying a move.
  Drive_Fixture(const Drive_Fixture&) = delete;
  Drive_Fixture& operator=(const Drive_Fixture&) = delete;

  platform::Scene& scene() { return engine.scene(); }
  SceneObject& find(const std::string& path) { return platform::require(scene().find_path(path), path); }
  template <class T>
  T& get(const std::string& path) {
    return platform::require(find(path).get_component<T>(), path);
  }
  Vexa_SceneManager& manager() { return get<Vexa_SceneManager>("/_VexaSceneManager"); }
  Vexa_UIDashboardDisplay& hud() { return get<Vexa_UIDashboardDisplay>("/VexaCanvas"); }
  Vexa_Gear& lever() { return get<Vexa_Gear>("/VexaCanvas/Gauges/Gear_Track/Gear_Lever"); }
  platform::Animator& animator(const std::string& path) { return get<platform::Animator>(path); }

  // The test car at a placement, registered as the player car.
  Vexa_CarControllerV3& spawn_car(Vec3 at = {0, 0, 0}) {
    // The quaternion is written w first, so this is no rotation and the car faces along +z.
    auto& v = scene().system<platform::SceneVehicles>().spawn(Car_Template, at, platform::Quat(1, 0, 0, 0));
    // A cast to a reference throws std::bad_cast if the template holds another kind of vehicle, so
    // a wrong template fails here and not later in a test.
    auto& car = dynamic_cast<Vexa_CarControllerV3&>(v);
    // A second spawn takes over as the player car, while the first one stays in the scene.
    manager().activePlayerVehicle = &car;
    return car;
  }

  // A parking place whose colour a test sets, as the drive's active place.
  Vexa_Park_Place& add_parking_place() {
    SceneObject& obj = scene().create_object("Park_Place");
    // Kept inactive while it is put together and switched on last, so the place becomes active
    // with its arrow child and its material already there.
    obj.set_active(false);
    obj.add_child("Arrow");
    auto& drawer = obj.add_component<platform::MeshDrawer>();
    // A new material for each place, so colouring one cannot change another.
    drawer.add_material(std::make_shared<platform::Material>());
    auto& place = obj.add_component<Vexa_Park_Place>();
    obj.set_active(true);
    manager().Active_Park_Place = &place;
    return place;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(platform::Time::fixed_dt);
  }
  // Counts 60 frames to the second and rounds to the nearest: 0.33 s gives 19.8, plus 0.5 is 20.3,
  // so 20 frames. Plain truncation would give 19.
  void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
  // Steps until the condition holds (true) or the frames run out (false).
  bool until(const std::function<bool()>& done, int limit) {
    // The condition is tested before each step, so one that already holds costs no frame. It is
    // asked once more after the loop, so coming true on the very last step still counts; it should
    // therefore have no side effects.
    for (int i = 0; i < limit && !done(); ++i) engine.step(platform::Time::fixed_dt);
    return done();
  }

  // Fingers on named controls, in pixels.
  Vec2 centre_of(const std::string& path) { return platform::UiRect::of(find(path)).screen_center(); }
  // The finger stays down until release() is called with the same number. Holding two controls at
  // once takes two different numbers.
  void press(const std::string& path, int finger = 1) {
    engine.input().touch_down(finger, centre_of(path));
    frames(1);
  }
  void release(int finger = 1) {
    engine.input().touch_up(finger);
    frames(1);
  }
  // Takes two frames, one with the finger down and one after it lifts, so the control sees the
  // press and the release on separate frames.
  void tap(const std::string& path, int finger = 1) {
    press(path, finger);
    release(finger);
  }

  // Must stay declared above store, which is bound to it: members are initialised in the order of
  // declaration.
  platform::Engine engine{test_content()};
  platform::PreferenceStore& store = engine.store();

 private:
  // Both anchors sit on the parent's (0, 0) corner, so the position is a pixel offset from that
  // corner and the size delta is the size itself.
  SceneObject& rect(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size = {120, 120}) {
    SceneObject& obj = parent.add_child(name);
    auto& r = platform::UiRect::of(obj);
    r.set_anchors({0, 0}, {0, 0});
    r.set_size_delta(size);
    r.set_anchored_position(at);
    return obj;
  }
  SceneObject& ui(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size = {120, 120}) {
    SceneObject& obj = rect(parent, name, at, size);
    obj.add_component<platform::Image>();
    return obj;
  }
  platform::Button& button(SceneObject& parent, const std::string& name, Vec2 at) {
    return ui(parent, name, at).add_component<platform::Button>();
  }
  // With the anchors on opposite corners the size delta is added to the parent's size, so zero
  // makes the element exactly as large as its parent. Children placed by rect() then keep
  // whole-screen coordinates.
  void stretch(SceneObject& obj) {
    auto& r = platform::UiRect::of(obj);
    r.set_anchors({0, 0}, {1, 1});
    r.set_size_delta({0, 0});
  }

  void build(platform::Scene& s) {
    SceneObject& holder = s.create_object("_VexaSceneManager");
    auto& manager = holder.add_component<Vexa_SceneManager>();
    manager.Is_Level_On = false;
    auto& times = holder.add_component<Time_Manager>();
    std::vector<int>* lists[] = {&times.Difficulty_1, &times.Difficulty_2, &times.Difficulty_3, &times.Difficulty_4,
                                 &times.Difficulty_5};
    if (options_.difficulty >= 1 && options_.difficulty <= 5) *lists[options_.difficulty - 1] = options_.limits;
    // The level index is drawn from the turn-point tree: give the chosen
    // difficulty level as many empty levels as there are limits.
    SceneObject& turn_points = s.create_object("Turn Points");
    for (int level = 0; level <= 5; ++level) {
      SceneObject& difficulty = turn_points.add_child("Difficulty_" + std::to_string(level));
      if (level == options_.difficulty)
        for (std::size_t i = 0; i < options_.limits.size(); ++i) difficulty.add_child("Level_" + std::to_string(i));
    }
    manager.Turn_points_Container = &turn_points;

    SceneObject& loss = s.create_object("Loss_Panel");
    loss.set_active(false);
    manager.LooseCanvas = &loss;

    SceneObject& camera = s.create_object("Main Camera");
    camera.add_component<platform::AudioListener>();
    manager.activeListener = camera.get_component<platform::AudioListener>();
    camera.add_component<platform::VehicleCamera>();

    s.create_object("Turn_Feedback_Sound_Player").add_component<platform::SoundSource>().clip = "Sounds/Turn";
    s.create_object("KEMANCi").add_component<platform::SoundSource>();

    SceneObject& ground = s.create_object("Ground");
    ground.transform().set_local_position({0, -0.5f, 0});
    ground.add_component<platform::Collider>().size = {400, 1, 400};

    SceneObject& canvas = s.create_object("VexaCanvas");
    canvas.add_component<platform::Canvas>();
    auto& hud = canvas.add_component<Vexa_UIDashboardDisplay>();
    if (options_.with_dashboard) canvas.add_component<platform::VehicleDashboard>();

    SceneObject& gauges = canvas.add_child("Gauges");
    stretch(gauges);
    button(gauges, "Pause_Button", {1170, 1000});
    SceneObject& timer = rect(gauges, "Timer", {1170, 900});
    auto& timer_text = timer.add_component<platform::Text>();
    timer.add_component<Event_Counter>();
    rect(gauges, "KMH", {300, 900}).add_component<platform::Text>();
    rect(gauges, "Gear", {450, 900}).add_component<platform::Text>();
    rect(gauges, "Turn_Direction_Distance", {1170, 800}).add_component<platform::Text>();
    SceneObject& turn_direction_object = ui(gauges, "TurnDirection", {1170, 700});
    turn_direction_object.set_active(false);
    auto* turn_direction = turn_direction_object.get_component<platform::Image>();
    SceneObject& feedback = ui(gauges, "Feedback_Image", {1170, 600});
    feedback.add_component<platform::Animator>();
    SceneObject& arrow = ui(gauges, "Tutorial_Arrow", {1700, 800});
    arrow.add_component<platform::Animator>();
    auto& skip = button(gauges, "Skip_Tutorial_Button", {2050, 1000});

    SceneObject& track = gauges.add_child("Gear_Track");
    stretch(track);
    SceneObject& lever = ui(track, "Gear_Lever", {0, 0}, {120, 60});
    auto& lever_rect = platform::UiRect::of(lever);
    lever_rect.set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
    lever_rect.set_anchored_position({830, Lever_P});
    auto& gear = lever.add_component<Vexa_Gear>();
    gear.D_Gear_Position = Lever_D;
    gear.P_Gear_Position = Lever_P;
    gear.R_Gear_Position = Lever_R;
    SceneObject& tap_area = ui(track, "Gear_Tap_Area", {2250, 540}, {100, 1080});
    tap_area.get_component<platform::Image>()->color = platform::Color(0.0f);
    tap_area.add_component<Vexa_Ray>();

    SceneObject& controls = canvas.add_child("Controller_Buttons");
    stretch(controls);
    auto& panel = controls.add_component<Vexa_MobileButtons>();
    auto driving = [&](const std::string& name, Vec2 at) -> Vexa_UIController& {
      SceneObject& obj = ui(controls, name, at);
      obj.add_component<platform::Button>();
      return obj.add_component<Vexa_UIController>();
    };
    panel.gas = &driving("Gas", {2000, 150});
    panel.brake = &driving("Brake", {1800, 150});
    panel.left = &driving("Left", {150, 150});
    panel.right = &driving("Right", {400, 150});
    panel.handbrake = &driving("Handbrake", {1800, 400});
    panel.change_Camera_Button = &driving("Change_Camera", {2200, 800});
    SceneObject& wheel = ui(controls, "Steering Wheel", {300, 300}, {300, 300});
    panel.steering_wheel = &wheel.add_component<platform::SteeringWheelControl>();

    SceneObject& settings = canvas.add_child("Settings_Panel");
    stretch(settings);
    settings.set_active(false);
    for (const char* name : {"MusicButton", "SoundButton", "LeftWheelButton", "RightWheelButton", "LeftArrowButton",
                             "RightArrowButton", "GhostButton"})
      button(settings, name, {300.0f + 250.0f * static_cast<float>(settings.child_count()), 500});
    auto& options_panel = settings.add_component<Settings_Panel>();
    options_panel.MusicOnImage = "UI/Music_On";
    options_panel.MusicOffImage = "UI/Music_Off";
    options_panel.SoundOnImage = "UI/Sound_On";
    options_panel.SoundOffImage = "UI/Sound_Off";
    options_panel.LeftWheelImage = "UI/Left_Wheel";
    options_panel.RightWheelImage = "UI/Right_Wheel";
    options_panel.LeftArrowImage = "UI/Left_Arrow";
    options_panel.RightArrowImage = "UI/Right_Arrow";
    options_panel.GhostOnImage = "UI/Ghost_On";
    options_panel.GhostOffImage = "UI/Ghost_Off";

    SceneObject& pause_panel = canvas.add_child("Pause_Panel");
    stretch(pause_panel);
    pause_panel.set_active(false);
    button(pause_panel, "Garage_Button", {1170, 300});

    hud.controllerButtons = &controls;
    hud.gauges = &gauges;
    hud.Pause_Panel = &pause_panel;
    hud.Settings_Panel = &settings;
    hud.Timer = &timer_text;
    hud.KMHLabel = gauges.find_child("KMH")->get_component<platform::Text>();
    hud.GearLabel = gauges.find_child("Gear")->get_component<platform::Text>();
    hud.TurnDirection = turn_direction;
    hud.Feedback_Image = feedback.get_component<platform::Image>();
    hud.Tutorial_Arrow = arrow.get_component<platform::Image>();
    hud.Skip_Tutourial_Button = &skip;
    hud.Change_Camera = controls.find_child("Change_Camera")->get_component<platform::Button>();
    hud.Diamond_Feedback_UI = "UI/Diamond_Banner";
    hud.Time_Feedback_UI = "UI/Time_Plus_Banner";
    hud.Negative_Time_Feedback_UI = "UI/Time_Minus_Banner";
    hud.SecondAnimatorController = platform::AnimationController::load(engine.resources(), "Animations/Timer_Controller");
  }

  // Kept for the fixture's life because the "Map" builder reads it on each load. A reload builds
  // the same scene again but does not rewrite the save, so values stored during the first drive
  // carry over.
  Drive_Options options_;
};

}  // namespace controls_test
