#pragma once
// A path of straight segments in the ground plane (x, z as a Vec2), open or
// closed (the last point joins the first), measured in metres along the
// path: its length, the point at a distance along it, and the distance
// along it of the point nearest to a position, over the whole path or a
// window of it. Traffic lanes and the autopilot's legs are such paths.
#include <cstddef>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class Polyline {
 public:
  // Where a distance along the path falls: a segment and the part of it.
  struct Place {
    std::size_t segment = 0;
    float t = 0.0f;  // 0 at the segment's first point, 1 at its last
  };

  Polyline() = default;
  explicit Polyline(std::vector<Vec2> points, bool closed = false);

  const std::vector<Vec2>& points() const { return points_; }
  bool closed() const { return closed_; }
  std::size_t segment_count() const { return starts_.size(); }
  float length() const { return length_; }

  // A distance brought into 0..length: wrapped round a closed path, held at
  // the ends of an open one.
  float wrap(float distance) const;
  // The segment a distance falls on (segment 0 at t = 0 on a path without
  // segments).
  Place place_at(float distance) const;
  // The point at a distance along the path; the origin for an empty path.
  Vec2 point_at(float distance) const;

  // The distance along the path of the point nearest to `position`; 0 on a
  // path without segments.
  float nearest(Vec2 position) const;
  // The same over the segments that reach into hint - back .. hint + ahead
  // (on a closed path also one lap either way); `hint` when none does.
  float nearest(Vec2 position, float hint, float back, float ahead) const;

 private:
  float segment_end(std::size_t i) const { return i + 1 < starts_.size() ? starts_[i + 1] : length_; }
  // The distance along the path of the point of segment i nearest to p.
  float nearest_on_segment(std::size_t i, Vec2 p, float& distance_sq) const;
  template <class Pick>
  float nearest_of_segments(Vec2 position, float none, Pick pick) const;

  std::vector<Vec2> points_;
  bool closed_ = false;
  std::vector<float> starts_;  // distance along the path where each segment starts
  float length_ = 0.0f;
};

}  // namespace platform
