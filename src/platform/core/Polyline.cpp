#include "platform/core/Polyline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace platform {

Polyline::Polyline(std::vector<Vec2> points, bool closed) : points_(std::move(points)), closed_(closed) {
  const std::size_t n = points_.size();
  const std::size_t segments = n < 2 ? 0 : (closed_ ? n : n - 1);
  for (std::size_t i = 0; i < segments; ++i) {
    starts_.push_back(length_);
    length_ += glm::length(points_[(i + 1) % n] - points_[i]);
  }
}

float Polyline::wrap(float distance) const {
  if (length_ <= 0.0f) return 0.0f;
  if (!closed_) return std::clamp(distance, 0.0f, length_);
  const float d = std::fmod(distance, length_);
  return d < 0.0f ? d + length_ : d;
}

Polyline::Place Polyline::place_at(float distance) const {
  if (starts_.empty()) return {};
  const float d = wrap(distance);
  const auto it = std::upper_bound(starts_.begin(), starts_.end(), d);
  const std::size_t i = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, (it - starts_.begin()) - 1));
  const float seg = glm::length(points_[(i + 1) % points_.size()] - points_[i]);
  return {i, seg > 0.0f ? std::clamp((d - starts_[i]) / seg, 0.0f, 1.0f) : 0.0f};
}

Vec2 Polyline::point_at(float distance) const {
  if (points_.empty()) return Vec2(0.0f);
  if (starts_.empty()) return points_.front();
  const Place at = place_at(distance);
  const Vec2& a = points_[at.segment];
  const Vec2& b = points_[(at.segment + 1) % points_.size()];
  return a + (b - a) * at.t;
}

float Polyline::nearest_on_segment(std::size_t i, Vec2 p, float& distance_sq) const {
  const Vec2 a = points_[i];
  const Vec2 ab = points_[(i + 1) % points_.size()] - a;
  const float len_sq = glm::dot(ab, ab);
  const float t = len_sq > 0.0f ? std::clamp(glm::dot(p - a, ab) / len_sq, 0.0f, 1.0f) : 0.0f;
  const Vec2 q = a + ab * t;
  distance_sq = glm::dot(p - q, p - q);
  return starts_[i] + t * std::sqrt(len_sq);
}

template <class Pick>
float Polyline::nearest_of_segments(Vec2 position, float none, Pick pick) const {
  float best = none, best_sq = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < starts_.size(); ++i) {
    if (!pick(i)) continue;
    float sq = 0.0f;
    const float d = nearest_on_segment(i, position, sq);
    if (sq < best_sq) {
      best_sq = sq;
      best = d;
    }
  }
  return best;
}

float Polyline::nearest(Vec2 position) const {
  return nearest_of_segments(position, 0.0f, [](std::size_t) { return true; });
}

float Polyline::nearest(Vec2 position, float hint, float back, float ahead) const {
  if (starts_.empty()) return 0.0f;
  return nearest_of_segments(position, hint, [&](std::size_t i) {
    const float seg_start = starts_[i];
    const float seg_end = segment_end(i);
    // Does the segment overlap the window (on a loop, also one lap away)?
    bool near = false;
    for (float lap : {-length_, 0.0f, length_})
      near |= seg_end + lap >= hint - back && seg_start + lap <= hint + ahead;
    return near && (closed_ || (seg_end >= hint - back && seg_start <= hint + ahead));
  });
}

}  // namespace platform
