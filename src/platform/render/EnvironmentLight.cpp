/*
 * Copies the component's values once, on enabling, into the scene's RenderSettings and its sun
 * light; a field edited later has no effect until the component is enabled again.
 */
#include "platform/render/EnvironmentLight.h"

#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"

namespace platform {

CURBSIDE_COMPONENT(EnvironmentLight);

void EnvironmentLight::on_enable() {
  RenderSettings& settings = RenderSettings::of(scene());
  settings.ambient_color = ambient;
  settings.ambient_intensity = ambient_intensity;
  settings.lamps_lit = lamps;
  // With no sun light, only the ambient values and the lamp switch apply.
  if (Light* sun = settings.sun_light()) {
    sun->color = sun_color;
    sun->intensity = sun_intensity;
  }
}

void EnvironmentLight::on_disable() {
  // find_system: a scene being torn down makes no new settings.
  if (RenderSettings* settings = scene().find_system<RenderSettings>(); settings && lamps) settings->lamps_lit = false;
}

}  // namespace platform
