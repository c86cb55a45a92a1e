#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

namespace platform {

CURBSIDE_COMPONENT_AS(platform::Slider, "Slider");

namespace {
int axis_of(SliderDirection d) { return d == SliderDirection::bottom_to_top || d == SliderDirection::top_to_bottom; }
bool reversed(SliderDirection d) { return d == SliderDirection::right_to_left || d == SliderDirection::top_to_bottom; }
}  // namespace

float Slider::clamp_value(float v) const {
  // The range may be authored backwards; std::clamp needs the smaller bound first.
  const float lo = std::min(min_value, max_value);
  const float hi = std::max(min_value, max_value);
  // NaN would pass through std::clamp unchanged, so it becomes the low bound here, as infinities
  // do.
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  // Rounding can leave the range: with 0 to 3.6, 3.6 rounds to 4 and the second clamp brings it
  // back to 3.
  if (whole_numbers) v = std::clamp(std::round(v), std::ceil(lo), std::floor(hi));
  return v;
}

// Clamped again on reading, since the range fields can change without a call to set().
float Slider::value() const { return clamp_value(value_); }

void Slider::set_value(float v) { set(v, true); }

void Slider::set_value_without_notify(float v) { set(v, false); }

bool Slider::set(float v, bool notify) {
  v = clamp_value(v);
  const bool changed = v != value_;
  value_ = v;
  refresh_visuals();
  if (!changed || !notify) return changed;
  listeners_.notify(on_changed, type_name() + ".on_changed", OpArg(v), v);
  return true;
}

float Slider::normalized_value() const {
  if (max_value == min_value) return 0.0f;
  // Also works for a backwards range: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
  return std::clamp((value() - min_value) / (max_value - min_value), 0.0f, 1.0f);
}

void Slider::set_normalized_value(float n) { set_value(min_value + std::clamp(n, 0.0f, 1.0f) * (max_value - min_value)); }

void Slider::add_listener(std::function<void(float)> handler) {
  listeners_.add(std::move(handler));
}

void Slider::refresh_visuals() {
  const int axis = axis_of(direction);
  const float n = normalized_value();
  // Reversed directions measure from the far edge: right_to_left at 0.25 puts the handle at 0.75
  // and the fill from 0.75 to 1.
  const float at = reversed(direction) ? 1.0f - n : n;
  if (UiRect* fill = fill_rect.get()) {
    Vec2 lo = fill->anchor_min();
    Vec2 hi = fill->anchor_max();
    lo[axis] = reversed(direction) ? at : 0.0f;
    hi[axis] = reversed(direction) ? 1.0f : at;
    fill->set_anchors(lo, hi);
  }
  if (UiRect* handle = handle_rect.get()) {
    Vec2 lo = handle->anchor_min();
    Vec2 hi = handle->anchor_max();
    lo[axis] = hi[axis] = at;
    handle->set_anchors(lo, hi);
  }
}

void Slider::set_from_pointer(Vec2 pixels) {
  UiRect* track = nullptr;
  for (UiRect* part : {handle_rect.get(), fill_rect.get()}) {
    // The handle's parent wins; the fill's is tried only if that gave no UiRect.
    if (track || !part || !part->object().parent()) continue;
    track = part->object().parent()->get_component<UiRect>();
  }
  if (!track) track = &UiRect::of(object());
  const auto local = track->screen_to_local(pixels);
  if (!local) return;
  const int axis = axis_of(direction);
  const Rect r = track->local_rect();
  const float length = r.size()[axis];
  if (length <= 0.0f) return;
  // On a track from -100 to 100, a local 50 gives 150 / 200 = 0.75.
  const float t = std::clamp(((*local)[axis] - r.min[axis]) / length, 0.0f, 1.0f);
  set_normalized_value(reversed(direction) ? 1.0f - t : t);
}

void Slider::on_enable() {
  value_ = clamp_value(value_);
  refresh_visuals();
}

void Slider::on_pointer_down(const PointerEvent& e) {
  if (is_interactable()) set_from_pointer(e.position);
}

void Slider::on_drag(const PointerEvent& e) {
  if (is_interactable()) set_from_pointer(e.position);
}

}  // namespace platform
