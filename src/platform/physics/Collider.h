#pragma once
// A box collider: solid, or a trigger volume that reports enter / stay /
// exit to the components of both objects. A collider on or below an object
// with a RigidBody moves with that body; one without is static (code may
// still move it, and the world follows). It takes part in the scene's
// PhysicsWorld while it is active and enabled.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Bounds.h"

class btRigidBody;
class btBoxShape;
class btCollisionObject;

namespace platform {

class PhysicsWorld;
class RigidBody;

// What a Bullet collision object stands for; its user pointer.
struct PhysicsProxy {
  Collider* collider = nullptr;  // a collider with its own object
  RigidBody* body = nullptr;     // the body it moves with, or whose shape this is
  bool trigger = false;

  // The collider that child shape `child` of a Bullet object stands for
  // (-1: the object itself), or nullptr.
  static Collider* collider_of(const btCollisionObject* o, int child);
};

class Collider : public Component {
 public:
  Vec3 center{0.0f};  // box centre, in the object's local space
  Vec3 size{1.0f};    // box size, in the object's local space (scaled by the transform)
  bool is_trigger = false;

  static void fields(FieldList<Collider>& f) {
    f.add("center", &Collider::center);
    f.add("size", &Collider::size);
    f.add("is_trigger", &Collider::is_trigger);
  }

  Collider();
  ~Collider() override;

  // The world-space axis-aligned box that encloses this collider; for a
  // rotated box that is the larger enclosing box.
  Bounds bounds() const;
  // The registered rigid body this collider moves with, or nullptr.
  RigidBody* attached_body() const { return owner_; }

  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

 private:
  friend class PhysicsWorld;
  friend class PhysicsBuilder;
  friend class RigidBody;

  PhysicsWorld* world_ = nullptr;  // set while registered
  RigidBody* owner_ = nullptr;     // body whose compound shape holds this box, or that carries this trigger
  // A collider that is not part of a body's compound has its own object:
  // static solids, static triggers and triggers carried by a body.
  std::unique_ptr<btBoxShape> shape_;
  std::unique_ptr<btRigidBody> object_;
  PhysicsProxy proxy_;
  // What the Bullet shape was built from, to notice changes.
  Vec3 built_half_{0.0f};  // the size field it was built with
  Vec3 built_center_{0.0f};
  // World pose of a static box, or its pose in the frame of the body that carries it.
  Vec3 built_pos_{0.0f};
  Quat built_rot_{1.0f, 0.0f, 0.0f, 0.0f};
  bool built_trigger_ = false;
  int child_index_ = -1;  // place in the owner's compound shape
};

}  // namespace platform
