#include "platform/physics/RayQueries.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace platform {

namespace {

bool holds(const SceneObject* ignore, const SceneObject& o) {
  return ignore && (&o == ignore || o.is_descendant_of(*ignore));
}

// Whether a query may report this Bullet object.
bool accepted(const btCollisionObject* o, const QueryFilter& f) {
  const auto* proxy = static_cast<const PhysicsProxy*>(o->getUserPointer());
  if (!proxy) return false;
  if (proxy->trigger && !f.hit_triggers) return false;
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
    const btVector3 half = box->getHalfExtentsWithMargin();
    const btTransform inv = t.inverse();
    const btVector3 a = inv * from;
    const btVector3 d = inv.getBasis() * (to - from);
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
      if (std::abs(d[i]) < btScalar(1e-12)) {
        if (a[i] < -half[i] || a[i] > half[i]) return;
        continue;
      }
      btScalar t1 = (-half[i] - a[i]) / d[i];
      btScalar t2 = (half[i] - a[i]) / d[i];
      btScalar s = -1;
      if (t1 > t2) {
        std::swap(t1, t2);
        s = 1;
      }
      if (t1 > enter) {
        enter = t1;
        axis = i;
        side = s;
      }
      leave = std::min(leave, t2);
      if (enter > leave) return;
    }
    // A ray that starts inside a box does not hit it.
    if (axis < 0 || enter < 0 || enter > 1 || enter >= fraction) return;
    fraction = enter;
    btVector3 n(0, 0, 0);
    n[axis] = side;
    normal = t.getBasis() * n;
    object = o;
    child = child_index;
  }

  btVector3 from, to;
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
    dir /= len;
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0 ? 1u : 0u;
    }
    m_lambda_max = len;
  }
  bool process(const btBroadphaseProxy* proxy) override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (accepted(o, filter)) probe.test(o);
    return true;
  }
  RayProbe& probe;
  const QueryFilter& filter;
};

// Candidates in a box, from the broadphase.
struct BoxCandidates : btBroadphaseAabbCallback {
  BoxCandidates(const QueryFilter& f, std::vector<const btCollisionObject*>& out) : filter(f), found(out) {
    found.clear();
  }
  bool process(const btBroadphaseProxy* proxy) override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (accepted(o, filter)) found.push_back(o);
    return true;
  }
  const QueryFilter& filter;
  std::vector<const btCollisionObject*>& found;
};

}  // namespace

float RayQueries::world_extent() const {
  btVector3 lo, hi;
  broadphase_.getBroadphaseAabb(lo, hi);
  return static_cast<float>((hi - lo).length());
}

std::optional<RayHit> RayQueries::ray_cast(const Ray& ray, float max_distance, const QueryFilter& filter) const {
  float length = max_distance;
  if (!std::isfinite(length)) {
    // As far as the farthest object: the whole world.
    btVector3 lo, hi;
    broadphase_.getBroadphaseAabb(lo, hi);
    const float to_center = glm::length(from_bt((lo + hi) * 0.5f) - ray.origin);
    length = to_center + world_extent() * 0.5f + 1.0f;
  }
  if (!(length > 0.0f) || !(glm::length(ray.direction) > 0.0f)) return std::nullopt;
  const Vec3 dir = glm::normalize(ray.direction);
  const btVector3 from = to_bt(ray.origin);
  const btVector3 to = to_bt(ray.origin + dir * length);
  RayProbe probe(from, to);
  RayCandidates candidates(probe, filter);
  broadphase_.rayTest(from, to, candidates);
  return hit_of(ray.origin, dir, length, probe.object, static_cast<float>(probe.fraction), from_bt(probe.normal),
                probe.child);
}

std::optional<RayHit> RayQueries::hit_of(const Vec3& origin, const Vec3& dir, float length,
                                           const btCollisionObject* object, float fraction, const Vec3& normal,
                                           int child) const {
  if (!object) return std::nullopt;
  RayHit hit;
  hit.distance = fraction * length;
  hit.point = origin + dir * hit.distance;
  hit.normal = glm::normalize(normal);
  hit.collider = PhysicsProxy::collider_of(object, child);
  const auto* proxy = static_cast<const PhysicsProxy*>(object->getUserPointer());
  hit.body = proxy ? proxy->body : nullptr;
  hit.bullet_object = object;
  return hit;
}

std::optional<RayHit> RayQueries::nearest_ray_hit(std::span<const Ray> rays, float length, const QueryFilter& filter) const {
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
  BoxCandidates candidates(filter, candidates_);
  broadphase_.aabbTest(lo, hi, candidates);
  std::optional<RayHit> best;
  for (const Ray& r : rays) {
    const Vec3 dir = glm::normalize(r.direction);
    RayProbe probe(to_bt(r.origin), to_bt(r.origin + dir * length));
    for (const btCollisionObject* o : candidates.found) probe.test(o);
    auto hit = hit_of(r.origin, dir, length, probe.object, static_cast<float>(probe.fraction), from_bt(probe.normal),
                      probe.child);
    if (hit && (!best || hit->distance < best->distance)) best = hit;
  }
  return best;
}

}  // namespace platform
