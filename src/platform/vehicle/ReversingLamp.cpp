/*
 * Copies the car's direction into the light's enabled state each frame, so neutral (0) leaves it
 * off.
 */
#include "platform/vehicle/ReversingLamp.h"

#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Light.h"
#include "platform/vehicle/VehicleController.h"

namespace platform {

CURBSIDE_COMPONENT(ReversingLamp);

void ReversingLamp::on_first_frame() {
  // Looked up once; with no car found the light stays off.
  car_ = object().get_component_in_parent<VehicleController>();
  on_frame();
}

void ReversingLamp::on_frame() {
  Light& light = require(get_component<Light>(), "light of the reversing lamp on " + object().name());
  light.set_enabled(car_ && car_->direction < 0);
}

}  // namespace platform
