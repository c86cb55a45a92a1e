#pragma once
// The scene's animators, advanced once per frame in the animation step
// (after sequences, before on_after_frame). Animators sign up when first
// enabled.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneSystem.h"

namespace platform {

class Animator;

class AnimationSystem : public SceneSystem {
 public:
  using SceneSystem::SceneSystem;
  void add(Animator& a);
  void animate(float dt) override;

 private:
  std::vector<Ref<Animator>> animators_;
};

}  // namespace platform
