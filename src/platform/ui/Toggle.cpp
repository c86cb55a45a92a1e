#include "platform/ui/Toggle.h"

#include "platform/core/Registry.h"

namespace platform {

CURBSIDE_COMPONENT_AS(platform::Toggle, "Toggle");

void Toggle::set_is_on(bool on) {
  if (on == is_on_) return;
  set_is_on_without_notify(on);
  listeners_.notify(on_changed, type_name() + ".on_changed", OpArg(on ? 1 : 0), on);
}

void Toggle::set_is_on_without_notify(bool on) {
  is_on_ = on;
  show_checkmark();
}

void Toggle::add_listener(std::function<void(bool)> handler) {
  listeners_.add(std::move(handler));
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
