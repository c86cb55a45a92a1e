#pragma once
// A walker on an authored path: round a closed path, back and forth along an
// open one, at walking speed, facing the way it goes. It waits while
// something stands right in front of it, looking every few steps (the
// walkers of a group take turns); other walkers it steps past, so two
// meeting on a path never wait for each other for good. It moves only while its traffic
// group (if it has one) is active.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/traffic/TrafficGroup.h"
#include "platform/traffic/TrafficPath.h"

namespace platform {

class Pedestrian : public Component {
 public:
  Ref<TrafficPath> path;     // the parent's path when unset
  float walk_speed = 1.3f;   // m/s
  float sensor_range = 1.2f; // metres ahead it keeps clear
  bool wait_for_obstacles = true;

  static void fields(FieldList<Pedestrian>& f) {
    f.add("path", &Pedestrian::path);
    f.add("walk_speed", &Pedestrian::walk_speed);
    f.add("sensor_range", &Pedestrian::sensor_range);
    f.add("wait_for_obstacles", &Pedestrian::wait_for_obstacles);
  }

  bool waiting() const { return waiting_; }
  // Physics steps from one look ahead to the next: at walking speed at most
  // 15 cm walked unseen, an eighth of the rays.
  static constexpr int sensor_steps = 8;
  float distance_along_path() const { return along_; }

  void on_create() override;
  void on_physics_step() override;

 private:
  Ref<TrafficGroup> group_;
  float along_ = 0.0f;
  float heading_ = 1.0f;  // +1 along the path, -1 back (open paths)
  bool placed_ = false;
  int sensor_wait_ = 0;  // steps to the next look ahead
  bool waiting_ = false;
};

}  // namespace platform
