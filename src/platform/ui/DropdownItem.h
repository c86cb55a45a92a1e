#pragma once
// A row of an open drop-down list (index >= 0), or the clear blocker behind
// it (index -1): a click chooses the row's option, or closes the list.
#include "platform/ui/PointerHandler.h"
#include "platform/core/Fields.h"

namespace platform {

class Dropdown;

class DropdownItem : public PointerHandler {
 public:
  Ref<Dropdown> owner;
  int index = -1;

  template <class T>
  static void fields(FieldList<T>& f) {
    f.add("owner", static_cast<Ref<Dropdown> T::*>(&DropdownItem::owner));
    f.add("index", static_cast<int T::*>(&DropdownItem::index));
  }

  void on_pointer_click(const PointerEvent& e) override;
};

}  // namespace platform
