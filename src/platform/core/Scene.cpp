#include "platform/core/Scene.h"

#include <nlohmann/json.hpp>

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace platform {

Scene::Scene(std::string name, int build_index, Engine* engine)
    : name_(std::move(name)),
      build_index_(build_index),
      engine_(engine),
      settings_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {}

Scene::~Scene() {
  destroy_all();
  // Roots that a callback added during destroy_all() may still be here. They go before the systems
  // do.
  roots_.clear();
  system_order_.clear();
  systems_.clear();
}

Engine& Scene::engine() const {
  CURBSIDE_ASSERT(engine_ && "a scene whose components reach the engine is made by an engine");
  return *engine_;
}

SceneObject& Scene::create_object(std::string name) { return add_root(std::make_unique<SceneObject>(std::move(name))); }

SceneObject& Scene::add_root(std::unique_ptr<SceneObject> obj, int index) {
  SceneObject& o = *obj;
  o.parent_ = nullptr;
  // A negative or too large index appends.
  if (index < 0 || index > static_cast<int>(roots_.size())) roots_.push_back(std::move(obj));
  else roots_.insert(roots_.begin() + index, std::move(obj));
  o.attach_to_scene(this);
  structure_changed();
  o.refresh_active(true);
  // This comes last, so the object is already in roots_ and attached to the scene when its enable
  // states go out.
  if (awake_) o.deliver_enable_states();
  return o;
}

void Scene::awaken() {
  if (awake_) return;
  awake_ = true;
  // Enabling may add or remove roots, which would upset a loop over roots_ itself. Weak handles
  // skip those that have gone, and a root added meanwhile is served by add_root(), since awake_ is
  // already set.
  std::vector<Ref<SceneObject>> roots;
  for (auto& r : roots_) roots.emplace_back(r.get());
  for (auto& r : roots)
    if (auto* o = r.get()) o->deliver_enable_states();
}

namespace {

std::unique_ptr<SceneObject> copy_tree(const SceneObject& src, RemapContext& map,
                                       std::vector<std::pair<const Component*, Component*>>& comps) {
  auto dst = std::make_unique<SceneObject>(src.name());
  dst->set_tag(src.tag());
  dst->set_active(src.active_self());
  dst->transform().copy_values_from(src.transform());
  map.map[&src] = dst.get();
  for (const auto& c : src.components()) {
    std::unique_ptr<Component> copy;
    // A component that fails to copy is left out, and the rest of the tree is still copied.
    if (!guarded("instantiate", [&] { copy = Registry::instance().clone(*c); })) continue;
    Component& added = dst->add_component(std::move(copy));
    map.map[c.get()] = &added;
    comps.emplace_back(c.get(), &added);
  }
  for (const auto& ch : src.children()) dst->add_child(copy_tree(*ch, map, comps));
  return dst;
}

}  // namespace

std::unique_ptr<SceneObject> SceneObject::clone() const {
  RemapContext map;
  std::vector<std::pair<const Component*, Component*>> comps;
  auto copy = copy_tree(*this, map, comps);
  // Remapping waits until the whole tree is copied, because a component may refer to an object
  // that comes later in it. The map then holds every copied object and component.
  for (auto& [from, to] : comps) Registry::instance().remap(*to, map);
  return copy;
}

SceneObject& Scene::instantiate(const SceneObject& source, SceneObject* parent) {
  // The copy is complete and remapped before it joins the scene.
  auto copy = source.clone();
  if (parent) return parent->add_child(std::move(copy));
  return add_root(std::move(copy));
}

void Scene::destroy(SceneObject& obj) {
  // A second call for the same object must not queue it twice.
  if (obj.destroy_pending_) return;
  obj.mark_destroy_pending();
  destroy_queue_.emplace_back(&obj);
}

namespace {
// Searches depth first, so a match deep under the first root wins over a later root of the same
// name. Unless inactive is set, an inactive object hides its whole subtree.
void find_in(const std::vector<std::unique_ptr<SceneObject>>& list, const std::string& name, bool inactive,
             SceneObject*& out) {
  for (const auto& o : list) {
    if (out) return;
    if (!inactive && !o->active_in_hierarchy()) continue;
    if (o->name() == name) {
      out = o.get();
      return;
    }
    find_in(o->children(), name, inactive, out);
  }
}
void tagged_in(const std::vector<std::unique_ptr<SceneObject>>& list, const std::string& tag,
               std::vector<SceneObject*>& out) {
  for (const auto& o : list) {
    if (!o->active_in_hierarchy()) continue;
    if (o->tag() == tag) out.push_back(o.get());
    tagged_in(o->children(), tag, out);
  }
}
}  // namespace

SceneObject* Scene::find(const std::string& name) const {
  SceneObject* out = nullptr;
  find_in(roots_, name, false, out);
  return out;
}

SceneObject* Scene::find_including_inactive(const std::string& name) const {
  SceneObject* out = nullptr;
  find_in(roots_, name, true, out);
  return out;
}

SceneObject* Scene::find_path(const std::string& path) const {
  // For "/UI/Menu/Play", start is 1 and end is 3, so root is "UI" and "Menu/Play" is left for the
  // object's own search.
  std::size_t start = (!path.empty() && path[0] == '/') ? 1 : 0;
  std::size_t end = path.find('/', start);
  const std::string root = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
  for (const auto& r : roots_) {
    if (r->name() != root) continue;
    if (end == std::string::npos) return r.get();
    // Roots may share a name, so a failed search goes on to the next one.
    if (auto* o = r->find_path(path.substr(end + 1))) return o;
  }
  return nullptr;
}

std::vector<SceneObject*> Scene::find_all_with_tag(const std::string& tag) const {
  std::vector<SceneObject*> out;
  tagged_in(roots_, tag, out);
  return out;
}

SceneObject* Scene::find_with_tag(const std::string& tag) const {
  auto all = find_all_with_tag(tag);
  return all.empty() ? nullptr : all.front();
}

void Scene::collect(std::vector<Component*>& out) const {
  for (const auto& r : roots_) r->collect_components(out, true);
}

const std::shared_ptr<ComponentOrder>& Scene::dispatch_order() {
  if (!order_dirty_) return order_;
  order_dirty_ = false;
  // A phase still walking the old order keeps it; otherwise it is refilled.
  if (!order_ || order_.use_count() > 1) order_ = std::make_shared<ComponentOrder>();
  ComponentOrder& o = *order_;
  o.all.clear();
  o.unstarted.clear();
  o.physics_step.clear();
  o.frame.clear();
  o.after_frame.clear();
  collect(o.all);
  for (Component* c : o.all) {
    if (!c->started_) o.unstarted.push_back(c);
    if (c->callbacks_ & calls_physics_step) o.physics_step.push_back(c);
    if (c->callbacks_ & calls_frame) o.frame.push_back(c);
    if (c->callbacks_ & calls_after_frame) o.after_frame.push_back(c);
  }
  return order_;
}

namespace {
void send_destroy(SceneObject& obj, std::vector<Component*>& list) {
  // Parents come before their children, so an object's components get their last callbacks before
  // those below it.
  for (const auto& c : obj.components()) list.push_back(c.get());
  for (const auto& ch : obj.children()) send_destroy(*ch, list);
}
}  // namespace

// The last callbacks of a component about to be deleted.
void Scene::retire(Component& c) {
  c.stop_sequences();
  if (c.enable_sent_) {
    // Cleared before the call, so on_disable is not sent again if the callback leads back here or
    // fails.
    c.enable_sent_ = false;
    guarded((c.type_name() + ".on_disable").c_str(), [&] { c.on_disable(); });
  }
  // Guarded apart from on_disable, so a fault there does not cost the component its on_destroy.
  // One that was never created gets no on_destroy.
  if (c.created_) guarded((c.type_name() + ".on_destroy").c_str(), [&] { c.on_destroy(); });
}

void Scene::flush_destroys() {
  // Destroy callbacks may queue more destroys: repeat until both queues drain.
  while (!destroy_queue_.empty() || !component_destroy_queue_.empty()) {
    // The queue is emptied first, so callbacks can add to it without disturbing this loop; the
    // outer loop picks up what they add.
    auto comps = std::move(component_destroy_queue_);
    component_destroy_queue_.clear();
    for (auto& r : comps) {
      Component* c = r.get();
      if (!c) continue;
      retire(*c);
      // The callbacks may have deleted the component, so the handle is checked again before it is
      // erased from its owner.
      if (SceneObject* o = c->object_; o && r.get()) {
        std::erase_if(o->components_, [&](const auto& p) { return p.get() == c; });
        structure_changed();
      }
    }
    auto objs = std::move(destroy_queue_);
    destroy_queue_.clear();
    for (auto& r : objs) {
      SceneObject* o = r.get();
      if (!o) continue;
      std::vector<Component*> list;
      send_destroy(*o, list);
      // The raw pointers become weak handles before any callback runs, since one callback may
      // delete a component further down the list.
      std::vector<Ref<Component>> refs(list.begin(), list.end());
      for (auto& cr : refs) {
        if (Component* c = cr.get()) retire(*c);
      }
      if (auto* still = r.get()) still->detach_from_parent();  // unique_ptr dies here
    }
  }
}

void Scene::destroy_all() {
  if (tearing_down_) return;
  tearing_down_ = true;
  // destroy() only queues here, so roots_ does not change during the loop.
  for (auto& r : roots_) destroy(*r);
  flush_destroys();
}

}  // namespace platform
