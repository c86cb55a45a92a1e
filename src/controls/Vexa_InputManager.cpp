#include "controls/Vexa_InputManager.h"

#include <glm/geometric.hpp>

#include "controls/Vexa_CarControllerV3.h"
#include "platform/core/Engine.h"

Vexa_Inputs& Vexa_InputManager::GetInputs() {
  Vexa_CarControllerV3& car = *Current_Vehicle;
  Current_Vehicle_Gear_Type = car.Gear_Type;
  read_for(car);
  return Vexa_Inputs::Shared(car.engine());
}

void Vexa_InputManager::take_device(platform::VehicleController& vehicle, const platform::VehicleInputs& device) {
  Vexa_Inputs& in = Vexa_Inputs::Shared(vehicle.engine());
  in.SetInput(device.throttle, device.brake, device.steer, device.clutch, device.handbrake, device.boost);
  in.gearInput = device.gear;
}

void Vexa_InputManager::take_buttons(platform::VehicleController& vehicle, const platform::VehicleInputs& buttons) {
  const bool moving = !Nearly_Zero(glm::length(vehicle.velocity()));
  Swap_Pedals(Vexa_Inputs::Shared(vehicle.engine()), buttons, Current_Vehicle_Gear_Type, moving);
}

// The pedal that brakes is passed on only while the car moves, so holding it
// at a standstill changes nothing. Pressing the pedal that drives releases a
// brake the record still holds from the moment the car stopped: otherwise a
// car braked to a standstill could never drive off again (braking wins over
// the engine).
void Vexa_InputManager::Swap_Pedals(Vexa_Inputs& in, const platform::VehicleInputs& b, int gear_type, bool moving) {
  switch (gear_type) {
    case 1:  // P
      in.SetInput(0.0f, 0.0f, 0.0f, 0.0f);
      in.boostInput = 0.0f;
      return;
    case 2:  // R: the gas pedal drives backwards through the brake channel
      if (moving) in.throttleInput = b.brake;
      else if (b.throttle > 0.0f) in.throttleInput = 0.0f;
      in.brakeInput = b.throttle;
      break;
    default:  // D
      in.throttleInput = b.throttle;
      if (moving) in.brakeInput = b.brake;
      else if (b.throttle > 0.0f) in.brakeInput = 0.0f;
      break;
  }
  in.steerInput = b.steer;
  in.clutchInput = b.clutch;
  in.handbrakeInput = b.handbrake;
  in.boostInput = b.boost;
}
