#include "platform/resources/SceneLoader.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/resources/Resources.h"

namespace platform {

namespace {

struct Build {
  std::string where;
  std::string what;  // the scene or template as a fault names it
  // Absolute paths ("/A/B") resolve from the file's top level.
  Resources* resources = nullptr;
  Scene* scene = nullptr;
  SceneObject* template_root = nullptr;
  std::vector<std::function<void()>> deferred;
  int objects = 0;  // built or copied in so far

  // In a scene an absolute path goes to the scene as it is. In a template the first part must be
  // the root's own name: with a root "Car", "/Car/Body/Door" looks up "Body/Door" below the root,
  // "/Car" is the root itself and "/Truck/Body" gives nullptr. Other paths start at the holder.
  SceneObject* resolve(const std::string& path, SceneObject* holder) const {
    if (!path.empty() && path[0] == '/') {
      if (scene) return scene->find_path(path);
      if (!template_root) return nullptr;
      const std::size_t start = 1;
      const std::size_t end = path.find('/', start);
      const std::string first = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (first != template_root->name()) return nullptr;
      return end == std::string::npos ? template_root : template_root->find_path(path.substr(end + 1));
    }
    return holder ? holder->find_path(path) : nullptr;
  }
};

// A key of the file format itself (an object's name, a component entry's
// type), read with the field reader, so a value of the wrong type is a fault
// that names the key.
template <class V>
V key_or(const nlohmann::json& j, const char* key, V fallback) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  LoadContext none;
  try {
    read_value(fallback, *it, none);
  } catch (const Fault& e) {
    throw Fault("\"" + std::string(key) + "\": " + e.what());
  }
  return fallback;
}

// The keys an object entry may hold; any other is reported (a misspelt
// "postion" would silently leave the object at the origin).
constexpr std::array<std::string_view, 9> object_keys = {"name",  "tag",        "active",   "position", "rotation",
                                                        "scale", "components", "children", "template"};
// A component entry's own keys beside the fields of its class.
constexpr std::array<std::string_view, 3> component_keys = {"type", "enabled", "override"};

// An absent key is normal and gives nullptr quietly; a value of the wrong kind gives nullptr too,
// but is reported.
const nlohmann::json* list_or_null(const nlohmann::json& j, const char* key, const std::string& where) {
  auto it = j.find(key);
  if (it == j.end()) return nullptr;
  if (it->is_array()) return &*it;
  report_fault(where, "\"" + std::string(key) + "\" is not a list");
  return nullptr;
}

void read_component(SceneObject& obj, const nlohmann::json& cj, Build& b) {
  if (!cj.is_object()) {
    report_fault(b.where + ":" + obj.path(), "a component entry is not a JSON object");
    return;
  }
  std::string type;
  if (!guarded((b.where + ":" + obj.path()).c_str(), [&] { type = key_or<std::string>(cj, "type", ""); })) return;
  const std::string where = b.where + ":" + obj.path() + "[" + type + "]";
  guarded(where.c_str(), [&] {
    const TypeInfo* t = Registry::instance().find(type);
    if (!t || !t->make_component) throw Fault("unknown component type \"" + type + "\"");
    // A template object that already has a component of this type gets its
    // fields overridden instead of a second component.
    Component* target = nullptr;
    if (key_or(cj, "override", true)) {
      for (const auto& c : obj.components()) {
        const Component& component = *c;
        if (std::type_index(typeid(component)) == t->type) target = c.get();
      }
    }
    if (!target) target = &obj.add_component(t->make_component());
    // A bad "enabled" is a fault of that key only, as a bad field is.
    guarded(where.c_str(), [&] { target->set_enabled(key_or(cj, "enabled", target->enabled())); });
    LoadContext ctx;
    ctx.resolve = [&b](const std::string& p, SceneObject* h) { return b.resolve(p, h); };
    ctx.holder = &obj;
    ctx.deferred = &b.deferred;
    ctx.where = where;
    ctx.resources = b.resources;
    Registry::read_fields(target, *t, cj, ctx, component_keys);
  });
}

void apply_object(SceneObject& obj, const nlohmann::json& j, Build& b, bool is_template_copy, int depth);

// Levels of objects from obj down, obj included, and the objects there.
struct TreeSize {
  int height = 0;
  int objects = 0;
};
TreeSize measure(const SceneObject& obj) {
  TreeSize size;
  for (const auto& child : obj.children()) {
    const TreeSize below = measure(*child);
    size.height = std::max(size.height, below.height);
    size.objects += below.objects;  // at most max_objects: the template was held to that
  }
  ++size.height;
  ++size.objects;
  return size;
}

// Too deep a tree refuses the whole scene or template: a scene is built
// whole or not at all, and a tree cut at some level would not be the one
// its author wrote.
[[noreturn]] void refuse_too_deep(const SceneObject* parent) {
  throw Fault("objects nest more than " + std::to_string(SceneLoader::max_object_depth) + " deep below " +
              (parent ? parent->path() : std::string("the top")));
}

// Too many objects refuse the whole scene or template too, before the next
// copy is made: a template of ten copies of a template of ten copies of...
// would otherwise fill the memory.
void count_objects(Build& b, int more) {
  if (more > SceneLoader::max_objects - b.objects)
    throw Fault(b.what + " expands to more than " + std::to_string(SceneLoader::max_objects) + " objects");
  b.objects += more;
}

// `depth` is the level the new object takes: 1 for a root object.
SceneObject* build_object(const nlohmann::json& j, SceneObject* parent, Build& b, int depth) {
  if (!j.is_object()) {
    report_fault(b.where, "an object entry is not a JSON object");
    return nullptr;
  }
  if (depth > SceneLoader::max_object_depth) refuse_too_deep(parent);
  SceneObject* obj = nullptr;
  const bool from_template = j.contains("template");
  const SceneObject* proto = nullptr;
  if (from_template) {
    guarded((b.where + ":object").c_str(),
            [&] { proto = &b.resources->prototype(key_or<std::string>(j, "template", "")); });
    if (!proto) return nullptr;
    const TreeSize size = measure(*proto);
    if (depth - 1 + size.height > SceneLoader::max_object_depth) refuse_too_deep(parent);
    count_objects(b, size.objects);
  } else {
    count_objects(b, 1);
  }
  guarded((b.where + ":object").c_str(), [&] {
    if (proto) {
      if (parent) obj = &parent->add_child(proto->clone());
      else if (b.scene) obj = &b.scene->add_root(proto->clone());
      else throw Fault("a template's root cannot itself be a template");
    } else if (parent) {
      obj = &parent->add_child(key_or<std::string>(j, "name", "Object"));
    } else {
      CURBSIDE_ASSERT(b.scene && "outside a scene every object is built below the template root");
      obj = &b.scene->create_object(key_or<std::string>(j, "name", "Object"));
    }
  });
  if (!obj) return nullptr;
  apply_object(*obj, j, b, from_template, depth);
  return obj;
}

void apply_object(SceneObject& obj, const nlohmann::json& j, Build& b, bool is_template_copy, int depth) {
  guarded((b.where + ":" + obj.path()).c_str(), [&] {
    obj.set_name(key_or(j, "name", obj.name()));
    obj.set_tag(key_or(j, "tag", obj.tag()));
    Transform& t = obj.transform();
    if (!is_template_copy || j.contains("position")) t.set_local_position(key_or(j, "position", Vec3(0.0f)));
    if (!is_template_copy || j.contains("rotation")) t.set_local_euler_angles(key_or(j, "rotation", Vec3(0.0f)));
    if (!is_template_copy || j.contains("scale")) t.set_local_scale(key_or(j, "scale", Vec3(1.0f)));
  });
  const std::string where = b.where + ":" + obj.path();
  report_unknown_keys(j, {}, where, object_keys);
  if (const auto* list = list_or_null(j, "components", where))
    for (const auto& cj : *list) read_component(obj, cj, b);
  if (const auto* list = list_or_null(j, "children", where))
    for (const auto& ch : *list) build_object(ch, &obj, b, depth + 1);
  // The active flag last: building below an inactive object must not differ
  // from building below an active one.
  guarded(where.c_str(), [&] { obj.set_active(key_or(j, "active", obj.active_self())); });
}

void run_deferred(Build& b) {
  // Each function has its own guard, so one failed lookup does not stop the others.
  for (auto& f : b.deferred) guarded(b.where.c_str(), f);
  b.deferred.clear();
}

}  // namespace

void SceneLoader::build_scene(Scene& scene, const nlohmann::json& j, const std::string& where) {
  const std::string what = "scene \"" + where + "\"";
  if (!j.is_object()) throw Fault(what + " is not a JSON object");
  const auto objects = j.find("objects");
  if (objects != j.end() && !objects->is_array()) throw Fault(what + ": \"objects\" is not a list");
  Build b;
  b.where = where;
  b.what = what;
  b.resources = &scene.engine().resources();
  b.scene = &scene;
  for (auto& [k, v] : j.items())
    if (k != "objects") scene.settings()[k] = v;
  if (objects != j.end())
    for (const auto& o : *objects) build_object(o, nullptr, b, 1);
  run_deferred(b);
}

std::unique_ptr<Scene> SceneLoader::load_scene_file(Engine& engine, const std::string& file, const std::string& name,
                                                    int position) {
  const nlohmann::json j = read_json_file(file, FileKind::scene, "scene file " + file);
  auto scene = std::make_unique<Scene>(name, position, &engine);
  build_scene(*scene, j, name);
  return scene;
}

std::unique_ptr<SceneObject> SceneLoader::load_template(Resources& resources, const nlohmann::json& j,
                                                        const std::string& where) {
  auto it = j.find("template");
  if (it == j.end() || !it->is_object()) throw Fault("template \"" + where + "\" has no \"template\" object");
  Build b;
  b.where = where;
  b.what = "template \"" + where + "\"";
  b.resources = &resources;
  count_objects(b, 1);
  auto root = std::make_unique<SceneObject>(key_or<std::string>(*it, "name", "Object"));
  b.template_root = root.get();
  apply_object(*root, *it, b, false, 1);
  run_deferred(b);
  return root;
}

}  // namespace platform
