/*
 * Turns the chosen controller's state into the throttle, brake, steering and other channels of one
 * record per engine. read() picks a source by controller type, and the helpers overwrite the
 * record in place, so whatever a helper skips carries over to the next call.
 */
#include "platform/vehicle/VehicleInputReader.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/vehicle/DrivingButtons.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"

namespace platform {

VehicleInputs& VehicleInputReader::shared_inputs(Engine& engine) { return engine.service<VehicleInputs>(); }

VehicleInputs& VehicleInputReader::read(VehicleController& vehicle) {
  Engine& engine = vehicle.engine();
  VehicleInputs& in = shared_inputs(engine);
  switch (VehicleSettings::of(engine).controller_type) {
    case ControllerType::keyboard:
      read_keyboard(in, engine.input());
      break;
    case ControllerType::gamepad:
      read_gamepad(in, engine.input(), false);
      break;
    case ControllerType::trigger_gamepad:
      read_gamepad(in, engine.input(), true);
      break;
    case ControllerType::mobile:
      // Without a scene or buttons the record keeps its previous values.
      if (Scene* s = vehicle.object().scene())
        if (auto* buttons = s->find_component<DrivingButtons>()) read_buttons(in, *buttons);
      break;
    case ControllerType::steering_wheel:
    case ControllerType::custom:
      break;
  }
  return in;
}

void VehicleInputReader::read_keyboard(VehicleInputs& in, const Input& input) {
  // One axis serves both pedals: -0.4 gives throttle 0 and brake 0.4, so the two are never pressed
  // together.
  const float vertical = input.axis("Vertical");
  in.set_input(std::max(0.0f, vertical), std::max(0.0f, -vertical), input.axis("Horizontal"),
               input.key("C") ? 1.0f : 0.0f, input.key("Space") ? 1.0f : 0.0f, input.key("LeftShift") ? 1.0f : 0.0f);
  // set_input has no gear parameter, so the shift request is written separately; E wins when Q is
  // held too.
  in.gear = input.key("E") ? 1 : input.key("Q") ? -1 : 0;
}

void VehicleInputReader::read_gamepad(VehicleInputs& in, const Input& input, bool triggers) {
  const float vertical = input.axis("Vertical");
  // Separate trigger axes allow throttle and brake at once, unlike the split stick.
  const float throttle = triggers ? std::max(0.0f, input.axis("Throttle")) : std::max(0.0f, vertical);
  const float brake = triggers ? std::max(0.0f, input.axis("Brake")) : std::max(0.0f, -vertical);
  in.set_input(throttle, brake, input.axis("Horizontal"), 0.0f, input.key("Gamepad_A") ? 1.0f : 0.0f,
               input.key("Gamepad_X") ? 1.0f : 0.0f);
  in.gear = input.key("Gamepad_RB") ? 1 : input.key("Gamepad_LB") ? -1 : 0;
}

void VehicleInputReader::read_buttons(VehicleInputs& in, DrivingButtons& buttons) {
  const VehicleInputs& b = buttons.read();
  // Passing in.clutch back keeps the clutch unchanged; gear is left alone as well.
  in.set_input(b.throttle, b.brake, b.steer, in.clutch, b.handbrake, b.boost);
}

}  // namespace platform
