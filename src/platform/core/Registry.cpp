#include "platform/core/Registry.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace platform {

const OpInfo* TypeInfo::find_op(const std::string& op) const {
  for (const auto& o : ops)
    if (o.name == op) return &o;
  return nullptr;
}

Registry& Registry::instance() {
  // Built on first use, so registrations made by static initializers find it whatever order they
  // run in.
  static Registry r;
  return r;
}

void Registry::add(TypeInfo t) {
  // The name is copied here before the next line moves t away. Adding a name again replaces its
  // entry.
  by_type_[t.type] = t.name;
  by_name_[t.name] = std::move(t);
}

const TypeInfo* Registry::find(const std::string& name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : &it->second;
}

const TypeInfo* Registry::find(std::type_index type) const {
  auto it = by_type_.find(type);
  return it == by_type_.end() ? nullptr : find(it->second);
}

void Registry::read_fields(void* obj, const TypeInfo& type, const nlohmann::json& j, LoadContext& ctx,
                           std::span<const std::string_view> entry_keys) {
  for (const auto& f : type.fields) {
    auto it = j.find(f.name);
    // An absent key leaves the member as the object already had it.
    if (it == j.end()) continue;
    // Each field gets its own context, so its longer path, such as "Car.speed", does not carry
    // over to the next field.
    LoadContext sub = ctx;
    sub.where = ctx.where + "." + f.name;
    guarded(sub.where.c_str(), [&] { f.read(obj, *it, sub); });
  }
  report_unknown_keys(j, type.fields, ctx.where, entry_keys);
}

std::unique_ptr<Component> Registry::clone(const Component& src) const {
  // typeid on the reference gives the component's real class, not Component.
  const TypeInfo* t = find(typeid(src));
  CURBSIDE_ASSERT(t && t->make_component && "the class of a copied component is registered (CURBSIDE_COMPONENT)");
  auto c = t->make_component();
  for (const auto& f : t->fields) f.copy(&src, c.get());
  c->set_enabled(src.enabled());
  return c;
}

void Registry::remap(Component& c, const RemapContext& ctx) const {
  const TypeInfo* t = find(typeid(c));
  if (!t) return;
  for (const auto& f : t->fields) f.remap(&c, ctx);
}

bool Registry::call(Component& c, const std::string& op, const OpArg& arg) const {
  const TypeInfo* t = find(typeid(c));
  if (!t) return false;
  const OpInfo* o = t->find_op(op);
  if (!o) return false;
  // Nothing is caught here: a fault in the operation reaches the caller, while false means only
  // that no operation was found.
  o->call(&c, arg);
  return true;
}

void throw_field_type(const char* expected, const nlohmann::json& j) {
  throw Fault(std::string("expected ") + expected + ", found " + j.type_name());
}

void report_unknown_keys(const nlohmann::json& j, const std::vector<FieldInfo>& fields, const std::string& where,
                         std::span<const std::string_view> entry_keys) {
  if (!j.is_object()) return;
  for (const auto& item : j.items()) {
    const std::string& key = item.key();
    // Entry keys belong to the surrounding entry rather than to a field, so they are not reported.
    if (std::find(entry_keys.begin(), entry_keys.end(), key) != entry_keys.end()) continue;
    if (std::any_of(fields.begin(), fields.end(), [&](const FieldInfo& f) { return f.name == key; })) continue;
    report_fault(where, "unknown key \"" + key + "\": no field has this name, so its value is ignored");
  }
}

namespace detail {

// The cast comes in as a function so that this loop need not be a template; it returns null for a
// component of another class.
Component* first_component_of(SceneObject& obj, const std::function<Component*(Component*)>& cast) {
  for (const auto& c : obj.components())
    if (Component* r = cast(c.get())) return r;
  return nullptr;
}

SceneObject* resolve_ref_path(const nlohmann::json& j, LoadContext& ctx, std::string& path_out) {
  // Both "UI/Play" and {"ref": "UI/Play"} give the path UI/Play. It is stored in path_out before
  // resolving, so the caller has it even when nothing is found.
  if (j.is_string()) {
    path_out = j.get<std::string>();
  } else if (j.is_object() && j.contains("ref") && j["ref"].is_string()) {
    path_out = j["ref"].get<std::string>();
  } else {
    throw_field_type("reference {\"ref\": path}", j);
  }
  CURBSIDE_ASSERT(ctx.resolve && "references are declared only by classes read from scene and template files");
  return ctx.resolve(path_out, ctx.holder);
}

}  // namespace detail
}  // namespace platform
