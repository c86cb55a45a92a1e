#include "persistence/Main_Menu_Controller.h"

#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/store/PreferenceStore.h"

CURBSIDE_COMPONENT(Main_Menu_Controller);

void Main_Menu_Controller::on_create() {
  Save_Manager::Set_Save_System();
  const bool tutorial_done = platform::PreferenceStore::current().has("is_Tutorial_played_new");
  platform::Engine::current().load_scene(tutorial_done ? "Garage" : "Map");
}
