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
// A game's reader derives from this one and says where a reading goes
// (take_device, take_buttons); the choice by controller type stays here.
// The on-screen panel is found once and followed by a handle.
#include "platform/core/SceneLookup.h"
#include "platform/vehicle/VehicleInputs.h"

namespace platform {

class DrivingButtons;
class VehicleController;
class Engine;
class Input;

class VehicleInputReader {
 public:
  virtual ~VehicleInputReader() = default;

  // The shared record, filled for this car.
  VehicleInputs& read(VehicleController& vehicle);

  static VehicleInputs& shared_inputs(Engine& engine);
  // -0.001 < value < 0.001, in double precision.
  static bool nearly_zero(double value) { return value > -0.001 && value < 0.001; }

 protected:
  // One reading for the car by the controller type: the keyboard's or a
  // gamepad's values to take_device, the on-screen panel's to take_buttons.
  void read_for(VehicleController& vehicle);
  // Where a reading goes. Here: the shared record, the device's every
  // channel, the panel's all but the clutch.
  virtual void take_device(VehicleController& vehicle, const VehicleInputs& device);
  virtual void take_buttons(VehicleController& vehicle, const VehicleInputs& buttons);

  // What the keyboard and gamepads give this frame; every channel is set.
  static VehicleInputs read_keyboard(const Input& input);
  static VehicleInputs read_gamepad(const Input& input, bool triggers);

 private:
  SceneLookup<DrivingButtons> panel_;
};

}  // namespace platform
