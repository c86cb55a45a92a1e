#pragma once
// A per-scene service (physics world, UI event system, animators, audio...)
// that takes part in the frame at fixed points. Created on first use through
// Scene::system<T>() and destroyed with its scene.
namespace platform {

class Scene;

class SceneSystem {
 public:
  explicit SceneSystem(Scene& scene) : scene_(scene) {}
  virtual ~SceneSystem() = default;
  SceneSystem(const SceneSystem&) = delete;
  SceneSystem& operator=(const SceneSystem&) = delete;

  // After every component's on_physics_step of one fixed step.
  virtual void fixed_step(float /*dt*/) {}
  // Device input is applied (pointer events to the UI).
  virtual void apply_input() {}
  // After sequences: animators advance by scaled time.
  virtual void animate(float /*dt*/) {}
  // After on_after_frame, before destroys: e.g. audio follows its sources.
  virtual void end_frame() {}

  Scene& scene() const { return scene_; }

 private:
  Scene& scene_;
};

}  // namespace platform
