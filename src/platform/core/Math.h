#pragma once
// Vector types and the rotation convention.
//
// Axes: +x right, +y up, +z forward (a left-handed frame, as a driver sees
// the world); the renderer uses left-handed view and projection matrices.
// A positive yaw (rotation about +y) turns forward towards right.
// Euler angles are degrees (x pitch, y yaw, z roll), applied roll first, then
// pitch, then yaw: q = yaw * pitch * roll.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // r, g, b, a in 0..1

Quat quat_from_euler_degrees(const Vec3& euler);
Vec3 euler_degrees_from_quat(const Quat& q);  // each angle in [0, 360)
float yaw_degrees_from_quat(const Quat& q);   // the y of euler_degrees_from_quat, alone

}  // namespace platform
