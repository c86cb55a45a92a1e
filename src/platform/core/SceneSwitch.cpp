/*
 * Asks the engine for the scene at the configured position, with the flag choosing a background or
 * direct load.
 */
#include "platform/core/SceneSwitch.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace platform {

CURBSIDE_COMPONENT_AS(SceneSwitch, "SceneSwitch");

void SceneSwitch::on_first_frame() {
  if (asynchronous) engine().load_scene_async(position);
  else engine().load_scene(position);
}

}  // namespace platform
