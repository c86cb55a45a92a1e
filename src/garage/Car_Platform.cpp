/*
 * Spins the car of a selected platform about its local y axis once the selection has lasted
 * TimeToStartSpin seconds; the car is found by tag at creation.
 */
#include "garage/Car_Platform.h"

#include <functional>

#include "garage/Garage_Canvas.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"

CURBSIDE_COMPONENT(Car_Platform);

namespace {

// The platform object itself first, then its descendants depth first.
platform::SceneObject* first_tagged(platform::SceneObject& obj, const std::string& tag) {
  if (obj.compare_tag(tag)) return &obj;
  for (const auto& child : obj.children())
    if (auto* found = first_tagged(*child, tag)) return found;
  return nullptr;
}

}  // namespace

void Car_Platform::on_create() {
  Car.reset(first_tagged(object(), "Car"));
  GarageCanvas.reset(scene().find_component<Garage_Canvas>(true));
}

void Car_Platform::on_frame() {
  if (!is_Selected) {
    // Clearing the counter makes each new selection wait the full delay again.
    spin_start_Counter = 0.0f;
    spin_stopped = true;
    return;
  }
  const float dt = engine().time().dt;
  spin_start_Counter += dt;
  spin_stopped = spin_start_Counter < static_cast<float>(TimeToStartSpin);
  if (spin_stopped || !Car) return;
  // Multiplying by dt makes Spin_Speed a rate per second, whatever the frame rate.
  Car->transform().rotate_local({0.0f, Spin_Speed * dt, 0.0f});
}
