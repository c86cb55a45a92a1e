#include "controls/Vexa_InputManager.h"

#include <glm/geometric.hpp>

#include "controls/Vexa_CarControllerV3.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/vehicle/DrivingButtons.h"
#include "platform/vehicle/VehicleSettings.h"

namespace {

platform::VehicleInputs to_package(const Vexa_Inputs& in) {
  platform::VehicleInputs out;
  out.set_input(in.throttleInput, in.brakeInput, in.steerInput, in.clutchInput, in.handbrakeInput, in.boostInput);
  out.gear = in.gearInput;
  return out;
}

void from_package(const platform::VehicleInputs& in, Vexa_Inputs& out) {
  out.SetInput(in.throttle, in.brake, in.steer, in.clutch, in.handbrake, in.boost);
  out.gearInput = in.gear;
}

}  // namespace

bool Vexa_InputManager::Nearly_Zero(double value) { return value > -0.001 && value < 0.001; }

Vexa_Inputs& Vexa_InputManager::GetInputs() {
  Vexa_CarControllerV3& car = *Current_Vehicle;
  Current_Vehicle_Gear_Type = car.Gear_Type;
  platform::Engine& engine = car.engine();
  Vexa_Inputs& in = Vexa_Inputs::Shared(engine);
  platform::VehicleInputs package = to_package(in);
  const platform::ControllerType type = platform::VehicleSettings::of(engine).controller_type;
  switch (type) {
    case platform::ControllerType::keyboard:
      read_keyboard(package, engine.input());
      from_package(package, in);
      break;
    case platform::ControllerType::gamepad:
    case platform::ControllerType::trigger_gamepad:
      read_gamepad(package, engine.input(), type == platform::ControllerType::trigger_gamepad);
      from_package(package, in);
      break;
    case platform::ControllerType::mobile:
      if (auto* buttons = car.scene().find_component<platform::DrivingButtons>()) {
        const bool moving = !Nearly_Zero(glm::length(car.velocity()));
        Swap_Pedals(in, buttons->read(), Current_Vehicle_Gear_Type, moving);
      }
      break;
    case platform::ControllerType::steering_wheel:
    case platform::ControllerType::custom:
      break;
  }
  return in;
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
