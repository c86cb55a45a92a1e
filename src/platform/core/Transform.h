#pragma once
// Position, rotation and scale of a scene object, local to its parent, with
// the world values derived through the parent chain (see Math.h for axes).
#include "platform/core/Math.h"

namespace platform {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}

  const Vec3& local_position() const { return local_position_; }
  const Quat& local_rotation() const { return local_rotation_; }
  const Vec3& local_scale() const { return local_scale_; }
  void set_local_position(const Vec3& p) { local_position_ = p; }
  // Kept at unit length, because rotating vectors with a quaternion assumes a unit one.
  void set_local_rotation(const Quat& q) { local_rotation_ = glm::normalize(q); }
  void set_local_scale(const Vec3& s) { local_scale_ = s; }
  Vec3 local_euler_angles() const { return euler_degrees_from_quat(local_rotation_); }
  void set_local_euler_angles(const Vec3& e) { local_rotation_ = quat_from_euler_degrees(e); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 euler_angles() const { return euler_degrees_from_quat(rotation()); }
  Vec3 lossy_scale() const;
  void set_position(const Vec3& world);
  void set_rotation(const Quat& world);
  void set_euler_angles(const Vec3& e) { set_rotation(quat_from_euler_degrees(e)); }

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  Mat4 local_matrix() const;
  Mat4 world_matrix() const;
  Vec3 transform_point(const Vec3& local) const;
  Vec3 inverse_transform_point(const Vec3& world) const;
  // Rotation only: scale and position do not affect the result, unlike transform_point.
  Vec3 transform_direction(const Vec3& local) const { return rotation() * local; }

  // set_position(position() + world_delta), with the parent's matrix made once.
  void translate(const Vec3& world_delta);
  void rotate_local(const Vec3& euler_degrees) {
    set_local_rotation(local_rotation_ * quat_from_euler_degrees(euler_degrees));
  }
  void look_at(const Vec3& world_target, const Vec3& up = Vec3(0, 1, 0));

  SceneObject& object() const { return *owner_; }
  // Copies the local values and leaves the owner alone, so under different parents the two world
  // poses differ.
  void copy_values_from(const Transform& o) {
    local_position_ = o.local_position_;
    local_rotation_ = o.local_rotation_;
    local_scale_ = o.local_scale_;
  }

 private:
  friend class SceneObject;
  SceneObject* owner_;
  Vec3 local_position_{0.0f};
  // glm's constructor takes w first, so this is the identity rotation.
  Quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 local_scale_{1.0f};
};

}  // namespace platform
