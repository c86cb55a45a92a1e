#pragma once
// A node of a scene: name, tag, own active flag, parent, ordered children
// (sibling order is the UI's draw order: later siblings draw on top), a
// transform and components. Objects are owned by their parent, roots by the
// scene; a template's objects belong to no scene and get no callbacks.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace platform {

class Scene;

class SceneObject : public Lifetime {
 public:
  explicit SceneObject(std::string name = "Object");
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string t) { tag_ = std::move(t); }
  bool compare_tag(const std::string& t) const { return tag_ == t; }

  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  void set_active(bool on);
  bool destroy_pending() const { return destroy_pending_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  Scene* scene() const { return scene_; }

  // Hierarchy.
  SceneObject* parent() const { return parent_; }
  int child_count() const { return static_cast<int>(children_.size()); }
  SceneObject& child(int index) const;  // Fault when out of range
  SceneObject* find_child(const std::string& name) const;       // direct children
  SceneObject* find_descendant(const std::string& name) const;  // depth first, any depth
  // A path of child names below this object: "Body/Wheel_FL".
  SceneObject* find_path(const std::string& path) const;
  int sibling_index() const;
  void set_sibling_index(int index);
  void set_as_last_sibling();
  void set_as_first_sibling() { set_sibling_index(0); }
  // Moves this object under another parent (nullptr: a root of its scene).
  // keep_world keeps the world position and rotation.
  void set_parent(SceneObject* new_parent, bool keep_world = false);
  bool is_descendant_of(const SceneObject& other) const;
  std::string path() const;  // "/Root/Child"

  // A deep copy of this subtree with its components, outside any scene.
  // References inside the subtree point into the copy.
  std::unique_ptr<SceneObject> clone() const;

  // Adds a new child (created active).
  SceneObject& add_child(std::string name);
  SceneObject& add_child(std::unique_ptr<SceneObject> child, int index = -1);

  // Components.
  template <class T, class... Args>
  T& add_component(Args&&... args);
  Component& add_component(std::unique_ptr<Component> c);
  template <class T>
  T* get_component() const;
  template <class T>
  std::vector<T*> get_components() const;
  // On this object and its descendants, in hierarchy order.
  template <class T>
  std::vector<T*> get_components_in_children(bool include_inactive = false) const;
  template <class T>
  T* get_component_in_children(bool include_inactive = false) const;
  template <class T>
  T* get_component_in_parent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  int component_index(const Component& c) const;
  // Removes a component at the end of the frame.
  void destroy_component(Component& c);

  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }

 private:
  friend class Scene;
  friend class Engine;
  friend class Transform;
  friend class Component;

  void attach_to_scene(Scene* s);
  void refresh_active(bool parent_active);
  void create_components();
  void deliver_enable_states();
  void deactivate_components();
  void mark_destroy_pending();
  void structure_changed();
  std::unique_ptr<SceneObject> detach_from_parent();
  void collect_components(std::vector<Component*>& out, bool include_inactive) const;

  // What the frame loop reads of every object first, in one cache line.
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool destroy_pending_ = false;
  Scene* scene_ = nullptr;
  SceneObject* parent_ = nullptr;
  std::string name_;
  std::string tag_ = "Untagged";
  Transform transform_;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T& SceneObject::add_component(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  c->callbacks_ = frame_callbacks_of<T>();
  T& ref = *c;
  add_component(std::move(c));
  return ref;
}

template <class T>
T* SceneObject::get_component() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::get_components() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
std::vector<T*> SceneObject::get_components_in_children(bool include_inactive) const {
  std::vector<Component*> all;
  collect_components(all, include_inactive);
  std::vector<T*> out;
  for (auto* c : all)
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  return out;
}

template <class T>
T* SceneObject::get_component_in_children(bool include_inactive) const {
  auto all = get_components_in_children<T>(include_inactive);
  return all.empty() ? nullptr : all.front();
}

template <class T>
T* SceneObject::get_component_in_parent() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (auto* t = o->get_component<T>()) return t;
  return nullptr;
}

template <class T>
T* Component::get_component() const {
  return object_->get_component<T>();
}

}  // namespace platform
