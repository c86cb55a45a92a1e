#pragma once
// What a ray cast into the physics world may hit, and what it hits. Rays
// themselves (and the ray from a camera through a screen point) come from
// the render module.
#include "platform/core/Math.h"
#include "platform/render/Camera.h"

namespace platform {

class Collider;
class RigidBody;
class SceneObject;

// What a query may hit.
struct QueryFilter {
  bool hit_triggers = true;
  const SceneObject* ignore = nullptr;  // colliders on this object, below it, or of its body
};

struct RayHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;         // valid until the end of the current frame
  RigidBody* body = nullptr;            // the body the collider moves with, if any
  const void* bullet_object = nullptr;  // the btCollisionObject hit
};

}  // namespace platform
