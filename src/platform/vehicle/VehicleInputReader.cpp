#include "platform/vehicle/VehicleInputReader.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/vehicle/DrivingButtons.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"

namespace platform {

VehicleInputs& VehicleInputReader::shared_inputs(Engine& engine) { return engine.service<VehicleInputs>(); }

VehicleInputs& VehicleInputReader::read(VehicleController& vehicle) {
  read_for(vehicle);
  return shared_inputs(vehicle.engine());
}

void VehicleInputReader::read_for(VehicleController& vehicle) {
  Engine& engine = vehicle.engine();
  switch (VehicleSettings::of(engine).controller_type) {
    case ControllerType::keyboard:
      take_device(vehicle, read_keyboard(engine.input()));
      break;
    case ControllerType::gamepad:
      take_device(vehicle, read_gamepad(engine.input(), false));
      break;
    case ControllerType::trigger_gamepad:
      take_device(vehicle, read_gamepad(engine.input(), true));
      break;
    case ControllerType::mobile:
      if (Scene* s = vehicle.object().scene())
        if (DrivingButtons* buttons = panel_.get(*s)) take_buttons(vehicle, buttons->read());
      break;
    case ControllerType::steering_wheel:
    case ControllerType::custom:
      break;
  }
}

void VehicleInputReader::take_device(VehicleController& vehicle, const VehicleInputs& device) {
  shared_inputs(vehicle.engine()) = device;
}

void VehicleInputReader::take_buttons(VehicleController& vehicle, const VehicleInputs& b) {
  VehicleInputs& in = shared_inputs(vehicle.engine());
  in.set_input(b.throttle, b.brake, b.steer, in.clutch, b.handbrake, b.boost);
}

VehicleInputs VehicleInputReader::read_keyboard(const Input& input) {
  VehicleInputs in;
  const float vertical = input.axis("Vertical");
  in.set_input(std::max(0.0f, vertical), std::max(0.0f, -vertical), input.axis("Horizontal"),
               input.key("C") ? 1.0f : 0.0f, input.key("Space") ? 1.0f : 0.0f, input.key("LeftShift") ? 1.0f : 0.0f);
  in.gear = input.key("E") ? 1 : input.key("Q") ? -1 : 0;
  return in;
}

VehicleInputs VehicleInputReader::read_gamepad(const Input& input, bool triggers) {
  VehicleInputs in;
  const float vertical = input.axis("Vertical");
  const float throttle = triggers ? std::max(0.0f, input.axis("Throttle")) : std::max(0.0f, vertical);
  const float brake = triggers ? std::max(0.0f, input.axis("Brake")) : std::max(0.0f, -vertical);
  in.set_input(throttle, brake, input.axis("Horizontal"), 0.0f, input.key("Gamepad_A") ? 1.0f : 0.0f,
               input.key("Gamepad_X") ? 1.0f : 0.0f);
  in.gear = input.key("Gamepad_RB") ? 1 : input.key("Gamepad_LB") ? -1 : 0;
  return in;
}

}  // namespace platform
