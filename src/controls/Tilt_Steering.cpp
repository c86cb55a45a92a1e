#include "controls/Tilt_Steering.h"

#include <algorithm>
#include <cmath>

#include "persistence/Player_Options.h"
#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/vehicle/VehicleSettings.h"
#include "session/Vexa_SceneManager.h"

float Tilt_Steering::Steer_For(float degrees) {
  // The shorter way round: a reading just past 180 is just short of -180.
  const float d = std::remainder(degrees, 360.0f);
  const float past = std::abs(d) - Dead_Zone_Degrees;
  if (past <= 0.0f) return 0.0f;
  return std::copysign(std::min(1.0f, past / (Max_Angle_Degrees - Dead_Zone_Degrees)), d);
}

// The player chose the tilt layout, the device can tilt, and the player,
// not the autopilot, is driving.
bool Tilt_Steering::Wanted() {
  platform::Engine& engine = scene().engine();
  if (!platform::VehicleSettings::of(engine).is_mobile() || !engine.input().tilt_sensor()) return false;
  if (!Player_Options::Tilt_Steering(engine) || engine.launch_options().autopilot) return false;
  const Vexa_SceneManager* manager = manager_.get(scene());
  return !(manager && manager->is_Demo);
}

void Tilt_Steering::Take_Reading() {
  platform::Engine& engine = scene().engine();
  const std::optional<float> reading = engine.input().tilt();
  if (!reading) return;
  if (!std::isfinite(*reading)) {
    if (!warned_) platform::log_warn("the tilt sensor reported something that is not an angle; it is ignored");
    warned_ = true;
    return;
  }
  if (!rest_) rest_ = *reading;
  angle_ = *reading;
  read_at_ = engine.time().real_time;
}

void Tilt_Steering::apply_input() {
  platform::Engine& engine = scene().engine();
  const bool wanted = Wanted();
  engine.input().want_tilt(wanted);
  // Chosen again during the drive: the angle the device is held at then is straight ahead.
  if (wanted && !was_wanted_) rest_.reset();
  was_wanted_ = wanted;
  if (wanted) Take_Reading();

  const bool fresh = rest_ && engine.time().real_time - read_at_ < Lost_After_Seconds;
  steering_ = wanted && fresh;
  steer_ = steering_ ? Steer_For(angle_ - *rest_) : 0.0f;

  // The touch controls follow: tilt mode while it steers, else the layout's
  // own steering control. Nothing changes for a layout without tilt.
  auto& settings = platform::VehicleSettings::of(engine);
  if (!settings.is_mobile() || !Player_Options::Tilt_Steering(engine)) return;
  if (steering_) {
    settings.mobile_input_mode = platform::MobileInputMode::tilt;
  } else if (settings.mobile_input_mode == platform::MobileInputMode::tilt) {
    const bool wheel = engine.store().get_int(Save_Keys::controller_wheel) == 1;
    settings.mobile_input_mode = wheel ? platform::MobileInputMode::steering_wheel : platform::MobileInputMode::touch_buttons;
  }
  if (platform::DrivingButtons* panel = panel_.get(scene())) panel->tilt_steer = steer_;
}
