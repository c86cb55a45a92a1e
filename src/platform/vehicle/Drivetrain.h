#pragma once
// A car's engine and gearbox in plain numbers, with no physics world: the
// torque curve, the engine's speed, automatic, semi-automatic and manual gear
// changes, the engine starting, and the drive force they give at the driven
// wheels. The caller passes what the physics knows: the car's speed along
// its forward axis and the driven wheels' radius. VehicleController is a
// Drivetrain (its gear and engine fields are these).
#include <vector>

namespace platform {

enum class GearMode { automatic = 0, semi_automatic = 1, manual = 2 };

class Drivetrain {
 public:
  // --- Tuning (authored) -------------------------------------------------------
  float max_engine_torque = 260.0f;  // newton-metres at peak_torque_rpm
  float min_engine_rpm = 800.0f;
  float max_engine_rpm = 7000.0f;
  float peak_torque_rpm = 4200.0f;
  float drivetrain_efficiency = 0.85f;

  GearMode gear_mode = GearMode::automatic;
  std::vector<float> gear_ratios{3.0f, 1.95f, 1.38f, 1.06f, 0.85f};
  float reverse_ratio = 3.2f;
  float final_drive = 3.8f;
  float shift_up_rpm = 6000.0f;
  float shift_down_rpm = 2600.0f;
  float shift_time = 0.2f;  // seconds without drive while the gearbox shifts

  float top_speed = 160.0f;         // km/h
  float reverse_top_speed = 22.0f;  // km/h

  // --- State (run time; a template may set engine_running) ----------------------
  bool engine_running = true;
  int direction = 1;  // +1 forward, -1 backward, 0 neutral
  int current_gear = 0;  // index into gear_ratios
  bool neutral_gear = false;
  bool changing_gear = false;
  bool cut_gas = false;  // no throttle (and, in automatic mode, no brake) while set
  float engine_rpm = 800.0f;

  // Torque at an engine speed, newton-metres (none past the limiter).
  float engine_torque_at(float rpm) const;
  // Drive force over all driven wheels, newtons (negative drives backward).
  // Part throttle caps the speed, which is the speed limiter too.
  float drive_force(float throttle, float clutch, float launch_factor, float forward_kmh, float wheel_radius) const;

  // One physics step: the gear change under way or an automatic shift, then
  // the engine's speed following the wheels (or the throttle, out of gear).
  void update_gearbox(float dt, float forward_kmh, float wheel_radius);
  void update_engine_rpm(float dt, float throttle, float forward_kmh, float wheel_radius);

  // Shift requests of the semi-automatic and manual modes (manual: only with
  // the clutch pressed at least halfway): up from reverse into neutral, from
  // neutral into first, then up the gears; down the same way back.
  void shift_up(float clutch);
  void shift_down(float clutch);

  // Starting takes a moment without gas; false when the engine runs or is
  // starting already.
  bool start_engine();
  void stop_engine();
  void update_engine_start(float dt);

 private:
  float shift_timer_ = 0.0f;
  int shift_target_ = 0;
  float engine_start_timer_ = 0.0f;
};

}  // namespace platform
