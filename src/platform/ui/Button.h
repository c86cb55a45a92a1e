#pragma once
// A push button. A click (a finger lifted over the button it went down on,
// while the button is interactable) runs the authored bindings, then the
// press handlers that code added, in the order they were added. A press
// that runs something clicks (UiSounds).
#include <functional>
#include <vector>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiBinding.h"
#include "platform/ui/UiListeners.h"

namespace platform {

class Button : public Selectable {
 public:
  std::vector<UiBinding> on_click;

  template <class T>
  static void fields(FieldList<T>& f) {
    Selectable::fields(f);
    f.add("on_click", static_cast<std::vector<UiBinding> T::*>(&Button::on_click));
    f.op("press", static_cast<void (T::*)()>(&Button::press));
  }

  void add_listener(std::function<void()> handler);
  // Removes every handler added by code. Authored bindings are the scene's
  // own wiring and stay.
  void remove_all_listeners() { listeners_.clear(); }
  int listener_count() const { return listeners_.count(); }

  // Runs the bindings and handlers now, as a click does. A handler that adds
  // or removes handlers changes the next press, not this one.
  void press();

  void on_pointer_click(const PointerEvent& e) override;

 private:
  UiListeners<> listeners_;
};

}  // namespace platform
