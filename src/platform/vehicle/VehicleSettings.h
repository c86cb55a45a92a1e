#pragma once
// The vehicle package's settings, one record for the whole game
// ("Vehicles/Vehicle_Settings"): which controller drives the player's car,
// how the touch controls steer, how sharply the car answers the steering,
// and the speed unit. The launch option
// --controller picks the controller type when an engine first reads it.
#include <memory>

#include "platform/core/Fields.h"
#include "platform/core/Registry.h"

namespace platform {

class Engine;

enum class ControllerType {
  keyboard = 0,
  mobile = 1,
  gamepad = 2,          // sticks on the "Horizontal" and "Vertical" axes
  trigger_gamepad = 3,  // steering on "Horizontal", pedals on the "Throttle" and "Brake" axes
  steering_wheel = 4,   // a wheel device; its driver code fills the inputs
  custom = 5,           // game code fills the inputs
};

// How the touch controls steer: the two arrow buttons, the on-screen wheel,
// or the device's tilt (the panel's tilt_steer, which the game sets).
enum class MobileInputMode { touch_buttons = 0, steering_wheel = 1, tilt = 2 };

enum class SpeedUnit { kmh = 0, mph = 1 };

class VehicleSettings : public Record {
 public:
  static constexpr const char* resource_path = "Vehicles/Vehicle_Settings";

  ControllerType controller_type = ControllerType::mobile;
  MobileInputMode mobile_input_mode = MobileInputMode::touch_buttons;
  SpeedUnit units = SpeedUnit::kmh;
  // Every steering source (keys, gamepads, the touch controls, whatever a
  // game feeds in) goes through steer_response() with this sensitivity in
  // the car's input step.
  float steering_sensitivity = 1.0f;
  static constexpr float min_sensitivity = 0.5f;
  static constexpr float max_sensitivity = 2.0f;

  static void fields(FieldList<VehicleSettings>& f) {
    f.add("controller_type", &VehicleSettings::controller_type);
    f.add("mobile_input_mode", &VehicleSettings::mobile_input_mode);
    f.add("units", &VehicleSettings::units);
    f.add("steering_sensitivity", &VehicleSettings::steering_sensitivity);
  }

  // The steering the car takes for an input in -1..1: |steer| to the power
  // 1 / sensitivity, with the input's sign. Full lock stays full lock at
  // every sensitivity, so no setting makes a tight turn impossible; a
  // sensitivity above 1 turns more for a small input, below 1 less. A
  // sensitivity outside min..max is held to it.
  static float steer_response(float steer, float sensitivity);
  // The input that gives `response` (an autopilot that wants a steering
  // angle asks for this one).
  static float steer_for_response(float response, float sensitivity);

  // The engine's settings: the record at resource_path (defaults when it is
  // missing), with the launch option applied when first read.
  static VehicleSettings& of(Engine& engine);

  bool is_mobile() const { return controller_type == ControllerType::mobile; }

  // The controller type a --controller name stands for, or -1.
  static int controller_type_named(const std::string& name);
};

}  // namespace platform
