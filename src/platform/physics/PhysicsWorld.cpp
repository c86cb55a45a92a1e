#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/RigidBody.h"

namespace platform {

namespace {

// Bullet's default pools hold 4,096 contact manifolds and as many collision
// algorithms, 4 MB for every scene's world; a drive touches fewer than ten at
// a time, and past its pool Bullet takes more from the heap.
btDefaultCollisionConstructionInfo pool_sizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene)
    : SceneSystem(scene),
      config_(std::make_unique<btDefaultCollisionConfiguration>(pool_sizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())),
      builder_(*this, *world_),
      rays_(*broadphase_) {
  world_->setGravity(to_bt(gravity_));
  // Static objects sleep; the world updates their bounds only when they move.
  world_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() { builder_.clear(); }

void PhysicsWorld::set_gravity(const Vec3& g) {
  gravity_ = g;
  world_->setGravity(to_bt(g));
}

void PhysicsWorld::sync() {
  // Wheel rays cast during a substep must not rebuild the world under Bullet.
  if (!stepping_) builder_.sync();
}

void PhysicsWorld::remove(Collider& c) {
  if (c.world_ != this) return;
  events_.forget(c);
  builder_.remove(c);
}

std::optional<RayHit> PhysicsWorld::ray_cast(const Ray& ray, float max_distance, const QueryFilter& filter) {
  sync();
  return rays_.ray_cast(ray, max_distance, filter);
}

std::optional<RayHit> PhysicsWorld::nearest_ray_hit(std::span<const Ray> rays, float length, const QueryFilter& filter) {
  sync();
  return rays_.nearest_ray_hit(rays, length, filter);
}

void PhysicsWorld::write_back() {
  for (RigidBody* b : builder_.bodies()) {
    if (!b->body_ || b->is_kinematic) continue;
    const btTransform& t = b->body_->getWorldTransform();
    const Quat rot = glm::normalize(from_bt(t.getRotation()));
    const Vec3 pos = from_bt(t.getOrigin()) - rot * (b->built_scale_ * b->center_of_mass);
    Transform& tr = b->object().transform();
    tr.set_position(pos);
    tr.set_rotation(rot);
    b->pose_pos_ = pos;
    b->pose_rot_ = rot;
  }
}

void PhysicsWorld::fixed_step(float dt) {
  sync();
  builder_.follow_transforms();
  sync();
  for (RigidBody* b : builder_.bodies())
    if (b->body_) b->step_start_velocity_ = from_bt(b->body_->getLinearVelocity());
  const float h = dt / static_cast<float>(substeps);
  stepping_ = true;
  for (int i = 1; i <= substeps; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(substeps);
    for (RigidBody* b : builder_.bodies()) {
      if (!b->body_) continue;
      if (b->is_kinematic) {
        const Vec3 pos = glm::mix(b->kin_from_pos_, b->kin_to_pos_, f);
        const Quat rot = glm::slerp(b->kin_from_rot_, b->kin_to_rot_, f);
        b->body_->setWorldTransform(to_bt(pos, rot));
      } else if (b->force_ != Vec3(0.0f)) {
        b->body_->applyCentralForce(to_bt(b->force_));
      }
    }
    for (Collider* c : builder_.colliders())
      if (c->owner_ && c->object_ && c->owner_->body_)
        c->object_->setWorldTransform(c->owner_->body_->getWorldTransform() * to_bt(c->built_pos_, c->built_rot_));
    world_->stepSimulation(h, 0);
  }
  stepping_ = false;
  for (RigidBody* b : builder_.bodies()) b->force_ = Vec3(0.0f);
  write_back();

  events_.dispatch(*dispatcher_);
}

std::optional<RayHit> PhysicsWorld::ray_cast_from_camera(const Camera& camera, const Vec2& pixel,
                                                        const QueryFilter& filter) {
  const Vec2 screen = scene().engine().input().screen_size();
  // An infinite distance makes ray_cast() choose a length that covers the whole world.
  return ray_cast(camera.screen_point_to_ray(pixel, screen), std::numeric_limits<float>::infinity(), filter);
}

}  // namespace platform
