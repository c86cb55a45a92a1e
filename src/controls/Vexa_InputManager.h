#pragma once
// Reads the player's inputs for one car into the shared inputs record. With
// the mobile controller type the on-screen pedals act by the lever's gear
// type: P gives nothing, R swaps gas and brake, and a brake pedal pressed
// while the car stands still is not passed on.
#include "controls/Vexa_Inputs.h"
#include "platform/core/Ref.h"

class Vexa_CarControllerV3;

class Vexa_InputManager {
 public:
  platform::Ref<Vexa_CarControllerV3> Current_Vehicle;
  int Current_Vehicle_Gear_Type = 0;

  // The shared record, filled for Current_Vehicle.
  Vexa_Inputs& GetInputs();
  // -0.001 < value < 0.001, compared in double precision.
  static bool Nearly_Zero(double value);
};
