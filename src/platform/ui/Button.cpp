#include "platform/ui/Button.h"

#include "platform/core/Registry.h"

namespace platform {

CURBSIDE_COMPONENT_AS(platform::Button, "Button");

void Button::add_listener(std::function<void()> handler) {
  listeners_.add(std::move(handler));
}

void Button::press() {
  // A button with nothing to run (a held driving control) presses silently.
  if (!on_click.empty() || !listeners_.empty()) play_click();
  listeners_.notify(on_click, type_name() + ".press");
}

void Button::on_pointer_click(const PointerEvent&) {
  if (is_interactable()) press();
}

}  // namespace platform
