#pragma once
// Authored fields and named operations, declared once per class:
//
//   static void fields(FieldList<Time_Manager>& f) {
//     f.add("Difficulty_1", &Time_Manager::Difficulty_1);
//     f.op("Add_Time_Func", &Time_Manager::Add_Time_Func);
//   }
//
// The one declaration serves loading from scene, template and record files,
// copying a subtree (references into the copy are remapped), and naming the
// field in fault messages. Supported field types: bool, int, float, double,
// std::string, enums (as int), Vec2/Vec3/Vec4, Ref<SceneObject>, Ref<C> for a
// component class C, std::shared_ptr<R> for a record class R (by resource
// path), structs with their own fields(), and std::vector of any of these.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Fault.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {

class SceneObject;
class Component;
class Resources;

// Resolves object paths while a file is read. References are assigned after
// every object of the file exists, so they may point forward.
struct LoadContext {
  std::function<SceneObject*(const std::string& path, SceneObject* holder)> resolve;
  SceneObject* holder = nullptr;
  std::vector<std::function<void()>>* deferred = nullptr;
  std::string where;  // "Map:/Levels/Cone[Collider].size", for faults
  Resources* resources = nullptr;  // where record fields load their records from
};

// Maps originals to their copies while a subtree is copied.
struct RemapContext {
  std::unordered_map<const Lifetime*, Lifetime*> map;
  template <class T>
  T* mapped(T* original) const {
    if (!original) return nullptr;
    auto it = map.find(static_cast<const Lifetime*>(original));
    return it == map.end() ? original : dynamic_cast<T*>(it->second);
  }
};

// Loads a record by resource path; defined by the resources module. Fault
// without resources to load from.
std::shared_ptr<void> load_record_erased(Resources* resources, const std::string& path, std::type_index type);

class Record;

template <class T>
class FieldList;

template <class T>
concept HasFields = requires(FieldList<T>& f) { T::fields(f); };

template <class V>
struct Codec;

namespace detail {
template <class V>
struct is_vector : std::false_type {};
template <class V>
struct is_vector<std::vector<V>> : std::true_type {};
template <class V>
struct is_ref : std::false_type {};
template <class V>
struct is_ref<Ref<V>> : std::true_type {};
template <class V>
struct is_shared : std::false_type {};
template <class V>
struct is_shared<std::shared_ptr<V>> : std::true_type {};

SceneObject* resolve_ref_path(const nlohmann::json& j, LoadContext& ctx, std::string& path_out);
Component* first_component_of(SceneObject& obj, const std::function<Component*(Component*)>& cast);

template <class T>
T* component_cast(Component* c) {
  return dynamic_cast<T*>(c);
}
}  // namespace detail

// Type-erased field: read from JSON, copy between instances, remap references.
struct FieldInfo {
  std::string name;
  std::function<void(void* obj, const nlohmann::json& j, LoadContext& ctx)> read;
  std::function<void(const void* src, void* dst)> copy;
  std::function<void(void* obj, const RemapContext& ctx)> remap;
};

using OpArg = std::variant<std::monostate, int, float, std::string>;

struct OpInfo {
  std::string name;
  std::function<void(void* obj, const OpArg& arg)> call;
};

template <class V>
void read_value(V& v, const nlohmann::json& j, LoadContext& ctx);
template <class V>
void remap_value(V& v, const RemapContext& ctx);

template <class T>
class FieldList {
 public:
  template <class V>
  FieldList& add(const char* name, V T::*member) {
    FieldInfo f;
    f.name = name;
    f.read = [member](void* obj, const nlohmann::json& j, LoadContext& ctx) {
      read_value(static_cast<T*>(obj)->*member, j, ctx);
    };
    f.copy = [member](const void* src, void* dst) {
      static_cast<T*>(dst)->*member = static_cast<const T*>(src)->*member;
    };
    f.remap = [member](void* obj, const RemapContext& ctx) { remap_value(static_cast<T*>(obj)->*member, ctx); };
    fields_.push_back(std::move(f));
    return *this;
  }

  FieldList& op(const char* name, void (T::*fn)()) {
    ops_.push_back({name, [fn](void* o, const OpArg&) { (static_cast<T*>(o)->*fn)(); }});
    return *this;
  }
  FieldList& op(const char* name, void (T::*fn)(int)) {
    ops_.push_back({name, [fn](void* o, const OpArg& a) { (static_cast<T*>(o)->*fn)(arg_int(a)); }});
    return *this;
  }
  FieldList& op(const char* name, void (T::*fn)(float)) {
    ops_.push_back({name, [fn](void* o, const OpArg& a) { (static_cast<T*>(o)->*fn)(arg_float(a)); }});
    return *this;
  }
  FieldList& op(const char* name, void (T::*fn)(const std::string&)) {
    ops_.push_back({name, [fn](void* o, const OpArg& a) { (static_cast<T*>(o)->*fn)(arg_string(a)); }});
    return *this;
  }
  FieldList& op(const char* name, void (T::*fn)(bool)) {
    ops_.push_back({name, [fn](void* o, const OpArg& a) { (static_cast<T*>(o)->*fn)(arg_int(a) != 0); }});
    return *this;
  }

  std::vector<FieldInfo>& fields() { return fields_; }
  std::vector<OpInfo>& ops() { return ops_; }

  static int arg_int(const OpArg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) {
      // Saturated: an authored float may lie far outside int (NaN gives 0).
      if (*f >= 2147483648.0f) return std::numeric_limits<int>::max();
      if (*f <= -2147483648.0f) return std::numeric_limits<int>::min();
      return *f == *f ? static_cast<int>(*f) : 0;
    }
    return 0;
  }
  static float arg_float(const OpArg& a) {
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
    return 0.0f;
  }
  static std::string arg_string(const OpArg& a) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    return {};
  }

 private:
  std::vector<FieldInfo> fields_;
  std::vector<OpInfo> ops_;
};

template <class T>
std::vector<FieldInfo> fields_of() {
  FieldList<T> f;
  if constexpr (HasFields<T>) T::fields(f);
  return std::move(f.fields());
}

[[noreturn]] void throw_field_type(const char* expected, const nlohmann::json& j);

namespace detail {

// The JSON side of reading a field, in Fields.cpp, so that only the few files
// that parse or write JSON compile the whole library. Each one throws a Fault
// naming what it expected when the value is of another kind.
bool is_null(const nlohmann::json& j);
bool read_bool(const nlohmann::json& j);
// A JSON number as a whole number in [min, max], a Fault when it does not
// fit; a fraction is cut off. With integer_only, a number written with a
// fraction or an exponent is refused.
std::int64_t read_signed(const nlohmann::json& j, std::int64_t min, std::int64_t max, bool integer_only);
std::uint64_t read_unsigned(const nlohmann::json& j, std::uint64_t max, bool integer_only);
// A finite JSON number no larger than max_abs either way.
double read_real(const nlohmann::json& j, double max_abs);
std::string read_string(const nlohmann::json& j, const char* expected);
// n (2, 3 or 4) numbers; a fourth left out reads as 1 (an opaque colour).
void read_floats(const nlohmann::json& j, float* out, int n);
// The size of a JSON array, and one element.
std::size_t read_array_size(const nlohmann::json& j);
const nlohmann::json& element(const nlohmann::json& j, std::size_t i);
void require_object(const nlohmann::json& j);
// The value of a key of a JSON object, or null when it has none.
const nlohmann::json* member(const nlohmann::json& j, const std::string& key);
// A copy kept alive for a reference resolved after the file is read.
std::shared_ptr<const nlohmann::json> keep(const nlohmann::json& j);

template <class I>
I read_whole(const nlohmann::json& j, bool integer_only) {
  if constexpr (std::is_signed_v<I>)
    return static_cast<I>(read_signed(j, std::numeric_limits<I>::min(), std::numeric_limits<I>::max(), integer_only));
  else
    return static_cast<I>(read_unsigned(j, std::numeric_limits<I>::max(), integer_only));
}

}  // namespace detail

// Reports each key of an authored entry that is neither a declared field nor
// one of the entry's own keys (a component entry's "type", a record's
// "class"): a misspelt key would otherwise leave its field at the default
// without a word. The entry is read all the same.
void report_unknown_keys(const nlohmann::json& j, const std::vector<FieldInfo>& fields, const std::string& where,
                         std::span<const std::string_view> entry_keys = {});

template <class V>
void read_value(V& v, const nlohmann::json& j, LoadContext& ctx) {
  if constexpr (std::is_same_v<V, bool>) {
    v = detail::read_bool(j);
  } else if constexpr (std::is_enum_v<V>) {
    v = static_cast<V>(detail::read_whole<std::underlying_type_t<V>>(j, true));
  } else if constexpr (std::is_integral_v<V>) {
    v = detail::read_whole<V>(j, false);
  } else if constexpr (std::is_floating_point_v<V>) {
    v = static_cast<V>(detail::read_real(j, static_cast<double>(std::numeric_limits<V>::max())));
  } else if constexpr (std::is_same_v<V, std::string>) {
    v = detail::read_string(j, "string");
  } else if constexpr (std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3> || std::is_same_v<V, Vec4>) {
    detail::read_floats(j, &v[0], V::length());
  } else if constexpr (detail::is_vector<V>::value) {
    const std::size_t size = detail::read_array_size(j);
    v.clear();
    v.resize(size);
    for (std::size_t i = 0; i < size; ++i) {
      if constexpr (detail::is_ref<typename V::value_type>::value) {
        // Elements keep their place; resolve later into the slot by index.
        auto* vec = &v;
        std::shared_ptr<const nlohmann::json> elem = detail::keep(detail::element(j, i));
        LoadContext copy = ctx;
        ctx.deferred->push_back([vec, i, elem, copy]() mutable {
          typename V::value_type r;
          LoadContext c = copy;
          std::vector<std::function<void()>> none;
          c.deferred = &none;
          read_value(r, *elem, c);
          for (auto& f : none) f();
          (*vec)[i] = r;
        });
      } else {
        read_value(v[i], detail::element(j, i), ctx);
      }
    }
  } else if constexpr (detail::is_ref<V>::value) {
    using Target = std::remove_cvref_t<decltype(*std::declval<V>())>;
    if (detail::is_null(j)) {
      v.reset();
      return;
    }
    auto assign = [&v, ctx](const nlohmann::json& path_json) mutable {
      std::string path;
      SceneObject* obj = detail::resolve_ref_path(path_json, ctx, path);
      if (!obj) throw Fault("reference to missing object " + path);
      if constexpr (std::is_same_v<Target, SceneObject>) {
        v.reset(obj);
      } else {
        Component* c = detail::first_component_of(*obj, [](Component* x) -> Component* {
          return dynamic_cast<Target*>(x) ? x : nullptr;
        });
        if (!c) throw Fault("object " + path + " has no component of the referenced type");
        v.reset(dynamic_cast<Target*>(c));
      }
    };
    if (ctx.deferred) {
      std::string where = ctx.where;
      ctx.deferred->push_back([assign, where, kept = detail::keep(j)]() mutable {
        guarded(where.c_str(), [&] { assign(*kept); });
      });
    } else {
      assign(j);
    }
  } else if constexpr (detail::is_shared<V>::value) {
    using R = typename V::element_type;
    if (detail::is_null(j)) {
      v.reset();
      return;
    }
    v = std::static_pointer_cast<R>(load_record_erased(ctx.resources, detail::read_string(j, "resource path"), typeid(R)));
  } else if constexpr (HasFields<V>) {
    detail::require_object(j);
    const std::vector<FieldInfo> fields = fields_of<V>();
    for (const auto& f : fields) {
      const nlohmann::json* value = detail::member(j, f.name);
      if (!value) continue;
      LoadContext sub = ctx;
      sub.where = ctx.where + "." + f.name;
      guarded(sub.where.c_str(), [&] { f.read(&v, *value, sub); });
    }
    report_unknown_keys(j, fields, ctx.where);
  } else {
    static_assert(sizeof(V) == 0, "unsupported field type");
  }
}

template <class V>
void remap_value(V& v, const RemapContext& ctx) {
  if constexpr (detail::is_ref<V>::value) {
    if (auto* p = v.get()) v.reset(ctx.mapped(p));
  } else if constexpr (detail::is_vector<V>::value) {
    if constexpr (detail::is_ref<typename V::value_type>::value || HasFields<typename V::value_type>)
      for (auto& e : v) remap_value(e, ctx);
  } else if constexpr (HasFields<V>) {
    for (auto& f : fields_of<V>()) f.remap(&v, ctx);
  }
}

}  // namespace platform
