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
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactListener.h"
#include "platform/physics/Ray.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
class btActionInterface;

namespace platform {

class RigidBody;
class SceneObject;

// What a query may hit.
struct QueryFilter {
  bool hit_triggers = true;
  const SceneObject* ignore = nullptr;  // colliders on this object, below it, or of its body
};

class PhysicsWorld : public SceneSystem {
 public:
  static constexpr int substeps = 2;

  // Collision groups (Bullet filter bits).
  enum Group : int {
    dynamic_group = 1,
    static_group = 2,
    kinematic_group = 4,
    static_trigger_group = 8,
    body_trigger_group = 16,
    all_groups = 31,
  };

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

  const std::vector<Collider*>& colliders() const { return colliders_; }
  const std::vector<RigidBody*>& bodies() const { return bodies_; }
  // Trigger overlaps of the last step, as (trigger, other) pairs.
  std::size_t overlap_count() const { return overlaps_.size(); }
  bool overlapping(const Collider& trigger, const Collider& other) const;

  // A Bullet action (a raycast vehicle) that works on a body: it is taken out
  // of the world before the body goes, and `detached` is told.
  void attach_action(btActionInterface& action, RigidBody& body, std::function<void()> detached);
  void detach_action(btActionInterface& action);

  // Registration, by the components themselves.
  void add(Collider& c);
  void remove(Collider& c);
  void add(RigidBody& b);
  void remove(RigidBody& b);
  void body_changed() { dirty_ = true; }

 private:
  struct Overlap {
    Collider* trigger;
    Collider* other;
    Ref<Collider> trigger_ref;
    Ref<Collider> other_ref;
    bool operator==(const Overlap& o) const { return trigger == o.trigger && other == o.other; }
  };
  struct Touch {
    Collider* a;
    Collider* b;
    bool operator==(const Touch& o) const { return a == o.a && b == o.b; }
  };

  void assign_owners();
  void build_standalone(Collider& c);
  void drop_standalone(Collider& c);
  void build_body(RigidBody& b);
  void drop_body(RigidBody& b);
  void follow_transforms();
  void write_back();
  void collect_overlaps(std::vector<Overlap>& overlaps, std::vector<Touch>& touches,
                        std::vector<Contact>& contacts);
  void dispatch_triggers(std::vector<Overlap> next);
  void dispatch_contacts(const std::vector<Touch>& next, const std::vector<Contact>& contacts);
  void end_overlaps_of(Collider& c);
  Collider* collider_of(const btCollisionObject* o, int child) const;
  std::optional<RayHit> hit_of(const Vec3& origin, const Vec3& dir, float length, const btCollisionObject* object,
                               float fraction, const Vec3& normal, int child) const;
  float world_extent();

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  Vec3 gravity_{0.0f, -9.81f, 0.0f};

  std::vector<Collider*> colliders_;
  std::vector<RigidBody*> bodies_;
  bool dirty_ = false;    // colliders or bodies came or went: owners to assign
  bool pending_ = false;  // Bullet objects to build
  bool stepping_ = false;
  struct BodyAction {
    btActionInterface* action;
    RigidBody* body;
    std::function<void()> detached;
  };
  std::vector<BodyAction> actions_;
  std::vector<Overlap> overlaps_;
  std::vector<Touch> touches_;
};

}  // namespace platform
