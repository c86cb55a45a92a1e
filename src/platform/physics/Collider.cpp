#include "platform/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WorldPose.h"

namespace platform {

CURBSIDE_COMPONENT_AS(platform::Collider, "Collider");

Collider* PhysicsProxy::collider_of(const btCollisionObject* o, int child) {
  const auto* proxy = static_cast<const PhysicsProxy*>(o->getUserPointer());
  if (!proxy) return nullptr;
  if (proxy->collider) return proxy->collider;
  if (!proxy->body) return nullptr;
  const auto& parts = proxy->body->colliders();
  if (child >= 0 && child < static_cast<int>(parts.size())) return parts[static_cast<std::size_t>(child)];
  return parts.size() == 1 ? parts.front() : nullptr;
}

Collider::Collider() { proxy_.collider = this; }

Collider::~Collider() {
  if (world_) world_->remove(*this);
}

Bounds Collider::bounds() const {
  const WorldPose p = world_pose(object());
  const Vec3 c = p.point(center);
  const Vec3 half = glm::abs(size * p.scale) * 0.5f;
  const glm::mat3 r = glm::mat3_cast(p.rotation);
  // Extent along world axis i: the box's half sizes projected onto it.
  Vec3 e(0.0f);
  // The absolute values stop opposite corners cancelling. A unit box turned 45 degrees about y
  // gets 0.5 * 0.707 + 0.5 * 0.707 = 0.707 along x and z.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) e[i] += std::abs(r[j][i]) * half[j];
  return Bounds{c - e, c + e};
}

void Collider::on_enable() { scene().system<PhysicsWorld>().add(*this); }

void Collider::on_disable() {
  if (world_) world_->remove(*this);
}

void Collider::on_destroy() {
  if (world_) world_->remove(*this);
}

}  // namespace platform
