#pragma once
// The player's car: the vehicle package's car plus what the game adds to it.
// The on-screen gear lever (Vexa_Gear) decides the driving direction and how
// the pedals act; P cuts all input and, with a green parking place, wins the
// level; entering R holds the handbrake until the car has slowed down; speed
// tiers go to the HUD's banner and the distance to the session manager; the
// mirror cameras draw into the shared mirror targets.
//
// The additions slot into the package's per-frame work: the input step reads
// through Vexa_InputManager (pedal swap) and takes the pedals by gear type;
// after the effects come Set_Gear_Type, the speed tier and the distance;
// after the launch factor the direction follows the gear type.
#include <vector>

#include "controls/Vexa_Gear.h"
#include "controls/Vexa_InputManager.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/VehicleController.h"

class Vexa_SceneManager;

class Vexa_CarControllerV3 : public platform::VehicleController {
 public:
  // The handbrake the reverse sequence holds: far above the usual 0..1, a
  // hard stop on every wheel.
  static constexpr float Reverse_Handbrake = 100.0f;
  static constexpr float Reverse_Handbrake_Until_Kmh = 5.0f;
  // A hit at this closing speed or more is felt: a trace line and a flash
  // on the HUD (no penalty), at most once in Hit_Quiet_Seconds.
  static constexpr float Hit_Kmh = 6.0f;
  static constexpr float Hit_Quiet_Seconds = 0.5f;
  // Milliseconds of the vibration a hit and a change of gear give.
  static constexpr int Hit_Haptic_Ms = 60;
  static constexpr int Gear_Haptic_Ms = 15;

  platform::Ref<Vexa_SceneManager> SceneManager;
  // Corners of the car, tested against a parking place's footprint.
  platform::Ref<platform::SceneObject> FL_Park_Check;
  platform::Ref<platform::SceneObject> FR_Park_Check;
  platform::Ref<platform::SceneObject> RL_Park_Check;
  platform::Ref<platform::SceneObject> RR_Park_Check;
  // Set when the handbrake sequence starts on entering R, cleared in D.
  bool is_reverse_gear = false;
  int Gear_Type = Vexa_Gear::Gear_P;  // 0 = D, 1 = P, 2 = R
  platform::Ref<Vexa_Gear> Gear_Object;
  bool is_Gear_Set = false;
  std::vector<platform::Ref<platform::Camera>> All_Cameras;

  static void fields(platform::FieldList<Vexa_CarControllerV3>& f);

  // Follows the lever; called from the car's per-frame work.
  void Set_Gear_Type();
  // Holds the handbrake on until the car is at 5 km/h or slower.
  platform::Sequence Apply_Handbrake();

  // The speed-banner tier of a speed: 1 for 100 < s < 120, 2 for
  // 120 < s < 140, 3 above 140, 0 (none) otherwise.
  static int Speed_Tier(float speed_kmh);

  void on_create() override;
  void on_first_frame() override;

  const platform::VehicleInputs& read_inputs() override;
  void take_pedals(const platform::VehicleInputs& in) override;
  void before_launch_step() override;
  void after_launch_step() override;
  void on_contact_begin(const platform::Contact& contact) override;
  // Metres between the front and rear axles, from the wheel models (2.6
  // when they cannot tell); the axles sit either side of the car's origin.
  float Wheelbase() const;

  // The car line of the trace shows the lever's gear type.
  int trace_gear() const override { return Gear_Type; }

 private:
  void Bind_Mirror_Cameras();
  Vexa_Gear* Find_Gear_Lever() const;

  Vexa_InputManager input_manager_;
  platform::VehicleInputs frame_inputs_;
  double last_hit_ = -1e9;  // game time of the last hit felt
};
