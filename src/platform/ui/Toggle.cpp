#include "platform/ui/Toggle.h"

#include "platform/core/Registry.h"

namespace platform {

CURBSIDE_COMPONENT_AS(platform::Toggle, "Toggle");

void Toggle::set_is_on(bool on) {
  if (on == is_on_) return;
  set_is_on_without_notify(on);
  const std::string place = type_name() + ".on_changed";
  invoke_bindings(on_changed, place, OpArg(on ? 1 : 0));
  const auto handlers = listeners_;
  for (const auto& h : handlers) guarded(place.c_str(), [&] { h(on); });
}

void Toggle::set_is_on_without_notify(bool on) {
  is_on_ = on;
  show_checkmark();
}

void Toggle::add_listener(std::function<void(bool)> handler) {
  if (handler) listeners_.push_back(std::move(handler));
}

void Toggle::show_checkmark() {
  if (Graphic* g = checkmark.get()) g->set_enabled(is_on_);
}

void Toggle::on_enable() { show_checkmark(); }

void Toggle::on_pointer_click(const PointerEvent&) {
  if (!is_interactable()) return;
  play_click();
  flip();
}

}  // namespace platform
