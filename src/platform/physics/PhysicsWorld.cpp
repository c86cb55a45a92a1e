/*
 * Keeps a Bullet world in step with the scene's colliders and rigid bodies, and reports trigger
 * overlaps, new contacts and ray hits in terms of components. Registering only sets flags; sync()
 * later decides which body each collider moves with and builds the Bullet objects. A fixed step
 * syncs, takes in transforms moved by code, syncs again, runs the substeps, writes dynamic poses
 * back and then calls the handlers. Ray queries sync first as well. Bullet keeps raw pointers to
 * shapes, bodies and proxies, so objects must leave its world before they are freed.
 */
#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <utility>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/ContactListener.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WorldPose.h"

namespace platform {

namespace {

// A collider with a zero size on some axis still becomes a box 0.01 thick there instead of a
// degenerate shape.
constexpr float kMinHalfExtent = 0.005f;
constexpr float kMoveTolerance = 1e-4f;
constexpr float kKinematicJump = 10.0f;  // metres in one step: a placement, not a motion

Vec3 half_extents_of(const Collider& c, const Vec3& scale) {
  // The absolute value covers mirrored objects, whose scale is negative on some axis.
  return glm::max(glm::abs(c.size * scale) * 0.5f, Vec3(kMinHalfExtent));
}

std::unique_ptr<btBoxShape> make_box(const Vec3& half) {
  auto box = std::make_unique<btBoxShape>(to_bt(half));
  // Bullet keeps the margin inside the box; thin boxes need a thinner one.
  const float smallest = std::min({half.x, half.y, half.z});
  // Half extents of 0.5 give min(0.04, 0.125) = 0.04, and the thinnest box, at 0.005, gets
  // 0.00125.
  box->setMargin(std::min(0.04f, smallest * 0.25f));
  return box;
}

bool same_pose(const Vec3& pa, const Quat& ra, const Vec3& pb, const Quat& rb) {
  // q and -q are the same rotation, so the dot product is compared by absolute value; near 1 means
  // nearly equal.
  return glm::length(pa - pb) <= kMoveTolerance && std::abs(glm::dot(ra, rb)) >= 1.0f - 1e-7f;
}

bool holds(const SceneObject* ignore, const SceneObject& o) {
  return ignore && (&o == ignore || o.is_descendant_of(*ignore));
}

// Whether a query may report this Bullet object.
bool accepted(const btCollisionObject* o, const QueryFilter& f) {
  const auto* proxy = static_cast<const PhysicsProxy*>(o->getUserPointer());
  // An object without a proxy cannot be traced to a component, so queries pass over it.
  if (!proxy) return false;
  if (proxy->trigger && !f.hit_triggers) return false;
  // Both links are checked because a carried trigger has a collider and a body, while a body's
  // compound object has only the body. Ignoring a car's root object thus leaves out the whole car.
  if (f.ignore) {
    if (proxy->collider && holds(f.ignore, proxy->collider->object())) return false;
    if (proxy->body && holds(f.ignore, proxy->body->object())) return false;
  }
  return true;
}

// The nearest box a ray meets, tested exactly (slabs in each box's frame).
// Bullet's iterative ray tests lose precision on long boxes such as roads.
struct RayProbe {
  RayProbe(const btVector3& a, const btVector3& b) : from(a), to(b) {}

  void test(const btCollisionObject* o) {
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      // A lone box reports child -1. A compound reports the child's index, which collider_of()
      // later uses to find the collider behind it.
      test_box(o, static_cast<const btBoxShape*>(shape), o->getWorldTransform(), -1);
    } else if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        const btCollisionShape* child = compound->getChildShape(i);
        if (child->getShapeType() == BOX_SHAPE_PROXYTYPE)
          test_box(o, static_cast<const btBoxShape*>(child), o->getWorldTransform() * compound->getChildTransform(i), i);
      }
    }
  }

  void test_box(const btCollisionObject* o, const btBoxShape* box, const btTransform& t, int child_index) {
    // Bullet's margin lies inside the box, so the extents with margin are the real box size.
    const btVector3 half = box->getHalfExtentsWithMargin();
    const btTransform inv = t.inverse();
    const btVector3 a = inv * from;
    // Left unnormalized on purpose: entry and exit then come out as fractions of the segment, with
    // 0 at from and 1 at to.
    const btVector3 d = inv.getBasis() * (to - from);
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
      // The ray runs parallel to this pair of faces, so dividing would blow up. It misses if it
      // starts outside them; otherwise this axis sets no limit.
      if (std::abs(d[i]) < btScalar(1e-12)) {
        if (a[i] < -half[i] || a[i] > half[i]) return;
        continue;
      }
      btScalar t1 = (-half[i] - a[i]) / d[i];
      btScalar t2 = (half[i] - a[i]) / d[i];
      // Sign of the outward normal on the entry face. With half 1, start -3 and direction 4, t1 is
      // 0.5 and t2 is 1, so the ray enters through the -1 face. Coming from the other side the two
      // swap and the sign becomes +1.
      btScalar s = -1;
      if (t1 > t2) {
        std::swap(t1, t2);
        s = 1;
      }
      // The ray is inside the box only once it has entered all three slabs, so the latest entry
      // counts and its axis gives the normal.
      if (t1 > enter) {
        enter = t1;
        axis = i;
        side = s;
      }
      leave = std::min(leave, t2);
      // Leaving one slab before entering another means the ray passes the box by.
      if (enter > leave) return;
    }
    // A ray that starts inside a box does not hit it.
    if (axis < 0 || enter < 0 || enter > 1 || enter >= fraction) return;
    fraction = enter;
    btVector3 n(0, 0, 0);
    // The normal is set in the box's frame and then rotated into world space.
    n[axis] = side;
    normal = t.getBasis() * n;
    object = o;
    child = child_index;
  }

  btVector3 from, to;
  // Starts above 1, the largest fraction a hit may have, so the first hit is taken and later ones
  // have to be nearer.
  btScalar fraction = 2;
  btVector3 normal{0, 1, 0};
  const btCollisionObject* object = nullptr;
  int child = -1;
};

// Candidates along one ray, from the broadphase.
struct RayCandidates : btBroadphaseRayCallback {
  RayCandidates(RayProbe& p, const QueryFilter& f) : probe(p), filter(f) {
    btVector3 dir = probe.to - probe.from;
    const btScalar len = dir.length();
    // Needs two distinct end points; ray_cast() rejects zero lengths and directions before it
    // builds this.
    dir /= len;
    for (int i = 0; i < 3; ++i) {
      // Bullet's broadphase works with the inverse direction. A zero component gets a huge value
      // in place of a division by zero.
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0 ? 1u : 0u;
    }
    // The direction has unit length, so the limit is the segment's length, not 1.
    m_lambda_max = len;
  }
  bool process(const btBroadphaseProxy* proxy) override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (accepted(o, filter)) probe.test(o);
    // Candidates do not arrive in order of distance, so the search goes on after a hit; the probe
    // keeps the nearest.
    return true;
  }
  RayProbe& probe;
  // Held by reference, so the filter has to outlive the query.
  const QueryFilter& filter;
};

// Candidates in a box, from the broadphase.
struct BoxCandidates : btBroadphaseAabbCallback {
  explicit BoxCandidates(const QueryFilter& f) : filter(f) {}
  bool process(const btBroadphaseProxy* proxy) override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (accepted(o, filter)) found.push_back(o);
    return true;
  }
  const QueryFilter& filter;
  std::vector<const btCollisionObject*> found;
};

template <class Fn>
void deliver(SceneObject& obj, Fn&& fn) {
  // Handlers may add, remove or destroy components, so the calls run over a list of references
  // taken beforehand, not over the live container. Each entry is looked up again right before its
  // call, which skips components destroyed or disabled by an earlier handler. Components added
  // meanwhile miss this event.
  std::vector<Ref<Component>> list;
  list.reserve(obj.components().size());
  for (const auto& c : obj.components()) list.emplace_back(c.get());
  for (auto& r : list) {
    Component* c = r.get();
    if (!c || !c->is_active_and_enabled()) continue;
    fn(*c);
  }
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene) : SceneSystem(scene) {
  // The dynamics world takes raw pointers to the four objects made before it, so they have to
  // exist first and outlive it.
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->setGravity(to_bt(gravity_));
  // Static objects sleep; the world updates their bounds only when they move.
  world_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
  // The list is emptied before the callbacks run, so one that calls detach_action() finds nothing
  // left to remove.
  for (auto& a : std::exchange(actions_, {})) {
    world_->removeAction(a.action);
    if (a.detached) a.detached();
  }
  // Clearing the back pointers keeps colliders and bodies that outlive this world from calling
  // into it in their own destructors. No exit events are sent here.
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

void PhysicsWorld::set_gravity(const Vec3& g) {
  gravity_ = g;
  world_->setGravity(to_bt(g));
}

void PhysicsWorld::add(Collider& c) {
  // Adding twice changes nothing. No Bullet object exists until the next sync(), because the owner
  // depends on which bodies are registered by then.
  if (c.world_ == this) return;
  c.world_ = this;
  c.owner_ = nullptr;
  colliders_.push_back(&c);
  dirty_ = true;
}

void PhysicsWorld::remove(Collider& c) {
  if (c.world_ != this) return;
  // Comes first, while c is still registered and linked to its body, so exit handlers can still
  // ask for both.
  end_overlaps_of(c);
  // Touches hold plain pointers. A leftover entry could match a new collider created at the same
  // address and suppress its first contact.
  std::erase_if(touches_, [&](const Touch& t) { return t.a == &c || t.b == &c; });
  drop_standalone(c);
  // The body's compound may contain this box, so it has to be rebuilt without it.
  if (c.owner_) c.owner_->shape_dirty_ = pending_ = true;
  c.owner_ = nullptr;
  c.child_index_ = -1;
  std::erase(colliders_, &c);
  c.world_ = nullptr;
  dirty_ = true;
}

void PhysicsWorld::add(RigidBody& b) {
  if (b.world_ == this) return;
  b.world_ = this;
  b.shape_dirty_ = pending_ = true;
  bodies_.push_back(&b);
  // Colliders already registered on or below this object may now belong to this body, so owners
  // have to be worked out again.
  dirty_ = true;
}

void PhysicsWorld::remove(RigidBody& b) {
  if (b.world_ != this) return;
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
  // The next sync() looks for owners afresh: a body higher in the hierarchy may take these
  // colliders over.
  dirty_ = true;
}

bool PhysicsWorld::overlapping(const Collider& trigger, const Collider& other) const {
  return std::any_of(overlaps_.begin(), overlaps_.end(),
                     [&](const Overlap& o) { return o.trigger == &trigger && o.other == &other; });
}

// Which body each collider moves with, and what kind of Bullet object it needs.
void PhysicsWorld::assign_owners() {
  // Walks up from the collider's own object and stops at the nearest registered body. In a
  // hierarchy with bodies on both a truck and its trailer, a box under the trailer goes to the
  // trailer.
  for (Collider* c : colliders_) {
    RigidBody* owner = nullptr;
    for (const SceneObject* o = &c->object(); o && !owner; o = o->parent())
      for (RigidBody* b : o->get_components<RigidBody>())
        if (b->world_ == this) {
          owner = b;
          break;
        }
    // Nothing to do if owner and trigger state are unchanged and the collider already has its own
    // object or a body to live in.
    if (owner == c->owner_ && c->is_trigger == c->built_trigger_ && (c->object_ || owner)) continue;
    if (c->owner_ && !c->object_) c->owner_->shape_dirty_ = pending_ = true;  // it was part of that body's shape
    drop_standalone(*c);
    c->owner_ = owner;
    // Recorded at once, so follow_transforms() does not report the same change of trigger state
    // again.
    c->built_trigger_ = c->is_trigger;
    // Only solids join the compound. A carried trigger gets an object of its own from
    // build_standalone().
    if (owner && !c->is_trigger) owner->shape_dirty_ = pending_ = true;
  }
}

void PhysicsWorld::sync() {
  // dirty_ asks for new owners, pending_ only for building. While stepping_ is set nothing is
  // rebuilt, because an action that casts a ray inside a substep would otherwise replace objects
  // Bullet is using.
  if (stepping_ || (!dirty_ && !pending_)) return;
  if (dirty_) {
    dirty_ = false;
    assign_owners();
  }
  // Bodies come before standalone objects: a carried trigger stores its pose relative to the
  // body's frame, and build_body() drops those triggers so that the next loop makes them anew.
  for (RigidBody* b : bodies_)
    if (b->shape_dirty_ || !b->body_) build_body(*b);
  for (Collider* c : colliders_)
    if (!c->object_ && (!c->owner_ || c->is_trigger)) build_standalone(*c);
  // Cleared last, because both build functions go through drop_standalone(), which sets it.
  pending_ = false;
}

void PhysicsWorld::build_standalone(Collider& c) {
  drop_standalone(c);
  const WorldPose p = world_pose(c.object());
  const Vec3 half = half_extents_of(c, p.scale);
  c.shape_ = make_box(half);
  // Mass zero makes the object static for Bullet, so neither gravity nor impacts move it.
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
  // Bullet tests a pair only if each side's mask includes the other's group. Static solids
  // therefore meet dynamic bodies and carried triggers, but not kinematic bodies or each other.
  int mask = dynamic_group | body_trigger_group;
  if (c.owner_ && c.owner_->body_) {
    // A trigger carried by a body: moved with it every substep.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    o.setActivationState(DISABLE_DEACTIVATION);
    // The trigger usually sits inside its own body and would otherwise overlap it all the time.
    o.setIgnoreCollisionCheck(c.owner_->body_.get(), true);
    group = body_trigger_group;
    mask = dynamic_group | kinematic_group | static_group;
    // The pose in the body's frame: with an unrotated body at (10,0,0) and the trigger at
    // (10,0,3), this is (0,0,3). fixed_step() multiplies it back onto the body's pose before each
    // substep.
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
  // Holds the raw size field, not the half extents, so follow_transforms() can compare field with
  // field.
  c.built_half_ = c.size;
  c.built_center_ = c.center;
  c.built_trigger_ = c.is_trigger;
  world_->addRigidBody(&o, group, mask);
}

void PhysicsWorld::drop_standalone(Collider& c) {
  pending_ = true;  // it is rebuilt at the next sync if it still takes part
  if (c.object_) {
    // The object leaves the world before it is freed, and the shape goes last because the object
    // points to it.
    world_->removeRigidBody(c.object_.get());
    c.object_.reset();
  }
  c.shape_.reset();
}

void PhysicsWorld::build_body(RigidBody& b) {
  const WorldPose p = world_pose(b.object());
  const bool existed = b.body_ != nullptr;
  // A rebuilt body keeps its pose, unless code has moved its transform since.
  const bool moved = existed && (b.is_kinematic || !same_pose(p.position, p.rotation, b.pose_pos_, b.pose_rot_) ||
                                 b.built_scale_ != p.scale);
  // Bullet takes a body's origin as its centre of mass, so the frame sits at center_of_mass and
  // not at the object's position. Reusing Bullet's own transform for an unmoved body avoids
  // nudging it when only its colliders change.
  const btTransform frame = existed && !moved ? b.body_->getWorldTransform() : to_bt(p.point(b.center_of_mass), p.rotation);
  const btTransform inv = frame.inverse();

  // The solid colliders of this body, in hierarchy order.
  std::vector<Collider*> parts;
  // The order matters: position i in parts is also child i of the compound, and collider_of()
  // relies on the two matching.
  for (Collider* c : b.object().get_components_in_children<Collider>())
    if (c->world_ == this && c->owner_ == &b && !c->is_trigger) parts.push_back(c);

  auto shape = std::make_unique<btCompoundShape>();
  std::vector<std::unique_ptr<btBoxShape>> boxes;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    Collider& c = *parts[i];
    const WorldPose cp = world_pose(c.object());
    boxes.push_back(make_box(half_extents_of(c, cp.scale)));
    // Child poses are relative to the centre of mass. With no rotation, the object at the origin,
    // the centre of mass at (0,0.5,0) and the box centre at (0,1,0), the child sits at (0,0.5,0).
    const btTransform local = inv * to_bt(cp.point(c.center), cp.rotation);
    shape->addChildShape(local, boxes.back().get());
    c.child_index_ = static_cast<int>(i);
    c.built_half_ = c.size;
    c.built_center_ = c.center;
    c.built_trigger_ = false;
  }

  // Bullet expects mass zero for kinematic bodies. A dynamic one gets at least 0.001, since zero
  // would turn it static.
  const float mass = b.is_kinematic ? 0.0f : std::max(b.mass, 0.001f);
  btVector3 inertia(0, 0, 0);
  if (mass > 0.0f) {
    // Without boxes there is no shape to derive inertia from, so a made-up value in proportion to
    // the mass lets the body still turn: mass 1000 gives 100 per axis.
    if (parts.empty()) inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
    else shape->calculateLocalInertia(mass, inertia);
  }

  Vec3 lin(0.0f), ang(0.0f);
  if (existed) {
    // Saved here and set again further down for dynamic bodies, so adding or resizing a collider
    // does not stop a moving car.
    lin = from_bt(b.body_->getLinearVelocity());
    ang = from_bt(b.body_->getAngularVelocity());
    // Group, mask and broadphase entry are fixed when a body is added, so it is taken out, changed
    // and added again.
    world_->removeRigidBody(b.body_.get());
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
  // Old flags are cleared first, or a body switched from kinematic to dynamic would stay
  // kinematic. This also clears the static flag that Bullet sets for mass zero.
  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                                           btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (b.is_kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (parts.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  body.setCollisionFlags(flags);
  // Without this flag, adding the body to the world would give it the world's gravity and undo the
  // zero set on the next line.
  body.setFlags(b.use_gravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(b.use_gravity ? world_->getGravity() : btVector3(0, 0, 0));
  // Keeps the body from falling asleep, so forces and changes made by code act at once even after
  // it has rested.
  body.setActivationState(DISABLE_DEACTIVATION);
  body.updateInertiaTensor();
  if (!b.is_kinematic) {
    // Fast cars must not tunnel through thin walls.
    body.setCcdMotionThreshold(0.3f);
    // A body that moves farther than the threshold in one substep is swept as a sphere of this
    // radius. For a substep of 0.005 s that starts above 0.3 / 0.005 = 60 m/s.
    body.setCcdSweptSphereRadius(0.2f);
    body.setLinearVelocity(to_bt(lin));
    body.setAngularVelocity(to_bt(ang));
  }
  b.proxy_.body = &b;
  b.proxy_.collider = nullptr;
  b.proxy_.trigger = false;
  body.setUserPointer(&b.proxy_);
  const int group = b.is_kinematic ? kinematic_group : dynamic_group;
  // A body without solids collides with nothing. A kinematic one skips static and other kinematic
  // bodies, since neither side could be pushed.
  const int mask = parts.empty() ? 0
                   : b.is_kinematic ? (dynamic_group | static_trigger_group | body_trigger_group)
                                    : all_groups;
  world_->addRigidBody(&body, group, mask);

  // Replaced only now that the body points to the new compound. The old compound is freed before
  // the boxes it refers to.
  b.shape_ = std::move(shape);
  b.child_shapes_ = std::move(boxes);
  b.colliders_ = std::move(parts);
  b.shape_dirty_ = false;
  b.built_kinematic_ = b.is_kinematic;
  b.built_gravity_ = b.use_gravity;
  b.built_mass_ = b.mass;
  b.built_scale_ = p.scale;
  // The pose the body now stands for; follow_transforms() compares against it to tell whether code
  // has moved the object since.
  b.pose_pos_ = p.position;
  b.pose_rot_ = p.rotation;
  if (!existed) {
    // A new body starts with equal ends, so its first step is no sweep from the origin. A rebuilt
    // one keeps its ends and continues its motion.
    b.kin_from_pos_ = b.kin_to_pos_ = p.point(b.center_of_mass);
    b.kin_from_rot_ = b.kin_to_rot_ = p.rotation;
  }
  // Triggers carried by this body are rebuilt relative to its new frame.
  for (Collider* c : colliders_)
    if (c->owner_ == &b && c->object_) drop_standalone(*c);
}

void PhysicsWorld::attach_action(btActionInterface& action, RigidBody& body, std::function<void()> detached) {
  // Attaching an action again replaces its entry, so it is not run twice per substep. The world
  // keeps only the pointer, so the action must stay alive until it is detached.
  detach_action(action);
  world_->addAction(&action);
  actions_.push_back({&action, &body, std::move(detached)});
}

void PhysicsWorld::detach_action(btActionInterface& action) {
  for (auto it = actions_.begin(); it != actions_.end(); ++it) {
    if (it->action != &action) continue;
    // An explicit detach does not run the detached callback; that is kept for when the body or the
    // world goes away first.
    world_->removeAction(&action);
    actions_.erase(it);
    return;
  }
}

void PhysicsWorld::drop_body(RigidBody& b) {
  for (std::size_t i = 0; i < actions_.size();) {
    if (actions_[i].body != &b) {
      ++i;
      continue;
    }
    // Copied and erased before its callback runs, because the callback may itself edit the list.
    // The index stays put, as the next entry has moved into this place.
    BodyAction a = actions_[i];
    world_->removeAction(a.action);
    actions_.erase(actions_.begin() + static_cast<std::ptrdiff_t>(i));
    if (a.detached) a.detached();
  }
  if (b.body_) {
    world_->removeRigidBody(b.body_.get());
    b.body_.reset();
  }
  b.shape_.reset();
  b.child_shapes_.clear();
  for (Collider* c : b.colliders_) c->child_index_ = -1;
  b.colliders_.clear();
  // A body that stays registered is built again at the next sync().
  b.shape_dirty_ = pending_ = true;
}

// Before a step: notice changed colliders, follow moved transforms, take the
// targets of kinematic bodies.
void PhysicsWorld::follow_transforms() {
  for (Collider* c : colliders_) {
    if (c->is_trigger != c->built_trigger_) {
      // A switch between solid and trigger can move the box into or out of a compound, so owners
      // are reassigned in the sync() that follows.
      dirty_ = true;
      continue;
    }
    const bool changed = c->size != c->built_half_ || c->center != c->built_center_;
    // No object of its own means the box is part of a body's compound, so a changed size or centre
    // rebuilds that body.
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
    // Bullet does not refresh the bounds of sleeping objects here. Without this call the
    // broadphase would still find the box at its old place.
    world_->updateSingleAabb(c->object_.get());
    c->built_pos_ = pos;
    c->built_rot_ = p.rotation;
  }
  for (RigidBody* b : bodies_) {
    if (!b->body_) continue;
    // These settings are baked into mass, flags and collision group, so a change needs a full
    // rebuild and not just a new value.
    if (b->is_kinematic != b->built_kinematic_ || b->mass != b->built_mass_ || b->use_gravity != b->built_gravity_) {
      b->shape_dirty_ = pending_ = true;
      continue;
    }
    const WorldPose p = world_pose(b->object());
    if (b->is_kinematic) {
      // Starts from the previous target, not the current transform, so the motion has no gaps
      // between fixed steps.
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
        // Bullet derives a kinematic body's velocity from the difference between these two
        // transforms. Setting both makes that zero, so a placement does not hurl away what it
        // lands on.
        b->body_->setInterpolationWorldTransform(t);
      }
    } else if (!same_pose(p.position, p.rotation, b->pose_pos_, b->pose_rot_)) {
      // Code moved the transform: the body goes with it.
      const btTransform t = to_bt(p.point(b->center_of_mass), p.rotation);
      // Only the pose is replaced; the body keeps its velocity, so code that wants it at rest has
      // to clear that too.
      b->body_->setWorldTransform(t);
      b->body_->setInterpolationWorldTransform(t);
      b->pose_pos_ = p.position;
      b->pose_rot_ = p.rotation;
    }
  }
}

void PhysicsWorld::write_back() {
  for (RigidBody* b : bodies_) {
    // Kinematic bodies are driven by their transform, so nothing is written to them.
    if (!b->body_ || b->is_kinematic) continue;
    const btTransform& t = b->body_->getWorldTransform();
    const Quat rot = glm::normalize(from_bt(t.getRotation()));
    // Steps back from the centre of mass to the object's position. With scale 1, no rotation and a
    // centre of mass of (0,0.5,0), a Bullet origin of (0,2,0) gives (0,1.5,0).
    const Vec3 pos = from_bt(t.getOrigin()) - rot * (b->built_scale_ * b->center_of_mass);
    Transform& tr = b->object().transform();
    tr.set_position(pos);
    tr.set_rotation(rot);
    // Remembering what was written keeps the next follow_transforms() from taking it for a move
    // made by code.
    b->pose_pos_ = pos;
    b->pose_rot_ = rot;
  }
}

void PhysicsWorld::fixed_step(float dt) {
  sync();
  follow_transforms();
  // The first sync gives follow_transforms() current objects to compare; this one rebuilds what it
  // found changed, before Bullet steps.
  sync();
  for (RigidBody* b : bodies_)
    if (b->body_) b->step_start_velocity_ = from_bt(b->body_->getLinearVelocity());
  const float h = dt / static_cast<float>(substeps);
  stepping_ = true;
  for (int i = 1; i <= substeps; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(substeps);
    for (RigidBody* b : bodies_) {
      if (!b->body_) continue;
      if (b->is_kinematic) {
        // With 4 substeps and a move from x = 0 to x = 1, the body stands at 0.25, 0.5, 0.75 and
        // 1, so it pushes others gradually instead of jumping into them.
        const Vec3 pos = glm::mix(b->kin_from_pos_, b->kin_to_pos_, f);
        const Quat rot = glm::slerp(b->kin_from_rot_, b->kin_to_rot_, f);
        b->body_->setWorldTransform(to_bt(pos, rot));
      } else if (b->force_ != Vec3(0.0f)) {
        // Applied in each substep, because Bullet clears forces at the end of every
        // stepSimulation() call.
        b->body_->applyCentralForce(to_bt(b->force_));
      }
    }
    // Runs after the kinematic bodies are placed, so their triggers go along in the same substep.
    for (Collider* c : colliders_)
      if (c->owner_ && c->object_ && c->owner_->body_)
        c->object_->setWorldTransform(c->owner_->body_->getWorldTransform() * to_bt(c->built_pos_, c->built_rot_));
    // Zero as the second argument makes Bullet advance by exactly h, with no time carried over or
    // split further.
    world_->stepSimulation(h, 0);
  }
  stepping_ = false;
  // A force lasts for one fixed step; code that wants a steady push adds it again before the next.
  for (RigidBody* b : bodies_) b->force_ = Vec3(0.0f);
  // Done before any handler runs, so handlers read the transforms that result from this step.
  write_back();

  std::vector<Overlap> overlaps;
  std::vector<Touch> touches;
  std::vector<Contact> contacts;
  // Everything is gathered before the first handler runs, because handlers may change the very
  // objects whose manifolds are read here.
  collect_overlaps(overlaps, touches, contacts);
  dispatch_triggers(std::move(overlaps));
  dispatch_contacts(touches, contacts);
}

Collider* PhysicsWorld::collider_of(const btCollisionObject* o, int child) const {
  const auto* proxy = static_cast<const PhysicsProxy*>(o->getUserPointer());
  if (!proxy) return nullptr;
  if (proxy->collider) return proxy->collider;
  if (!proxy->body) return nullptr;
  const auto& parts = proxy->body->colliders_;
  if (child >= 0 && child < static_cast<int>(parts.size())) return parts[static_cast<std::size_t>(child)];
  // The index did not name a part. With a single collider the answer is still clear; with several
  // the result is null and callers get no collider.
  return parts.size() == 1 ? parts.front() : nullptr;
}

void PhysicsWorld::collect_overlaps(std::vector<Overlap>& overlaps, std::vector<Touch>& touches,
                                    std::vector<Contact>& contacts) {
  const int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    const auto* p0 = static_cast<const PhysicsProxy*>(o0->getUserPointer());
    const auto* p1 = static_cast<const PhysicsProxy*>(o1->getUserPointer());
    if (!p0 || !p1 || (p0->trigger && p1->trigger)) continue;
    const bool trigger_pair = p0->trigger || p1->trigger;
    float impulse = 0.0f;
    int deepest = -1;
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      // Summed over all the points, so the contact reports the total for this manifold and not
      // just its deepest point.
      impulse += pt.getAppliedImpulse();
      // Volumes overlap only when the boxes do; solids touch within the margin.
      if (trigger_pair && pt.getDistance() > 0.0f) continue;
      // Distance is negative inside, so the smallest is deepest. For solids, 0.01, -0.02 and
      // -0.005 select -0.02.
      if (deepest < 0 || pt.getDistance() < m->getContactPoint(deepest).getDistance()) deepest = j;
    }
    // The boxes of a trigger pair are close enough for contact points but do not overlap yet.
    if (deepest < 0) continue;
    const btManifoldPoint& pt = m->getContactPoint(deepest);
    Collider* c0 = collider_of(o0, pt.m_index0);
    Collider* c1 = collider_of(o1, pt.m_index1);
    if (!c0 || !c1 || c0 == c1) continue;
    if (trigger_pair) {
      Overlap ov = p0->trigger ? Overlap{c0, c1, Ref<Collider>(c0), Ref<Collider>(c1)}
                               : Overlap{c1, c0, Ref<Collider>(c1), Ref<Collider>(c0)};
      // One entry per pair even if several manifolds name it, so handlers hear of it once per
      // step.
      if (std::find(overlaps.begin(), overlaps.end(), ov) == overlaps.end()) overlaps.push_back(std::move(ov));
      continue;
    }
    const Touch t{c0, c1};
    // Skipping here keeps touches and contacts the same length and order; dispatch_contacts()
    // pairs them by index.
    if (std::find(touches.begin(), touches.end(), t) != touches.end()) continue;
    touches.push_back(t);
    // The approach speed from before the step: by now the solver has stopped it.
    const Vec3 v0 = p0->body ? p0->body->step_start_velocity_ : Vec3(0.0f);
    const Vec3 v1 = p1->body ? p1->body->step_start_velocity_ : Vec3(0.0f);
    Contact ct;
    ct.own = c0;
    ct.other = c1;
    ct.point = from_bt(pt.getPositionWorldOnB());
    ct.normal = from_bt(pt.m_normalWorldOnB);
    // The normal points towards c0, so approaching gives a negative dot product. A car at (0,0,10)
    // hitting a static wall with normal (0,0,-1) gives -10, reported as 10. Moving apart gives 0.
    ct.relative_speed = std::max(0.0f, -glm::dot(v0 - v1, ct.normal));
    ct.impulse = impulse;
    contacts.push_back(ct);
  }
}

namespace {

// The components of a collider's object, and of its body's object when that
// is another one.
template <class Fn>
void deliver_to_collider(Collider& c, Fn&& fn) {
  SceneObject& o = c.object();
  deliver(o, fn);
  if (RigidBody* b = c.attached_body(); b && &b->object() != &o) deliver(b->object(), fn);
}

}  // namespace

void PhysicsWorld::dispatch_triggers(std::vector<Overlap> next) {
  std::vector<Overlap> previous = std::move(overlaps_);
  // Set before any handler runs, so overlapping() already answers for this step. It is a copy
  // because the loops below still walk next.
  overlaps_ = next;
  // A handler may disable or destroy a collider, which takes its pairs out of overlaps_. Checking
  // before each call stops events for a pair that an earlier handler has ended.
  auto live = [&](const Overlap& o) {
    return o.trigger_ref.valid() && o.other_ref.valid() &&
           std::find(overlaps_.begin(), overlaps_.end(), o) != overlaps_.end();
  };
  for (const Overlap& o : next) {
    if (!live(o)) continue;
    // The first step of an overlap sends enter, each later one stay.
    const bool stay = std::find(previous.begin(), previous.end(), o) != previous.end();
    auto fn = stay ? &Component::on_trigger_stay : &Component::on_trigger_enter;
    const char* what = stay ? ".on_trigger_stay" : ".on_trigger_enter";
    auto send = [&](Collider& self, Collider& arg) {
      deliver_to_collider(self, [&](Component& c) {
        if (!live(o)) return;
        guarded_lazy([&] { return c.type_name() + what; }, [&] { (c.*fn)(arg); });
      });
    };
    send(*o.trigger, *o.other);
    if (live(o)) send(*o.other, *o.trigger);
  }
  for (const Overlap& o : previous) {
    // Exits follow all enters and stays. An object that passes from one trigger straight into
    // another in one step hears the enter first.
    if (std::find(next.begin(), next.end(), o) != next.end()) continue;
    if (!o.trigger_ref.valid() || !o.other_ref.valid()) continue;
    auto send = [&](Collider& self, Collider& arg) {
      // If a handler destroys the other collider, the remaining components are not called with it.
      Ref<Collider> a(arg);
      deliver_to_collider(self, [&](Component& c) {
        if (!a.valid()) return;
        guarded_lazy([&] { return c.type_name() + ".on_trigger_exit"; }, [&] { c.on_trigger_exit(arg); });
      });
    };
    send(*o.trigger, *o.other);
    if (o.trigger_ref.valid() && o.other_ref.valid()) send(*o.other, *o.trigger);
  }
}

void PhysicsWorld::end_overlaps_of(Collider& c) {
  std::vector<Overlap> ended;
  for (const Overlap& o : overlaps_)
    if (o.trigger == &c || o.other == &c) ended.push_back(o);
  if (ended.empty()) return;
  // Erased before the handlers run: they may remove other colliders and change this list, and
  // overlapping() should already say no.
  std::erase_if(overlaps_, [&](const Overlap& o) { return o.trigger == &c || o.other == &c; });
  for (const Overlap& o : ended) {
    // Only the collider that stays is told; the one being removed gets no exit event.
    Collider* other = o.trigger == &c ? o.other : o.trigger;
    Ref<Collider> other_ref = o.trigger == &c ? o.other_ref : o.trigger_ref;
    if (!other_ref.valid()) continue;
    deliver_to_collider(*other, [&](Component& comp) {
      guarded_lazy([&] { return comp.type_name() + ".on_trigger_exit"; }, [&] { comp.on_trigger_exit(c); });
    });
  }
}

void PhysicsWorld::dispatch_contacts(const std::vector<Touch>& next, const std::vector<Contact>& contacts) {
  std::vector<Touch> previous = std::move(touches_);
  touches_ = next;
  for (std::size_t i = 0; i < next.size(); ++i) {
    const Touch& t = next[i];
    // Bullet may list the two objects in either order from step to step, so both orders count as
    // the same touch.
    const bool known = std::any_of(previous.begin(), previous.end(), [&](const Touch& p) {
      return (p.a == t.a && p.b == t.b) || (p.a == t.b && p.b == t.a);
    });
    // A lasting touch is reported once. It counts as new again after a step in which the two did
    // not touch.
    if (known) continue;
    const Contact& base = contacts[i];
    for (int side = 0; side < 2; ++side) {
      Contact ct = base;
      // The second side sees itself as own, so the normal is flipped to keep pointing towards the
      // listener's collider.
      if (side == 1) {
        std::swap(ct.own, ct.other);
        ct.normal = -ct.normal;
      }
      Ref<Collider> own(ct.own), other(ct.other);
      if (!own.valid() || !other.valid()) break;
      deliver_to_collider(*ct.own, [&](Component& c) {
        // ContactListener is mixed in beside Component, so the cast finds out whether this
        // component has it.
        auto* listener = dynamic_cast<ContactListener*>(&c);
        if (!listener || !own.valid() || !other.valid()) return;
        guarded_lazy([&] { return c.type_name() + ".on_contact_begin"; }, [&] { listener->on_contact_begin(ct); });
      });
    }
  }
}

float PhysicsWorld::world_extent() {
  btVector3 lo, hi;
  broadphase_->getBroadphaseAabb(lo, hi);
  return static_cast<float>((hi - lo).length());
}

std::optional<RayHit> PhysicsWorld::ray_cast(const Ray& ray, float max_distance, const QueryFilter& filter) {
  sync();
  float length = max_distance;
  if (!std::isfinite(length)) {
    // As far as the farthest object: the whole world.
    btVector3 lo, hi;
    broadphase_->getBroadphaseAabb(lo, hi);
    const float to_center = glm::length(from_bt((lo + hi) * 0.5f) - ray.origin);
    // Centre distance plus half the world's diagonal reaches past the farthest corner. From 100
    // away, with a diagonal of 50, the length is 100 + 25 + 1 = 126.
    length = to_center + world_extent() * 0.5f + 1.0f;
  }
  // Written as a negated comparison so that a direction containing NaN is refused along with a
  // zero one.
  if (!(length > 0.0f) || !(glm::length(ray.direction) > 0.0f)) return std::nullopt;
  const Vec3 dir = glm::normalize(ray.direction);
  const btVector3 from = to_bt(ray.origin);
  const btVector3 to = to_bt(ray.origin + dir * length);
  RayProbe probe(from, to);
  RayCandidates candidates(probe, filter);
  broadphase_->rayTest(from, to, candidates);
  // The search leaves its answer in the probe; if nothing was met, its object is null and hit_of()
  // returns nothing.
  return hit_of(ray.origin, dir, length, probe.object, static_cast<float>(probe.fraction), from_bt(probe.normal),
                probe.child);
}

std::optional<RayHit> PhysicsWorld::hit_of(const Vec3& origin, const Vec3& dir, float length,
                                           const btCollisionObject* object, float fraction, const Vec3& normal,
                                           int child) const {
  if (!object) return std::nullopt;
  RayHit hit;
  // The fraction refers to the segment, so 0.25 on a ray of length 40 is a distance of 10.
  hit.distance = fraction * length;
  hit.point = origin + dir * hit.distance;
  hit.normal = glm::normalize(normal);
  hit.collider = collider_of(object, child);
  const auto* proxy = static_cast<const PhysicsProxy*>(object->getUserPointer());
  hit.body = proxy ? proxy->body : nullptr;
  // Good only as long as the object exists: a later sync() may rebuild it and free this one.
  hit.bullet_object = object;
  return hit;
}

std::optional<RayHit> PhysicsWorld::nearest_ray_hit(std::span<const Ray> rays, float length, const QueryFilter& filter) {
  sync();
  // The length has to be finite here, unlike in ray_cast(), because it goes straight into the end
  // points; every direction must be non-zero.
  if (rays.empty() || !(length > 0.0f)) return std::nullopt;
  // One broadphase query for the box round all the rays, then exact tests.
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  for (const Ray& r : rays) {
    const btVector3 a = to_bt(r.origin);
    const btVector3 b = to_bt(r.origin + glm::normalize(r.direction) * length);
    lo.setMin(a);
    lo.setMin(b);
    hi.setMax(a);
    hi.setMax(b);
  }
  BoxCandidates candidates(filter);
  // Suits a bundle of rays lying close together, such as those of one wheel. Widely spread rays
  // make a large box with many candidates to test.
  broadphase_->aabbTest(lo, hi, candidates);
  std::optional<RayHit> best;
  for (const Ray& r : rays) {
    const Vec3 dir = glm::normalize(r.direction);
    RayProbe probe(to_bt(r.origin), to_bt(r.origin + dir * length));
    for (const btCollisionObject* o : candidates.found) probe.test(o);
    auto hit = hit_of(r.origin, dir, length, probe.object, static_cast<float>(probe.fraction), from_bt(probe.normal),
                      probe.child);
    // The probe has picked the nearest hit of this ray; this compares rays with each other. On
    // equal distance the earlier ray wins.
    if (hit && (!best || hit->distance < best->distance)) best = hit;
  }
  return best;
}

std::optional<RayHit> PhysicsWorld::ray_cast_from_camera(const Camera& camera, const Vec2& pixel,
                                                        const QueryFilter& filter) {
  const Vec2 screen = scene().engine().input().screen_size();
  // An infinite distance makes ray_cast() choose a length that covers the whole world.
  return ray_cast(camera.screen_point_to_ray(pixel, screen), std::numeric_limits<float>::infinity(), filter);
}

}  // namespace platform
