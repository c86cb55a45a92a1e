/*
 * Treats the positions of the object's children as a line of points and converts between world
 * positions and distances along it. The first query runs build(), which caches points, segment
 * starts and total length; later queries reuse them, so moving a child has no effect until build()
 * runs again. Distances are horizontal, while returned points keep their interpolated height.
 */
#include "platform/traffic/TrafficPath.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

namespace platform {

CURBSIDE_COMPONENT_AS(platform::TrafficPath, "TrafficPath");

namespace {
Vec3 flat(Vec3 v) { return {v.x, 0.0f, v.z}; }
}  // namespace

void TrafficPath::build() {
  built_ = true;
  points_.clear();
  starts_.clear();
  length_ = 0.0f;
  for (int i = 0; i < object().child_count(); ++i) points_.push_back(object().child(i).transform().position());
  const std::size_t n = points_.size();
  // Four points give four segments when closed, the last leading back to the first, and three when
  // open; fewer than two points give none.
  const std::size_t segments = n < 2 ? 0 : (closed ? n : n - 1);
  for (std::size_t i = 0; i < segments; ++i) {
    // Stored before the length grows, so it is where segment i begins: sides of 10, 5, 10 and 5
    // give starts 0, 10, 15, 25 and length 30.
    starts_.push_back(length_);
    length_ += glm::length(flat(points_[(i + 1) % n] - points_[i]));
  }
}

int TrafficPath::point_count() {
  if (!built_) build();
  return static_cast<int>(points_.size());
}

float TrafficPath::length() {
  if (!built_) build();
  return length_;
}

float TrafficPath::wrap(float distance) {
  if (!built_) build();
  if (length_ <= 0.0f) return 0.0f;
  if (!closed) return std::clamp(distance, 0.0f, length_);
  // fmod keeps the sign, so on a 30 m loop -2 stays -2 and the next line lifts it to 28.
  const float d = std::fmod(distance, length_);
  return d < 0.0f ? d + length_ : d;
}

Vec3 TrafficPath::point_at(float distance) {
  if (!built_) build();
  if (points_.empty()) return transform().position();
  if (starts_.empty()) return points_.front();
  const float d = wrap(distance);
  // Finds the first start beyond d; the segment before it holds d. With starts 0, 10, 15, a
  // distance of 12 gives segment 1, 0.4 of the way along.
  const auto it = std::upper_bound(starts_.begin(), starts_.end(), d);
  const std::size_t i = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, (it - starts_.begin()) - 1));
  const Vec3& a = points_[i];
  const Vec3& b = points_[(i + 1) % points_.size()];
  const float seg = glm::length(flat(b - a));
  return seg > 0.0f ? a + (b - a) * std::clamp((d - starts_[i]) / seg, 0.0f, 1.0f) : a;
}

// Samples half a metre either side, which blends the direction across a corner. When both samples
// coincide, as on a path without segments, it falls back to +z so callers get a unit vector.
Vec3 TrafficPath::direction_at(float distance) {
  const Vec3 d = flat(point_at(distance + 0.5f) - point_at(distance - 0.5f));
  return glm::length(d) > 1e-5f ? glm::normalize(d) : Vec3(0, 0, 1);
}

// Projects p onto the segment, clamped to its ends, returning the distance along the path and,
// through distance_sq, how far off p is.
float TrafficPath::nearest_on_segment(std::size_t i, const Vec3& p, float& distance_sq) const {
  const Vec3 a = flat(points_[i]);
  const Vec3 b = flat(points_[(i + 1) % points_.size()]);
  const Vec3 ab = b - a;
  const float len_sq = glm::dot(ab, ab);
  const float t = len_sq > 0.0f ? std::clamp(glm::dot(flat(p) - a, ab) / len_sq, 0.0f, 1.0f) : 0.0f;
  const Vec3 q = a + ab * t;
  distance_sq = glm::dot(flat(p) - q, flat(p) - q);
  return starts_[i] + t * std::sqrt(len_sq);
}

template <class Pick>
float TrafficPath::nearest_of_segments(const Vec3& position, float none, Pick pick) const {
  float best = none, best_sq = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < starts_.size(); ++i) {
    if (!pick(i)) continue;
    float sq = 0.0f;
    const float d = nearest_on_segment(i, position, sq);
    // On a tie the earlier segment wins; if pick accepts none, the caller's fallback is returned.
    if (sq < best_sq) {
      best_sq = sq;
      best = d;
    }
  }
  return best;
}

float TrafficPath::nearest_distance(const Vec3& position) {
  if (!built_) build();
  return nearest_of_segments(position, 0.0f, [](std::size_t) { return true; });
}

float TrafficPath::nearest_distance(const Vec3& position, float hint, float back, float ahead) {
  if (!built_) build();
  if (starts_.empty()) return 0.0f;
  return nearest_of_segments(position, hint, [&](std::size_t i) {
    const float seg_start = starts_[i];
    const float seg_end = i + 1 < starts_.size() ? starts_[i + 1] : length_;
    // Does the segment overlap the window (on a loop, also one lap away)?
    bool near = false;
    // On a 30 m loop with hint 29, back 3 and ahead 12 the window is 26 to 41; a segment from 0 to
    // 10 matches one lap later, as 30 to 40.
    for (float lap : {-length_, 0.0f, length_})
      near |= seg_end + lap >= hint - back && seg_start + lap <= hint + ahead;
    // An open path has no laps, so only the unshifted overlap counts there.
    return near && (closed || (seg_end >= hint - back && seg_start <= hint + ahead));
  });
}

}  // namespace platform
