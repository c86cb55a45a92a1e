#include "platform/core/SceneLink.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace platform {

CURBSIDE_COMPONENT_AS(SceneLink, "SceneLink");

void SceneLink::load(const std::string& scene) { engine().load_scene(scene); }

}  // namespace platform
