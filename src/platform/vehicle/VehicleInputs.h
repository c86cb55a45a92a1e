#pragma once
// One frame's driving inputs as a reader or the on-screen buttons hand them
// to a car. Values are as given; the car clamps what it takes.
namespace platform {

struct VehicleInputs {
  float throttle = 0.0f;
  float brake = 0.0f;
  float steer = 0.0f;  // -1 full left .. +1 full right
  float clutch = 0.0f;
  float handbrake = 0.0f;
  float boost = 0.0f;
  int gear = 0;  // a shift request: +1 up, -1 down, 0 none (manual and semi-automatic modes)

  void set_input(float t, float b, float s, float c, float h, float n) {
    set_input(t, b, s, c, h);
    boost = n;
  }
  void set_input(float t, float b, float s, float c, float h) {
    set_input(t, b, s, h);
    clutch = c;
  }
  void set_input(float t, float b, float s, float h) {
    set_input(t, b, s);
    handbrake = h;
  }
  void set_input(float t, float b, float s) {
    throttle = t;
    brake = b;
    steer = s;
  }
};

}  // namespace platform
