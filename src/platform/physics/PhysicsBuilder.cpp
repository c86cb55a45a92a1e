#include "platform/physics/PhysicsBuilder.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WorldPose.h"

namespace platform {

namespace {

constexpr float kMinHalfExtent = 0.005f;
constexpr float kMoveTolerance = 1e-4f;
constexpr float kKinematicJump = 10.0f;  // metres in one step: a placement, not a motion

Vec3 half_extents_of(const Collider& c, const Vec3& scale) {
  return glm::max(glm::abs(c.size * scale) * 0.5f, Vec3(kMinHalfExtent));
}

std::unique_ptr<btBoxShape> make_box(const Vec3& half) {
  auto box = std::make_unique<btBoxShape>(to_bt(half));
  // Bullet keeps the margin inside the box; thin boxes need a thinner one.
  const float smallest = std::min({half.x, half.y, half.z});
  box->setMargin(std::min(0.04f, smallest * 0.25f));
  return box;
}

bool same_pose(const Vec3& pa, const Quat& ra, const Vec3& pb, const Quat& rb) {
  return glm::length(pa - pb) <= kMoveTolerance && std::abs(glm::dot(ra, rb)) >= 1.0f - 1e-7f;
}

}  // namespace

PhysicsBuilder::PhysicsBuilder(PhysicsWorld& owner, btDiscreteDynamicsWorld& world) : owner_(owner), world_(world) {}

void PhysicsBuilder::clear() {
  for (auto& a : std::exchange(actions_, {})) {
    world_.removeAction(a.action);
    if (a.detached) a.detached();
  }
  for (Collider* c : colliders_) {
    drop_standalone(*c);
    c->world_ = nullptr;
    c->owner_ = nullptr;
  }
  for (RigidBody* b : bodies_) {
    drop_body(*b);
    b->world_ = nullptr;
  }
}

void PhysicsBuilder::add(Collider& c) {
  if (c.world_ == &owner_) return;
  c.world_ = &owner_;
  c.owner_ = nullptr;
  colliders_.push_back(&c);
  dirty_ = true;
}

void PhysicsBuilder::remove(Collider& c) {
  if (c.world_ != &owner_) return;
  drop_standalone(c);
  if (c.owner_) c.owner_->shape_dirty_ = pending_ = true;
  c.owner_ = nullptr;
  c.child_index_ = -1;
  std::erase(colliders_, &c);
  c.world_ = nullptr;
  dirty_ = true;
}

void PhysicsBuilder::add(RigidBody& b) {
  if (b.world_ == &owner_) return;
  b.world_ = &owner_;
  b.shape_dirty_ = pending_ = true;
  bodies_.push_back(&b);
  dirty_ = true;
}

void PhysicsBuilder::remove(RigidBody& b) {
  if (b.world_ != &owner_) return;
  drop_body(b);
  // Its colliders become static (or leave with their own objects).
  for (Collider* c : colliders_) {
    if (c->owner_ != &b) continue;
    drop_standalone(*c);
    c->owner_ = nullptr;
    c->child_index_ = -1;
  }
  std::erase(bodies_, &b);
  b.world_ = nullptr;
  dirty_ = true;
}

// Which body each collider moves with, and what kind of Bullet object it needs.
void PhysicsBuilder::assign_owners() {
  for (Collider* c : colliders_) {
    RigidBody* owner = nullptr;
    for (const SceneObject* o = &c->object(); o && !owner; o = o->parent())
      for (RigidBody* b : o->get_components<RigidBody>())
        if (b->world_ == &owner_) {
          owner = b;
          break;
        }
    if (owner == c->owner_ && c->is_trigger == c->built_trigger_ && (c->object_ || owner)) continue;
    if (c->owner_ && !c->object_) c->owner_->shape_dirty_ = pending_ = true;  // it was part of that body's shape
    drop_standalone(*c);
    c->owner_ = owner;
    c->built_trigger_ = c->is_trigger;
    if (owner && !c->is_trigger) owner->shape_dirty_ = pending_ = true;
  }
}

void PhysicsBuilder::sync() {
  if (!dirty_ && !pending_) return;
  if (dirty_) {
    dirty_ = false;
    assign_owners();
  }
  for (RigidBody* b : bodies_)
    if (b->shape_dirty_ || !b->body_) build_body(*b);
  for (Collider* c : colliders_)
    if (!c->object_ && (!c->owner_ || c->is_trigger)) build_standalone(*c);
  pending_ = false;
}

void PhysicsBuilder::build_standalone(Collider& c) {
  drop_standalone(c);
  const WorldPose p = world_pose(c.object());
  const Vec3 half = half_extents_of(c, p.scale);
  c.shape_ = make_box(half);
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, c.shape_.get(), btVector3(0, 0, 0));
  const Vec3 pos = p.point(c.center);
  info.m_startWorldTransform = to_bt(pos, p.rotation);
  c.object_ = std::make_unique<btRigidBody>(info);
  btRigidBody& o = *c.object_;
  c.proxy_.collider = &c;
  c.proxy_.body = c.owner_;
  c.proxy_.trigger = c.is_trigger;
  o.setUserPointer(&c.proxy_);
  int flags = o.getCollisionFlags();
  if (c.is_trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  int group = static_group;
  int mask = dynamic_group | body_trigger_group;
  if (c.owner_ && c.owner_->body_) {
    // A trigger carried by a body: moved with it every substep.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    o.setActivationState(DISABLE_DEACTIVATION);
    o.setIgnoreCollisionCheck(c.owner_->body_.get(), true);
    group = body_trigger_group;
    mask = dynamic_group | kinematic_group | static_group;
    const btTransform rel = c.owner_->body_->getWorldTransform().inverse() * info.m_startWorldTransform;
    c.built_pos_ = from_bt(rel.getOrigin());
    c.built_rot_ = from_bt(rel.getRotation());
  } else {
    if (c.is_trigger) {
      group = static_trigger_group;
      mask = dynamic_group | kinematic_group;
    }
    o.setActivationState(ISLAND_SLEEPING);
    c.built_pos_ = p.position;
    c.built_rot_ = p.rotation;
  }
  o.setCollisionFlags(flags);
  o.setFriction(0.8f);
  c.built_half_ = c.size;
  c.built_center_ = c.center;
  c.built_trigger_ = c.is_trigger;
  world_.addRigidBody(&o, group, mask);
}

void PhysicsBuilder::drop_standalone(Collider& c) {
  pending_ = true;  // it is rebuilt at the next sync if it still takes part
  if (c.object_) {
    world_.removeRigidBody(c.object_.get());
    c.object_.reset();
  }
  c.shape_.reset();
}

void PhysicsBuilder::build_body(RigidBody& b) {
  const WorldPose p = world_pose(b.object());
  const bool existed = b.body_ != nullptr;
  // A rebuilt body keeps its pose, unless code has moved its transform since.
  const bool moved = existed && (b.is_kinematic || !same_pose(p.position, p.rotation, b.pose_pos_, b.pose_rot_) ||
                                 b.built_scale_ != p.scale);
  const btTransform frame = existed && !moved ? b.body_->getWorldTransform() : to_bt(p.point(b.center_of_mass), p.rotation);
  const btTransform inv = frame.inverse();

  // The solid colliders of this body, in hierarchy order.
  std::vector<Collider*> parts;
  for (Collider* c : b.object().get_components_in_children<Collider>())
    if (c->world_ == &owner_ && c->owner_ == &b && !c->is_trigger) parts.push_back(c);

  auto shape = std::make_unique<btCompoundShape>();
  std::vector<std::unique_ptr<btBoxShape>> boxes;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    Collider& c = *parts[i];
    const WorldPose cp = world_pose(c.object());
    boxes.push_back(make_box(half_extents_of(c, cp.scale)));
    const btTransform local = inv * to_bt(cp.point(c.center), cp.rotation);
    shape->addChildShape(local, boxes.back().get());
    c.child_index_ = static_cast<int>(i);
    c.built_half_ = c.size;
    c.built_center_ = c.center;
    c.built_trigger_ = false;
  }

  const float mass = b.is_kinematic ? 0.0f : std::max(b.mass, 0.001f);
  btVector3 inertia(0, 0, 0);
  if (mass > 0.0f) {
    if (parts.empty()) inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
    else shape->calculateLocalInertia(mass, inertia);
  }

  Vec3 lin(0.0f), ang(0.0f);
  if (existed) {
    lin = from_bt(b.body_->getLinearVelocity());
    ang = from_bt(b.body_->getAngularVelocity());
    world_.removeRigidBody(b.body_.get());
    b.body_->setCollisionShape(shape.get());
    b.body_->setMassProps(mass, inertia);
  } else {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
    info.m_startWorldTransform = frame;
    b.body_ = std::make_unique<btRigidBody>(info);
  }
  btRigidBody& body = *b.body_;
  body.setWorldTransform(frame);
  body.setInterpolationWorldTransform(frame);
  body.setFriction(b.friction);
  body.setRestitution(b.restitution);
  body.setDamping(b.linear_damping, b.angular_damping);
  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                                           btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (b.is_kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (parts.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  body.setCollisionFlags(flags);
  body.setFlags(b.use_gravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(b.use_gravity ? world_.getGravity() : btVector3(0, 0, 0));
  body.setActivationState(DISABLE_DEACTIVATION);
  body.updateInertiaTensor();
  if (!b.is_kinematic) {
    // Fast cars must not tunnel through thin walls.
    body.setCcdMotionThreshold(0.3f);
    body.setCcdSweptSphereRadius(0.2f);
    body.setLinearVelocity(to_bt(lin));
    body.setAngularVelocity(to_bt(ang));
  }
  b.proxy_.body = &b;
  b.proxy_.collider = nullptr;
  b.proxy_.trigger = false;
  body.setUserPointer(&b.proxy_);
  const int group = b.is_kinematic ? kinematic_group : dynamic_group;
  const int mask = parts.empty() ? 0
                   : b.is_kinematic ? (dynamic_group | static_trigger_group | body_trigger_group)
                                    : all_groups;
  world_.addRigidBody(&body, group, mask);

  b.shape_ = std::move(shape);
  b.child_shapes_ = std::move(boxes);
  b.colliders_ = std::move(parts);
  b.shape_dirty_ = false;
  b.built_kinematic_ = b.is_kinematic;
  b.built_gravity_ = b.use_gravity;
  b.built_mass_ = b.mass;
  b.built_scale_ = p.scale;
  b.pose_pos_ = p.position;
  b.pose_rot_ = p.rotation;
  if (!existed) {
    b.kin_from_pos_ = b.kin_to_pos_ = p.point(b.center_of_mass);
    b.kin_from_rot_ = b.kin_to_rot_ = p.rotation;
  }
  // Triggers carried by this body are rebuilt relative to its new frame.
  for (Collider* c : colliders_)
    if (c->owner_ == &b && c->object_) drop_standalone(*c);
}

void PhysicsBuilder::attach_action(btActionInterface& action, RigidBody& body, std::function<void()> detached) {
  detach_action(action);
  world_.addAction(&action);
  actions_.push_back({&action, &body, std::move(detached)});
}

void PhysicsBuilder::detach_action(btActionInterface& action) {
  for (auto it = actions_.begin(); it != actions_.end(); ++it) {
    if (it->action != &action) continue;
    world_.removeAction(&action);
    actions_.erase(it);
    return;
  }
}

void PhysicsBuilder::drop_body(RigidBody& b) {
  for (std::size_t i = 0; i < actions_.size();) {
    if (actions_[i].body != &b) {
      ++i;
      continue;
    }
    BodyAction a = actions_[i];
    world_.removeAction(a.action);
    actions_.erase(actions_.begin() + static_cast<std::ptrdiff_t>(i));
    if (a.detached) a.detached();
  }
  if (b.body_) {
    world_.removeRigidBody(b.body_.get());
    b.body_.reset();
  }
  b.shape_.reset();
  b.child_shapes_.clear();
  for (Collider* c : b.colliders_) c->child_index_ = -1;
  b.colliders_.clear();
  b.shape_dirty_ = pending_ = true;
}

// Before a step: notice changed colliders, follow moved transforms, take the
// targets of kinematic bodies.
void PhysicsBuilder::follow_transforms() {
  for (Collider* c : colliders_) {
    if (c->is_trigger != c->built_trigger_) {
      dirty_ = true;
      continue;
    }
    const bool changed = c->size != c->built_half_ || c->center != c->built_center_;
    if (!c->object_) {
      if (changed && c->owner_) c->owner_->shape_dirty_ = pending_ = true;
      continue;
    }
    if (changed) {
      drop_standalone(*c);
      continue;
    }
    if (c->owner_) continue;  // carried triggers move with their body
    const WorldPose p = world_pose(c->object());
    const Vec3 pos = p.point(c->center);
    if (same_pose(pos, p.rotation, c->built_pos_, c->built_rot_)) continue;
    c->object_->setWorldTransform(to_bt(pos, p.rotation));
    world_.updateSingleAabb(c->object_.get());
    c->built_pos_ = pos;
    c->built_rot_ = p.rotation;
  }
  for (RigidBody* b : bodies_) {
    if (!b->body_) continue;
    if (b->is_kinematic != b->built_kinematic_ || b->mass != b->built_mass_ || b->use_gravity != b->built_gravity_) {
      b->shape_dirty_ = pending_ = true;
      continue;
    }
    const WorldPose p = world_pose(b->object());
    if (b->is_kinematic) {
      b->kin_from_pos_ = b->kin_to_pos_;
      b->kin_from_rot_ = b->kin_to_rot_;
      b->kin_to_pos_ = p.point(b->center_of_mass);
      b->kin_to_rot_ = p.rotation;
      // A jump (code placing it elsewhere) is no motion to sweep through.
      if (glm::length(b->kin_to_pos_ - b->kin_from_pos_) > kKinematicJump) {
        b->kin_from_pos_ = b->kin_to_pos_;
        b->kin_from_rot_ = b->kin_to_rot_;
        const btTransform t = to_bt(b->kin_to_pos_, b->kin_to_rot_);
        b->body_->setWorldTransform(t);
        b->body_->setInterpolationWorldTransform(t);
      }
    } else if (!same_pose(p.position, p.rotation, b->pose_pos_, b->pose_rot_)) {
      // Code moved the transform: the body goes with it.
      const btTransform t = to_bt(p.point(b->center_of_mass), p.rotation);
      b->body_->setWorldTransform(t);
      b->body_->setInterpolationWorldTransform(t);
      b->pose_pos_ = p.position;
      b->pose_rot_ = p.rotation;
    }
  }
}

}  // namespace platform
