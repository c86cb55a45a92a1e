#pragma once
// The scene's physics on Bullet: `scene.system<PhysicsWorld>()`.
//
// Each fixed step (Time::fixed_dt, after every on_physics_step) it
//  1. builds the Bullet objects of colliders and bodies that were enabled,
//     and follows transforms that code moved (static colliders, dynamic
//     bodies), and takes the new poses of kinematic bodies;
//  2. steps Bullet in two substeps of half a fixed step, moving kinematic
//     bodies half the way in each so their velocity is right;
//  3. writes dynamic bodies' poses back to their transforms;
//  4. computes the overlaps of trigger volumes and dispatches enter / stay /
//     exit to the components of both objects, then contact-begin events.
//
// Trigger events need a rigid body on at least one side (static volumes do
// not report static solids). A collider that stops taking part (deactivated,
// disabled, destroyed) ends its overlaps: the other side hears the exit.
//
// The jobs live in parts of their own: PhysicsBuilder (1, the Bullet objects),
// PhysicsEvents (4) and RayQueries (exact ray casts); this class steps.
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/SceneSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBuilder.h"
#include "platform/physics/PhysicsEvents.h"
#include "platform/physics/Ray.h"
#include "platform/physics/RayQueries.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btActionInterface;

namespace platform {

class RigidBody;

class PhysicsWorld : public SceneSystem {
 public:
  static constexpr int substeps = 2;

  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;

  void fixed_step(float dt) override;

  Vec3 gravity() const { return gravity_; }
  void set_gravity(const Vec3& g);

  // The nearest collider along the ray; no limit means the whole world.
  std::optional<RayHit> ray_cast(const Ray& ray, float max_distance = std::numeric_limits<float>::infinity(),
                                 const QueryFilter& filter = {});
  // The nearest hit of several rays of the same length (a car's look-ahead).
  std::optional<RayHit> nearest_ray_hit(std::span<const Ray> rays, float length, const QueryFilter& filter = {});
  // The nearest collider under a screen point (pixels, origin bottom-left)
  // as the camera sees it, with no distance limit.
  std::optional<RayHit> ray_cast_from_camera(const Camera& camera, const Vec2& pixel, const QueryFilter& filter = {});

  // Builds what registration left pending; queries and bodies call it.
  void sync();
  btDiscreteDynamicsWorld& bullet() { return *world_; }

  const std::vector<Collider*>& colliders() const { return builder_.colliders(); }
  const std::vector<RigidBody*>& bodies() const { return builder_.bodies(); }
  // Trigger overlaps of the last step, as (trigger, other) pairs.
  std::size_t overlap_count() const { return events_.overlap_count(); }
  bool overlapping(const Collider& trigger, const Collider& other) const {
    return events_.overlapping(trigger, other);
  }

  // A Bullet action (a raycast vehicle) that works on a body: it is taken out
  // of the world before the body goes, and `detached` is told.
  void attach_action(btActionInterface& action, RigidBody& body, std::function<void()> detached) {
    builder_.attach_action(action, body, std::move(detached));
  }
  void detach_action(btActionInterface& action) { builder_.detach_action(action); }

  // Registration, by the components themselves.
  void add(Collider& c) { builder_.add(c); }
  void remove(Collider& c);
  void add(RigidBody& b) { builder_.add(b); }
  void remove(RigidBody& b) { builder_.remove(b); }
  void body_changed() { builder_.body_changed(); }

 private:
  void write_back();

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  Vec3 gravity_{0.0f, -9.81f, 0.0f};
  PhysicsBuilder builder_;
  PhysicsEvents events_;
  RayQueries rays_;
  bool stepping_ = false;
};

}  // namespace platform
