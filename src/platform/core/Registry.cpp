#include "platform/core/Registry.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace platform {

const OpInfo* TypeInfo::find_op(const std::string& op) const {
  for (const auto& o : ops)
    if (o.name == op) return &o;
  return nullptr;
}

Registry& Registry::instance() {
  static Registry r;
  return r;
}

void Registry::add(TypeInfo t) {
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

void Registry::read_fields(void* obj, const TypeInfo& type, const nlohmann::json& j, LoadContext& ctx) {
  for (const auto& f : type.fields) {
    auto it = j.find(f.name);
    if (it == j.end()) continue;
    LoadContext sub = ctx;
    sub.where = ctx.where + "." + f.name;
    guarded(sub.where.c_str(), [&] { f.read(obj, *it, sub); });
  }
}

std::unique_ptr<Component> Registry::clone(const Component& src) const {
  const TypeInfo* t = find(typeid(src));
  if (!t || !t->make_component) throw Fault("cannot copy unregistered component " + src.type_name());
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
  o->call(&c, arg);
  return true;
}

void throw_field_type(const char* expected, const nlohmann::json& j) {
  throw Fault(std::string("expected ") + expected + ", found " + j.type_name());
}

namespace detail {

Component* first_component_of(SceneObject& obj, const std::function<Component*(Component*)>& cast) {
  for (const auto& c : obj.components())
    if (Component* r = cast(c.get())) return r;
  return nullptr;
}

SceneObject* resolve_ref_path(const nlohmann::json& j, LoadContext& ctx, std::string& path_out) {
  if (j.is_string()) {
    path_out = j.get<std::string>();
  } else if (j.is_object() && j.contains("ref") && j["ref"].is_string()) {
    path_out = j["ref"].get<std::string>();
  } else {
    throw_field_type("reference {\"ref\": path}", j);
  }
  if (!ctx.resolve) throw Fault("references cannot be resolved here");
  return ctx.resolve(path_out, ctx.holder);
}

}  // namespace detail
}  // namespace platform
