#include "platform/traffic/Pedestrian.h"

#include <glm/gtx/quaternion.hpp>

#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

CURBSIDE_COMPONENT_AS(platform::Pedestrian, "Pedestrian");

void Pedestrian::on_create() {
  group_ = object().get_component_in_parent<TrafficGroup>();
  if (TrafficGroup* g = group_.get()) sensor_wait_ = g->take_turn(sensor_steps);
  if (!path)
    if (SceneObject* p = object().parent()) path = p->get_component<TrafficPath>();
}

void Pedestrian::on_physics_step() {
  if (const TrafficGroup* g = group_.get(); g && !g->moving()) return;
  TrafficPath& lane = *path;
  const Vec3 position = transform().position();
  const bool first_step = !placed_;
  if (!placed_) {
    along_ = lane.nearest_distance(position);
    placed_ = true;
  }
  if (!wait_for_obstacles) {
    waiting_ = false;
  } else {
    if (first_step || sensor_wait_ <= 0) {
      QueryFilter filter;
      filter.hit_triggers = false;
      filter.ignore = &object();
      const Vec3 eye = position + Vec3(0.0f, 0.9f, 0.0f);
      const Vec3 dir = lane.direction_at(along_) * heading_;
      const auto hit = scene().system<PhysicsWorld>().ray_cast(Ray{eye, dir}, sensor_range, filter);
      waiting_ = hit && !(hit->collider && hit->collider->object().get_component_in_parent<Pedestrian>());
      if (sensor_wait_ <= 0) sensor_wait_ = sensor_steps;
    }
    --sensor_wait_;
  }
  if (waiting_) return;
  along_ += walk_speed * heading_ * Time::fixed_dt;
  if (!lane.closed) {
    if (along_ >= lane.length()) heading_ = -1.0f;
    if (along_ <= 0.0f) heading_ = 1.0f;
  }
  along_ = lane.wrap(along_);
  Vec3 p = lane.point_at(along_);
  p.y = position.y;
  transform().set_position(p);
  const Vec3 facing = lane.direction_at(along_) * heading_;
  transform().set_rotation(glm::quatLookAtLH(facing, Vec3(0, 1, 0)));
}

}  // namespace platform
