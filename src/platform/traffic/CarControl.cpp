/*
 * Reads two input axes each physics step and passes the vertical one as both throttle and brake,
 * relying on move() to split it by sign.
 */
#include "platform/traffic/CarControl.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

namespace platform {

CURBSIDE_COMPONENT_AS(platform::CarControl, "CarControl");

void CarControl::on_create() { mover = get_component<CarMover>(); }

void CarControl::on_physics_step() {
  const Input& input = engine().input();
  const float h = input.axis("Horizontal");
  const float v = input.axis("Vertical");
  mover->move(h, v, v, 0.0f);
}

}  // namespace platform
