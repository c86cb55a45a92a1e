#include "platform/traffic/TrafficCar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

CURBSIDE_COMPONENT_AS(platform::TrafficCar, "TrafficCar");

void TrafficCar::on_create() {
  mover_ = get_component<CarMover>();
  group_ = object().get_component_in_parent<TrafficGroup>();
  if (TrafficGroup* g = group_.get()) sensor_wait_ = g->take_turn(sensor_steps);
  if (!path)
    if (SceneObject* p = object().parent()) path = p->get_component<TrafficPath>();
  if (const Collider* c = get_component<Collider>()) {
    half_length_ = c->size.z * 0.5f + c->center.z;
    half_width_ = c->size.x * 0.5f;
  }
}

float TrafficCar::cruise_speed_kmh() const {
  if (speed_kmh > 0.0f) return speed_kmh;
  const TrafficGroup* g = group_.get();
  return g ? g->speed_kmh : 30.0f;
}

// The free distance in front of the bumper, along the heading.
float TrafficCar::look_for_obstacles(const Vec3& position, const Vec3& forward, const Vec3& right) {
  PhysicsWorld& world = scene().system<PhysicsWorld>();
  QueryFilter filter;
  filter.hit_triggers = false;
  filter.ignore = &object();
  const Vec3 bumper = position + Vec3(0.0f, sensor_height, 0.0f) + forward * (half_length_ + 0.05f);
  const float side = std::max(0.0f, half_width_ - 0.15f);
  const Ray rays[] = {{bumper - right * side, forward}, {bumper, forward}, {bumper + right * side, forward}};
  const auto hit = world.nearest_ray_hit(rays, sensor_range, filter);
  return hit ? hit->distance : std::numeric_limits<float>::infinity();
}

void TrafficCar::on_physics_step() {
  if (const TrafficGroup* g = group_.get(); g && !g->moving()) return;
  CarMover& mover = *mover_;
  TrafficPath& lane = *path;
  const Vec3 pos = transform().position();
  const Quat rot = transform().rotation();
  const Vec3 heading = rot * Vec3(0.0f, 0.0f, 1.0f);
  const Vec3 side = rot * Vec3(1.0f, 0.0f, 0.0f);
  const bool first_step = !placed_;
  along_ = placed_ ? lane.nearest_distance(pos, along_, 3.0f, 12.0f) : lane.nearest_distance(pos);
  placed_ = true;

  // Steer for a point ahead on the path (pure pursuit).
  const float v = std::max(0.0f, mover.speed());
  const float reach = std::max(look_ahead, 0.8f * v + 2.0f);
  const Vec3 target = lane.point_at(along_ + reach);
  Vec3 to = target - pos;
  to.y = 0.0f;
  Vec3 forward = heading;
  forward.y = 0.0f;
  float steer = 0.0f;
  if (glm::length(to) > 1e-3f && glm::length(forward) > 1e-3f) {
    to = glm::normalize(to);
    forward = glm::normalize(forward);
    const float alpha = std::atan2(forward.z * to.x - forward.x * to.z, glm::dot(forward, to));  // + to the right
    const float delta = std::atan2(2.0f * mover.wheelbase * std::sin(alpha), reach);
    steer = std::clamp(glm::degrees(delta) / std::max(mover.max_steer_angle, 1.0f), -1.0f, 1.0f);
  }

  // Speed: cruise, but plan to stop keep_distance short of what is ahead.
  const TrafficGroup* g = group_.get();
  const float gap = keep_distance > 0.0f ? keep_distance : (g ? g->keep_distance : 5.0f);
  if (first_step || sensor_wait_ <= 0) {
    obstacle_ = look_for_obstacles(pos, heading, side);
    if (sensor_wait_ <= 0) sensor_wait_ = sensor_steps;
  } else if (std::isfinite(obstacle_)) {
    obstacle_ = std::max(0.0f, obstacle_ - v * Time::fixed_dt);
  }
  --sensor_wait_;
  float wanted = cruise_speed_kmh() / 3.6f;
  if (std::isfinite(obstacle_)) wanted = std::min(wanted, std::sqrt(2.0f * comfort_deceleration * std::max(0.0f, obstacle_ - gap)));
  // Slow for bends: what the path does within the next metres.
  const float turn = std::abs(glm::dot(lane.direction_at(along_ + 4.0f + v), side));
  wanted *= 1.0f - 0.5f * std::clamp(turn, 0.0f, 1.0f);

  waiting_ = wanted < 0.2f;
  if (waiting_) {
    mover.move(steer, 0.0f, v > 0.3f ? -1.0f : 0.0f, 1.0f);
  } else if (v < wanted - 0.2f) {
    mover.move(steer, std::clamp((wanted - v) / 2.0f, 0.2f, 1.0f), 0.0f, 0.0f);
  } else if (v > wanted + 0.2f) {
    mover.move(steer, 0.0f, -std::clamp((v - wanted) / 3.0f, 0.2f, 1.0f), 0.0f);
  } else {
    mover.move(steer, 0.15f, 0.0f, 0.0f);
  }
}

}  // namespace platform
