#pragma once
// Builds the Bullet objects of the colliders and rigid bodies registered with
// a PhysicsWorld, and keeps them in step with the scene: a solid collider on
// or below a body becomes a box of that body's compound shape; a static
// solid, a static trigger and a trigger carried by a body get an object of
// their own. Before each step it follows transforms that code moved and takes
// the new poses of kinematic bodies. Bullet actions on a body (a raycast
// vehicle) leave the world before their body does.
#include <functional>
#include <vector>

#include "platform/core/Math.h"

class btActionInterface;
class btDiscreteDynamicsWorld;

namespace platform {

class Collider;
class PhysicsWorld;
class RigidBody;

class PhysicsBuilder {
 public:
  // Collision groups (Bullet filter bits).
  enum Group : int {
    dynamic_group = 1,
    static_group = 2,
    kinematic_group = 4,
    static_trigger_group = 8,
    body_trigger_group = 16,
    all_groups = 31,
  };

  PhysicsBuilder(PhysicsWorld& owner, btDiscreteDynamicsWorld& world);
  PhysicsBuilder(const PhysicsBuilder&) = delete;
  PhysicsBuilder& operator=(const PhysicsBuilder&) = delete;

  // Takes everything out of the Bullet world and lets the components go:
  // the world is closing.
  void clear();

  void add(Collider& c);
  void remove(Collider& c);
  void add(RigidBody& b);
  void remove(RigidBody& b);
  void body_changed() { dirty_ = true; }

  // Builds what registration and changes left pending.
  void sync();
  // Before a step: notices changed colliders, follows moved transforms and
  // takes the targets of kinematic bodies.
  void follow_transforms();

  void attach_action(btActionInterface& action, RigidBody& body, std::function<void()> detached);
  void detach_action(btActionInterface& action);

  const std::vector<Collider*>& colliders() const { return colliders_; }
  const std::vector<RigidBody*>& bodies() const { return bodies_; }

 private:
  void assign_owners();
  void build_standalone(Collider& c);
  void drop_standalone(Collider& c);
  void build_body(RigidBody& b);
  void drop_body(RigidBody& b);

  PhysicsWorld& owner_;
  btDiscreteDynamicsWorld& world_;
  std::vector<Collider*> colliders_;
  std::vector<RigidBody*> bodies_;
  bool dirty_ = false;    // colliders or bodies came or went: owners to assign
  bool pending_ = false;  // Bullet objects to build
  struct BodyAction {
    btActionInterface* action;
    RigidBody* body;
    std::function<void()> detached;
  };
  std::vector<BodyAction> actions_;
};

}  // namespace platform
