#include "controls/Vexa_UIDashboardDisplay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "controls/Cue_Colours.h"
#include "controls/Keyboard_Shortcuts.h"
#include "controls/Tilt_Steering.h"
#include "persistence/Player_Options.h"
#include "persistence/Save_Manager.h"
#include "persistence/Sound_Option.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Fault.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Trace.h"
#include "platform/render/NamedColors.h"
#include "platform/resources/Resources.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiRect.h"
#include "platform/vehicle/DrivingButton.h"
#include "platform/vehicle/SceneVehicles.h"
#include "platform/vehicle/VehicleSettings.h"
#include "session/Time_Manager.h"
#include "session/Vexa_SceneManager.h"

CURBSIDE_COMPONENT(Vexa_UIDashboardDisplay);

using platform::Color;
using platform::SceneObject;
using platform::Vec2;

namespace {

constexpr const char* Feedback_Controller = "Animations/Feedback_Controller";
constexpr const char* TUT_Point_D_Controller = "Animations/TUT_Point_D_Controller";
constexpr const char* TUT_Point_P_Controller = "Animations/TUT_Point_P_Controller";
constexpr const char* Turn_Feedback_Sprites[] = {"Good_Turn_Feedback", "Great_Turn_Feedback", "Perfect_Turn_Feedback"};
constexpr const char* Direction_Sprite_Folder = "Turn Point Sprites/";
constexpr int Banner_Seconds = 3;
constexpr float Last_Seconds_From = 9.0f;
constexpr const char* Last_Seconds_State = "Last_Seconds";
// The countdown ticks once a second from "5" on.
constexpr float Tick_From = 5.0f;
// The hit flash: its strongest opacity, the speed that gives it, and how
// long it takes to fade.
constexpr float Hit_Flash_Alpha = 0.45f;
constexpr float Hit_Flash_Full_Kmh = 30.0f;
constexpr float Hit_Flash_Seconds = 0.35f;
// Dim lamps of the engine warnings.
constexpr Color Lamp_Off{0.1f, 0.0f, 0.0f, 1.0f};

// Checks the effective state, not the object's own flag: an object that is switched on under an
// inactive parent gets another set_active(true) call, which does not switch the parent on.
void show(SceneObject& obj) {
  if (!obj.active_in_hierarchy()) obj.set_active(true);
}

// Under an inactive parent nothing is changed, so the object keeps its own flag and can reappear
// together with that parent.
void hide(SceneObject& obj) {
  if (obj.active_in_hierarchy()) obj.set_active(false);
}

// A whole part, truncated toward zero, in decimal.
std::string whole_seconds(float seconds, int plus = 0) {
  // The extra is added after the cut: 8.4 with plus 1 becomes 8, then "9".
  return std::to_string(static_cast<long long>(std::trunc(seconds)) + plus);
}

// One control layout: where the steering control and the pedals go.
struct Control_Layout {
  bool wheel;
  bool left;
  // With wheel set only steering_wheel is read, otherwise only the two arrows, so each table row
  // leaves the unused ones empty.
  Vec2 steering_wheel, left_arrow, right_arrow, gas, brake, handbrake;
};

// "controller_wheel" and "Controller_Left"; positions relative to each
// control's anchor, which the scene layout sets.
constexpr Control_Layout Control_Layouts[] = {
    {true, true, {-1700, 232}, {}, {}, {2073, 117}, {1848, 113}, {1832, 389}},
    {true, false, {-270, 250}, {}, {}, {460, 110}, {240, 100}, {116, 380}},
    {false, true, {}, {183, 175}, {443, 175}, {2073, 117}, {1848, 113}, {1832, 389}},
    {false, false, {}, {1529, 175}, {1786, 175}, {460, 110}, {240, 100}, {116, 380}},
};

// The control must be present, since the reference is followed directly.
void place(const platform::Ref<SceneObject>& control, Vec2 at) { platform::UiRect::of(*control).set_anchored_position(at); }

}  // namespace

void Vexa_UIDashboardDisplay::fields(platform::FieldList<Vexa_UIDashboardDisplay>& f) {
  using H = Vexa_UIDashboardDisplay;
  f.add("SceneManager", &H::SceneManager);
  f.add("inputs", &H::inputs);
  f.add("displayType", &H::displayType);
  f.add("controllerButtons", &H::controllerButtons);
  f.add("gauges", &H::gauges);
  f.add("customizationMenu", &H::customizationMenu);
  f.add("Pause_Panel", &H::Pause_Panel);
  f.add("Settings_Panel", &H::Settings_Panel);
  f.add("RPMLabel", &H::RPMLabel);
  f.add("KMHLabel", &H::KMHLabel);
  f.add("GearLabel", &H::GearLabel);
  f.add("recordingLabel", &H::recordingLabel);
  f.add("Last_Timer_text", &H::Last_Timer_text);
  f.add("Timer", &H::Timer);
  f.add("ABS", &H::ABS);
  f.add("ESP", &H::ESP);
  f.add("Park", &H::Park);
  f.add("Headlights", &H::Headlights);
  f.add("leftIndicator", &H::leftIndicator);
  f.add("rightIndicator", &H::rightIndicator);
  f.add("heatIndicator", &H::heatIndicator);
  f.add("fuelIndicator", &H::fuelIndicator);
  f.add("rpmIndicator", &H::rpmIndicator);
  f.add("TurnDirection", &H::TurnDirection);
  f.add("Feedback_Image", &H::Feedback_Image);
  f.add("Tutorial_Arrow", &H::Tutorial_Arrow);
  f.add("Skip_Tutourial_Button", &H::Skip_Tutourial_Button);
  f.add("Change_Camera", &H::Change_Camera);
  f.add("Pause_Button", &H::Pause_Button);
  f.add("Garage_Button", &H::Garage_Button);
  f.add("Left", &H::Left);
  f.add("Right", &H::Right);
  f.add("Brake", &H::Brake);
  f.add("Gas", &H::Gas);
  f.add("Handbrake", &H::Handbrake);
  f.add("SteeringWheel", &H::SteeringWheel);
  f.add("Diamond_Feedback_UI", &H::Diamond_Feedback_UI);
  f.add("Time_Feedback_UI", &H::Time_Feedback_UI);
  f.add("Negative_Time_Feedback_UI", &H::Negative_Time_Feedback_UI);
  f.add("Turn_Feedback_Sound_Player", &H::Turn_Feedback_Sound_Player);
  f.add("Countdown_Tick_Sound", &H::Countdown_Tick_Sound);
  f.add("Hit_Flash", &H::Hit_Flash);
  f.add("Keys_Overlay", &H::Keys_Overlay);
  f.add("SecondAnimatorController_Assist", &H::SecondAnimatorController_Assist);
  f.add("mobileControllers", &H::mobileControllers);
  f.add("SecondAnimatorController", &H::SecondAnimatorController);
  f.add("current_level_bonus_time", &H::current_level_bonus_time);
  f.add("is_Timer_Started", &H::is_Timer_Started);
  f.add("remaining_time", &H::remaining_time);
  f.add("lvl_1_speed_feedback", &H::lvl_1_speed_feedback);
  f.add("lvl_2_speed_feedback", &H::lvl_2_speed_feedback);
  f.add("lvl_3_speed_feedback", &H::lvl_3_speed_feedback);
  f.op("Change_Direction_Sprite", static_cast<void (H::*)(int)>(&H::Change_Direction_Sprite));
  f.op("Throw_Turn_Feedback_Event", &H::Throw_Turn_Feedback_Event);
  f.op("Throw_Speed_Feedback_Event", &H::Throw_Speed_Feedback_Event);
  f.op("Throw_Diamond_Collect_Event", &H::Throw_Diamond_Collect_Event);
  f.op("Throw_Time_Collect_Event", &H::Throw_Time_Collect_Event);
  f.op("Throw_Negative_Time_Collect_Event", &H::Throw_Negative_Time_Collect_Event);
  f.op("Set_Controller_Pos", &H::Set_Controller_Pos);
  f.op("TUT_Point_D_Gear", &H::TUT_Point_D_Gear);
  f.op("TUT_Point_P_Gear", &H::TUT_Point_P_Gear);
  f.op("Pause_Button_Func", &H::Pause_Button_Func);
  f.op("Settings_Button_Func", &H::Settings_Button_Func);
  f.op("Garage_Button_Func", &H::Garage_Button_Func);
  f.op("Open_Garage_Scene", &H::Open_Garage_Scene);
  f.op("Load_Garage_Scene", &H::Load_Garage_Scene);
  f.op("CheckController", &H::CheckController);
  f.op("Toggle_Keys_Overlay", &H::Toggle_Keys_Overlay);
  f.op("Set_Colour_Assist", &H::Set_Colour_Assist);
}

// --- Creation and frames ------------------------------------------------------

void Vexa_UIDashboardDisplay::on_create() {
  SceneManager = scene().find_component<Vexa_SceneManager>();
  // Desktop keys work this HUD's controls, and a tilted device its steering.
  scene().system<Keyboard_Shortcuts>();
  scene().system<Tilt_Steering>();

  // Controls by name among the HUD's active buttons, in hierarchy order; the
  // package's driving buttons count as buttons too.
  const platform::Ref<Vexa_UIDashboardDisplay> self(this);
  std::vector<SceneObject*> controls;
  for (auto* c : object().get_components_in_children<platform::Component>()) {
    if (!dynamic_cast<platform::Button*>(c) && !dynamic_cast<platform::DrivingButton*>(c)) continue;
    if (controls.empty() || controls.back() != &c->object()) controls.push_back(&c->object());
  }
  for (SceneObject* obj : controls) {
    const std::string& name = obj->name();
    if (name == "Garage_Button") {
      if (auto* b = obj->get_component<platform::Button>())
        b->add_listener([self] {
          if (auto* hud = self.get()) hud->Open_Garage_Scene();
        });
    } else if (name == "Left") {
      Left = obj;
    } else if (name == "Right") {
      Right = obj;
    } else if (name == "Handbrake") {
      Handbrake = obj;
    } else if (name == "Brake") {
      Brake = obj;
    } else if (name == "Gas") {
      Gas = obj;
    } else if (name == "Pause_Button") {
      if (auto* b = obj->get_component<platform::Button>()) Pause_Button = b;
    }
  }
  SteeringWheel = scene().find("Steering Wheel");
  if (auto* player = scene().find("Turn_Feedback_Sound_Player"))
    Turn_Feedback_Sound_Player = player->get_component<platform::SoundSource>();

  // The pause panel's garage button, looked for once with the panel briefly
  // switched on; nothing is bound to it here.
  if (SceneObject* panel = Pause_Panel.get(); panel && !panel->active_self()) {
    panel->set_active(true);
    for (auto* b : panel->get_components_in_children<platform::Button>())
      if (b->object().name() == "Garage_Button") Garage_Button = b;
    panel->set_active(false);
  }

  inputs = get_component<platform::VehicleDashboard>();
  if (!inputs) {
    set_enabled(false);
    return;
  }
  if (platform::Text* timer = Timer.get()) {
    auto* animator = timer->object().get_component<platform::Animator>();
    if (!animator) animator = &timer->object().add_component<platform::Animator>();
    animator->set_enabled(false);
  }
}

void Vexa_UIDashboardDisplay::on_enable() {
  auto& vehicles = scene().system<platform::SceneVehicles>();
  // Zero means not subscribed. Testing it keeps a repeated enable from adding a second
  // subscription, whose number would replace the first and leave that one impossible to remove.
  if (controller_changed_subscription_ == 0) {
    const platform::Ref<Vexa_UIDashboardDisplay> self(this);
    controller_changed_subscription_ = vehicles.controller_changed.subscribe([self] {
      if (auto* hud = self.get()) hud->CheckController();
    });
  }
}

void Vexa_UIDashboardDisplay::on_disable() {
  if (controller_changed_subscription_ == 0) return;
  // Both the scene and its vehicle system may be absent at this point, so each is looked up and
  // checked. The number is cleared in either case, and the next enable subscribes afresh.
  if (auto* s = object().scene())
    if (auto* vehicles = s->find_system<platform::SceneVehicles>())
      vehicles->controller_changed.unsubscribe(controller_changed_subscription_);
  controller_changed_subscription_ = 0;
}

void Vexa_UIDashboardDisplay::on_first_frame() {
  CheckController();
  Set_Colour_Assist();
  const platform::Ref<Vexa_UIDashboardDisplay> self(this);
  if (platform::Button* pause = Pause_Button.get())
    pause->add_listener([self] {
      if (auto* hud = self.get()) hud->Pause_Button_Func();
    });
  if (SceneManager->is_Tutorial) {
    Timer->set_text("NA");
    if (auto* pause = Pause_Button.get()) pause->object().set_active(false);
    if (auto* camera = Change_Camera.get()) camera->object().set_active(false);
    Skip_Tutourial_Button->object().set_active(true);
    Skip_Tutourial_Button->add_listener([self] {
      if (auto* hud = self.get()) hud->Load_Garage_Scene();
    });
  } else {
    if (auto* skip = Skip_Tutourial_Button.get()) skip->object().set_active(false);
    if (auto* arrow = Tutorial_Arrow.get()) arrow->object().set_active(false);
  }
}

void Vexa_UIDashboardDisplay::on_frame() {
  Set_Display_Groups();
  if (!SceneManager->is_Tutorial) Run_Countdown();
  Fade_Hit_Flash();
}

void Vexa_UIDashboardDisplay::on_after_frame() { Show_Readouts(); }

// TopButtonsOnly and Off have the same effect here: both flags are false and all three groups are
// hidden. A group that is not set is skipped.
void Vexa_UIDashboardDisplay::Set_Display_Groups() {
  const bool full = displayType == DisplayType::Full;
  const bool customization = displayType == DisplayType::Customization;
  auto set = [](const platform::Ref<SceneObject>& group, bool shown) {
    if (SceneObject* g = group.get()) shown ? show(*g) : hide(*g);
  };
  set(controllerButtons, full);
  set(gauges, full);
  set(customizationMenu, customization);
}

void Vexa_UIDashboardDisplay::SetDisplayType(DisplayType type) { displayType = type; }

void Vexa_UIDashboardDisplay::set_display(platform::HudDisplay d) {
  VehicleHud::set_display(d);
  displayType = Display_Type_Of(d);
}

DisplayType Vexa_UIDashboardDisplay::Display_Type_Of(platform::HudDisplay d) {
  // A switch, not a cast: a value added to either enum fails to compile here
  // (-Wswitch) rather than showing the wrong groups.
  switch (d) {
    case platform::HudDisplay::full: return DisplayType::Full;
    case platform::HudDisplay::customization: return DisplayType::Customization;
    case platform::HudDisplay::top_buttons_only: return DisplayType::TopButtonsOnly;
    case platform::HudDisplay::off: return DisplayType::Off;
  }
  return DisplayType::Full;
}

// --- Countdown -----------------------------------------------------------------

int Vexa_UIDashboardDisplay::Get_Level_Bonus_Time() const {
  // Level 0 has a fixed limit of 99 seconds, and levels 1 to 5 ask TimeManager, which is needed
  // for them alone. A level such as 6 yields 0, which Run_Countdown takes as no limit.
  const Vexa_SceneManager& manager = *SceneManager;
  if (manager.Current_Level == 0) return 99;
  if (manager.Current_Level < 1 || manager.Current_Level > 5) return 0;
  return manager.TimeManager->Limit(manager.Current_Level, manager.selected_level_index);
}

void Vexa_UIDashboardDisplay::Run_Countdown() {
  const float dt = engine().time().dt;  // 0 while paused or lost
  platform::Text& timer = *Timer;
  if (!is_Timer_Started) {
    current_level_bonus_time = static_cast<float>(Get_Level_Bonus_Time());
    remaining_time = current_level_bonus_time - dt;
    timer.set_text(whole_seconds(remaining_time));
    Last_Timer_text = timer.text;
    if (auto* animator = timer.object().get_component<platform::Animator>())
      animator->set_controller(colour_assist_ && SecondAnimatorController_Assist ? SecondAnimatorController_Assist
                                                                                 : SecondAnimatorController);
    is_Timer_Started = true;
  }
  // A level without a limit, or one whose time has run out, counts no more.
  if (!(current_level_bonus_time > 0.0f)) return;
  remaining_time -= dt;
  // The whole seconds rounded up; time banners can take the remaining time
  // below zero on the last step, which still reads "1", never "-1".
  timer.set_text(whole_seconds(std::max(remaining_time, 0.0f), 1));
  if (remaining_time <= 0.0f) {
    current_level_bonus_time = 0.0f;
    SceneManager->in_Bonus_Time = false;
    platform::Trace::emit("countdown_end", {{"difficulty", SceneManager->Current_Level},
                                            {"index", SceneManager->selected_level_index}});
    SceneManager->Level_Loss();
  }
  if (remaining_time < Last_Seconds_From && timer.text != Last_Timer_text) {
    auto& animator = require(timer.object().get_component<platform::Animator>(), "animator on the Timer label");
    if (!animator.enabled()) animator.set_enabled(true);
    animator.play(Last_Seconds_State);
    Last_Timer_text = timer.text;
    if (remaining_time < Tick_From && remaining_time > 0.0f) Play_Game_Sound(engine(), Countdown_Tick_Sound.get());
  }
}

// --- Banners -------------------------------------------------------------------

void Vexa_UIDashboardDisplay::Change_Direction_Sprite(int direction_Type) {
  // The first call makes the picture visible; later ones find it shown and just swap the sprite.
  show(TurnDirection->object());
  TurnDirection->set_sprite(Direction_Sprite_Folder + std::to_string(direction_Type));
}

void Vexa_UIDashboardDisplay::Throw_Turn_Feedback_Event(int feedback_level) {
  // A level outside 1 to 3 keeps the current picture, as the check also guards the array index.
  // The banner and the sound still play.
  if (feedback_level >= 1 && feedback_level <= 3) Feedback_Image->set_sprite(Turn_Feedback_Sprites[feedback_level - 1]);
  Play_Feedback_Banner();
  if (auto* sound = Turn_Feedback_Sound_Player.get()) sound->play();
}

// The picture of a tier is set once per level; the banner plays, and a new
// clearing starts, on every call.
void Vexa_UIDashboardDisplay::Throw_Speed_Feedback_Event(int feedback_level) {
  // A tier that has had its turn falls through all three branches and leaves the current picture:
  // after tiers 1 and 2, another call with 1 plays the banner with the tier 2 picture.
  if (feedback_level == 1 && !lvl_1_speed_feedback) {
    Feedback_Image->set_sprite("Great_Speed_Feedback");
    lvl_1_speed_feedback = true;
  } else if (feedback_level == 2 && !lvl_2_speed_feedback) {
    Feedback_Image->set_sprite("Excellent_Speed_Feedback");
    lvl_2_speed_feedback = true;
  } else if (feedback_level == 3 && !lvl_3_speed_feedback) {
    Feedback_Image->set_sprite("Impressive_Speed_Feedback");
    lvl_3_speed_feedback = true;
  }
  Play_Feedback_Banner();
}

void Vexa_UIDashboardDisplay::Play_Feedback_Banner() {
  auto& animator = require(Feedback_Image->object().get_component<platform::Animator>(), "animator on Feedback_Image");
  // Set anew for each banner, because the clearing of an earlier one takes the controller away.
  animator.set_controller(platform::AnimationController::load(engine().resources(), Feedback_Controller));
  if (!animator.enabled()) animator.set_enabled(true);
  // The sequence gets its own Ref to the animator, so it can tell after the wait whether there is
  // still something to clear.
  start_sequence(Clear_Animator_Controller(Banner_Seconds, platform::Ref<platform::Animator>(animator)));
}

// Every pending clearing removes whatever controller the banner has when it
// ends, also one a later banner gave it.
platform::Sequence Vexa_UIDashboardDisplay::Clear_Animator_Controller(int delay_time,
                                                                      platform::Ref<platform::Animator> animator) {
  co_await platform::wait_seconds(static_cast<float>(delay_time));
  if (auto* a = animator.get()) a->clear_controller();
}

void Vexa_UIDashboardDisplay::Throw_Diamond_Collect_Event() {
  Copy_Banner(Diamond_Feedback_UI);
  // SHOW ME's demo pays nothing.
  if (!SceneManager->is_Demo) Save_Manager::Increase_Diamond(engine(), 1);
}

// Shows the banner only; the remaining time is not changed here, and the same goes for the
// negative one below.
void Vexa_UIDashboardDisplay::Throw_Time_Collect_Event() { Copy_Banner(Time_Feedback_UI); }

void Vexa_UIDashboardDisplay::Throw_Negative_Time_Collect_Event() { Copy_Banner(Negative_Time_Feedback_UI); }

void Vexa_UIDashboardDisplay::Throw_Collision_Feedback(float speed_kmh) {
  hit_flash_ = std::max(hit_flash_, std::clamp(speed_kmh / Hit_Flash_Full_Kmh, 0.35f, 1.0f));
  Fade_Hit_Flash();
}

// Real time: the flash fades also on a frame that stopped the clock.
void Vexa_UIDashboardDisplay::Toggle_Keys_Overlay() {
  if (SceneObject* overlay = Keys_Overlay.get()) overlay->set_active(!overlay->active_self());
}

void Vexa_UIDashboardDisplay::Set_Colour_Assist() {
  colour_assist_ = Player_Options::Colour_Assist(engine());
  for (auto* image : object().get_components_in_children<platform::Image>(true))
    image->set_sprite(Cue_Colours::Picture(image->sprite, colour_assist_));
  if (platform::Image* flash = Hit_Flash.get()) {
    const Color& warning = Cue_Colours::Of(colour_assist_).warning;
    flash->color = Color(warning.r, warning.g, warning.b, flash->color.a);
  }
  // A countdown already in its last seconds takes the new colours.
  if (platform::Text* timer = Timer.get(); timer && is_Timer_Started)
    if (auto* animator = timer->object().get_component<platform::Animator>())
      animator->set_controller(colour_assist_ && SecondAnimatorController_Assist ? SecondAnimatorController_Assist
                                                                                 : SecondAnimatorController);
}

void Vexa_UIDashboardDisplay::Fade_Hit_Flash() {
  platform::Image* flash = Hit_Flash.get();
  if (!flash) return;
  SceneObject& obj = flash->object();
  if (hit_flash_ <= 0.0f) {
    hide(obj);
    return;
  }
  show(obj);
  flash->color.a = Hit_Flash_Alpha * hit_flash_;
  hit_flash_ = std::max(0.0f, hit_flash_ - engine().time().real_dt / Hit_Flash_Seconds);
}

// A copy made at the origin with no rotation, moved under the HUD without
// changing its world placement; the banner's animation places and removes it.
void Vexa_UIDashboardDisplay::Copy_Banner(const std::string& template_path) {
  SceneObject& copy = engine().resources().instantiate(template_path, scene());
  for (auto* image : copy.get_components_in_children<platform::Image>(true))
    image->set_sprite(Cue_Colours::Picture(image->sprite, colour_assist_));
  copy.transform().set_position(platform::Vec3(0.0f));
  copy.transform().set_rotation(platform::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  copy.set_parent(&object(), true);
}

void Vexa_UIDashboardDisplay::TUT_Point_D_Gear() { Show_Tutorial_Arrow(TUT_Point_D_Controller); }

void Vexa_UIDashboardDisplay::TUT_Point_P_Gear() { Show_Tutorial_Arrow(TUT_Point_P_Controller); }

// Both tutorial arrows share one image and one animator, so a later call replaces the animation of
// the earlier one.
void Vexa_UIDashboardDisplay::Show_Tutorial_Arrow(const std::string& controller_path) {
  show(Tutorial_Arrow->object());
  require(Tutorial_Arrow->object().get_component<platform::Animator>(), "animator on Tutorial_Arrow")
      .set_controller(platform::AnimationController::load(engine().resources(), controller_path));
}

// --- Control layout ----------------------------------------------------------------

void Vexa_UIDashboardDisplay::Set_Controller_Pos() {
  auto& settings = platform::VehicleSettings::of(engine());
  // On other platforms both the input mode and the positions stay as they are.
  if (!settings.is_mobile()) return;
  auto& store = engine().store();
  // Only a stored 1 counts as yes; any other number selects the arrows here and the non-left row
  // below.
  const bool wheel = store.get_int(Save_Keys::controller_wheel) == 1;
  const bool left = store.get_int(Save_Keys::Controller_Left) == 1;
  // The input mode is set from the same stored choice as the positions, so the two cannot drift
  // apart.
  settings.mobile_input_mode = wheel ? platform::MobileInputMode::steering_wheel : platform::MobileInputMode::touch_buttons;
  for (const Control_Layout& l : Control_Layouts) {
    // The four rows hold each pair of flags once, so exactly one row is applied. With wheel 0 and
    // left 1 the third row matches: Left goes to (183, 175), Right to (443, 175) and Gas to (2073,
    // 117).
    if (l.wheel != wheel || l.left != left) continue;
    // Only the steering control in use is moved. The other keeps its place, and neither is shown
    // or hidden here.
    if (wheel) {
      place(SteeringWheel, l.steering_wheel);
    } else {
      place(Left, l.left_arrow);
      place(Right, l.right_arrow);
    }
    place(Gas, l.gas);
    place(Brake, l.brake);
    place(Handbrake, l.handbrake);
  }
}

void Vexa_UIDashboardDisplay::CheckController() {
  platform::Dropdown* chooser = mobileControllers.get();
  if (!chooser) return;
  switch (platform::VehicleSettings::of(engine()).controller_type) {
    case platform::ControllerType::mobile:
      // The dropdown can be used only while the mobile controller type is active; the other
      // built-in types lock it.
      chooser->set_interactable(true);
      break;
    case platform::ControllerType::keyboard:
    case platform::ControllerType::gamepad:
    case platform::ControllerType::trigger_gamepad:
    case platform::ControllerType::steering_wheel:
      chooser->set_interactable(false);
      break;
    // A custom controller leaves the dropdown in whatever state it had.
    case platform::ControllerType::custom:
      break;
  }
}

// --- Pause, settings, garage -------------------------------------------------------

void Vexa_UIDashboardDisplay::Pause_Button_Func() {
  Vexa_SceneManager& manager = *SceneManager;
  // The panel opened by the settings button runs beside the drive; its
  // resume button then closes it (as the settings button would) instead of
  // stopping the clock, and the settings button goes back to its place.
  SceneObject* panel = Settings_Panel.get();
  if (!manager.is_Paused && settings_opener_ && panel && panel->active_in_hierarchy()) {
    hide(*panel);
    if (gauges) settings_opener_->set_parent(gauges.get(), true);
    settings_opener_.reset();
    return;
  }
  const bool resume = manager.is_Paused;
  platform::Trace::emit("pause", {{"paused", !resume}});
  engine().set_time_scale(resume ? 1.0f : 0.0f);
  if (auto* listener = manager.activeListener.get()) listener->set_enabled(resume);
  manager.is_Paused = !resume;
  if (SceneObject* panel = Settings_Panel.get()) resume ? hide(*panel) : show(*panel);
  if (platform::Button* pause = Pause_Button.get()) {
    SceneObject* parent = resume ? gauges.get() : Settings_Panel.get();
    if (parent) pause->object().set_parent(parent, true);
  }
}

// Shows or hides the settings panel and takes the button just pressed along.
void Vexa_UIDashboardDisplay::Settings_Button_Func() {
  SceneObject& panel = *Settings_Panel;
  // The selected UI object is taken as the button just pressed. With nothing selected the panel
  // still toggles, but nothing is moved and the opener is not updated.
  SceneObject* pressed = scene().system<platform::UiEventSystem>().selected();
  // Read before the toggle, because it also decides the new parent and whether the opener is kept.
  const bool shown = panel.active_in_hierarchy();
  shown ? hide(panel) : show(panel);
  SceneObject* parent = shown ? gauges.get() : &panel;
  // An object cannot be put under itself or under one of its own descendants, as that would close
  // a loop in the hierarchy.
  if (pressed && parent && pressed != parent && !parent->is_descendant_of(*pressed)) {
    pressed->set_parent(parent, true);
    // Kept while the panel is open and dropped when it closes, so Pause_Button_Func does not act
    // on an old opener.
    settings_opener_.reset(shown ? nullptr : pressed);
  }
}

// Same action as Open_Garage_Scene, which is the one bound to the HUD's garage button in
// on_create; this one is registered by name in fields.
void Vexa_UIDashboardDisplay::Garage_Button_Func() { engine().load_scene("Garage"); }

void Vexa_UIDashboardDisplay::Open_Garage_Scene() { engine().load_scene("Garage"); }

void Vexa_UIDashboardDisplay::Load_Garage_Scene() {
  // Stored before the scene change is requested, so the garage can already read it.
  engine().store().set_int(Save_Keys::is_Tutorial_played_new, 1);
  engine().load_scene("Garage");
}

// --- Readouts ------------------------------------------------------------------------

void Vexa_UIDashboardDisplay::Show_Readouts() {
  if (!SceneManager->activePlayerVehicle) return;
  const platform::VehicleDashboard& d = *inputs;
  if (auto* label = RPMLabel.get()) label->set_text(std::to_string(std::lround(d.engine_rpm())));
  if (auto* label = KMHLabel.get()) {
    if (platform::VehicleSettings::of(engine()).units == platform::SpeedUnit::mph)
      label->set_text(std::to_string(std::lround(d.speed_kmh() * 0.62f)) + "\nMPH");
    else
      label->set_text(std::to_string(std::lround(d.speed_kmh())) + "\nKMH");
  }
  if (auto* label = GearLabel.get()) {
    if (d.neutral_gear() || d.changing_gear()) label->set_text("N");
    else if (d.direction() == 1) label->set_text(std::to_string(d.gear() + 1));
    else label->set_text("R");
  }
  if (auto* label = recordingLabel.get()) {
    const platform::VehicleController* car = d.vehicle();
    switch (car ? car->record_mode : platform::RecordMode::neutral) {
      case platform::RecordMode::record:
        label->set_enabled(true);
        label->set_text("Recording");
        label->color = Cue_Colours::Of(colour_assist_).warning;
        break;
      case platform::RecordMode::play:
        label->set_enabled(true);
        label->set_text("Playing");
        label->color = Cue_Colours::Of(colour_assist_).place_inside;
        break;
      case platform::RecordMode::neutral:
        label->set_enabled(false);
        label->set_text("");
        break;
    }
  }
  auto lamp = [](const platform::Ref<platform::Image>& image, bool lit, const Color& on, const Color& off) {
    if (auto* i = image.get()) i->color = lit ? on : off;
  };
  const Cue_Colours& cues = Cue_Colours::Of(colour_assist_);
  lamp(ABS, d.abs(), platform::colors::yellow, platform::colors::white);
  lamp(ESP, d.esp(), platform::colors::yellow, platform::colors::white);
  lamp(Park, d.handbrake(), cues.warning, platform::colors::white);
  lamp(Headlights, d.headlights(), cues.place_inside, platform::colors::white);
  lamp(heatIndicator, d.engine_heat() >= 100.0f, cues.warning, Lamp_Off);
  lamp(fuelIndicator, d.fuel() < 10.0f, cues.warning, Lamp_Off);
  lamp(rpmIndicator, d.engine_rpm() >= d.max_engine_rpm() - 500.0f, cues.warning, Lamp_Off);
  if (leftIndicator && rightIndicator) {
    const platform::IndicatorState s = d.indicator();
    auto colour = [](bool lit) {
      const float v = lit ? 1.0f : 0.5f;
      return Color(v, v / 2.0f, 0.0f, 1.0f);
    };
    leftIndicator->color = colour(s == platform::IndicatorState::left || s == platform::IndicatorState::all);
    rightIndicator->color = colour(s == platform::IndicatorState::right || s == platform::IndicatorState::all);
  }
}
