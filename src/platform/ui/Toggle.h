#pragma once
// An on/off control: a click flips it; the checkmark graphic is shown while
// it is on. Changes run the authored bindings (with 1 or 0), then the
// handlers code added.
#include <functional>
#include <vector>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiBinding.h"
#include "platform/ui/UiListeners.h"

namespace platform {

class Toggle : public Selectable {
 public:
  Ref<Graphic> checkmark;
  std::vector<UiBinding> on_changed;

  template <class T>
  static void fields(FieldList<T>& f) {
    Selectable::fields(f);
    f.add("is_on", static_cast<bool T::*>(&Toggle::is_on_));
    f.add("checkmark", static_cast<Ref<Graphic> T::*>(&Toggle::checkmark));
    f.add("on_changed", static_cast<std::vector<UiBinding> T::*>(&Toggle::on_changed));
    f.op("set_is_on", static_cast<void (T::*)(bool)>(&Toggle::set_is_on));
    f.op("flip", static_cast<void (T::*)()>(&Toggle::flip));
  }

  bool is_on() const { return is_on_; }
  void set_is_on(bool on);
  void set_is_on_without_notify(bool on);
  void flip() { set_is_on(!is_on_); }

  void add_listener(std::function<void(bool)> handler);
  void remove_all_listeners() { listeners_.clear(); }

  void on_enable() override;
  void on_pointer_click(const PointerEvent& e) override;

 private:
  void show_checkmark();

  bool is_on_ = true;
  UiListeners<bool> listeners_;
};

}  // namespace platform
