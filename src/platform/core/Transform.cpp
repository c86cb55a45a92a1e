#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/SceneObject.h"

namespace platform {

Mat4 Transform::local_matrix() const {
  Mat4 m = glm::translate(Mat4(1.0f), local_position_);
  // Built as translate * rotate * scale, so a point is scaled first and moved last: (1,0,0) with
  // scale 2, no rotation and position (5,0,0) lands on (7,0,0).
  m *= glm::mat4_cast(local_rotation_);
  m = glm::scale(m, local_scale_);
  return m;
}

Mat4 Transform::world_matrix() const {
  const SceneObject* p = owner_->parent();
  return p ? p->transform().world_matrix() * local_matrix() : local_matrix();
}

Vec3 Transform::position() const {
  const SceneObject* p = owner_->parent();
  return p ? Vec3(p->transform().world_matrix() * Vec4(local_position_, 1.0f)) : local_position_;
}

Quat Transform::rotation() const {
  const SceneObject* p = owner_->parent();
  return p ? glm::normalize(p->transform().rotation() * local_rotation_) : local_rotation_;
}

Vec3 Transform::lossy_scale() const {
  const SceneObject* p = owner_->parent();
  // A per-axis product that ignores the rotation between levels, so it cannot express the shear of
  // a rotated child under an unevenly scaled parent.
  return p ? p->transform().lossy_scale() * local_scale_ : local_scale_;
}

void Transform::set_position(const Vec3& world) {
  const SceneObject* p = owner_->parent();
  local_position_ = p ? Vec3(glm::inverse(p->transform().world_matrix()) * Vec4(world, 1.0f)) : world;
}

void Transform::set_rotation(const Quat& world) {
  const SceneObject* p = owner_->parent();
  local_rotation_ = glm::normalize(p ? glm::inverse(p->transform().rotation()) * world : world);
}

void Transform::translate(const Vec3& world_delta) {
  const SceneObject* p = owner_->parent();
  if (!p) {
    local_position_ += world_delta;
    return;
  }
  const Mat4 parent = p->transform().world_matrix();
  const Vec3 world = Vec3(parent * Vec4(local_position_, 1.0f)) + world_delta;
  local_position_ = Vec3(glm::inverse(parent) * Vec4(world, 1.0f));
}

Vec3 Transform::transform_point(const Vec3& local) const { return Vec3(world_matrix() * Vec4(local, 1.0f)); }

Vec3 Transform::inverse_transform_point(const Vec3& world) const {
  return Vec3(glm::inverse(world_matrix()) * Vec4(world, 1.0f));
}

void Transform::look_at(const Vec3& target, const Vec3& up) {
  const Vec3 dir = target - position();
  // A target at the current position gives no direction to normalize, so the rotation stays as it
  // is.
  if (glm::length(dir) < 1e-6f) return;
  // quatLookAtLH gives the rotation whose +z points along dir.
  set_rotation(glm::quatLookAtLH(glm::normalize(dir), up));
}

}  // namespace platform
