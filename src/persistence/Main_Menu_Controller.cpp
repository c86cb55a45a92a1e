/*
 * Chooses the next scene as soon as it is created, by whether one key exists in the store,
 * whatever value that key holds.
 */
#include "persistence/Main_Menu_Controller.h"

#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/store/PreferenceStore.h"

CURBSIDE_COMPONENT(Main_Menu_Controller);

void Main_Menu_Controller::on_create() {
  Save_Manager::Set_Save_System(engine());
  const bool tutorial_done = engine().store().has(Save_Keys::is_Tutorial_played_new);
  engine().load_scene(tutorial_done ? "Garage" : "Map");
}
