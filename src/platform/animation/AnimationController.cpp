/*
 * Finds states by name and readies their clips for the animators that share the controller. A
 * default name that matches no state falls back to the first state, and prepare reports it, so the
 * controller can still play.
 */
#include "platform/animation/AnimationController.h"

#include "platform/resources/Resources.h"

namespace platform {

CURBSIDE_RECORD(AnimationController);

int AnimationController::find_state(const std::string& name) const {
  // When two states share a name, the first one is found.
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimationController::default_state_index() const {
  if (states.empty()) return -1;
  if (default_state.empty()) return 0;
  const int i = find_state(default_state);
  return i < 0 ? 0 : i;
}

AnimationClip& AnimationController::first_clip() {
  if (states.empty())
    throw Fault("animation controller " + (resource_path().empty() ? std::string("(made in code)") : resource_path()) +
                " has no clip");
  return states.front().clip;
}

void AnimationController::prepare() {
  if (prepared_) return;
  // Set before the work, so bad curves and a bad default name are reported once and not on every
  // call, until changed() clears it.
  prepared_ = true;
  const std::string where = resource_path().empty() ? std::string("animation controller") : resource_path();
  for (auto& s : states) s.clip.prepare(where + ":" + s.name);
  if (!default_state.empty() && find_state(default_state) < 0)
    report_fault(where, "default state \"" + default_state + "\" does not exist; the first state is used");
}

std::shared_ptr<AnimationController> AnimationController::load(Resources& resources, const std::string& path) {
  return resources.record<AnimationController>(path);
}

}  // namespace platform
