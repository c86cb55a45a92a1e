#pragma once
// Component and record classes by name: a factory and the one declaration of
// their authored fields and named operations. Scene files, templates, record
// files, subtree copies, animation events and button bindings all go through
// this table. Classes register next to their definition:
//
//   CURBSIDE_COMPONENT(Time_Manager);                 // registered as "Time_Manager"
//   CURBSIDE_COMPONENT_AS(platform::Button, "Button");
//   CURBSIDE_RECORD(Garage_Cars_1_color_SO_Base_Class);
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace platform {

// Base of asset records (loaded by resource path, shared through the cache).
class Record {
 public:
  virtual ~Record() = default;
  const std::string& resource_path() const { return resource_path_; }

 private:
  friend class Resources;
  std::string resource_path_;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> make_component;
  std::function<std::shared_ptr<Record>()> make_record;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  const OpInfo* find_op(const std::string& op) const;
};

class Registry {
 public:
  static Registry& instance();

  template <class T>
  bool add_component(const std::string& name) {
    TypeInfo t = describe<T>(name);
    t.make_component = []() -> std::unique_ptr<Component> {
      auto c = std::make_unique<T>();
      c->callbacks_ = frame_callbacks_of<T>();
      return c;
    };
    add(std::move(t));
    return true;
  }
  template <class T>
  bool add_record(const std::string& name) {
    TypeInfo t = describe<T>(name);
    t.make_record = [] { return std::make_shared<T>(); };
    add(std::move(t));
    return true;
  }

  const TypeInfo* find(const std::string& name) const;
  const TypeInfo* find(std::type_index type) const;

  // Reads every declared field present in `j` into obj; a bad field is a
  // fault of that field only, a key that is no field and none of
  // `entry_keys` is reported.
  static void read_fields(void* obj, const TypeInfo& type, const nlohmann::json& j, LoadContext& ctx,
                          std::span<const std::string_view> entry_keys = {});
  // A new component of the same class with the declared fields copied.
  std::unique_ptr<Component> clone(const Component& src) const;
  void remap(Component& c, const RemapContext& ctx) const;
  // Calls a named operation on a component; false when it has none.
  bool call(Component& c, const std::string& op, const OpArg& arg = {}) const;

 private:
  template <class T>
  static TypeInfo describe(const std::string& name) {
    TypeInfo t;
    t.name = name;
    t.type = typeid(T);
    FieldList<T> f;
    if constexpr (HasFields<T>) T::fields(f);
    t.fields = std::move(f.fields());
    t.ops = std::move(f.ops());
    return t;
  }
  void add(TypeInfo t);

  std::map<std::string, TypeInfo> by_name_;
  std::map<std::type_index, std::string> by_type_;
};

}  // namespace platform

#define CURBSIDE_CONCAT_(a, b) a##b
#define CURBSIDE_CONCAT(a, b) CURBSIDE_CONCAT_(a, b)
#define CURBSIDE_COMPONENT_AS(Type, Name)                                   \
  [[maybe_unused]] static const bool CURBSIDE_CONCAT(registered_, __LINE__) = \
      ::platform::Registry::instance().add_component<Type>(Name)
#define CURBSIDE_COMPONENT(Type) CURBSIDE_COMPONENT_AS(Type, #Type)
#define CURBSIDE_RECORD_AS(Type, Name)                                      \
  [[maybe_unused]] static const bool CURBSIDE_CONCAT(registered_, __LINE__) = \
      ::platform::Registry::instance().add_record<Type>(Name)
#define CURBSIDE_RECORD(Type) CURBSIDE_RECORD_AS(Type, #Type)
