/*
 * Connects a button press to a scene load by name; a search that yields no enabled button ends in
 * a Fault.
 */
#include "persistence/scene_manage.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"

CURBSIDE_COMPONENT(scene_manage);

void scene_manage::on_first_frame() {
  // Own object first, then its descendants in hierarchy order.
  for (platform::Button* button : object().get_components_in_children<platform::Button>()) {
    if (!button->enabled()) continue;
    // The handler holds a Ref to this component because the button may sit on another object.
    button->add_listener([self = platform::Ref<scene_manage>(this)] { self->Load_Card_Scene(); });
    return;
  }
  throw platform::Fault("scene_manage on \"" + object().name() + "\" finds no active button");
}

void scene_manage::Load_Card_Scene() { engine().load_scene("Card_Scene_1"); }

void scene_manage::Load_Garage_Scene() { engine().load_scene("Garage"); }
