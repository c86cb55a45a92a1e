#pragma once
// An object's world position, rotation and (lossy) scale in one walk up the
// parent chain; the same values Transform::position(), rotation() and
// lossy_scale() give, for code that needs all three every step.
#include "platform/core/SceneObject.h"

namespace platform {

struct WorldPose {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 scale{1.0f};
  // A point given in the object's local space, in world space.
  Vec3 point(const Vec3& local) const { return position + rotation * (scale * local); }
};

inline WorldPose world_pose(const SceneObject& obj) {
  const Transform& t = obj.transform();
  WorldPose p{t.local_position(), t.local_rotation(), t.local_scale()};
  for (const SceneObject* a = obj.parent(); a; a = a->parent()) {
    const Transform& at = a->transform();
    p.position = at.local_position() + at.local_rotation() * (at.local_scale() * p.position);
    p.rotation = at.local_rotation() * p.rotation;
    p.scale = at.local_scale() * p.scale;
  }
  p.rotation = glm::normalize(p.rotation);
  return p;
}

}  // namespace platform
