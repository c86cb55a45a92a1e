#pragma once
// One on-screen driving button (gas, brake, left, right, handbrake, boost).
// Its value rises towards 1 while a finger holds it and falls back after,
// at the rates given: a short tap on the gas gives a little throttle, a long
// press all of it. Several fingers may hold it; it counts until the last
// one lifts or slides off it (a finger that slides back on holds it again).
// The panel (DrivingButtons) reads it every frame.
#include <set>

#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Slider.h"

namespace platform {

class DrivingButton : public PointerHandler {
 public:
  float sensitivity = 3.0f;  // rise per second while held; 0: at once
  float gravity = 8.0f;      // fall per second once released; 0: at once
  float value = 0.0f;        // 0..1
  // The control's own button and slider, found on its object when created.
  Ref<Button> button;
  Ref<Slider> slider;

  template <class T>
  static void fields(FieldList<T>& f) {
    f.add("sensitivity", static_cast<float T::*>(&DrivingButton::sensitivity));
    f.add("gravity", static_cast<float T::*>(&DrivingButton::gravity));
  }

  bool is_held() const { return !fingers_.empty(); }
  // Moves the value by the frame's (unscaled) time.
  void update(float dt);

  void on_create() override;
  void on_disable() override;
  bool handles(PointerKind k) const override { return k != PointerKind::click; }
  void on_pointer_down(const PointerEvent& e) override { fingers_.insert(e.pointer_id); }
  void on_pointer_up(const PointerEvent& e) override { fingers_.erase(e.pointer_id); }
  void on_begin_drag(const PointerEvent& e) override { follow(e); }
  void on_drag(const PointerEvent& e) override { follow(e); }
  void on_end_drag(const PointerEvent& e) override { fingers_.erase(e.pointer_id); }

 private:
  // A moving finger holds the button while it is over it.
  void follow(const PointerEvent& e);

  std::set<int> fingers_;
};

}  // namespace platform
