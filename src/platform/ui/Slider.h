#pragma once
// A value between min_value and max_value (0..1 unless set), shown by a fill
// rectangle that stretches from the start to the value and a handle placed
// at the value. While interactable, a press or a drag sets the value from
// the finger's place along the slider's track (the parent of the handle or
// of the fill, else the slider itself). Changes run the authored bindings
// with the new value, then the handlers code added.
#include <functional>
#include <vector>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiBinding.h"
#include "platform/ui/UiListeners.h"

namespace platform {


enum class SliderDirection { left_to_right = 0, right_to_left = 1, bottom_to_top = 2, top_to_bottom = 3 };

class Slider : public Selectable {
 public:
  float min_value = 0.0f;
  float max_value = 1.0f;
  bool whole_numbers = false;
  SliderDirection direction = SliderDirection::left_to_right;
  Ref<UiRect> fill_rect;
  Ref<UiRect> handle_rect;
  std::vector<UiBinding> on_changed;

  template <class T>
  static void fields(FieldList<T>& f) {
    Selectable::fields(f);
    f.add("min_value", static_cast<float T::*>(&Slider::min_value));
    f.add("max_value", static_cast<float T::*>(&Slider::max_value));
    f.add("whole_numbers", static_cast<bool T::*>(&Slider::whole_numbers));
    f.add("direction", static_cast<SliderDirection T::*>(&Slider::direction));
    f.add("value", static_cast<float T::*>(&Slider::value_));
    f.add("fill_rect", static_cast<Ref<UiRect> T::*>(&Slider::fill_rect));
    f.add("handle_rect", static_cast<Ref<UiRect> T::*>(&Slider::handle_rect));
    f.add("on_changed", static_cast<std::vector<UiBinding> T::*>(&Slider::on_changed));
    f.op("set_value", static_cast<void (T::*)(float)>(&Slider::set_value));
  }

  float value() const;
  void set_value(float v);
  void set_value_without_notify(float v);
  // 0 at the start of the track, 1 at its end.
  float normalized_value() const;
  void set_normalized_value(float n);

  void add_listener(std::function<void(float)> handler);
  void remove_all_listeners() { listeners_.clear(); }

  // Places the fill and the handle for the current value.
  void refresh_visuals();

  bool handles(PointerKind) const override { return true; }
  void on_enable() override;
  void on_pointer_down(const PointerEvent& e) override;
  void on_drag(const PointerEvent& e) override;

 private:
  float clamp_value(float v) const;
  void set_from_pointer(Vec2 pixels);
  bool set(float v, bool notify);

  float value_ = 0.0f;
  UiListeners<float> listeners_;
};

}  // namespace platform
