#include "platform/ui/Button.h"

#include "platform/core/Registry.h"

namespace platform {

CURBSIDE_COMPONENT_AS(platform::Button, "Button");

void Button::add_listener(std::function<void()> handler) {
  if (handler) listeners_.push_back(std::move(handler));
}

void Button::press() {
  // A button with nothing to run (a held driving control) presses silently.
  if (!on_click.empty() || !listeners_.empty()) play_click();
  const std::string place = type_name() + ".press";
  invoke_bindings(on_click, place);
  const auto handlers = listeners_;
  for (const auto& h : handlers) guarded(place.c_str(), h);
}

void Button::on_pointer_click(const PointerEvent&) {
  if (is_interactable()) press();
}

}  // namespace platform
