#pragma once
// One loaded scene: its root objects, its systems and the bookkeeping the
// frame loop needs (hierarchy-ordered component list, destroy queue).
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/SceneObject.h"
#include "platform/core/SceneSystem.h"

namespace platform {

class Engine;

// Every component of a scene in hierarchy order, and the parts of that order
// each frame phase walks. Made anew when the structure changes, so a phase
// that holds one walks the components as they stood when it began.
struct ComponentOrder {
  std::vector<Component*> all;
  std::vector<Component*> unstarted;  // on_first_frame has not run (the engine drops those that start)
  std::vector<Component*> physics_step;
  std::vector<Component*> frame;
  std::vector<Component*> after_frame;
};

class Scene {
 public:
  Scene(std::string name, int build_index, Engine* engine);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int build_index() const { return build_index_; }
  Engine& engine() const;
  // Settings of the scene file that systems read ("render": fog, skybox...).
  nlohmann::json& settings() { return *settings_; }

  // New root object, created active.
  SceneObject& create_object(std::string name);
  SceneObject& add_root(std::unique_ptr<SceneObject> obj, int index = -1);
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }

  // Copies a subtree (from this scene or a template) with its components.
  // References inside the copied subtree point into the copy.
  SceneObject& instantiate(const SceneObject& source, SceneObject* parent = nullptr);

  // Destroyed at the end of the frame, with its whole subtree.
  void destroy(SceneObject& obj);

  // Lookups.
  SceneObject* find(const std::string& name) const;                 // single active object, exact name
  SceneObject* find_including_inactive(const std::string& name) const;
  SceneObject* find_path(const std::string& path) const;            // "/Root/Child/..."
  std::vector<SceneObject*> find_all_with_tag(const std::string& tag) const;
  SceneObject* find_with_tag(const std::string& tag) const;
  template <class T>
  T* find_component(bool include_inactive = false) const;          // single instance of a type
  template <class T>
  std::vector<T*> find_components(bool include_inactive = false) const;

  // Systems.
  template <class T>
  T& system();
  template <class T>
  T* find_system() const;
  const std::vector<SceneSystem*>& systems() const { return system_order_; }

  // Whether creation callbacks run now. During a file load objects are built
  // first and awakened together, so every on_create precedes any first frame.
  bool awake() const { return awake_; }
  void awaken();

  // Every component in hierarchy order (rebuilt when the structure changes).
  const std::vector<Component*>& component_order() { return dispatch_order()->all; }
  // The same with the parts each phase walks; whoever holds it keeps that
  // order, unchanged, through later changes of the structure.
  const std::shared_ptr<ComponentOrder>& dispatch_order();
  void structure_changed() {
    order_dirty_ = true;
    ++structure_version_;
  }
  // Counts changes of the structure (objects and components added, removed
  // or reordered), so a lookup can tell whether looking again could find more.
  std::uint64_t structure_version() const { return structure_version_; }

  // Set when a component keeps a sequence: the frame resumes sequences only
  // while some component may hold one.
  void note_sequences() { may_hold_sequences_ = true; }

  void flush_destroys();
  void destroy_all();

 private:
  friend class SceneObject;
  friend class Engine;
  void collect(std::vector<Component*>& out) const;
  static void retire(Component& c);

  std::string name_;
  int build_index_;
  Engine* engine_;
  std::unique_ptr<nlohmann::json> settings_;  // a JSON object
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Ref<SceneObject>> destroy_queue_;
  std::vector<Ref<Component>> component_destroy_queue_;
  std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
  std::vector<SceneSystem*> system_order_;
  std::shared_ptr<ComponentOrder> order_;
  bool order_dirty_ = true;
  bool may_hold_sequences_ = false;
  std::uint64_t structure_version_ = 0;
  bool awake_ = false;
  bool tearing_down_ = false;
};

template <class T>
T* Scene::find_component(bool include_inactive) const {
  for (const auto& r : roots_)
    if (auto* c = r->get_component_in_children<T>(include_inactive)) return c;
  return nullptr;
}

template <class T>
std::vector<T*> Scene::find_components(bool include_inactive) const {
  std::vector<T*> out;
  for (const auto& r : roots_) {
    auto v = r->get_components_in_children<T>(include_inactive);
    out.insert(out.end(), v.begin(), v.end());
  }
  return out;
}

template <class T>
T& Scene::system() {
  auto it = systems_.find(typeid(T));
  if (it != systems_.end()) return static_cast<T&>(*it->second);
  auto s = std::make_unique<T>(*this);
  T& ref = *s;
  system_order_.push_back(s.get());
  systems_.emplace(typeid(T), std::move(s));
  return ref;
}

template <class T>
T* Scene::find_system() const {
  auto it = systems_.find(typeid(T));
  return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
}

}  // namespace platform
