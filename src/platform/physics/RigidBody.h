#pragma once
// A rigid body made of the solid colliders on its object and below it (down
// to the next body). Dynamic bodies are moved by the physics world, which
// writes their pose back to the transform after every fixed step; kinematic
// bodies follow their transform and push dynamic bodies out of the way.
// Code that moves a dynamic body's transform moves the body with it.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/physics/Collider.h"

class btCompoundShape;
class btRigidBody;

namespace platform {

class RigidBody : public Component {
 public:
  float mass = 1.0f;  // kilograms
  bool is_kinematic = false;
  bool use_gravity = true;
  float linear_damping = 0.0f;
  float angular_damping = 0.05f;
  float friction = 0.7f;
  float restitution = 0.0f;
  Vec3 center_of_mass{0.0f};  // in the object's local space

  static void fields(FieldList<RigidBody>& f) {
    f.add("mass", &RigidBody::mass);
    f.add("is_kinematic", &RigidBody::is_kinematic);
    f.add("use_gravity", &RigidBody::use_gravity);
    f.add("linear_damping", &RigidBody::linear_damping);
    f.add("angular_damping", &RigidBody::angular_damping);
    f.add("friction", &RigidBody::friction);
    f.add("restitution", &RigidBody::restitution);
    f.add("center_of_mass", &RigidBody::center_of_mass);
  }

  RigidBody();
  ~RigidBody() override;

  // Velocity of the centre of mass in metres per second (kinematic bodies:
  // the speed at which they followed their transform in the last step).
  Vec3 velocity() const;
  Vec3 angular_velocity() const;  // radians per second, world axes
  void set_velocity(const Vec3& v);
  void set_angular_velocity(const Vec3& w);
  // A force in newtons acting through the centre of mass during the next
  // fixed step; an impulse in newton-seconds applied at once.
  void add_force(const Vec3& force);
  void add_impulse(const Vec3& impulse);
  // Places the body (and its transform) at a pose now; for spawns, resets and
  // replays. Velocities are kept unless cleared.
  void move_to(const Vec3& position, const Quat& rotation, bool clear_velocity = false);

  // The Bullet body, built on demand; nullptr while not in a physics world.
  btRigidBody* bullet_body();
  PhysicsWorld* world() const { return world_; }
  const std::vector<Collider*>& colliders() const { return colliders_; }

  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

 private:
  friend class PhysicsWorld;
  friend class PhysicsBuilder;
  friend class PhysicsEvents;

  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btCompoundShape> shape_;
  std::unique_ptr<btRigidBody> body_;
  std::vector<std::unique_ptr<btBoxShape>> child_shapes_;
  std::vector<Collider*> colliders_;  // solid colliders in the compound, by child index
  PhysicsProxy proxy_;
  bool shape_dirty_ = true;
  bool built_kinematic_ = false;
  bool built_gravity_ = true;
  float built_mass_ = 0.0f;
  // Last pose written to (dynamic) or read from (kinematic) the transform.
  Vec3 pose_pos_{0.0f};
  Quat pose_rot_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 kin_from_pos_{0.0f};
  Quat kin_from_rot_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 kin_to_pos_{0.0f};
  Quat kin_to_rot_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 built_scale_{1.0f};
  Vec3 force_{0.0f};
  Vec3 step_start_velocity_{0.0f};
};

}  // namespace platform
