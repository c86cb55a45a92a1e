#include "controls/Vexa_CarControllerV3.h"

#include <algorithm>
#include <cmath>

#include "controls/Mirror_SO_Base_Class.h"
#include "controls/Vexa_UIDashboardDisplay.h"
#include "persistence/Player_Options.h"
#include "platform/core/Engine.h"
#include "platform/core/Fault.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/resources/Resources.h"
#include "session/Vexa_Park_Place.h"
#include "session/Vexa_SceneManager.h"

CURBSIDE_COMPONENT(Vexa_CarControllerV3);

namespace {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

void Vexa_CarControllerV3::fields(platform::FieldList<Vexa_CarControllerV3>& f) {
  VehicleController::fields(f);
  f.add("SceneManager", &Vexa_CarControllerV3::SceneManager);
  f.add("FL_Park_Check", &Vexa_CarControllerV3::FL_Park_Check);
  f.add("FR_Park_Check", &Vexa_CarControllerV3::FR_Park_Check);
  f.add("RL_Park_Check", &Vexa_CarControllerV3::RL_Park_Check);
  f.add("RR_Park_Check", &Vexa_CarControllerV3::RR_Park_Check);
  f.add("is_reverse_gear", &Vexa_CarControllerV3::is_reverse_gear);
  f.add("Gear_Type", &Vexa_CarControllerV3::Gear_Type);
  f.add("Gear_Object", &Vexa_CarControllerV3::Gear_Object);
  f.add("is_Gear_Set", &Vexa_CarControllerV3::is_Gear_Set);
  f.add("All_Cameras", &Vexa_CarControllerV3::All_Cameras);
  f.op("Set_Gear_Type", &Vexa_CarControllerV3::Set_Gear_Type);
}

int Vexa_CarControllerV3::Speed_Tier(float s) {
  if (s > 100.0f && s < 120.0f) return 1;
  if (s > 120.0f && s < 140.0f) return 2;
  if (s > 140.0f) return 3;
  return 0;
}

// --- Creation and first frame -------------------------------------------------

void Vexa_CarControllerV3::on_create() {
  // The lever sets the direction; the package's own switch to reverse (brake
  // held at a standstill) would fight it.
  auto_reverse = false;
  SceneManager = scene().find_component<Vexa_SceneManager>();
  All_Cameras.clear();
  for (auto* camera : object().get_components_in_children<platform::Camera>(true)) All_Cameras.emplace_back(camera);
  platform::guarded("Vexa_CarControllerV3: mirror cameras", [&] { Bind_Mirror_Cameras(); });
  VehicleController::on_create();
}

void Vexa_CarControllerV3::Bind_Mirror_Cameras() {
  auto mirrors = engine().resources().record<Mirror_SO_Base_Class>(Mirror_SO_Base_Class::Resource_Path);
  for (const auto& ref : All_Cameras) {
    platform::Camera* camera = ref.get();
    if (!camera) continue;
    const std::string& name = camera->object().name();
    if (name == "Rear_Camera") camera->target_texture = mirrors->Rear_Texture;
    else if (name == "Left_Camera") camera->target_texture = mirrors->Left_Texture;
    else if (name == "Right_Camera") camera->target_texture = mirrors->Right_Texture;
  }
}

Vexa_Gear* Vexa_CarControllerV3::Find_Gear_Lever() const {
  platform::SceneObject* canvas = SceneManager ? SceneManager->Canvas.get() : nullptr;
  return canvas ? canvas->get_component_in_children<Vexa_Gear>(true) : nullptr;
}

// The tutorial starts in R, every other drive in D.
void Vexa_CarControllerV3::on_first_frame() {
  Gear_Object = Find_Gear_Lever();
  is_Gear_Set = Gear_Object.valid();
  if (!is_Gear_Set) return;
  Vexa_Gear& lever = *Gear_Object;
  const float start = SceneManager->is_Tutorial ? lever.R_Gear_Position : lever.D_Gear_Position;
  lever.Change_Gear_By_Click(start);
  Gear_Type = lever.Get_Current_Gear(start);
  platform::Trace::emit("gear", {{"gear", Gear_Type}, {"from", Vexa_Gear::Gear_P}});
}

float Vexa_CarControllerV3::Wheelbase() const {
  float zmin = 1e9f, zmax = -1e9f;
  for (const auto& w : wheels)
    if (w.model) {
      const float z = transform().inverse_transform_point(w.model->transform().position()).z;
      zmin = std::min(zmin, z);
      zmax = std::max(zmax, z);
    }
  return zmax > zmin ? zmax - zmin : 2.6f;
}

// --- Input step ----------------------------------------------------------------

const platform::VehicleInputs& Vexa_CarControllerV3::read_inputs() {
  input_manager_.Current_Vehicle = this;
  const Vexa_Inputs& in = input_manager_.GetInputs();
  frame_inputs_.set_input(in.throttleInput, in.brakeInput, in.steerInput, in.clutchInput, in.handbrakeInput,
                          in.boostInput);
  frame_inputs_.gear = in.gearInput;
  return frame_inputs_;
}

// Automatic mode swaps the pedals while the direction is not forward; the
// other modes take the throttle by gear type, none in P.
void Vexa_CarControllerV3::take_pedals(const platform::VehicleInputs& in) {
  const float t = clamp01(in.throttle);
  const float b = clamp01(in.brake);
  if (gear_mode == platform::GearMode::automatic) {
    throttle_input = (changing_gear || cut_gas) ? 0.0f : (direction == 1 ? t : b);
    brake_input = cut_gas ? 0.0f : (direction == 1 ? b : t);
    return;
  }
  if (changing_gear || cut_gas) throttle_input = 0.0f;
  else if (Gear_Type == Vexa_Gear::Gear_D || Gear_Type == Vexa_Gear::Gear_R) throttle_input = t;
  else if (Gear_Type == Vexa_Gear::Gear_P) throttle_input = 0.0f;
  brake_input = b;
}

// --- The game's per-frame steps --------------------------------------------------

// A car outside the driving scene (a garage model) has no session manager
// and none of the drive's steps.
void Vexa_CarControllerV3::before_launch_step() {
  if (!SceneManager) return;
  platform::guarded("Vexa_CarControllerV3.Set_Gear_Type", [&] { Set_Gear_Type(); });
  const float s = speed_kmh();
  if (const int tier = Speed_Tier(s); tier != 0)
    platform::guarded("Vexa_CarControllerV3: speed banner", [&] {
      SceneManager->activePlayerCanvas->Throw_Speed_Feedback_Event(tier);
    });
  // Once per frame, not scaled by the frame time, and only while game time
  // runs: a paused or lost drive keeps its last speed but covers no ground.
  if (engine().time().dt > 0.0f) SceneManager->Traveled_Distance += s / 100.0f;
}

// The package sounds the crash; the game adds the flash and the trace line.
void Vexa_CarControllerV3::on_contact_begin(const platform::Contact& contact) {
  VehicleController::on_contact_begin(contact);
  const float kmh = contact.relative_speed * 3.6f;
  const double now = engine().time().scene_time;
  if (!SceneManager || kmh < Hit_Kmh || now - last_hit_ < Hit_Quiet_Seconds) return;
  last_hit_ = now;
  platform::Trace::emit("collision", {{"speed", std::round(kmh * 10.0f) / 10.0f},
                                      {"with", contact.other ? contact.other->object().name() : std::string()}});
  Player_Options::Feel(engine(), "collision", Hit_Haptic_Ms);
  platform::guarded("Vexa_CarControllerV3: hit feedback",
                    [&] { SceneManager->activePlayerCanvas->Throw_Collision_Feedback(kmh); });
}

void Vexa_CarControllerV3::after_launch_step() {
  if (Gear_Type == Vexa_Gear::Gear_D) direction = 1;
  else if (Gear_Type == Vexa_Gear::Gear_R) direction = -1;
}

void Vexa_CarControllerV3::Set_Gear_Type() {
  Vexa_SceneManager& manager = *SceneManager;
  if (Vexa_Gear* lever = is_Gear_Set ? Gear_Object.get() : nullptr) {
    const int g = lever->Current_Gear;
    if (g != Gear_Type) {
      manager.is_Checked_Park = false;
      platform::Trace::emit("gear", {{"gear", g}, {"from", Gear_Type}});
      Player_Options::Feel(engine(), "gear", Gear_Haptic_Ms);
    }
    if (g == Vexa_Gear::Gear_R && !is_reverse_gear) {
      is_reverse_gear = true;
      start_sequence(Apply_Handbrake());
    }
    if (g == Vexa_Gear::Gear_D) is_reverse_gear = false;
    Gear_Type = g;
    if (g == Vexa_Gear::Gear_P) {
      Vexa_Park_Place* place = manager.Active_Park_Place.get();
      if (place && place->Is_Green()) manager.Park();
    }
  } else {
    // The lever was missing, or has gone: look again, and start from the
    // drive's first gear once it is there.
    Gear_Object = Find_Gear_Lever();
    is_Gear_Set = Gear_Object.valid();
    if (is_Gear_Set) Gear_Type = manager.is_Tutorial ? Vexa_Gear::Gear_R : Vexa_Gear::Gear_D;
  }

  // The tutorial starts in R with the arrow pointing at D; it goes once the
  // lever is in D, until the car reaches the parking place.
  if (manager.is_Tutorial && Gear_Type == Vexa_Gear::Gear_D) {
    Vexa_Park_Place* place = manager.Active_Park_Place.get();
    if (place && !place->is_Entered_Any)
      if (auto* hud = manager.activePlayerCanvas.get())
        if (auto* arrow = hud->Tutorial_Arrow.get()) arrow->object().set_active(false);
  }
}

// Its first step runs at once; later steps run after each frame's per-frame
// work, so every physics step of the next frame sees the hard handbrake. The
// next input step puts the player's value back first.
platform::Sequence Vexa_CarControllerV3::Apply_Handbrake() {
  while (speed_kmh() > Reverse_Handbrake_Until_Kmh) {
    handbrake_input = Reverse_Handbrake;
    co_await platform::next_frame();
  }
}
