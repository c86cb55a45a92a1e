/*
 * Builds the manager on the first frame, since its constructor searches the model at once, then
 * calls its setters except Set_Apron.
 */
#include "garage/Deneme_script.h"

#include "platform/core/Registry.h"
#include "platform/core/Scene.h"

CURBSIDE_COMPONENT(Deneme_script);

void Deneme_script::on_first_frame() {
  manager.emplace(platform::require(scene().find("Coupe"), "scene object \"Coupe\" to dress"));
  manager->Set_Car_Color({0.0f, 1.0f, 1.0f, 1.0f});
  manager->Set_Plate(Plate);
  manager->Set_Vehicle_Texts("right", "left", "cowling", "tailboard");
}
