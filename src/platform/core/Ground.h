#pragma once
// The ground plane as the drive's planners see it: a position or direction
// seen from above (x, z) as a Vec2, and the turns between directions there.
// Yaw turns +z toward +x, so the right of a direction is clockwise from it.
#include <cmath>

#include "platform/core/Math.h"

namespace platform {

inline Vec2 on_ground(const Vec3& v) { return {v.x, v.z}; }

// The direction of v; +z for a vector too short to have one.
inline Vec2 unit_or_forward(Vec2 v) {
  const float l = glm::length(v);
  return l > 1e-6f ? v / l : Vec2(0.0f, 1.0f);
}

inline Vec2 right_of(Vec2 d) { return {d.y, -d.x}; }

inline float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Signed angle in radians from direction a to direction b, positive
// clockwise (to the right).
inline float angle_to(Vec2 a, Vec2 b) { return std::atan2(-cross(a, b), glm::dot(a, b)); }

}  // namespace platform
