#pragma once
// Ray casts into a PhysicsWorld, tested exactly against each box a ray may
// meet (slabs in the box's frame): Bullet's own iterative ray tests lose
// precision on long boxes such as roads. The broadphase names the
// candidates; the world builds what is pending before it asks.
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "platform/physics/Ray.h"

class btBroadphaseInterface;
class btCollisionObject;

namespace platform {

class RayQueries {
 public:
  explicit RayQueries(btBroadphaseInterface& broadphase) : broadphase_(broadphase) {}

  // The nearest collider along the ray; no limit means the whole world.
  std::optional<RayHit> ray_cast(const Ray& ray, float max_distance = std::numeric_limits<float>::infinity(),
                                 const QueryFilter& filter = {}) const;
  // The nearest hit of several rays of the same length (a car's look-ahead).
  std::optional<RayHit> nearest_ray_hit(std::span<const Ray> rays, float length, const QueryFilter& filter = {}) const;

 private:
  std::optional<RayHit> hit_of(const Vec3& origin, const Vec3& dir, float length, const btCollisionObject* object,
                               float fraction, const Vec3& normal, int child) const;
  float world_extent() const;

  btBroadphaseInterface& broadphase_;
  // The candidates of the last query, kept so a query makes no allocation.
  mutable std::vector<const btCollisionObject*> candidates_;
};

}  // namespace platform
