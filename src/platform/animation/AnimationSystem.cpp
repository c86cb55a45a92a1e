/*
 * Moves the scene's registered animators on, by game time or real time as each one asks.
 * Animator::on_enable adds them; a pass first drops dead references, then walks a copy of the
 * rest.
 */
#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"

namespace platform {

void AnimationSystem::add(Animator& a) { animators_.emplace_back(&a); }

void AnimationSystem::animate(float dt) {
  std::erase_if(animators_, [](const Ref<Animator>& r) { return !r.valid(); });
  const float real_dt = scene().engine().time().real_dt;
  // A copy: events may add animators (new objects) while this runs.
  const std::vector<Ref<Animator>> list = animators_;
  for (const auto& r : list) {
    Animator* a = r.get();
    // Checked at its turn, because events of an animator earlier in the list may destroy or
    // disable this one.
    if (!a || !a->is_active_and_enabled() || a->object().destroy_pending()) continue;
    guarded("Animator", [&] { a->advance(a->unscaled_time ? real_dt : dt); });
  }
}

}  // namespace platform
