#pragma once
// Steering by tilting the device, the fifth control layout ("Controller_Tilt"
// = 1): the screen turned like a steering wheel steers the car, pedals,
// lever and handbrake stay on screen. The angle the device is held at when
// the drive starts (its first reading) is the straight-ahead one; within
// Dead_Zone_Degrees of it the car goes straight, Max_Angle_Degrees from it
// is full lock.
//
// While tilt steers, the touch controls are in the vehicle package's tilt
// mode and the panel takes this system's steering; the wheel and the arrows
// are hidden. While it has no reading (none yet, the sensor stopped for
// Lost_After_Seconds, or it reports something that is not a number, which is
// ignored with one warning), the layout's own steering control is back on
// screen and steers, so the drive never loses its controls. The autopilot
// (a demo, --autopilot) drives with the on-screen controls.
//
// The HUD creates this system; it runs at the input step, after the UI's
// touches, so the car reads this frame's tilt.
#include <optional>

#include "platform/core/SceneLookup.h"
#include "platform/core/SceneSystem.h"
#include "platform/vehicle/DrivingButtons.h"

class Vexa_SceneManager;

class Tilt_Steering : public platform::SceneSystem {
 public:
  static constexpr float Dead_Zone_Degrees = 3.0f;
  static constexpr float Max_Angle_Degrees = 25.0f;
  static constexpr float Lost_After_Seconds = 0.5f;

  explicit Tilt_Steering(platform::Scene& scene) : SceneSystem(scene) {}

  void apply_input() override;

  // Whether the tilt steers the car this frame.
  bool Steering() const { return steering_; }
  // The steering it gives, -1 (full left) to 1 (full right).
  float Steer() const { return steer_; }
  // The steering of a device turned `degrees` from its straight-ahead angle.
  static float Steer_For(float degrees);

 private:
  bool Wanted();
  void Take_Reading();

  platform::SceneLookup<platform::DrivingButtons> panel_;
  platform::SceneLookup<Vexa_SceneManager> manager_;
  std::optional<float> rest_;  // the straight-ahead angle, from the first reading
  float angle_ = 0.0f;         // the newest usable reading
  double read_at_ = -1e9;      // real time of it
  bool was_wanted_ = false;
  bool steering_ = false;
  float steer_ = 0.0f;
  bool warned_ = false;
};
