#pragma once
// The panel of on-screen driving buttons. Every frame it fills its own
// inputs record from its buttons (gas into throttle, brake, steering from the
// wheel, the arrows or the device's tilt by the settings' mobile input mode,
// handbrake, boost); the input reader hands that record to the car with the
// mobile controller. The buttons are shown and hidden together; of the
// steering controls only those of the mobile input mode show (the wheel, or
// the two arrows; neither while the tilt steers).
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/vehicle/DrivingButton.h"
#include "platform/vehicle/SteeringWheelControl.h"
#include "platform/vehicle/VehicleInputs.h"

namespace platform {

class DrivingButtons : public Component {
 public:
  Ref<DrivingButton> gas;
  Ref<DrivingButton> brake;
  Ref<DrivingButton> left;
  Ref<DrivingButton> right;
  Ref<DrivingButton> handbrake;
  Ref<DrivingButton> boost;
  Ref<SteeringWheelControl> steering_wheel;
  VehicleInputs inputs;  // the panel's own record
  float tilt_steer = 0.0f;  // -1..1: the steering the device's tilt gives, in tilt mode

  template <class T>
  static void fields(FieldList<T>& f) {
    f.add("gas", static_cast<Ref<DrivingButton> T::*>(&DrivingButtons::gas));
    f.add("brake", static_cast<Ref<DrivingButton> T::*>(&DrivingButtons::brake));
    f.add("left", static_cast<Ref<DrivingButton> T::*>(&DrivingButtons::left));
    f.add("right", static_cast<Ref<DrivingButton> T::*>(&DrivingButtons::right));
    f.add("handbrake", static_cast<Ref<DrivingButton> T::*>(&DrivingButtons::handbrake));
    f.add("boost", static_cast<Ref<DrivingButton> T::*>(&DrivingButtons::boost));
    f.add("steering_wheel", static_cast<Ref<SteeringWheelControl> T::*>(&DrivingButtons::steering_wheel));
    f.op("show", static_cast<void (T::*)()>(&DrivingButtons::show));
    f.op("hide", static_cast<void (T::*)()>(&DrivingButtons::hide));
  }

  // The record, filled for this frame (at most once a frame, whoever asks first).
  const VehicleInputs& read();

  void show() { set_visible(true); }
  void hide() { set_visible(false); }
  virtual void set_visible(bool on);
  bool visible() const { return visible_; }

  void on_frame() override;

 private:
  std::uint64_t filled_frame_ = 0;
  int shown_mode_ = -1;
  bool visible_ = true;
};

}  // namespace platform
