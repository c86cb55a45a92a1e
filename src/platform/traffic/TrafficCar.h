#pragma once
// A traffic car that drives round a lane path at town speed through its
// CarMover: it steers for a point ahead on the path, keeps its distance and
// brakes for anything in front of it (other traffic, walkers, the player's
// car, a block), waits while something is there and goes on once it is gone.
// Three rays ahead at bumper height see what is in front, every few steps
// (the cars of a group take turns); in between, what was seen comes nearer
// by the distance driven. It moves only while its traffic group (if it has
// one) is active.
#include <limits>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/traffic/CarMover.h"
#include "platform/traffic/TrafficGroup.h"
#include "platform/traffic/TrafficPath.h"

namespace platform {

class TrafficCar : public Component {
 public:
  Ref<TrafficPath> path;        // the parent's path when unset
  float speed_kmh = 0.0f;       // cruising speed; 0: the group's town speed
  float keep_distance = 0.0f;   // metres to stop short of what is ahead; 0: the group's
  float look_ahead = 6.0f;      // metres ahead on the path it steers for, at low speed
  float sensor_range = 30.0f;   // metres it looks ahead for obstacles
  float sensor_height = 0.6f;   // above the car's origin
  float comfort_deceleration = 3.0f;  // m/s^2 it plans its stops with

  static void fields(FieldList<TrafficCar>& f) {
    f.add("path", &TrafficCar::path);
    f.add("speed_kmh", &TrafficCar::speed_kmh);
    f.add("keep_distance", &TrafficCar::keep_distance);
    f.add("look_ahead", &TrafficCar::look_ahead);
    f.add("sensor_range", &TrafficCar::sensor_range);
    f.add("sensor_height", &TrafficCar::sensor_height);
    f.add("comfort_deceleration", &TrafficCar::comfort_deceleration);
  }

  // What the last step saw: the free distance ahead (infinity when clear).
  float obstacle_distance() const { return obstacle_; }
  // Physics steps from one look ahead to the next: a quarter of a 60 Hz
  // step's worth of rays, a reaction at most 50 ms late.
  static constexpr int sensor_steps = 4;
  bool waiting() const { return waiting_; }
  float cruise_speed_kmh() const;
  float distance_along_path() const { return along_; }

  void on_create() override;
  void on_physics_step() override;

 private:
  float look_for_obstacles(const Vec3& position, const Vec3& forward, const Vec3& right);

  Ref<CarMover> mover_;
  Ref<TrafficGroup> group_;
  float along_ = 0.0f;
  bool placed_ = false;
  int sensor_wait_ = 0;  // steps to the next look ahead
  float obstacle_ = std::numeric_limits<float>::infinity();
  bool waiting_ = false;
  float half_length_ = 2.2f;
  float half_width_ = 0.9f;
};

}  // namespace platform
