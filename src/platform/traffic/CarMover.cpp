#include "platform/traffic/CarMover.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace platform {

CURBSIDE_COMPONENT_AS(platform::CarMover, "CarMover");

void CarMover::move(float steering, float accel, float footbrake, float handbrake) {
  const float dt = Time::fixed_dt;
  steering = std::clamp(steering, -1.0f, 1.0f);
  accel = std::clamp(accel, 0.0f, 1.0f);
  const float brake = -std::clamp(footbrake, -1.0f, 0.0f);
  handbrake = std::clamp(handbrake, 0.0f, 1.0f);

  // Speed: the pedal in the direction of travel drives, the other brakes.
  float v = speed_;
  const float still = 0.1f;
  if (accel > 0.0f && v >= -still) v += acceleration * accel * dt;
  else if (accel > 0.0f) v = std::min(0.0f, v + brake_deceleration * accel * dt);
  if (brake > 0.0f && v > still) v = std::max(0.0f, v - brake_deceleration * brake * dt);
  else if (brake > 0.0f && accel <= 0.0f) v -= acceleration * brake * dt;
  if (handbrake > 0.0f) {
    const float dv = handbrake_deceleration * handbrake * dt;
    v = std::abs(v) <= dv ? 0.0f : v - std::copysign(dv, v);
  }
  if (accel <= 0.0f && brake <= 0.0f && handbrake <= 0.0f) {
    const float dv = coast_deceleration * dt;
    v = std::abs(v) <= dv ? 0.0f : v - std::copysign(dv, v);
  }
  speed_ = std::clamp(v, -reverse_speed / 3.6f, max_speed / 3.6f);

  const float target = steering * max_steer_angle;
  const float step = steer_speed * dt;
  steer_ += std::clamp(target - steer_, -step, step);

  // Bicycle model: the heading turns with speed and steering.
  Transform& t = transform();
  float yaw = yaw_degrees_from_quat(t.rotation());
  if (wheelbase > 0.0f) yaw += glm::degrees(speed_ * std::tan(glm::radians(steer_)) / wheelbase) * dt;
  const Quat rot = quat_from_euler_degrees({0.0f, yaw, 0.0f});
  t.set_rotation(rot);
  t.translate(rot * Vec3(0.0f, 0.0f, speed_ * dt));
}

}  // namespace platform
