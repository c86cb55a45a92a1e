#pragma once
// Moves a traffic car (a kinematic body) like a car: acceleration, foot
// brake, handbrake and steering, turned into speed and a heading by a simple
// bicycle model on flat ground. Called once per physics step by whoever
// drives it (TrafficCar, CarControl):
//   move(steering -1..1, accel 0..1, footbrake -1..0, handbrake 0..1)
// A negative footbrake brakes a car rolling forward and, once it stands,
// drives it backward; the accelerator does the opposite when it rolls back.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace platform {

class CarMover : public Component {
 public:
  float max_speed = 50.0f;      // km/h forward
  float reverse_speed = 12.0f;  // km/h backward
  float acceleration = 2.5f;    // m/s^2 at full throttle
  float brake_deceleration = 7.0f;
  float handbrake_deceleration = 5.0f;
  float coast_deceleration = 0.4f;
  float max_steer_angle = 35.0f;  // degrees
  float steer_speed = 120.0f;     // degrees per second the wheels turn
  float wheelbase = 2.6f;         // metres

  static void fields(FieldList<CarMover>& f) {
    f.add("max_speed", &CarMover::max_speed);
    f.add("reverse_speed", &CarMover::reverse_speed);
    f.add("acceleration", &CarMover::acceleration);
    f.add("brake_deceleration", &CarMover::brake_deceleration);
    f.add("handbrake_deceleration", &CarMover::handbrake_deceleration);
    f.add("coast_deceleration", &CarMover::coast_deceleration);
    f.add("max_steer_angle", &CarMover::max_steer_angle);
    f.add("steer_speed", &CarMover::steer_speed);
    f.add("wheelbase", &CarMover::wheelbase);
  }

  void move(float steering, float accel, float footbrake, float handbrake);

  float speed() const { return speed_; }  // m/s along the car's forward axis
  float speed_kmh() const { return speed_ * 3.6f; }
  float steer_angle() const { return steer_; }  // degrees, + right
  void stop() { speed_ = 0.0f; }

 private:
  float speed_ = 0.0f;
  float steer_ = 0.0f;
};

}  // namespace platform
