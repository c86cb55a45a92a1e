#pragma once
// Reads the player's inputs for one car into the shared inputs record. The
// keyboard and gamepads read as the vehicle package defines; with the mobile
// controller type the on-screen pedals act by the lever's gear type: P gives
// nothing, R swaps gas and brake, and the pedal that brakes is passed on only
// while the car moves. The package's reader chooses by controller type; this
// one says where its readings go.
#include "controls/Vexa_Inputs.h"
#include "platform/core/Ref.h"
#include "platform/vehicle/VehicleInputReader.h"

class Vexa_CarControllerV3;

class Vexa_InputManager : public platform::VehicleInputReader {
 public:
  platform::Ref<Vexa_CarControllerV3> Current_Vehicle;
  int Current_Vehicle_Gear_Type = 0;

  // The shared record, filled for Current_Vehicle.
  Vexa_Inputs& GetInputs();
  // -0.001 < value < 0.001, compared in double precision.
  static bool Nearly_Zero(double value) { return nearly_zero(value); }

  // The pedal swap: the on-screen panel's own record into the shared one.
  static void Swap_Pedals(Vexa_Inputs& in, const platform::VehicleInputs& buttons, int gear_type, bool moving);

 protected:
  void take_device(platform::VehicleController& vehicle, const platform::VehicleInputs& device) override;
  void take_buttons(platform::VehicleController& vehicle, const platform::VehicleInputs& buttons) override;
};
