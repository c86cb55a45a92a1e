#pragma once
// A call that a control makes when it is used, authored in scene files:
//   {"target": {"ref": "/HUD"}, "component": "Vexa_UIDashboardDisplay",
//    "op": "Pause_Button_Func", "number": 0, "text": ""}
// The operation is one the component's class declares with f.op(...). A
// button passes `text` when it is set, else `number`; toggles, sliders and
// drop-down lists pass their new value instead. With no component named, the
// first component of the target that has the operation is used.
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {

struct UiBinding {
  Ref<SceneObject> target;
  std::string component;
  std::string op;
  float number = 0.0f;
  std::string text;

  static void fields(FieldList<UiBinding>& f) {
    f.add("target", &UiBinding::target);
    f.add("component", &UiBinding::component);
    f.add("op", &UiBinding::op);
    f.add("number", &UiBinding::number);
    f.add("text", &UiBinding::text);
  }

  OpArg authored_argument() const;
  // Fault when the target, the component or the operation is missing.
  void invoke(const OpArg& arg) const;
};

// Runs each binding inside its own fault boundary, so one broken binding
// ends only its own call.
void invoke_bindings(const std::vector<UiBinding>& bindings, const std::string& place);
void invoke_bindings(const std::vector<UiBinding>& bindings, const std::string& place, const OpArg& value);

}  // namespace platform
