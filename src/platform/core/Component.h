#pragma once
// Base of every behaviour on a scene object. The engine calls the callbacks
// below in the frame order written beside Engine::step() (Engine.h); a
// component of an inactive object, or a disabled component, gets no frame,
// step or trigger calls. Every callback runs inside the fault boundary.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Pointer.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace platform {

class Engine;
class SceneObject;
class Scene;
class Transform;
class Collider;

// The per-frame callbacks a class overrides: the engine calls only those.
enum FrameCallback : std::uint8_t {
  calls_physics_step = 1,
  calls_frame = 2,
  calls_after_frame = 4,
  calls_every_callback = 7,
};

class Component : public Lifetime {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  Scene& scene() const;    // Fault when the object is not in a scene (a template)
  Engine& engine() const;  // the engine running the scene; Fault outside a scene
  const std::string& type_name() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  // Enabled and on an object that is active in the hierarchy of a scene.
  bool is_active_and_enabled() const;

  template <class T>
  T* get_component() const;

  // Starts a sequence; it runs at once up to its first wait.
  void start_sequence(Sequence s);
  void stop_sequences();
  bool has_sequences() const { return !sequences_.empty(); }

  // Callbacks (all optional).
  virtual void on_create() {}
  virtual void on_enable() {}
  virtual void on_disable() {}
  virtual void on_first_frame() {}
  virtual void on_frame() {}
  virtual void on_after_frame() {}
  virtual void on_physics_step() {}
  virtual void on_trigger_enter(Collider&) {}
  virtual void on_trigger_stay(Collider&) {}
  virtual void on_trigger_exit(Collider&) {}
  virtual void on_destroy() {}
  // Pointer callbacks, delivered by the UI event system to the hit object.
  virtual void on_pointer_down(const PointerEvent&) {}
  virtual void on_pointer_up(const PointerEvent&) {}
  virtual void on_pointer_click(const PointerEvent&) {}
  virtual void on_begin_drag(const PointerEvent&) {}
  virtual void on_drag(const PointerEvent&) {}
  virtual void on_end_drag(const PointerEvent&) {}

 private:
  friend class SceneObject;
  friend class Scene;
  friend class Engine;
  friend class Registry;
  void resume_sequences(std::uint64_t frame, float dt);

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;      // on_first_frame has run
  bool enable_sent_ = false;  // on_enable delivered, on_disable not yet
  bool running_sequence_ = false;
  // Set where the class is known (add_component<T>, the registry's factory);
  // a component made elsewhere gets every callback.
  std::uint8_t callbacks_ = calls_every_callback;
  std::vector<Sequence> sequences_;
};

// Which per-frame callbacks T overrides: a member T declares (or inherits
// from a class between it and Component) has a type that names that class.
template <class T>
constexpr std::uint8_t frame_callbacks_of() {
  using Plain = void (Component::*)();
  std::uint8_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::on_physics_step), Plain>) m |= calls_physics_step;
  if constexpr (!std::is_same_v<decltype(&T::on_frame), Plain>) m |= calls_frame;
  if constexpr (!std::is_same_v<decltype(&T::on_after_frame), Plain>) m |= calls_after_frame;
  return m;
}

}  // namespace platform
