#include "platform/vehicle/DrivingButtons.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/vehicle/VehicleSettings.h"

namespace platform {

CURBSIDE_COMPONENT_AS(platform::DrivingButtons, "DrivingButtons");

const VehicleInputs& DrivingButtons::read() {
  const Time& time = engine().time();
  if (filled_frame_ == time.frame) return inputs;
  filled_frame_ = time.frame;
  // Fingers act in real time, paused or not.
  const float dt = time.real_dt;
  auto value = [dt](const Ref<DrivingButton>& b) {
    DrivingButton* p = b.get();
    if (!p || !p->is_active_and_enabled()) return 0.0f;
    p->update(dt);
    return p->value;
  };
  inputs.throttle = value(gas);
  inputs.brake = value(brake);
  inputs.handbrake = value(handbrake);
  inputs.boost = value(boost);
  const float arrows = value(right) - value(left);
  SteeringWheelControl* wheel = steering_wheel.get();
  if (wheel && wheel->is_active_and_enabled()) wheel->update(dt);
  const MobileInputMode mode = VehicleSettings::of(engine()).mobile_input_mode;
  const bool use_wheel = mode == MobileInputMode::steering_wheel;
  if (mode == MobileInputMode::tilt) inputs.steer = tilt_steer;
  else inputs.steer = (use_wheel && wheel && wheel->is_active_and_enabled()) ? wheel->steer() : arrows;
  return inputs;
}

void DrivingButtons::set_visible(bool on) {
  visible_ = on;
  shown_mode_ = static_cast<int>(VehicleSettings::of(engine()).mobile_input_mode);
  const bool wheel_mode = shown_mode_ == static_cast<int>(MobileInputMode::steering_wheel);
  const bool tilt_mode = shown_mode_ == static_cast<int>(MobileInputMode::tilt);
  for (auto* b : {gas.get(), brake.get(), handbrake.get(), boost.get()})
    if (b) b->object().set_active(on);
  // Steering is the wheel or the two arrows, by the mobile input mode.
  for (auto* b : {left.get(), right.get()})
    if (b) b->object().set_active(on && !tilt_mode && (!wheel_mode || !steering_wheel));
  if (SteeringWheelControl* w = steering_wheel.get()) w->object().set_active(on && wheel_mode);
}

void DrivingButtons::on_frame() {
  if (visible_ && shown_mode_ != static_cast<int>(VehicleSettings::of(engine()).mobile_input_mode)) set_visible(true);
  read();
}

}  // namespace platform
