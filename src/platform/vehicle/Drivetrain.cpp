#include "platform/vehicle/Drivetrain.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kEngineStartSeconds = 0.8f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// How fast the wheels turn at a speed, revolutions per minute.
float wheel_rpm_at(float forward_kmh, float wheel_radius) {
  return std::abs(forward_kmh) / 3.6f / wheel_radius * 60.0f / (2.0f * kPi);
}

}  // namespace

float Drivetrain::engine_torque_at(float rpm) const {
  if (rpm > max_engine_rpm) return 0.0f;  // the limiter cuts in
  const float peak = std::max(peak_torque_rpm, 1.0f);
  if (rpm <= peak) {
    const float x = 1.0f - std::max(rpm, 0.0f) / peak;
    return max_engine_torque * (1.0f - 0.4f * x * x);
  }
  const float x = (rpm - peak) / std::max(max_engine_rpm - peak, 1.0f);
  return max_engine_torque * (1.0f - 0.5f * x * x);
}

float Drivetrain::drive_force(float throttle, float clutch, float launch_factor, float forward_kmh,
                              float wheel_radius) const {
  if (!engine_running || cut_gas || changing_gear || neutral_gear || direction == 0) return 0.0f;
  if (throttle <= 0.0f) return 0.0f;
  const float ratio = direction > 0 ? gear_ratios.empty() ? 1.0f : gear_ratios[static_cast<std::size_t>(current_gear)]
                                    : reverse_ratio;
  float force = engine_torque_at(engine_rpm) * throttle * ratio * final_drive * drivetrain_efficiency / wheel_radius;
  if (gear_mode == GearMode::manual) force *= 1.0f - clutch;
  force *= launch_factor;
  // Part throttle caps the speed: the drive fades out towards a speed that
  // grows with the pedal, so a light foot creeps and a full one reaches the
  // top speed. That cap is the car's speed limiter too.
  const float cap = (direction > 0 ? top_speed : reverse_top_speed) / 3.6f * std::pow(throttle, 1.5f);
  const float window = std::max(0.3f, cap * 0.025f);
  const float along = forward_kmh / 3.6f * static_cast<float>(direction);
  force *= clamp01((cap - along) / window);
  return direction > 0 ? force : -force;
}

void Drivetrain::update_gearbox(float dt, float forward_kmh, float wheel_radius) {
  if (changing_gear) {
    shift_timer_ -= dt;
    if (shift_timer_ <= 0.0f) {
      current_gear = shift_target_;
      changing_gear = false;
    }
    return;
  }
  const int gears = static_cast<int>(gear_ratios.size());
  if (gears == 0) return;
  current_gear = std::clamp(current_gear, 0, gears - 1);
  if (gear_mode != GearMode::automatic) return;
  neutral_gear = false;
  if (direction != 1) {
    current_gear = 0;
    return;
  }
  const float wheel_rpm = wheel_rpm_at(forward_kmh, wheel_radius);
  const float rpm = wheel_rpm * gear_ratios[static_cast<std::size_t>(current_gear)] * final_drive;
  if (rpm > shift_up_rpm && current_gear + 1 < gears) {
    changing_gear = true;
    shift_timer_ = shift_time;
    shift_target_ = current_gear + 1;
  } else if (current_gear > 0 && rpm < shift_down_rpm) {
    const float lower = wheel_rpm * gear_ratios[static_cast<std::size_t>(current_gear - 1)] * final_drive;
    if (lower < shift_up_rpm * 0.9f) {
      changing_gear = true;
      shift_timer_ = shift_time * 0.5f;
      shift_target_ = current_gear - 1;
    }
  }
}

void Drivetrain::update_engine_rpm(float dt, float throttle, float forward_kmh, float wheel_radius) {
  const float wheel_rpm = wheel_rpm_at(forward_kmh, wheel_radius);
  const float ratio = direction > 0 && !gear_ratios.empty() ? gear_ratios[static_cast<std::size_t>(current_gear)]
                                                            : reverse_ratio;
  float target = 0.0f;
  if (engine_running) {
    const float free_rpm = min_engine_rpm + throttle * (max_engine_rpm - min_engine_rpm) * 0.8f;
    if (neutral_gear || changing_gear || direction == 0) target = free_rpm;
    // Pulling away the clutch slips: the engine runs above the wheels' rpm.
    else target = std::max(wheel_rpm * ratio * final_drive, min_engine_rpm + throttle * 1400.0f);
  }
  engine_rpm += (target - engine_rpm) * std::min(1.0f, dt * 10.0f);
  engine_rpm = std::clamp(engine_rpm, 0.0f, max_engine_rpm + 300.0f);
}

void Drivetrain::shift_up(float clutch) {
  if (gear_mode == GearMode::automatic || changing_gear) return;
  if (gear_mode == GearMode::manual && clutch < 0.5f) return;
  if (direction < 0) {
    direction = 0;
    neutral_gear = true;
  } else if (neutral_gear || direction == 0) {
    neutral_gear = false;
    direction = 1;
    current_gear = 0;
  } else if (current_gear + 1 < static_cast<int>(gear_ratios.size())) {
    changing_gear = true;
    shift_timer_ = shift_time;
    shift_target_ = current_gear + 1;
  }
}

void Drivetrain::shift_down(float clutch) {
  if (gear_mode == GearMode::automatic || changing_gear) return;
  if (gear_mode == GearMode::manual && clutch < 0.5f) return;
  if (direction > 0 && !neutral_gear && current_gear > 0) {
    changing_gear = true;
    shift_timer_ = shift_time;
    shift_target_ = current_gear - 1;
  } else if (direction > 0 && !neutral_gear) {
    direction = 0;
    neutral_gear = true;
  } else if (neutral_gear || direction == 0) {
    neutral_gear = false;
    direction = -1;
    current_gear = 0;
  }
}

bool Drivetrain::start_engine() {
  if (engine_running || engine_start_timer_ > 0.0f) return false;
  engine_start_timer_ = kEngineStartSeconds;
  cut_gas = true;
  return true;
}

void Drivetrain::stop_engine() {
  engine_running = false;
  engine_start_timer_ = 0.0f;
}

void Drivetrain::update_engine_start(float dt) {
  if (engine_start_timer_ <= 0.0f) return;
  engine_start_timer_ -= dt;
  if (engine_start_timer_ <= 0.0f) {
    engine_start_timer_ = 0.0f;
    engine_running = true;
    cut_gas = false;
  }
}

}  // namespace platform
