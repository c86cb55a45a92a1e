#pragma once
// The forces Bullet's raycast vehicle lacks, added to a car's chassis in
// every substep: the tyres rolling, the engine braking with the throttle
// closed in gear, air drag, downforce, boost, gravity (the car applies its
// own, in the same place as the suspension's push, so that a car standing on
// its wheels reads no velocity), and stability control damping a slide the
// driver did not ask for. VehicleController owns one.
#include <optional>

#include "platform/core/Math.h"

class btRigidBody;

namespace platform {

class VehicleController;

class SubstepForces {
 public:
  explicit SubstepForces(VehicleController& car) : car_(car) {}

  // One substep of h seconds with `grounded` wheels on the ground; `gravity`
  // when the car applies its own.
  void apply(btRigidBody& body, float h, int grounded, const std::optional<Vec3>& gravity);

 private:
  VehicleController& car_;
};

}  // namespace platform
