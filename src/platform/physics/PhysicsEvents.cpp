#include "platform/physics/PhysicsEvents.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <utility>

#include "platform/core/Fault.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/RigidBody.h"

namespace platform {

namespace {

template <class Fn>
void deliver(SceneObject& obj, Fn&& fn) {
  std::vector<Ref<Component>> list;
  list.reserve(obj.components().size());
  for (const auto& c : obj.components()) list.emplace_back(c.get());
  for (auto& r : list) {
    Component* c = r.get();
    if (!c || !c->is_active_and_enabled()) continue;
    fn(*c);
  }
}

// The components of a collider's object, and of its body's object when that
// is another one.
template <class Fn>
void deliver_to_collider(Collider& c, Fn&& fn) {
  SceneObject& o = c.object();
  deliver(o, fn);
  if (RigidBody* b = c.attached_body(); b && &b->object() != &o) deliver(b->object(), fn);
}

}  // namespace

void PhysicsEvents::dispatch(btCollisionDispatcher& dispatcher) {
  std::vector<Overlap> overlaps;
  std::vector<Touch> touches;
  std::vector<Contact> contacts;
  collect_overlaps(dispatcher, overlaps, touches, contacts);
  dispatch_triggers(std::move(overlaps));
  dispatch_contacts(touches, contacts);
}

void PhysicsEvents::forget(Collider& c) {
  end_overlaps_of(c);
  std::erase_if(touches_, [&](const Touch& t) { return t.a == &c || t.b == &c; });
}

bool PhysicsEvents::overlapping(const Collider& trigger, const Collider& other) const {
  return std::any_of(overlaps_.begin(), overlaps_.end(),
                     [&](const Overlap& o) { return o.trigger == &trigger && o.other == &other; });
}

void PhysicsEvents::collect_overlaps(btCollisionDispatcher& dispatcher, std::vector<Overlap>& overlaps,
                                     std::vector<Touch>& touches, std::vector<Contact>& contacts) {
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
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
      impulse += pt.getAppliedImpulse();
      // Volumes overlap only when the boxes do; solids touch within the margin.
      if (trigger_pair && pt.getDistance() > 0.0f) continue;
      if (deepest < 0 || pt.getDistance() < m->getContactPoint(deepest).getDistance()) deepest = j;
    }
    if (deepest < 0) continue;
    const btManifoldPoint& pt = m->getContactPoint(deepest);
    Collider* c0 = PhysicsProxy::collider_of(o0, pt.m_index0);
    Collider* c1 = PhysicsProxy::collider_of(o1, pt.m_index1);
    if (!c0 || !c1 || c0 == c1) continue;
    if (trigger_pair) {
      Overlap ov = p0->trigger ? Overlap{c0, c1, Ref<Collider>(c0), Ref<Collider>(c1)}
                               : Overlap{c1, c0, Ref<Collider>(c1), Ref<Collider>(c0)};
      if (std::find(overlaps.begin(), overlaps.end(), ov) == overlaps.end()) overlaps.push_back(std::move(ov));
      continue;
    }
    const Touch t{c0, c1};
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
    ct.relative_speed = std::max(0.0f, -glm::dot(v0 - v1, ct.normal));
    ct.impulse = impulse;
    contacts.push_back(ct);
  }
}

void PhysicsEvents::dispatch_triggers(std::vector<Overlap> next) {
  std::vector<Overlap> previous = std::move(overlaps_);
  overlaps_ = next;
  auto live = [&](const Overlap& o) {
    return o.trigger_ref.valid() && o.other_ref.valid() &&
           std::find(overlaps_.begin(), overlaps_.end(), o) != overlaps_.end();
  };
  for (const Overlap& o : next) {
    if (!live(o)) continue;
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
    if (std::find(next.begin(), next.end(), o) != next.end()) continue;
    if (!o.trigger_ref.valid() || !o.other_ref.valid()) continue;
    auto send = [&](Collider& self, Collider& arg) {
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

void PhysicsEvents::end_overlaps_of(Collider& c) {
  std::vector<Overlap> ended;
  for (const Overlap& o : overlaps_)
    if (o.trigger == &c || o.other == &c) ended.push_back(o);
  if (ended.empty()) return;
  std::erase_if(overlaps_, [&](const Overlap& o) { return o.trigger == &c || o.other == &c; });
  for (const Overlap& o : ended) {
    Collider* other = o.trigger == &c ? o.other : o.trigger;
    Ref<Collider> other_ref = o.trigger == &c ? o.other_ref : o.trigger_ref;
    if (!other_ref.valid()) continue;
    deliver_to_collider(*other, [&](Component& comp) {
      guarded_lazy([&] { return comp.type_name() + ".on_trigger_exit"; }, [&] { comp.on_trigger_exit(c); });
    });
  }
}

void PhysicsEvents::dispatch_contacts(const std::vector<Touch>& next, const std::vector<Contact>& contacts) {
  std::vector<Touch> previous = std::move(touches_);
  touches_ = next;
  for (std::size_t i = 0; i < next.size(); ++i) {
    const Touch& t = next[i];
    const bool known = std::any_of(previous.begin(), previous.end(), [&](const Touch& p) {
      return (p.a == t.a && p.b == t.b) || (p.a == t.b && p.b == t.a);
    });
    if (known) continue;
    const Contact& base = contacts[i];
    for (int side = 0; side < 2; ++side) {
      Contact ct = base;
      if (side == 1) {
        std::swap(ct.own, ct.other);
        ct.normal = -ct.normal;
      }
      Ref<Collider> own(ct.own), other(ct.other);
      if (!own.valid() || !other.valid()) break;
      deliver_to_collider(*ct.own, [&](Component& c) {
        auto* listener = dynamic_cast<ContactListener*>(&c);
        if (!listener || !own.valid() || !other.valid()) return;
        guarded_lazy([&] { return c.type_name() + ".on_contact_begin"; }, [&] { listener->on_contact_begin(ct); });
      });
    }
  }
}

}  // namespace platform
