#pragma once
// Reads the player's driving inputs into one record shared by everything the
// engine runs (kept between frames and scenes: a channel a reading leaves
// alone keeps last frame's value), by the settings' controller type:
//   keyboard        axes "Vertical" (gas up, brake down) and "Horizontal",
//                   "Space" handbrake, "LeftShift" boost, "E"/"Q" gear up/down
//                   (manual modes), "C" clutch;
//   gamepad         the same axes from the sticks, "Gamepad_A" handbrake,
//                   "Gamepad_X" boost, "Gamepad_RB"/"Gamepad_LB" gears;
//   trigger gamepad "Horizontal" steering, "Throttle" and "Brake" axes for the
//                   triggers, buttons as the gamepad;
//   mobile          the scene's on-screen driving buttons, when there are any;
//   steering-wheel device and custom: the record as its driver code left it.
// A game's reader derives from this one.
#include "platform/vehicle/VehicleInputs.h"

namespace platform {

class VehicleController;
class DrivingButtons;
class Engine;
class Input;

class VehicleInputReader {
 public:
  virtual ~VehicleInputReader() = default;

  // The shared record, filled for this car.
  virtual VehicleInputs& read(VehicleController& vehicle);

  static VehicleInputs& shared_inputs(Engine& engine);
  // -0.001 < value < 0.001, in double precision.
  static bool nearly_zero(double value) { return value > -0.001 && value < 0.001; }

 protected:
  void read_keyboard(VehicleInputs& in, const Input& input);
  void read_gamepad(VehicleInputs& in, const Input& input, bool triggers);
  void read_buttons(VehicleInputs& in, DrivingButtons& buttons);
};

}  // namespace platform
