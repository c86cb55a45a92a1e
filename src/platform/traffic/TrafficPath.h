#pragma once
// A lane path for traffic: the object's children, in order, are its
// waypoints; a closed path runs from the last back to the first. Positions
// are read from the waypoints when the path is first used (and again after
// refresh()), and distances are metres along the path in the ground plane.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Polyline.h"

namespace platform {

class TrafficPath : public Component {
 public:
  bool closed = true;

  static void fields(FieldList<TrafficPath>& f) { f.add("closed", &TrafficPath::closed); }

  int point_count();
  float length();
  // The point and the direction of travel at a distance along the path
  // (wrapped round a closed path, held at the ends of an open one).
  Vec3 point_at(float distance);
  Vec3 direction_at(float distance);
  // The distance along the path of the point nearest to a position; with a
  // hint, only the part from hint - back to hint + ahead is searched.
  float nearest_distance(const Vec3& position);
  float nearest_distance(const Vec3& position, float hint, float back, float ahead);
  // A distance brought into 0..length (closed) or clamped (open).
  float wrap(float distance);

  void refresh() { built_ = false; }
  void on_enable() override { refresh(); }

 private:
  void build();

  bool built_ = false;
  std::vector<Vec3> points_;  // the waypoints, with their heights
  Polyline line_;             // the same in the ground plane
};

}  // namespace platform
