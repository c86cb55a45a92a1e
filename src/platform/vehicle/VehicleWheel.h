#pragma once
// One wheel of a car, as its template describes it. The wheel's model
// object (a descendant of the car) stands where the wheel is at rest; the
// suspension hangs it from suspension_rest_length above that point.
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {

struct VehicleWheel {
  Ref<SceneObject> model;
  float radius = 0.33f;
  bool steer = false;      // turned by the steering
  bool power = false;      // driven by the engine
  bool handbrake = false;  // held by the handbrake

  static void fields(FieldList<VehicleWheel>& f) {
    f.add("model", &VehicleWheel::model);
    f.add("radius", &VehicleWheel::radius);
    f.add("steer", &VehicleWheel::steer);
    f.add("power", &VehicleWheel::power);
    f.add("handbrake", &VehicleWheel::handbrake);
  }
};

}  // namespace platform
