/*
 * Passes velocity, impulse and placement calls to a Bullet body that the physics world builds
 * late. Enabling registers the component with the scene's PhysicsWorld; setters, impulses and
 * move_to then go through bullet_body(), which syncs the world first. Forces only add up here
 * until a step uses them.
 */
#include "platform/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WorldPose.h"

namespace platform {

CURBSIDE_COMPONENT_AS(platform::RigidBody, "RigidBody");

RigidBody::RigidBody() { proxy_.body = this; }

RigidBody::~RigidBody() {
  if (world_) world_->remove(*this);
}

// Does not sync, so a body still waiting to be built reads as zero.
Vec3 RigidBody::velocity() const { return body_ ? from_bt(body_->getLinearVelocity()) : Vec3(0.0f); }

Vec3 RigidBody::angular_velocity() const { return body_ ? from_bt(body_->getAngularVelocity()) : Vec3(0.0f); }

void RigidBody::set_velocity(const Vec3& v) {
  if (btRigidBody* b = bullet_body()) b->setLinearVelocity(to_bt(v));
}

void RigidBody::set_angular_velocity(const Vec3& w) {
  if (btRigidBody* b = bullet_body()) b->setAngularVelocity(to_bt(w));
}

void RigidBody::add_force(const Vec3& force) { force_ += force; }

void RigidBody::add_impulse(const Vec3& impulse) {
  if (btRigidBody* b = bullet_body(); b && !is_kinematic) b->applyCentralImpulse(to_bt(impulse));
}

void RigidBody::move_to(const Vec3& position, const Quat& rotation, bool clear_velocity) {
  transform().set_position(position);
  transform().set_rotation(rotation);
  btRigidBody* b = bullet_body();
  if (!b) return;
  const WorldPose p = world_pose(object());
  // Bullet places a body by its centre of mass, so the offset is scaled and rotated first:
  // position (0, 1, 0), scale 2 and centre (0, -0.5, 0) unrotated give (0, 0, 0).
  const btTransform t = to_bt(p.point(center_of_mass), p.rotation);
  b->setWorldTransform(t);
  b->setInterpolationWorldTransform(t);
  pose_pos_ = p.position;
  pose_rot_ = p.rotation;
  // Equal start and end poses keep a kinematic body from sweeping across the jump.
  kin_from_pos_ = kin_to_pos_ = p.point(center_of_mass);
  kin_from_rot_ = kin_to_rot_ = p.rotation;
  if (clear_velocity) {
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    b->setInterpolationAngularVelocity(btVector3(0, 0, 0));
  }
  // Refreshes the broadphase bounds now, so queries before the next step find the body here.
  if (world_) world_->bullet().updateSingleAabb(b);
}

btRigidBody* RigidBody::bullet_body() {
  if (world_) world_->sync();
  return body_.get();
}

void RigidBody::on_enable() { scene().system<PhysicsWorld>().add(*this); }

void RigidBody::on_disable() {
  if (world_) world_->remove(*this);
}

void RigidBody::on_destroy() {
  if (world_) world_->remove(*this);
}

}  // namespace platform
