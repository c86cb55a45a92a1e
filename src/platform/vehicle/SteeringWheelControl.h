#pragma once
// The on-screen steering wheel: a finger turns it round its centre, up to
// max_angle either way; let go, it turns back to the middle. Turning it
// clockwise steers right.
#include <algorithm>
#include <optional>

#include "platform/core/Fields.h"
#include "platform/ui/PointerHandler.h"

namespace platform {

class SteeringWheelControl : public PointerHandler {
 public:
  float max_angle = 270.0f;     // degrees each way
  float return_speed = 720.0f;  // degrees per second back to the middle
  float angle = 0.0f;           // degrees, clockwise positive

  template <class T>
  static void fields(FieldList<T>& f) {
    f.add("max_angle", static_cast<float T::*>(&SteeringWheelControl::max_angle));
    f.add("return_speed", static_cast<float T::*>(&SteeringWheelControl::return_speed));
  }

  // Steering from the wheel, -1..1.
  float steer() const { return max_angle > 0.0f ? std::clamp(angle / max_angle, -1.0f, 1.0f) : 0.0f; }
  bool is_held() const { return finger_.has_value(); }
  void update(float dt);

  void on_disable() override;
  bool handles(PointerKind k) const override {
    return k == PointerKind::down || k == PointerKind::up || k == PointerKind::drag || k == PointerKind::begin_drag;
  }
  void on_pointer_down(const PointerEvent& e) override;
  void on_drag(const PointerEvent& e) override;
  void on_pointer_up(const PointerEvent& e) override;

 private:
  void show();
  float finger_angle(Vec2 pixels);

  std::optional<int> finger_;
  float last_finger_angle_ = 0.0f;
};

}  // namespace platform
