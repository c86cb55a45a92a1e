#include "platform/core/Math.h"

#include <cmath>

#include <glm/gtx/euler_angles.hpp>

namespace platform {

Quat quat_from_euler_degrees(const Vec3& e) {
  const Vec3 r = glm::radians(e);
  const Quat yaw = glm::angleAxis(r.y, Vec3(0, 1, 0));
  const Quat pitch = glm::angleAxis(r.x, Vec3(1, 0, 0));
  const Quat roll = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return glm::normalize(yaw * pitch * roll);
}

namespace {
float wrap_degrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  return d;
}
}  // namespace

Vec3 euler_degrees_from_quat(const Quat& q) {
  // yaw * pitch * roll is glm's Y-X-Z order: the first angle turns about y,
  // the second about x, the third about z.
  float yaw = 0.0f, pitch = 0.0f, roll = 0.0f;
  glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), yaw, pitch, roll);
  const Vec3 deg = glm::degrees(Vec3(pitch, yaw, roll));
  return {wrap_degrees(deg.x), wrap_degrees(deg.y), wrap_degrees(deg.z)};
}

float yaw_degrees_from_quat(const Quat& q) {
  // The first angle glm::extractEulerAngleYXZ takes from the same matrix.
  const Mat4 m = glm::mat4_cast(glm::normalize(q));
  return wrap_degrees(glm::degrees(std::atan2(m[2][0], m[2][2])));
}

}  // namespace platform
