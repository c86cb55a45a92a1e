/*
 * Keeps the tree of scene objects consistent while it is searched, reordered, reparented, switched
 * on or off and destroyed. Each structural change follows one path: ownership moves between child
 * lists or the scene's roots, the scene pointer and active flags are pushed down the subtree, and
 * the scene's cached component order is marked stale. Callbacks come last and only in an awake
 * scene, so they see finished links and flags. The created_ and enable_sent_ marks on each
 * component keep its callbacks from being sent twice.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/Scene.h"

namespace platform {

SceneObject::SceneObject(std::string name) : name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
  // Children first, so a component's destructor never sees a dead parent.
  children_.clear();
  components_.clear();
}

SceneObject& SceneObject::child(int index) const {
  if (index < 0 || index >= child_count())
    throw Fault("child " + std::to_string(index) + " of \"" + name_ + "\" (it has " + std::to_string(child_count()) + ")");
  return *children_[static_cast<std::size_t>(index)];
}

SceneObject* SceneObject::find_child(const std::string& name) const {
  for (const auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

// Searches a child's whole subtree before its next sibling: with children A and X, where A also
// has a child X, the result is A's X.
SceneObject* SceneObject::find_descendant(const std::string& name) const {
  for (const auto& c : children_) {
    if (c->name_ == name) return c.get();
    if (auto* d = c->find_descendant(name)) return d;
  }
  return nullptr;
}

// Empty parts and "." stay on the current object, so an empty path returns this object and extra
// slashes are ignored. ".." climbs, and a missing name or a step above the root gives nullptr. For
// "Body/Wheel_FL" start goes 0, 5, 14; 14 is past the length of 13 and ends the loop.
SceneObject* SceneObject::find_path(const std::string& path) const {
  const SceneObject* cur = this;
  std::size_t start = 0;
  while (cur && start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part == "..") cur = cur->parent_;
    else if (!part.empty() && part != ".") cur = cur->find_child(part);
    start = end + 1;
  }
  return const_cast<SceneObject*>(cur);
}

int SceneObject::sibling_index() const {
  const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

void SceneObject::set_sibling_index(int index) {
  auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!list) return;
  const int from = sibling_index();
  // The index is the final position, counted after removal: moving A to 2 in A, B, C erases it to
  // B, C and inserts at the end, giving B, C, A.
  index = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
  if (from == index) return;
  auto self = std::move((*list)[static_cast<std::size_t>(from)]);
  list->erase(list->begin() + from);
  list->insert(list->begin() + index, std::move(self));
  structure_changed();
}

// The huge index is clamped to the last position.
void SceneObject::set_as_last_sibling() { set_sibling_index(1 << 30); }

bool SceneObject::is_descendant_of(const SceneObject& other) const {
  for (const SceneObject* p = parent_; p; p = p->parent_)
    if (p == &other) return true;
  return false;
}

std::string SceneObject::path() const {
  return parent_ ? parent_->path() + "/" + name_ : "/" + name_;
}

void SceneObject::structure_changed() {
  if (scene_) scene_->structure_changed();
}

// Hands ownership to the caller, who must keep the result or the object dies. Returns nullptr when
// no list owns the object. The scene pointer stays set until the object is attached again.
std::unique_ptr<SceneObject> SceneObject::detach_from_parent() {
  auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!list) return nullptr;
  for (auto it = list->begin(); it != list->end(); ++it) {
    if (it->get() == this) {
      auto self = std::move(*it);
      list->erase(it);
      structure_changed();
      parent_ = nullptr;
      return self;
    }
  }
  return nullptr;
}

void SceneObject::set_parent(SceneObject* new_parent, bool keep_world) {
  if (new_parent == parent_) return;
  // A cycle would cut the subtree off from the roots and leave it owning itself.
  if (new_parent == this || (new_parent && new_parent->is_descendant_of(*this)))
    throw Fault("cannot parent \"" + name_ + "\" under its own descendant");
  // Read before detaching, because the world pose depends on the old parent.
  const Vec3 pos = transform_.position();
  const Quat rot = transform_.rotation();
  Scene* s = scene_;
  auto self = detach_from_parent();
  if (!self) return;  // a template root has no owner to move from
  if (new_parent) {
    new_parent->add_child(std::move(self));
  } else if (s) {
    s->add_root(std::move(self));
  }
  if (keep_world) {
    transform_.set_position(pos);
    transform_.set_rotation(rot);
  }
}

SceneObject& SceneObject::add_child(std::string name) {
  return add_child(std::make_unique<SceneObject>(std::move(name)));
}

SceneObject& SceneObject::add_child(std::unique_ptr<SceneObject> child, int index) {
  SceneObject& c = *child;
  c.parent_ = this;
  // A negative index or one past the end appends.
  if (index < 0 || index > child_count()) children_.push_back(std::move(child));
  else children_.insert(children_.begin() + index, std::move(child));
  // Scene first, then flags, then callbacks: structure_changed needs the scene pointer, and
  // deliver_enable_states acts on the flags just refreshed.
  c.attach_to_scene(scene_);
  structure_changed();
  c.refresh_active(active_in_hierarchy_);
  if (scene_ && scene_->awake()) c.deliver_enable_states();
  return c;
}

void SceneObject::attach_to_scene(Scene* s) {
  scene_ = s;
  for (auto& c : children_) c->attach_to_scene(s);
}

Component& SceneObject::add_component(std::unique_ptr<Component> c) {
  Component& ref = *c;
  c->object_ = this;
  components_.push_back(std::move(c));
  structure_changed();
  // Otherwise the component stays uncreated, and create_components picks it up when the object
  // becomes active in an awake scene.
  if (scene_ && scene_->awake() && active_in_hierarchy_ && !destroy_pending_) {
    ref.created_ = true;
    guarded((ref.type_name() + ".on_create").c_str(), [&] { ref.on_create(); });
    // Checked again because on_create may have disabled the component, deactivated the object or
    // already caused on_enable.
    if (ref.enabled_ && !ref.enable_sent_ && active_in_hierarchy_) {
      ref.enable_sent_ = true;
      guarded((ref.type_name() + ".on_enable").c_str(), [&] { ref.on_enable(); });
    }
  }
  return ref;
}

int SceneObject::component_index(const Component& c) const {
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (components_[i].get() == &c) return static_cast<int>(i);
  return -1;
}

// Within a scene the component is only queued and stays in the list for now; outside one it is
// destroyed at once, so the reference is dead on return.
void SceneObject::destroy_component(Component& c) {
  if (scene_) {
    scene_->component_destroy_queue_.emplace_back(&c);
  } else {
    std::erase_if(components_, [&](const auto& p) { return p.get() == &c; });
  }
}

void SceneObject::set_active(bool on) {
  if (active_self_ == on) return;
  active_self_ = on;
  // The whole subtree's flags are settled before the first callback runs. A root counts as having
  // an active parent.
  refresh_active(parent_ ? parent_->active_in_hierarchy_ : true);
  if (scene_ && scene_->awake()) deliver_enable_states();
}

// An object keeps its own flag under an inactive parent, so it comes back as it was when the
// parent is activated.
void SceneObject::refresh_active(bool parent_active) {
  const bool now = parent_active && active_self_;
  active_in_hierarchy_ = now;
  for (auto& c : children_) c->refresh_active(now);
}

// Brings callbacks in line with the active flags, top-down: a newly active
// object gets on_create (first time) and on_enable; a newly inactive one gets
// on_disable and loses its sequences. Callbacks may change the hierarchy, so
// children are visited through handles taken before.
void SceneObject::deliver_enable_states() {
  if (destroy_pending_) return;
  Ref<SceneObject> self(this);
  if (active_in_hierarchy_) {
    create_components();
    // A callback may have destroyed this object, so its members must not be touched before this
    // check.
    if (!self) return;
  } else {
    deactivate_components();
  }
  std::vector<Ref<SceneObject>> kids;
  kids.reserve(children_.size());
  for (auto& c : children_) kids.emplace_back(c.get());
  // Skips children that a callback destroyed or moved to another parent.
  for (auto& k : kids)
    if (auto* c = k.get(); c && c->parent_ == this) c->deliver_enable_states();
}

void SceneObject::create_components() {
  // Index loop: on_create may add components to this very object.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!active_in_hierarchy_) return;
    if (!c->created_) {
      // Set before the call, so a nested delivery started by on_create cannot create the component
      // twice.
      c->created_ = true;
      guarded((c->type_name() + ".on_create").c_str(), [&] { c->on_create(); });
    }
    // on_create may have changed the list, so the slot must still hold this component before it is
    // used again.
    if (i < components_.size() && components_[i].get() == c && c->enabled_ && !c->enable_sent_ && active_in_hierarchy_) {
      c->enable_sent_ = true;
      guarded((c->type_name() + ".on_enable").c_str(), [&] { c->on_enable(); });
    }
  }
}

void SceneObject::deactivate_components() {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    // Sequences stop even on a component that never got on_enable; on_disable goes only to those
    // that did.
    c->stop_sequences();
    if (c->enable_sent_) {
      c->enable_sent_ = false;
      guarded((c->type_name() + ".on_disable").c_str(), [&] { c->on_disable(); });
    }
  }
}

// Marks the whole subtree, which from then on gets no creation or enable callbacks.
void SceneObject::mark_destroy_pending() {
  destroy_pending_ = true;
  for (auto& c : children_) c->mark_destroy_pending();
}

void SceneObject::collect_components(std::vector<Component*>& out, bool include_inactive) const {
  // An inactive object hides its whole subtree, since its descendants are inactive too. Otherwise
  // a parent's components come before its children's.
  if (!include_inactive && !active_in_hierarchy_) return;
  for (const auto& c : components_) out.push_back(c.get());
  for (const auto& ch : children_) ch->collect_components(out, include_inactive);
}

}  // namespace platform
