/*
 * Resolves authored calls by name at the moment they run: target object first, then component,
 * then operation. invoke() throws a Fault on a failed lookup, and invoke_bindings contains it for
 * each binding.
 */
#include "platform/ui/UiBinding.h"

#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

namespace platform {

OpArg UiBinding::authored_argument() const {
  if (!text.empty()) return text;
  return number;
}

void UiBinding::invoke(const OpArg& arg) const {
  SceneObject* obj = target.get();
  if (!obj) throw Fault("the target of binding \"" + op + "\" is missing");
  for (const auto& c : obj->components()) {
    // An empty component name lets each component try the operation in turn.
    if (!component.empty() && c->type_name() != component) continue;
    // Return at once: the operation may add components to the object.
    if (Registry::instance().call(*c, op, arg)) return;
    // With a name given, the first component of that type decides; a second one of the same type
    // is not tried.
    if (!component.empty()) throw Fault(component + " on \"" + obj->name() + "\" has no operation \"" + op + "\"");
  }
  if (!component.empty()) throw Fault("\"" + obj->name() + "\" has no component " + component);
  throw Fault("no component of \"" + obj->name() + "\" has an operation \"" + op + "\"");
}

void invoke_bindings(const std::vector<UiBinding>& bindings, const std::string& place) {
  const std::vector<UiBinding> list = bindings;  // a call may change the list
  for (const auto& b : list) guarded(place.c_str(), [&] { b.invoke(b.authored_argument()); });
}

void invoke_bindings(const std::vector<UiBinding>& bindings, const std::string& place, const OpArg& value) {
  const std::vector<UiBinding> list = bindings;
  for (const auto& b : list) guarded(place.c_str(), [&] { b.invoke(value); });
}

}  // namespace platform
