#include "platform/traffic/TrafficPath.h"

#include <utility>

#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

namespace platform {

CURBSIDE_COMPONENT_AS(platform::TrafficPath, "TrafficPath");

namespace {
Vec2 flat(const Vec3& v) { return {v.x, v.z}; }
}  // namespace

void TrafficPath::build() {
  built_ = true;
  points_.clear();
  std::vector<Vec2> ground;
  for (int i = 0; i < object().child_count(); ++i) {
    points_.push_back(object().child(i).transform().position());
    ground.push_back(flat(points_.back()));
  }
  line_ = Polyline(std::move(ground), closed);
}

int TrafficPath::point_count() {
  if (!built_) build();
  return static_cast<int>(points_.size());
}

float TrafficPath::length() {
  if (!built_) build();
  return line_.length();
}

float TrafficPath::wrap(float distance) {
  if (!built_) build();
  return line_.wrap(distance);
}

// Heights go along with the ground-plane distance.
Vec3 TrafficPath::point_at(float distance) {
  if (!built_) build();
  if (points_.empty()) return transform().position();
  if (line_.segment_count() == 0) return points_.front();
  const Polyline::Place at = line_.place_at(distance);
  const Vec3& a = points_[at.segment];
  const Vec3& b = points_[(at.segment + 1) % points_.size()];
  return a + (b - a) * at.t;
}

Vec3 TrafficPath::direction_at(float distance) {
  const Vec3 d = point_at(distance + 0.5f) - point_at(distance - 0.5f);
  const Vec3 ground(d.x, 0.0f, d.z);
  return glm::length(ground) > 1e-5f ? glm::normalize(ground) : Vec3(0, 0, 1);
}

float TrafficPath::nearest_distance(const Vec3& position) {
  if (!built_) build();
  return line_.nearest(flat(position));
}

float TrafficPath::nearest_distance(const Vec3& position, float hint, float back, float ahead) {
  if (!built_) build();
  return line_.nearest(flat(position), hint, back, ahead);
}

}  // namespace platform
