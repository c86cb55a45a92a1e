#pragma once
// A drop-down list: shows the chosen option in its caption; a click opens the
// list of options below it (above when there is no room below), drawn on
// top of its canvas with a clear blocker behind it; a click on an option
// chooses it and closes the list, a click anywhere else only closes it.
// Changes run the authored bindings with the option's index, then the
// handlers code added. The list is built from plain images and labels, so
// tests and the renderer see it like any other UI.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBinding.h"
#include "platform/ui/UiListeners.h"

namespace platform {


class Dropdown : public Selectable {
 public:
  std::vector<std::string> options;
  Ref<Text> caption;
  float item_height = 60.0f;  // canvas units per row of the open list
  std::vector<UiBinding> on_changed;

  template <class T>
  static void fields(FieldList<T>& f) {
    Selectable::fields(f);
    f.add("options", static_cast<std::vector<std::string> T::*>(&Dropdown::options));
    f.add("value", static_cast<int T::*>(&Dropdown::value_));
    f.add("caption", static_cast<Ref<Text> T::*>(&Dropdown::caption));
    f.add("item_height", static_cast<float T::*>(&Dropdown::item_height));
    f.add("on_changed", static_cast<std::vector<UiBinding> T::*>(&Dropdown::on_changed));
    f.op("set_value", static_cast<void (T::*)(int)>(&Dropdown::set_value));
    f.op("show", static_cast<void (T::*)()>(&Dropdown::show));
    f.op("hide", static_cast<void (T::*)()>(&Dropdown::hide));
  }

  // The chosen option's index, held inside the options (0 with none).
  int value() const;
  void set_value(int index);
  void set_value_without_notify(int index);
  // The chosen option's text ("" with no options).
  std::string value_text() const;
  void set_options(std::vector<std::string> list);

  bool is_open() const { return list_.valid(); }
  void show();
  void hide();
  // Chooses an option of the open list (or any option when closed) and closes.
  void choose(int index);
  // The open list's object (its rows are its children, in option order).
  SceneObject* list() const { return list_.get(); }

  void add_listener(std::function<void(int)> handler);
  void remove_all_listeners() { listeners_.clear(); }

  void on_enable() override;
  void on_disable() override;
  void on_pointer_click(const PointerEvent& e) override;

 private:
  int clamp_index(int index) const;
  bool set(int index, bool notify);
  void refresh_caption();

  int value_ = 0;
  Ref<SceneObject> list_;
  Ref<SceneObject> blocker_;
  UiListeners<int> listeners_;
};

}  // namespace platform
