/*
 * Sums the changes in one finger's angle round the wheel's centre into a clamped wheel angle. The
 * first finger down owns the wheel until it lifts, and others are ignored. update turns the wheel
 * back only while no finger holds it.
 */
#include "platform/vehicle/SteeringWheelControl.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace platform {

CURBSIDE_COMPONENT_AS(platform::SteeringWheelControl, "SteeringWheelControl");

float SteeringWheelControl::finger_angle(Vec2 pixels) {
  const Vec2 d = pixels - UiRect::of(object()).screen_center();
  return glm::degrees(std::atan2(d.y, d.x));
}

void SteeringWheelControl::on_pointer_down(const PointerEvent& e) {
  if (finger_) return;
  finger_ = e.pointer_id;
  last_finger_angle_ = finger_angle(e.position);
}

void SteeringWheelControl::on_drag(const PointerEvent& e) {
  if (!finger_ || *finger_ != e.pointer_id) return;
  const float a = finger_angle(e.position);
  float delta = a - last_finger_angle_;
  // atan2 jumps at 180 degrees: from 179 to -179 the raw delta is -358, which becomes the true 2.
  if (delta > 180.0f) delta -= 360.0f;
  if (delta < -180.0f) delta += 360.0f;
  last_finger_angle_ = a;
  // Screen angles grow anticlockwise; the wheel's angle grows clockwise.
  angle = std::clamp(angle - delta, -max_angle, max_angle);
  show();
}

void SteeringWheelControl::on_pointer_up(const PointerEvent& e) {
  if (finger_ && *finger_ == e.pointer_id) finger_.reset();
}

void SteeringWheelControl::on_disable() {
  finger_.reset();
  angle = 0.0f;
  show();
}

void SteeringWheelControl::update(float dt) {
  if (finger_ || angle == 0.0f) return;
  const float step = return_speed * dt;
  // A rest smaller than one step goes straight to 0, so the wheel cannot swing past the middle and
  // back.
  angle = std::abs(angle) <= step ? 0.0f : angle - std::copysign(step, angle);
  show();
}

void SteeringWheelControl::show() { transform().set_local_euler_angles({0.0f, 0.0f, -angle}); }

}  // namespace platform
