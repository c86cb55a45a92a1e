#include "platform/vehicle/DrivingButton.h"

#include <algorithm>

#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace platform {

CURBSIDE_COMPONENT_AS(platform::DrivingButton, "DrivingButton");

void DrivingButton::on_create() {
  if (!button) button = get_component<Button>();
  if (!slider) slider = get_component<Slider>();
}

void DrivingButton::on_disable() {
  fingers_.clear();
  value = 0.0f;
}

void DrivingButton::follow(const PointerEvent& e) {
  if (UiRect::of(object()).contains_screen_point(e.position)) fingers_.insert(e.pointer_id);
  else fingers_.erase(e.pointer_id);
}

void DrivingButton::update(float dt) {
  // A sensitivity of 3 reaches 1 after a third of a second; 0 or less jumps there at once.
  if (is_held()) value = sensitivity <= 0.0f ? 1.0f : std::min(1.0f, value + sensitivity * dt);
  else value = gravity <= 0.0f ? 0.0f : std::max(0.0f, value - gravity * dt);
}

}  // namespace platform
