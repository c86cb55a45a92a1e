#include "platform/core/Math.h"

#include <cmath>

namespace platform {

Quat quat_from_euler_degrees(const Vec3& e) {
  const Vec3 r = glm::radians(e);
  const Quat yaw = glm::angleAxis(r.y, Vec3(0, 1, 0));
  const Quat pitch = glm::angleAxis(r.x, Vec3(1, 0, 0));
  const Quat roll = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return glm::normalize(yaw * pitch * roll);
}

Vec3 euler_degrees_from_quat(const Quat& qin) {
  // Inverse of yaw * pitch * roll (Y-X-Z intrinsic order).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qin));
  // m = Ry * Rx * Rz; m[col][row] in glm.
  const float sin_pitch = -m[2][1];
  float pitch, yaw, roll;
  if (std::abs(sin_pitch) < 0.99999f) {
    pitch = std::asin(sin_pitch);
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    pitch = sin_pitch > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0.0f;
  }
  Vec3 deg = glm::degrees(Vec3(pitch, yaw, roll));
  for (int i = 0; i < 3; ++i) {
    deg[i] = std::fmod(deg[i], 360.0f);
    if (deg[i] < 0) deg[i] += 360.0f;
    if (deg[i] >= 360.0f) deg[i] -= 360.0f;
  }
  return deg;
}

}  // namespace platform
