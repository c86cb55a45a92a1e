#pragma once
// The scene's single component of type T, for code that needs it every
// frame: found once with a search of the whole scene and then followed by a
// weak handle. It is looked for again only when the handle says its target
// has gone, or, while none has been found, once the scene has gained objects
// or components since the last search. As with Scene::find_component, a
// target counts only while its object is active in the hierarchy.
//
//   platform::SceneLookup<DrivingButtons> panel_;
//   if (DrivingButtons* p = panel_.get(scene())) ...
#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

namespace platform {

template <class T>
class SceneLookup {
 public:
  T* get(const Scene& scene) {
    if (!target_.valid() && (&scene != searched_ || scene.structure_version() != version_)) {
      target_.reset(scene.find_component<T>(true));
      searched_ = &scene;
      version_ = scene.structure_version();
    }
    T* t = target_.get();
    return t && t->object().active_in_hierarchy() ? t : nullptr;
  }

 private:
  Ref<T> target_;
  const Scene* searched_ = nullptr;
  std::uint64_t version_ = 0;
};

}  // namespace platform
