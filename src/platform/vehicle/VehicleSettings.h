#pragma once
// The vehicle package's settings, one record for the whole game
// ("Vehicles/Vehicle_Settings"): which controller drives the player's car,
// how the touch controls steer, and the speed unit. The launch option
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

enum class MobileInputMode { touch_buttons = 0, steering_wheel = 1 };

enum class SpeedUnit { kmh = 0, mph = 1 };

class VehicleSettings : public Record {
 public:
  static constexpr const char* resource_path = "Vehicles/Vehicle_Settings";

  ControllerType controller_type = ControllerType::mobile;
  MobileInputMode mobile_input_mode = MobileInputMode::touch_buttons;
  SpeedUnit units = SpeedUnit::kmh;

  static void fields(FieldList<VehicleSettings>& f) {
    f.add("controller_type", &VehicleSettings::controller_type);
    f.add("mobile_input_mode", &VehicleSettings::mobile_input_mode);
    f.add("units", &VehicleSettings::units);
  }

  // The engine's settings: the record at resource_path (defaults when it is
  // missing), with the launch option applied when first read.
  static VehicleSettings& of(Engine& engine);

  bool is_mobile() const { return controller_type == ControllerType::mobile; }

  // The controller type a --controller name stands for, or -1.
  static int controller_type_named(const std::string& name);
};

}  // namespace platform
