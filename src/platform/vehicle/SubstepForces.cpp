#include "platform/vehicle/SubstepForces.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletMath.h"
#include "platform/vehicle/VehicleController.h"

namespace platform {

namespace {
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void SubstepForces::apply(btRigidBody& body, float h, int grounded, const std::optional<Vec3>& gravity) {
  VehicleController& car = car_;
  const btMatrix3x3& basis = body.getWorldTransform().getBasis();
  const btVector3 forward = basis.getColumn(2);
  const btVector3 up = basis.getColumn(1);
  btVector3 v = body.getLinearVelocity();
  const float vf = static_cast<float>(v.dot(forward));
  const float speed = static_cast<float>(v.length());

  btVector3 impulse(0, 0, 0);
  if (grounded > 0) {
    // Tyres rolling and, with the throttle closed in gear, the engine braking.
    float coast = car.rolling_resistance;
    if (car.throttle_input < 0.01f && car.engine_running && !car.neutral_gear && car.direction != 0 && !car.changing_gear)
      coast += car.engine_braking * clamp01(car.engine_rpm / std::max(car.max_engine_rpm, 1.0f));
    impulse -= forward * (coast * std::clamp(vf / 0.5f, -1.0f, 1.0f) * h);
    impulse -= up * (car.downforce * vf * vf * h);
  }
  impulse -= v * (car.drag * speed * h);
  if (gravity) impulse += to_bt(*gravity) * (h / body.getInvMass());
  if (car.boosting() && grounded > 0) impulse += forward * (car.boost_force * car.boost_input * h);
  body.applyCentralImpulse(impulse);

  // Stability: damp a slide that the driver did not ask for.
  car.esp_active = false;
  if (car.use_esp && grounded >= 3 && speed > 8.0f) {
    const float lateral = static_cast<float>(body.getLinearVelocity().dot(basis.getColumn(0)));
    if (std::abs(lateral) > 0.25f * speed) {
      car.esp_active = true;
      btVector3 w = body.getAngularVelocity();
      const float yaw = static_cast<float>(w.dot(up));
      body.setAngularVelocity(w - up * (yaw * std::min(1.0f, 4.0f * h)));
    }
  }
}

}  // namespace platform
